/*
 * Checks a payment instruction, copies it into the working row dxMemR_ZP and stores it through the
 * register. SavePayOrder() hands these steps to documents::saveWorkingRow() as callbacks:
 * PayOrderErrors() gathers the refusals, FillPayOrderRow() fills the row and the register writes
 * it. The small helpers decide which checks apply to the kind of instruction, its fund and its
 * codes. The remainder of a financial obligation comes from two sums over the database, what was
 * granted and what was already paid. After a new instruction is stored, the register's proposed
 * number moves on.
 */
#include "payment_documents/editors/payordersave.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/obligationlookups.h"
#include "payment_documents/purposes/purposetexts.h"

#include "common/documents/workingrow.h"
#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QVariant>

#include <exception>

namespace payment_documents {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kKpkQuestion = QStringLiteral("В призначенні платежу помилкове або відсутнє значення КПКВК: ");

QString payOrderTable(const char *fileName)
{
    return sql::quoteTableName(QLatin1String(fileName));
}

// SUM(S) of the obligation rows or of the instructions paying the obligation
// under `kekv`; a null sum is 0. The obligation number is compared trimmed on
// both sides: instructions store it trimmed.
data::Money paidSum(DocumentRegister &reg, const PayOrderFields &fields, const QString &kekv, bool obligations)
{
    sql::Query query(&reg.dm().ADOConnection2);
    // One statement serves both tables, whose columns for the account and the obligation number
    // are named differently. Table and column names cannot be bound as parameters, so they are put
    // into the text; the values are bound. Rows with OP 3 are left out of both sums.
    query.setSql(QStringLiteral("SELECT SUM(S) AS S1 FROM %1 WHERE %2 = :paRrax AND KEKV = :paKekv"
                                " AND trim(%3) = :paNdoc AND NLSK = :paNlsk AND OP <> 3")
                     .arg(obligations ? payOrderTable(kFinancialTable) : payOrderTable(kInstructionTable),
                          obligations ? QStringLiteral("RRAX") : QStringLiteral("NLSA"),
                          obligations ? QStringLiteral("NDOCF") : QStringLiteral("NDOC")));
    query.setParameterType(u"paRrax", sql::Query::ParameterType::Text);
    query.setParameter(u"paRrax", reg.account);
    query.setParameterType(u"paKekv", sql::Query::ParameterType::Integer);
    // An empty code becomes 0, the value FillPayOrderRow() stores for an empty KEKV, so such
    // instructions are still matched.
    query.setParameter(u"paKekv", kekv.trimmed().toLongLong());
    query.setParameterType(u"paNdoc", sql::Query::ParameterType::Text);
    query.setParameter(u"paNdoc", fields.nDoc.trimmed());
    query.setParameterType(u"paNlsk", sql::Query::ParameterType::Text);
    query.setParameter(u"paNlsk", fields.bAccount);
    query.open();
    // SUM without grouping gives exactly one row even when nothing matches, so the value is read
    // without asking whether there is a row. It must be read before the query is closed.
    const QVariant sum = query.value(0);
    query.close();
    return sum.isNull() ? data::Money() : data::Money::fromDouble(sum.toDouble());
}

// A new instruction keeping the number the register proposed is given a
// free number when it is stored (writeInstruction), so only a number typed
// over it, or changed in an edit, is checked here.
bool duplicateCheckRuns(const DocumentRegister &reg, const PayOrderFields &fields)
{
    if (fields.isNew)
        return NdText(fields.number) != reg.NextNd;
    // The number before the edit is text and is compared by value: "007" and 7 are the same
    // number, so keeping it skips the check. When the old text is no number at all, the check
    // runs.
    bool numeric = false;
    const qint64 edited = reg.EditedNd.trimmed().toLongLong(&numeric);
    return !numeric || edited != fields.number;
}

// One filled part is enough: the plain text, any structured field or a tax amount other than zero.
bool purposeEmpty(const PayOrderFields &f)
{
    return f.purpose.isEmpty() && f.admzne.isEmpty() && f.refnb.isEmpty() && f.tp.isEmpty() && f.ctgy.isEmpty()
        && f.ctgydtls.isEmpty() && f.certid.isEmpty() && f.addtlinf.isEmpty() && f.taxAmount.isZero();
}

// Only expenditure and cash instructions of funds 1, 2, 3 and 7 are held to the remainder, and of
// those not the ones under the three codes below. The fund is the first character of the fund
// code; an empty code or a letter there gives 0, so no check runs.
bool remainderCheckRuns(const DocumentRegister &reg, const PayOrderFields &fields)
{
    if (fields.kind != kKindExpenditure && fields.kind != kKindCash)
        return false;
    const int fund = reg.fundCode.left(1).toInt();
    if (fund != 1 && fund != 2 && fund != 3 && fund != 7)
        return false;
    const QString kekv = fields.kekv.trimmed();
    return kekv != u"0" && kekv != u"2620" && kekv != u"3220";
}

// The earlier sum is the instruction's own share of the remainder only while
// it still pays the same obligation.
bool paysSameObligation(const PayOrderFields &f)
{
    return f.nDoc.trimmed() == f.oldNdoc.trimmed() && f.kekv.trimmed() == f.oldKekv.trimmed()
        && f.bAccount.trimmed() == f.oldNlsk.trimmed();
}

// Returns the line to ask about, or nothing when the purpose is in order. A code of four
// characters or fewer is not looked for; a longer one may stand anywhere in the purpose.
QString purposeNeedsKpk(const PayOrderFields &f)
{
    if (f.kind == kKindOtherClients || f.kpk.length() <= 4 || f.purpose.contains(f.kpk))
        return {};
    return kKpkQuestion + f.kpk;
}

// Makes an empty code a null in the row instead of an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The texts typed into the editor, by the captions its window shows.
std::vector<documents::TypedText> typedTexts(const PayOrderFields &f)
{
    // Each entry is a caption, the field of the table and the text. Only the purpose may contain
    // line breaks. The obligation number is trimmed as FillPayOrderRow() trims it, so the text
    // examined is the text stored.
    std::vector<documents::TypedText> texts = {
        {QStringLiteral("Платник"), QStringLiteral("NAMER"), f.aName},
        {QStringLiteral("Код платника"), QStringLiteral("KOKPOR"), f.aCode},
        {QStringLiteral("Рахунок платника"), QStringLiteral("NLSA"), f.aAccount},
        {QStringLiteral("Фактичний платник"), QStringLiteral("UNAM_A"), f.aNameFact},
        {QStringLiteral("Код фактичного платника"), QStringLiteral("UID_A"), f.aCodeFact},
        {QStringLiteral("Отримувач"), QStringLiteral("POLUT"), f.bName},
        {QStringLiteral("Код отримувача"), QStringLiteral("KOKPO"), f.bCode},
        {QStringLiteral("Рахунок отримувача"), QStringLiteral("NLSK"), f.bAccount},
        {QStringLiteral("Надавач платіжних послуг отримувача"), QStringLiteral("NAZB"), f.bProvider},
        {QStringLiteral("Фактичний отримувач"), QStringLiteral("UNAM_B"), f.bNameFact},
        {QStringLiteral("Код фактичного отримувача"), QStringLiteral("UID_B"), f.bCodeFact},
        {QStringLiteral("ДР"), QStringLiteral("PRM1"), f.dr},
        {QStringLiteral("Призначення платежу"), QStringLiteral("NAZ"), f.purpose, qz::LineBreaks::Allowed},
        {QStringLiteral("№ фінансового зобов'язання"), QStringLiteral("NDOC"), f.nDoc.trimmed()},
    };
    // Points into `f` instead of copying, which holds while this function runs. The tax amount is
    // not a text and has no entry, so nothing is added for it.
    const std::pair<const char *, const QString *> structured[] = {
        {"CERTID", &f.certid}, {"CTGYDTLS", &f.ctgydtls}, {"CTGY", &f.ctgy},         {"TP", &f.tp},
        {"REFNB", &f.refnb},   {"ADMZNE", &f.admzne},     {"ADDTLINF", &f.addtlinf},
    };
    for (const PurposeControl &control : StructuredPurposeFields()) {
        for (const auto &[field, text] : structured) {
            if (qstrcmp(control.field, field) == 0)
                texts.push_back({QString::fromUtf8(control.text), QLatin1String(field), *text});
        }
    }
    return texts;
}

} // namespace

// The granted sum less all instructions paying the obligation, including the one being edited if
// it is stored. It can be negative: 500.00 granted and 620.00 paid give -120.00. The code is a
// parameter of its own, so a caller can ask about another one than `fields` holds.
data::Money finRemainder(DocumentRegister &reg, const PayOrderFields &fields, const QString &kekv)
{
    if (fields.bAccount.isEmpty())
        ui::messages().error(QStringLiteral("Рахунок отримувача не заповнено"));
    const data::Money granted = paidSum(reg, fields, kekv, true);
    return granted - paidSum(reg, fields, kekv, false);
}

// Gathers all refusals instead of stopping at the first; an empty result lets the save go on.
// `remainder` is set only when the remainder check runs, and otherwise keeps the caller's value.
// The function may also ask the user a question, so it is not a silent test.
QString PayOrderErrors(DocumentRegister &reg, const PayOrderFields &f, data::Money &remainder)
{
    QString list;
    const auto fail = [&list](const QString &text) { list += text + kLineEnd; };

    if (f.aName.isEmpty())
        fail(QStringLiteral("Не вказано назву платника."));
    if (f.aCode.isEmpty())
        fail(QStringLiteral("Не вказано код платника."));
    if (f.aAccount.isEmpty())
        fail(QStringLiteral("Не вказано рахунок платника."));
    if (f.bName.isEmpty())
        fail(QStringLiteral("Не вказано назву отримувача."));
    if (f.bCode.isEmpty())
        fail(QStringLiteral("Не вказано код отримувача."));
    if (f.bAccount.isEmpty())
        fail(QStringLiteral("Не вказано рахунок отримувача."));
    // Only the check digits: the length is the field's own check on leaving.
    const QString account = f.bAccount.trimmed();
    if (common::IbanCheckDigits(account) != account.mid(2, 2))
        fail(QStringLiteral("Помилка значення рахунка отримувача."));
    // The payee of an instruction on expenditure cannot be typed: its fields
    // are closed and filled by the choice of the financial obligation.
    if (f.kind == kKindExpenditure && (f.bName.isEmpty() || f.bCode.isEmpty() || f.bAccount.isEmpty()))
        fail(QStringLiteral("Отримувач береться з фінансового зобов\"язання: виберіть його кнопкою \"Вибрати\" в групі "
                            "[ Фінансове зобов\"язання ]."));
    if (purposeEmpty(f))
        fail(QStringLiteral("Не вказано призначення платежу."));
    if ((f.kind == kKindExpenditure || f.kind == kKindCash) && f.nDoc.isEmpty())
        fail(QStringLiteral("Не вказано номер фінансового зобов\"язання."));
    if (f.kind != kKindOtherClients && f.kpk.isEmpty())
        fail(QStringLiteral("Не вказано код програмної класифікації!"));
    // The database is asked only when the number is not the proposed or unchanged one. The
    // question is limited to the register's account and the year of the instruction's date.
    if (duplicateCheckRuns(reg, f)
        && InstructionNumberTaken(reg.dm().ADOConnection2, reg.account, NdText(f.number), f.baseDate.year()))
        fail(InstructionNumberTakenText(NdText(f.number), reg.account));
    // A sum of zero or less is refused at once, without the two queries for the remainder.
    if (f.sum <= data::Money())
        fail(QStringLiteral("Не вірно вказано суму документа."));
    else if (remainderCheckRuns(reg, f)) {
        remainder = finRemainder(reg, f, f.kekv);
        // The remainder already lacks the stored sum of an instruction being edited, so that sum
        // is given back to it. With 1000.00 granted and only this instruction of 400.00 stored,
        // the remainder is 600.00 and the own share 400.00, so the sum may be raised to 1000.00.
        // Once the instruction pays another obligation, its old sum frees nothing there.
        const data::Money ownShare = paysSameObligation(f) ? f.oldSum : data::Money();
        if (!RemainderCovers(remainder, ownShare, f.sum)) {
            fail(QStringLiteral("УВАГА! Залишок коштiв фінзобов\"язання док.№%1 складає:").arg(u' ' + f.nDoc));
            fail(QStringLiteral("    КЕКВ %1:  %2 грн.").arg(f.kekv, remainder.toString(2)));
        }
    }
    // A missing code is left to the user. "Yes" means it will be corrected, so the line joins the
    // refusals and stops the save; "no" adds nothing.
    if (const QString kpkLine = purposeNeedsKpk(f); !kpkLine.isEmpty()) {
        if (ui::messages().question(kpkLine + u'\r' + QStringLiteral("Ви бажаєте виправити його?")))
            fail(kpkLine);
    }
    return list;
}

void FillPayOrderRow(DocumentRegister &reg, const PayOrderFields &f)
{
    // Writes into the current row of dxMemR_ZP and neither appends nor stores it; the caller sees
    // to both. RRAX is KPOL filled up with zeros on the left to 12 characters, so "123" becomes
    // "000000000123", while an empty KPOL is a null in its own field.
    data::MemTable &row = reg.dm().dxMemR_ZP;
    const auto set = [&row](const char16_t *field, const QVariant &value) { row.setFieldValue(field, value); };
    // The trimmed purpose is spread over three fields of the row: 300 characters give 140 in NAZ,
    // 140 in NAZ1 and the last 20 in NAZ2. Trimming comes first, so leading spaces do not shift
    // the cuts.
    const QString purpose = f.purpose.trimmed();
    set(u"ND", NdText(f.number));
    set(u"DA", f.baseDate);
    set(u"DATERZ", f.operDate);
    set(u"MFOP", 0);
    set(u"NAZB", f.bProvider);
    set(u"NLSA", f.aAccount);
    set(u"KOKPOR", f.aCode);
    set(u"NAMER", f.aName);
    set(u"VZK", f.kind);
    set(u"SK", reg.fundCode.left(1).toInt());
    set(u"S", QVariant::fromValue(f.sum));
    set(u"KPOL", textOrNull(f.kpol));
    set(u"KVK", textOrNull(f.kvk));
    set(u"KPK", textOrNull(f.kpk));
    set(u"KFK", 0);
    set(u"RRAX", f.kpol.trimmed().rightJustified(12, u'0'));
    set(u"KEKV", f.kekv.trimmed().isEmpty() ? QVariant(0) : QVariant(f.kekv.trimmed()));
    set(u"MFO", 0);
    set(u"NLSK", f.bAccount);
    set(u"KOKPO", f.bCode);
    set(u"POLUT", f.bName);
    set(u"DATEDOC", f.dateDoc);
    set(u"NDOC", f.nDoc.trimmed());
    set(u"DATEDOCU", f.legalDocDate);
    set(u"NDOCU", f.legalDocNo);
    set(u"NAZ", purpose.left(140));
    set(u"NAZ1", purpose.mid(140, 140));
    set(u"NAZ2", purpose.mid(280));
    // Not every table has this field, so it is looked up first; where it exists, it takes the
    // purpose undivided.
    if (row.fieldIndex(u"NAZ_12") >= 0)
        set(u"NAZ_12", purpose);
    set(u"PRM1", f.dr);
    set(u"PRM2", f.prepayment ? QStringLiteral("1") : QStringLiteral("0"));
    set(u"UNAM_A", f.aNameFact);
    set(u"UID_A", f.aCodeFact);
    set(u"UNAM_B", f.bNameFact);
    set(u"UID_B", f.bCodeFact);
    set(u"ADMZNE", f.admzne);
    set(u"REFNB", f.refnb);
    set(u"TP", f.tp);
    set(u"CTGY", f.ctgy);
    set(u"CTGYDTLS", f.ctgydtls);
    set(u"CERTID", f.certid);
    set(u"TAXAMT", QVariant::fromValue(f.taxAmount));
    set(u"ADDTLINF", f.addtlinf);
}

// Changes `fields` as well: the purpose is trimmed and, for a new instruction, the number becomes
// the stored one. The callbacks refer to the arguments directly, so each step sees what an earlier
// one changed. The list of typed texts is built before the call and holds the purpose as it was
// typed.
bool SavePayOrder(DocumentRegister &reg, PayOrderFields &fields, data::Money &remainder)
{
    const bool saved = documents::saveWorkingRow({.table = reg.dm().dxMemR_ZP,
                                                  .statusField = QStringLiteral("OP"),
                                                  .isNew = fields.isNew,
                                                  .check = [&] { return PayOrderErrors(reg, fields, remainder); },
                                                  .fill =
                                                      [&] {
                                                          fields.purpose = fields.purpose.trimmed();
                                                          FillPayOrderRow(reg, fields);
                                                      },
                                                  .write = [&] { reg.acSavePExecute(); },
                                                  .texts = typedTexts(fields),
                                                  .connection = &reg.dm().ADOConnection2,
                                                  .file = QLatin1String(kInstructionTable)});
    if (saved && fields.isNew) {
        // The number is read back from the row because storing may have replaced the proposed one.
        // If 57 was proposed and 58 stored, the editor gets 58 and 59 is proposed next.
        // duplicateCheckRuns() compares the next new instruction with that proposal. An edit
        // leaves the proposal alone.
        fields.number = reg.dm().dxMemR_ZP.fieldValue(u"ND").toString().trimmed().toLongLong();
        reg.NextNd = NdText(fields.number + 1);
    }
    return saved;
}

} // namespace payment_documents
