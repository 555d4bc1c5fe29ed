/*
 * Checks a legal obligation given as the editor's fields, fills the working row of dxMemR_ZU from
 * it and has the register write it. SaveCommitUr supplies these steps to saveObligation, which
 * wraps the general working-row save and carries the focus of a refusal back to the editor; the
 * financial obligation's save goes through the same wrapper. An edit is compared with the current
 * row of dxMemR_ZU, so the checks need that row still unfilled.
 */
#include "payment_documents/editors/commitursave.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/obligationpayer_p.h"

#include "common/documents/workingrow.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QVariant>

#include <exception>

namespace payment_documents {

namespace {

QString quotedLegalTable()
{
    return sql::quoteTableName(QLatin1String(kLegalTable));
}

QString commitDayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// An edit that keeps the dates, KEKV and number of its row cannot duplicate
// another row.
bool keysUnchanged(const data::MemTable &row, const CommitUrFields &f)
{
    return commitDayText(f.baseDate) == commitDayText(row.fieldValue(u"DATER").toDate())
        && commitDayText(f.dateDoc) == commitDayText(row.fieldValue(u"DATEDOC").toDate())
        && f.kekv.trimmed() == row.fieldValue(u"KEKV").toString().trimmed()
        && f.nDoc == row.fieldValue(u"NDOC").toString();
}

// Rows whose OP is 3 are left out, but the edited row itself is not, so the caller must skip this
// search when the keys are unchanged.
bool duplicateStored(DocumentRegister &reg, const CommitUrFields &f)
{
    sql::Query query(&reg.dm().ADOConnection2, QStringLiteral("qrChUrNdoc"));
    query.setSql(QStringLiteral("SELECT NREE FROM %1 WHERE DATER = :paDater AND RRAX = :paRrax AND KEKV = :paKekv"
                                " AND NDOC = :paNdoc AND DATEDOC = :paDatedoc AND OP <> 3")
                     .arg(quotedLegalTable()));
    query.setParameter(u"paDater", f.baseDate);
    query.setParameter(u"paRrax", f.aAccount, sql::Query::ParameterType::Text);
    // Text that is not a number becomes 0 here, as toLongLong reports no error.
    query.setParameter(u"paKekv", f.kekv.trimmed().toLongLong(), sql::Query::ParameterType::Integer);
    query.setParameter(u"paNdoc", f.nDoc.trimmed(), sql::Query::ParameterType::Text);
    query.setParameter(u"paDatedoc", f.dateDoc);
    query.open();
    const bool found = !query.isEmpty();
    query.close();
    return found;
}

} // namespace

ObligationRefusal CommitUrError(DocumentRegister &reg, const CommitUrFields &f)
{
    if (f.aAccount.isEmpty())
        return QStringLiteral("Не вказано рахунок платника!");
    if (f.nDoc.trimmed().isEmpty())
        return QStringLiteral("Не задано номер документу !");
    if (f.aCode.isEmpty())
        return QStringLiteral("Не вказано ідентифікаційний код платника!\rзаповніть налаштування програми");
    if (f.aName.isEmpty())
        return QStringLiteral("Не вказано назву платника\rзаповніть налаштування програми");
    if (QString missing = editors::missingBudgetCode(reg.dm().settings.BudgetVidB, f.kpk, f.kfk); !missing.isEmpty())
        return missing;
    if (f.kekv.trimmed().isEmpty())
        return QStringLiteral("Не вказано код економічної класифікації видатків!");
    if (f.amount.isZero())
        return {QStringLiteral("Відсутня сума!"), ObligationFocus::Amount};
    // A prepayment is compared only with a positive amount; a negative amount passes this check
    // whatever the prepayment.
    if (f.prepayment > f.amount && f.amount > data::Money())
        return {QStringLiteral("Сума попередньої оплати не може перевищувати суму зобов\"язання!"),
                ObligationFocus::Prepayment};
    // For a new obligation the test stops at isNew, so whatever row is current in dxMemR_ZU is not
    // compared.
    const bool checkDuplicate = f.isNew || !keysUnchanged(reg.dm().dxMemR_ZU, f);
    if (checkDuplicate && f.amount > data::Money() && duplicateStored(reg, f))
        return QStringLiteral(
                   "У реєстрі від %1 присутній документ за № %2 від %3 з реквізитами: рахунок - %4, КЕКВ - %5 ")
            .arg(data::dottedDate(f.baseDate), f.nDoc, data::dottedDate(f.dateDoc), f.aAccount, f.kekv);
    return {};
}

// Codes that a kind does not use are written as 0, so a row edited under another kind keeps no old
// code. For "ДБ" the programme code is padded on the left before the cut: "123456" becomes
// "0123456" and gives KVK "012", while KPK gets the code unpadded.
void FillObligationCodes(data::MemTable &row, const QString &budgetKind, const ObligationCodes &codes)
{
    const auto set = [&row](const char16_t *field, const QVariant &value) { row.setFieldValue(field, value); };
    if (budgetKind == u"ДБ") {
        set(u"KVK", codes.kpk.rightJustified(7, u'0').left(3));
        set(u"KPK", codes.kpk);
        set(u"KFK", 0);
        set(u"BUDGET", QStringLiteral("9900000000"));
    } else if (budgetKind == u"ПКВМБ") {
        set(u"KVK", codes.kvk);
        set(u"KPK", codes.kpk);
        set(u"KFK", 0);
        set(u"BUDGET", codes.budget);
    } else if (budgetKind == u"ТКВМБ") {
        set(u"KVK", codes.kvk);
        set(u"KPK", 0);
        set(u"KFK", codes.kfk);
        set(u"BUDGET", codes.budget);
    }
}

// The payer is filled before the functional code is tested, so a throw here leaves a partly filled
// row for the caller to undo. A blank OZNTN is stored as "00".
void FillCommitUrRow(DocumentRegister &reg, const CommitUrFields &f)
{
    data::MemTable &row = reg.dm().dxMemR_ZU;
    const auto set = [&row](const char16_t *field, const QVariant &value) { row.setFieldValue(field, value); };
    editors::fillPayer(reg, row, f);
    // The length counts spaces too. Only "ТКВМБ" is tested, the one kind for which
    // FillObligationCodes stores the functional code.
    if (reg.dm().settings.BudgetVidB == u"ТКВМБ" && f.kfk.length() > 6)
        throw qz::Error(QStringLiteral("Параметри рахунка не відповідають виду!"));
    editors::fillObligation(reg, row, f);
    set(u"DATEPOCH", f.datePoch);
    set(u"DATETERM", f.dateTerm);
    set(u"NOTE", f.note);
    set(u"OZNTN", f.ozntn.trimmed().isEmpty() ? QStringLiteral("00") : f.ozntn);
}

// Replaces any check already set in `save`. The working-row save takes only a message text, so the
// whole refusal is kept in a local that the lambda fills by reference, and its focus can be read
// afterwards.
bool saveObligation(documents::WorkingRowSave save, const std::function<ObligationRefusal()> &check,
                    ObligationFocus *focus)
{
    ObligationRefusal refusal;
    save.check = [&] {
        refusal = check();
        return refusal.text;
    };
    const bool saved = documents::saveWorkingRow(save);
    // A save that fails without a refusal from `check`, for example while writing, leaves `focus`
    // as the caller set it, so the caller should initialise it.
    if (!refusal.text.isEmpty() && focus)
        *focus = refusal.focus;
    return saved;
}

bool SaveCommitUr(DocumentRegister &reg, const CommitUrFields &fields, ObligationFocus *focus)
{
    data::MemTable &row = reg.dm().dxMemR_ZU;
    // Taken before the fill step can change the row; the writer needs the earlier register date of
    // an edit, and a new obligation has none.
    const QDate daterBefore = fields.isNew ? QDate() : row.fieldValue(u"DATER").toDate();
    return saveObligation(
        {.table = row,
         .statusField = QStringLiteral("OP"),
         .isNew = fields.isNew,
         .fill = [&] { FillCommitUrRow(reg, fields); },
         .write = [&] { reg.acSaveUExecute(daterBefore, fields.proposedNumber); },
         .texts = {{QStringLiteral("Номер документа"), QStringLiteral("NDOC"), fields.nDoc},
                   {QStringLiteral("Інформація про закупівлі"), QStringLiteral("OZNTN"), fields.ozntn},
                   {QStringLiteral("Інші суттєві умови"), QStringLiteral("NOTE"), fields.note,
                    qz::LineBreaks::Allowed}},
         .connection = &reg.dm().ADOConnection2,
         .file = QLatin1String(kLegalTable)},
        [&] { return CommitUrError(reg, fields); }, focus);
}

} // namespace payment_documents
