/*
 * Checks a financial obligation given as the editor's fields, copies it into the working row of
 * dxMemR_ZF and has the register write it. SaveCommitFin drives this by handing saveObligation the
 * fill, write and check steps as lambdas over the same fields. The checks begin with the fields
 * themselves and end with two reads of the tables, for a duplicate and for the remainder of the
 * legal obligation. For an edit they compare the fields with the row's stored values, so they have
 * to run before the row is filled.
 */
#include "payment_documents/editors/commitfinsave.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/commitursave.h"
#include "payment_documents/editors/obligationlookups.h"
#include "payment_documents/editors/obligationpayer_p.h"

#include "common/documents/printtexts.h"
#include "common/documents/workingrow.h"
#include "common/tdm.h"
#include "dictionaries/recipientupkeep.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QVariant>

#include <exception>

namespace payment_documents {

namespace {

QString table(const char *fileName)
{
    return sql::quoteTableName(QLatin1String(fileName));
}

// Dates are compared through this text; an invalid QDate gives an empty string, so two unset dates
// count as equal.
QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString text(const data::MemTable &row, const char16_t *field)
{
    return row.fieldValue(field).toString();
}

// Only KEKV and MFOK are compared trimmed; a space added to a document number makes the result
// false.
bool keysUnchanged(const data::MemTable &row, const CommitFinFields &f)
{
    return dayText(f.baseDate) == dayText(row.fieldValue(u"DATER").toDate())
        && dayText(f.dateDocF) == dayText(row.fieldValue(u"DATEDOCF").toDate())
        && dayText(f.dateDoc) == dayText(row.fieldValue(u"DATEDOC").toDate())
        && f.kekv.trimmed() == text(row, u"KEKV").trimmed() && f.nDocF == text(row, u"NDOCF")
        && f.bCode == text(row, u"EDRPOUK") && f.nDoc == text(row, u"NDOC")
        && f.bMfo.trimmed() == text(row, u"MFOK").trimmed() && f.bAccount == text(row, u"NLSK");
}

// The legal obligation of an edited row is the one the fields name.
bool sameLegalObligation(const data::MemTable &row, const CommitFinFields &f)
{
    return f.nDoc.trimmed() == text(row, u"NDOC").trimmed() && f.kekv.trimmed() == text(row, u"KEKV").trimmed()
        && f.aAccount.trimmed() == text(row, u"RRAX").trimmed();
}

// Rows whose OP is 3 are not counted. The query does not leave out the row being edited, so an
// edit with unchanged keys could find itself; CommitFinError therefore asks keysUnchanged first.
bool duplicateStored(DocumentRegister &reg, const CommitFinFields &f)
{
    sql::Query query(&reg.dm().ADOConnection2, QStringLiteral("qrNdocfFinzb"));
    // Only the table name is inserted by arg; the values are bound as parameters, so a quote in a
    // document number cannot end the SQL text.
    query.setSql(QStringLiteral("SELECT NDOCF FROM %1 WHERE DATER = :paDater AND RRAX = :paRrax AND KEKV = :paKekv"
                                " AND NDOCF = :paNdocf AND DATEDOCF = :paDatedocf AND EDRPOUK = :paEdrpouk"
                                " AND NDOC = :paNDoc AND DATEDOC = :paDatedoc AND MFOK = :paMfok AND NLSK = :paNlsk"
                                " AND OP <> 3 AND (FLAGS = :paFlags OR FLAGS = '')")
                     .arg(table(kFinancialTable)));
    query.setParameter(u"paDater", f.baseDate);
    query.setParameter(u"paDatedocf", f.dateDocF);
    query.setParameter(u"paDatedoc", f.dateDoc);
    // KEKV and MFOK are bound as integers; toLongLong gives 0 for text that is not a number.
    query.setParameter(u"paKekv", f.kekv.trimmed().toLongLong(), sql::Query::ParameterType::Integer);
    query.setParameter(u"paMfok", f.bMfo.trimmed().toLongLong(), sql::Query::ParameterType::Integer);
    const std::pair<const char16_t *, QString> texts[] = {
        {u"paRrax", f.aAccount},       {u"paNdocf", f.nDocF.trimmed()}, {u"paEdrpouk", f.bCode},
        {u"paNDoc", f.nDoc.trimmed()}, {u"paNlsk", f.bAccount},         {u"paFlags", CommitFinFlags(f)},
    };
    for (const auto &[name, value] : texts) {
        query.setParameter(name, value, sql::Query::ParameterType::Text);
    }
    query.open();
    const bool found = !query.isEmpty();
    query.close();
    return found;
}

// An unset date becomes an empty QVariant instead of a variant holding an invalid date.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace

// The first digit is qzPub, the second pkPerson; neither set gives "00". FillCommitFinRow stores
// this text and duplicateStored searches by it, so the two must keep one format.
QString CommitFinFlags(const CommitFinFields &f)
{
    return QLatin1String(f.qzPub ? "1" : "0") + QLatin1String(f.pkPerson ? "1" : "0");
}

// Returns at the first refusal, so an incomplete form is turned down before duplicateStored or
// LegalObligationRemainder runs. A plain QString converts to a refusal whose focus is Stay.
ObligationRefusal CommitFinError(DocumentRegister &reg, const CommitFinFields &f)
{
    if (f.bMfo.isEmpty())
        return QStringLiteral("Не вказано МФО банку одержувача.");
    if (f.bAccount.isEmpty())
        return QStringLiteral("Не вказано рахунок одержувача.");
    if (!dictionaries::RecipientAccountAccepted(f.bMfo, f.bAccount))
        return {QStringLiteral("Помилка значення рахунку."), ObligationFocus::Mfo};
    if (f.nDoc.trimmed().isEmpty())
        return QStringLiteral("Не задано номер документу зобов\"язання.");
    if (f.nDocF.trimmed().isEmpty())
        return QStringLiteral("Не задано номер документу фінансового зобов\"язання.");
    if (f.aAccount.isEmpty())
        return QStringLiteral("Не вказано рахунок платника.");
    if (f.aCode.isEmpty())
        return QStringLiteral("Не вказано ідентифікаційний код платника.");
    if (f.aName.isEmpty())
        return QStringLiteral("Не вказано назву платника (налаштування).");
    if (f.bCode.isEmpty())
        return QStringLiteral("Не вказано код ЕДРПОУ кредитора.");
    if (f.bName.isEmpty())
        return QStringLiteral("Не вказано назву кредитора.");
    if (QString missing = editors::missingBudgetCode(reg.dm().settings.BudgetVidB, f.kpk, f.kfk); !missing.isEmpty())
        return missing;
    if (f.kekv.trimmed().isEmpty())
        return QStringLiteral("Не вказано код економічної класифікації видатків.");
    if (f.amount.isZero())
        return {QStringLiteral("Відсутня сума!"), ObligationFocus::Amount};
    // The second comparison lets a negative amount without prepayment through: for amount -100 and
    // prepayment 0 the first test holds, but 0 > 0 does not.
    if (f.prepayment > f.amount && f.prepayment > data::Money())
        return {QStringLiteral("Сума попередньої оплати не може перевищувати суму зобов\"язання!"),
                ObligationFocus::Amount};

    const data::MemTable &row = reg.dm().dxMemR_ZF;
    const bool checkDuplicate = f.isNew || !keysUnchanged(row, f);
    // Zero was refused above, so only negative amounts skip the search here. Passing all the texts
    // to one arg call substitutes them in a single pass, so a "%1" typed in a document number
    // stays as typed.
    if (checkDuplicate && f.amount > data::Money() && duplicateStored(reg, f))
        return {QStringLiteral(
                    "У реєстрі від %1 присутній документ за № %2 від %3 з реквізитами: рахунок платника- %4, "
                    "№ зобов. %5 від %6, КЕКВ - %7, ЄДРПОУ кредитора- %8, рахунок одерж.- %9 !")
                    .arg(data::dottedDate(f.baseDate), f.nDocF, data::dottedDate(f.dateDocF), f.aAccount, f.nDoc,
                         data::dottedDate(f.dateDoc), f.kekv, f.bCode, f.bAccount),
                ObligationFocus::NDocF};

    const data::Money remainder = LegalObligationRemainder(reg.dm().ADOConnection2, f.aAccount, f.kekv, f.nDoc);
    // For an edit from 50 to 120, RemainderCovers gets 50 as the old sum; if the edit also changes
    // KEKV it gets 0, because the stored 50 was charged to another legal obligation. A new
    // obligation also gives 0, without reading the row.
    const data::Money oldSum =
        !f.isNew && sameLegalObligation(row, f) ? documents::moneyOf(row.fieldValue(u"S")) : data::Money();
    if (!RemainderCovers(remainder, oldSum, f.amount))
        return QStringLiteral(" УВАГА ! Залишок коштiв юридичного зобов\"язання складає:  %1 грн")
            .arg(remainder.toExactString());
    return {};
}

// The shared helpers run first, then the creditor and financial document fields are set. A value
// that throws midway leaves the earlier fields set, so the caller has to undo the row.
void FillCommitFinRow(DocumentRegister &reg, const CommitFinFields &f)
{
    data::MemTable &row = reg.dm().dxMemR_ZF;
    const auto set = [&row](const char16_t *field, const QVariant &value) { row.setFieldValue(field, value); };
    editors::fillPayer(reg, row, f);
    editors::fillObligation(reg, row, f);
    set(u"NDOCF", f.nDocF);
    set(u"DATEDOCF", f.dateDocF);
    set(u"NOTE", dateOrNull(f.note));
    set(u"NAZB", f.bBank);
    set(u"MFOK", f.bMfo.trimmed());
    set(u"NLSK", f.bAccount);
    set(u"EDRPOUK", f.bCode);
    set(u"POLUT", f.bName);
    set(u"DATERZ", dateOrNull(f.daterz));
    set(u"NPRZ", f.nprz);
    set(u"FLAGS", CommitFinFlags(f));
}

bool SaveCommitFin(DocumentRegister &reg, const CommitFinFields &fields, ObligationFocus *focus)
{
    data::MemTable &row = reg.dm().dxMemR_ZF;
    // Read before the fill step can change DATER, so that the writer gets the register date the
    // row had before the edit; a new obligation gives a null date.
    const QDate daterBefore = fields.isNew ? QDate() : row.fieldValue(u"DATER").toDate();
    return saveObligation(
        {.table = row,
         .statusField = QStringLiteral("OP"),
         .isNew = fields.isNew,
         .fill = [&] { FillCommitFinRow(reg, fields); },
         .write = [&] { reg.acSaveFExecute(daterBefore, fields.proposedNumber); },
         .unreadable = QStringLiteral("Неможливо загрузити файл \rпомилкова структура"),
         .texts = {{QStringLiteral("Номер документа"), QStringLiteral("NDOC"), fields.nDoc},
                   {QStringLiteral("Номер документа"), QStringLiteral("NDOCF"), fields.nDocF},
                   {QStringLiteral("Номер рахунку в банку"), QStringLiteral("NLSK"), fields.bAccount},
                   {QStringLiteral("Код ЄДРПОУ кредитора"), QStringLiteral("EDRPOUK"), fields.bCode},
                   {QStringLiteral("Назва"), QStringLiteral("POLUT"), fields.bName}},
         .connection = &reg.dm().ADOConnection2,
         .file = QLatin1String(kFinancialTable)},
        [&] { return CommitFinError(reg, fields); }, focus);
}

} // namespace payment_documents
