/*
 * Marks rows of a sheet's working table for deletion and deletes them: the marked ones or, when
 * none is marked, the current one. acDeleteExecute asks first, then takes the rows one at a time:
 * RowDeleter removes the stored row, the working row stays loaded with the deleted status, and on
 * the financial sheet cascadeToInstructions follows. A mark is itself a value of `OP`, so a
 * deleted row is no longer a marked one. The legal and payment sheets share the single counter
 * reg.MarkCount, which the financial sheet leaves alone.
 */
#include "payment_documents/documentdeletion.h"

#include "payment_documents/documentregister.h"
#include "payment_documents/documentstatus.h"
#include "payment_documents/documenttables.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QString>

#include <exception>
#include <optional>

namespace payment_documents {

namespace {

data::MemTable &tableOf(DocumentRegister &reg, Sheet sheet)
{
    // With no default label the compiler can point out a new Sheet value that has no table here;
    // Payment leaves the switch for the return below.
    switch (sheet) {
    case Sheet::Legal:
        return reg.dm().dxMemR_ZU;
    case Sheet::Financial:
        return reg.dm().dxMemR_ZF;
    case Sheet::Payment:
        break;
    }
    return reg.dm().dxMemR_ZP;
}

// Marks on the financial sheet do not count: its deletion shows no bar.
bool countsMarks(Sheet sheet)
{
    return sheet != Sheet::Financial;
}

// An empty status counts as stored.
qint64 statusAt(const data::MemTable &table, int row)
{
    return table.value(row, u"OP").toLongLong();
}

// edit() and post() work on the current row, so `row` becomes current and stays so. Callers choose
// the row again afterwards: cascadeToInstructions restores the old one, acDeleteExecute selects
// the one it handled last.
void setStatus(data::MemTable &table, int row, int status)
{
    table.setCurrentRow(row);
    table.edit();
    table.setFieldValue(u"OP", status);
    table.post();
}

// 15 March 2024 gives "15.03.2024"; a null date gives an empty text.
QString shortDate(const QVariant &date)
{
    return date.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString table(const char *fileName)
{
    return sql::quoteTableName(QLatin1String(fileName));
}

// The stored row of a working row: `OP` 3 first, then the deletion mark.
// When the mark cannot be set the status is put back, so that the file holds
// the row as it was.
class RowDeleter {
public:
    RowDeleter(DocumentRegister &reg, Sheet sheet)
        : m_reg(reg),
          m_sheet(sheet)
    {
    }

    // Works on the file only. An exception reaches the caller before it has touched the working
    // row, which therefore keeps its status and its mark.
    void remove(const data::MemTable &t, int row)
    {
        sql::Query update(&m_reg.dm().ADOConnection2);
        // The key does not include `OP`, so the DELETE below still finds the row whose status this
        // statement has just changed.
        update.setSql(QStringLiteral("UPDATE %1 SET OP = :OP WHERE %2").arg(file(), where()));
        bindKey(update, t, row);
        update.setParameter(u"OP", op::Deleted);
        update.execute();
        try {
            sql::Query remove(&m_reg.dm().ADOConnection2);
            remove.setSql(QStringLiteral("DELETE FROM %1 WHERE %2").arg(file(), where()));
            bindKey(remove, t, row);
            remove.execute();
        } catch (...) {
            // The key bound above stays in the query, so only `OP` needs a new value for the
            // second run; the rethrow then reports why the deletion failed.
            update.setParameter(u"OP", op::Stored);
            update.execute();
            throw;
        }
    }

private:
    QString file() const
    {
        switch (m_sheet) {
        case Sheet::Legal:
            return table(kLegalTable);
        case Sheet::Financial:
            return table(kFinancialTable);
        case Sheet::Payment:
            break;
        }
        return table(kInstructionTable);
    }

    // An instruction is found by its number and account within the year of
    // its date: another year may hold an instruction of the same number.
    QString where() const
    {
        if (m_sheet == Sheet::Payment)
            return QStringLiteral("ND = :ND AND NLSA = :NLSA AND DA >= :DaFrom AND DA <= :DaTo");
        // An obligation is keyed by its register number, its number within the register, the
        // account and the register date.
        return QStringLiteral("NREE = :NREE AND NP = :NP AND RRAX = :RRAX AND DATER = :DATER");
    }

    // Gives a value to each placeholder that where() names for the same sheet, so the two must
    // change together. An instruction dated 15.03.2024 is sought from 01.01.2024 to 31.12.2024,
    // both days included.
    void bindKey(sql::Query &query, const data::MemTable &t, int row) const
    {
        if (m_sheet == Sheet::Payment) {
            const QDate da = t.value(row, u"DA").toDate();
            query.setParameterType(u"ND", sql::Query::ParameterType::Text);
            query.setParameter(u"ND", t.value(row, u"ND").toString());
            query.setParameterType(u"NLSA", sql::Query::ParameterType::Text);
            query.setParameter(u"NLSA", t.value(row, u"NLSA").toString());
            query.setParameter(u"DaFrom", QDate(da.year(), 1, 1));
            query.setParameter(u"DaTo", QDate(da.year(), 12, 31));
            return;
        }
        query.setParameter(u"NREE", t.value(row, u"NREE").toLongLong());
        query.setParameter(u"NP", t.value(row, u"NP").toLongLong());
        query.setParameterType(u"RRAX", sql::Query::ParameterType::Text);
        query.setParameter(u"RRAX", t.value(row, u"RRAX").toString());
        query.setParameterType(u"DATER", sql::Query::ParameterType::Date);
        query.setParameter(u"DATER", t.value(row, u"DATER"));
    }

    // Borrowed, not owned; the deleter lives only as long as one acDeleteExecute call.
    DocumentRegister &m_reg;
    Sheet m_sheet;
};

// After a financial obligation is deleted: asks whether to delete the
// instructions paying it and, on Yes, deletes every one in "QZ.dbf" (loaded or
// not) and shows the loaded ones deleted.
void cascadeToInstructions(DocumentRegister &reg, const data::MemTable &obligations, int row)
{
    const QString question = QStringLiteral("Фінзобо\"язання № ")
        + obligations.value(row, u"NDOCF").toString().trimmed() + QStringLiteral(" від ")
        + shortDate(obligations.value(row, u"DATEDOCF")) + QStringLiteral(" вилучено з бази фінансових зобов\"язань.\r")
        + QStringLiteral("Ви бажаєте одночасно вилучити платіжні доручення, які відповідають вилученому "
                         "фінзобов\"язанню?");
    // The obligation is already deleted at this point; any answer but Yes just keeps its
    // instructions.
    if (!ui::messages().question(question))
        return;

    // These five values tie an instruction to its obligation, under other field names there: RRAX
    // is compared with NLSA, NDOCF with NDOC and DATEDOCF with DATEDOC. The statements and the
    // loop over loaded rows use the same copies.
    const QString account = obligations.value(row, u"RRAX").toString();
    const QString payee = obligations.value(row, u"NLSK").toString();
    const qint64 kekv = obligations.value(row, u"KEKV").toLongLong();
    const QString ndoc = obligations.value(row, u"NDOCF").toString();
    const QVariant datedoc = obligations.value(row, u"DATEDOCF");
    const QString where =
        QStringLiteral("NLSA = :Rrax AND NLSK = :Nlsk AND KEKV = :Kekv AND NDOC = :Ndoc AND DATEDOC = "
                       ":Datedoc");
    // Both statements share one condition and so one binder; a placeholder added to `where` needs
    // its value here.
    auto bind = [&](sql::Query &query) {
        query.setParameterType(u"Rrax", sql::Query::ParameterType::Text);
        query.setParameter(u"Rrax", account);
        query.setParameterType(u"Nlsk", sql::Query::ParameterType::Text);
        query.setParameter(u"Nlsk", payee);
        query.setParameter(u"Kekv", kekv);
        query.setParameterType(u"Ndoc", sql::Query::ParameterType::Text);
        query.setParameter(u"Ndoc", ndoc);
        query.setParameterType(u"Datedoc", sql::Query::ParameterType::Date);
        query.setParameter(u"Datedoc", datedoc);
    };
    const QString file = table(kInstructionTable);
    sql::Query update(&reg.dm().ADOConnection2, QStringLiteral("qrUpOpPF"));
    update.setSql(QStringLiteral("UPDATE %1 SET OP = 3 WHERE %2").arg(file, where));
    bind(update);
    update.execute();
    sql::Query remove(&reg.dm().ADOConnection2, QStringLiteral("qrDelR_ZPF"));
    remove.setSql(QStringLiteral("DELETE FROM %1 WHERE %2").arg(file, where));
    bind(remove);
    remove.execute();

    data::MemTable &instructions = reg.dm().dxMemR_ZP;
    // With the payment sheet not loaded the file is all there is to change.
    if (!instructions.isActive())
        return;
    const int current = instructions.currentRow();
    for (int r = 0; r < instructions.rowCount(); ++r) {
        // Repeats the condition of the statements in memory, so that the rows shown as deleted are
        // those removed from the file. A term changed in one place must change in the other.
        if (instructions.value(r, u"NLSA").toString() == account && instructions.value(r, u"NLSK").toString() == payee
            && instructions.value(r, u"KEKV").toLongLong() == kekv && instructions.value(r, u"NDOC").toString() == ndoc
            && instructions.value(r, u"DATEDOC") == datedoc)
            setStatus(instructions, r, op::Deleted);
    }
    // setStatus has moved the current row to the last match; a negative index means there was none
    // to return to.
    if (current >= 0)
        instructions.setCurrentRow(current);
}

// Called only while the progress bar is shown, hence for legal obligations and instructions; every
// sheet but Legal is read through `ND` and `DA`.
QString stepText(Sheet sheet, const data::MemTable &t, int row)
{
    if (sheet == Sheet::Legal)
        return QStringLiteral("вилучення зобо\"язання №  ") + t.value(row, u"NDOC").toString().trimmed()
            + QStringLiteral(" від ") + shortDate(t.value(row, u"DATEDOC"));
    return QStringLiteral("вилучення платіжного документа № ") + t.value(row, u"ND").toString().trimmed()
        + QStringLiteral(" від ") + shortDate(t.value(row, u"DA"));
}

QString baseName(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Legal:
        return QStringLiteral("юридичних зобов\"язань");
    case Sheet::Financial:
        return QStringLiteral("фінансових зобов\"язань");
    case Sheet::Payment:
        break;
    }
    return QStringLiteral("платіжних документів");
}

} // namespace

void acEnableExecute(DocumentRegister &reg, Sheet sheet)
{
    // The result is the change in the number of marks, so the counter follows without a recount.
    const int change = toggleMark(tableOf(reg, sheet));
    if (countsMarks(sheet))
        reg.MarkCount += change;
}

void acEnableAllExecute(DocumentRegister &reg, Sheet sheet)
{
    const int marked = markAll(tableOf(reg, sheet));
    // The new total replaces the counter. A closed table must not touch it, because the count may
    // belong to the other sheet that shares it.
    if (tableOf(reg, sheet).isActive() && countsMarks(sheet))
        reg.MarkCount = marked;
}

void acRecallAllExecute(DocumentRegister &reg, Sheet sheet)
{
    data::MemTable &t = tableOf(reg, sheet);
    clearMarks(t);
    if (t.isActive() && countsMarks(sheet))
        reg.MarkCount = 0;
}

// Deletes the marked rows or the current one after a confirmation. Errors derived from
// std::exception end the run and are shown here, not passed to the caller.
void acDeleteExecute(DocumentRegister &reg, Sheet sheet, common::GaugeService &gauge)
{
    data::MemTable &t = tableOf(reg, sheet);
    if (!t.isActive() || t.rowCount() == 0)
        return;
    const int kept = t.currentRow();
    int firstMarked = -1;
    for (int r = 0; r < t.rowCount() && firstMarked < 0; ++r) {
        if (statusAt(t, r) == op::Marked)
            firstMarked = r;
    }
    const bool marked = firstMarked >= 0;
    // Without marks the current row is the target; if there is none, or it is deleted already,
    // nothing is asked or done.
    if (!marked && (kept < 0 || statusAt(t, kept) == op::Deleted))
        return;
    const QString question = marked ? QStringLiteral("Ви бажаєте вилучити відмічені записи\r з бази %1?")
                                    : QStringLiteral("Ви бажаєте вилучити запис\r з бази %1?");
    if (!ui::messages().question(question.arg(baseName(sheet))))
        return;

    const bool bar = marked && sheet != Sheet::Financial;
    if (bar)
        gauge.ShowGauge1(0, reg.MarkCount, 1, QStringLiteral("вилучення відмічених документів з бази..."));
    RowDeleter deleter(reg, sheet);
    int deleted = 0;
    int last = kept;
    std::optional<QString> failure;
    try {
        // With rows 2 and 5 of 8 marked the loop runs from 2 to 7 and skips the unmarked ones;
        // with no marks and row 4 current it runs for row 4 alone.
        const int from = marked ? firstMarked : kept;
        const int to = marked ? t.rowCount() : kept + 1;
        for (int r = from; r < to; ++r) {
            if (marked && statusAt(t, r) != op::Marked)
                continue;
            last = r;
            if (bar)
                gauge.StepGauge1(stepText(sheet, t, r));
            // The file comes first, so a failure leaves the working row as it was. The row is
            // counted before the cascade, so an error among the instructions still reports the
            // obligation as deleted.
            deleter.remove(t, r);
            setStatus(t, r, op::Deleted);
            ++deleted;
            if (sheet == Sheet::Financial)
                cascadeToInstructions(reg, t, r);
        }
    } catch (const std::exception &e) {
        // The text is kept until the bar is hidden and the counter and current row are set; the
        // message comes last. Rows deleted before the error stay deleted.
        failure = QString::fromUtf8(e.what());
    }
    if (bar)
        gauge.HideGauge1();
    if (marked && countsMarks(sheet)) {
        // Counted anew from the rows: with 5 marked and the third failing to be removed, two are
        // deleted and the counter becomes 3; after a full run it is 0.
        reg.MarkCount = 0; // the marks a failure left
        for (int r = 0; r < t.rowCount(); ++r)
            reg.MarkCount += statusAt(t, r) == op::Marked ? 1 : 0;
    }
    // The row handled last becomes current, which after a failure is the one that caused it.
    t.setCurrentRow(last);
    if (failure)
        ui::messages().error(
            QStringLiteral("Вилучення перервано помилкою:\r%1\rВилучено записів: %2.").arg(*failure).arg(deleted));
}

} // namespace payment_documents
