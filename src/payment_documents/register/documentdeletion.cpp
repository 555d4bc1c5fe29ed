/*
 * Marks and deletes the documents of the register's three sheets. The sheet selects the working
 * table, the stored file, the key and the wording through small helpers, which have to agree with
 * each other. deleteMarked packs these into a RowRemoval whose callbacks delete the stored rows,
 * and documents::removeRows drives them; on the financial sheet a further callback offers to
 * delete the paying instructions as well. The legal and payment sheets share reg.MarkCount, which
 * each operation here brings back in line with the marks.
 */
#include "payment_documents/register/documentdeletion.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"

#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "common/tdm.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>

namespace payment_documents {

namespace {

// The field that carries both the mark and the deleted status, in the working tables and in the
// stored files.
constexpr QStringView kStatus = u"OP";

data::MemTable &tableOf(DocumentRegister &reg, Sheet sheet)
{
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

// Has to name the file behind the table that tableOf returns for the same sheet; otherwise the key
// of a shown row would be looked up in another file.
QString fileOf(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Legal:
        return QLatin1String(kLegalTable);
    case Sheet::Financial:
        return QLatin1String(kFinancialTable);
    case Sheet::Payment:
        break;
    }
    return QLatin1String(kInstructionTable);
}

// An instruction is found by its number and account within the year of its
// date: another year may hold an instruction of the same number.
QString whereOf(Sheet sheet)
{
    if (sheet == Sheet::Payment)
        return QStringLiteral("ND = :ND AND NLSA = :NLSA AND DA >= :DaFrom AND DA <= :DaTo");
    return QStringLiteral("NREE = :NREE AND NP = :NP AND RRAX = :RRAX AND DATER = :DATER");
}

// Sets exactly the parameters named in whereOf for the same sheet, so the two change together. For
// an instruction dated 15 May the range runs from 1 January to 31 December of that year.
void bindKey(sql::Query &query, Sheet sheet, const data::MemTable &t, int row)
{
    if (sheet == Sheet::Payment) {
        const QDate da = t.value(row, u"DA").toDate();
        query.setParameter(u"ND", t.value(row, u"ND").toString(), sql::Query::ParameterType::Text);
        query.setParameter(u"NLSA", t.value(row, u"NLSA").toString(), sql::Query::ParameterType::Text);
        query.setParameter(u"DaFrom", QDate(da.year(), 1, 1));
        query.setParameter(u"DaTo", QDate(da.year(), 12, 31));
        return;
    }
    query.setParameter(u"NREE", t.value(row, u"NREE").toLongLong());
    query.setParameter(u"NP", t.value(row, u"NP").toLongLong());
    query.setParameter(u"RRAX", t.value(row, u"RRAX").toString(), sql::Query::ParameterType::Text);
    query.setParameter(u"DATER", t.value(row, u"DATER"), sql::Query::ParameterType::Date);
}

// A document's rows get OP 3 before they are deleted.
documents::RowDeleter documentDeleter(const QString &file, const QString &where,
                                      std::function<void(sql::Query &)> bindKey)
{
    // Serves both the sheet's own deletion and the cascade, which differ in file, key and binding;
    // the names in `where` must be those that bindKey sets.
    return {.file = file,
            .key = where,
            .statusField = kStatus.toString(),
            .removedStatus = documents::op::Deleted,
            .bindKey = std::move(bindKey)};
}

// After a financial obligation is deleted: asks whether to delete the
// instructions paying it and, on Yes, deletes every one in "QZ.dbf" (loaded or
// not) and shows the loaded ones deleted.
void cascadeToInstructions(DocumentRegister &reg, const data::MemTable &obligations, int row)
{
    // The obligation is already deleted at this point, yet its row is still read for the question
    // and the key, so it must keep its place and values in the working table.
    const QString question = QStringLiteral("Фінзобо\"язання № ")
        + obligations.value(row, u"NDOCF").toString().trimmed() + QStringLiteral(" від ")
        + data::dottedDate(obligations.value(row, u"DATEDOCF").toDate())
        + QStringLiteral(" вилучено з бази фінансових зобов\"язань.\r")
        + QStringLiteral("Ви бажаєте одночасно вилучити платіжні доручення, які відповідають вилученому "
                         "фінзобов\"язанню?");
    // A refusal keeps the instructions only; it does not bring the obligation back.
    if (!ui::messages().question(question))
        return;

    // The key is taken once and used for both the file and the loaded rows. The names differ
    // between the tables: RRAX of the obligation is matched with NLSA of the instruction, NDOCF
    // with NDOC and DATEDOCF with DATEDOC.
    const QString account = obligations.value(row, u"RRAX").toString();
    const QString payee = obligations.value(row, u"NLSK").toString();
    const qint64 kekv = obligations.value(row, u"KEKV").toLongLong();
    const QString ndoc = obligations.value(row, u"NDOCF").toString();
    const QVariant datedoc = obligations.value(row, u"DATEDOCF");
    const QString where =
        QStringLiteral("NLSA = :Rrax AND NLSK = :Nlsk AND KEKV = :Kekv AND NDOC = :Ndoc AND DATEDOC = "
                       ":Datedoc");
    // The lambda may capture by reference because deleteRows runs within this same statement.
    documentDeleter(QLatin1String(kInstructionTable), where, [&](sql::Query &query) {
        query.setParameter(u"Rrax", account, sql::Query::ParameterType::Text);
        query.setParameter(u"Nlsk", payee, sql::Query::ParameterType::Text);
        query.setParameter(u"Kekv", kekv);
        query.setParameter(u"Ndoc", ndoc, sql::Query::ParameterType::Text);
        query.setParameter(u"Datedoc", datedoc, sql::Query::ParameterType::Date);
    }).deleteRows(reg.dm().ADOConnection2);

    data::MemTable &instructions = reg.dm().dxMemR_ZP;
    // The stored rows are done by now, so with the working table closed there is nothing left to
    // show.
    if (!instructions.isActive())
        return;
    // Remembered so that the user's place in the payment sheet is the same after the loop; it is
    // negative when there is no current row to return to.
    const int current = instructions.currentRow();
    for (int r = 0; r < instructions.rowCount(); ++r) {
        // Repeats the condition of `where` on the loaded rows. A change to one needs the same
        // change in the other, or the sheet would show a different set as deleted.
        if (instructions.value(r, u"NLSA").toString() == account && instructions.value(r, u"NLSK").toString() == payee
            && instructions.value(r, u"KEKV").toLongLong() == kekv && instructions.value(r, u"NDOC").toString() == ndoc
            && instructions.value(r, u"DATEDOC") == datedoc)
            documents::setStatus(instructions, r, kStatus, documents::op::Deleted);
    }
    if (current >= 0)
        instructions.setCurrentRow(current);
}

// Two wordings are enough, as the financial sheet shows no progress bar.
QString stepText(Sheet sheet, const data::MemTable &t, int row)
{
    if (sheet == Sheet::Legal)
        return QStringLiteral("вилучення зобо\"язання №  ") + t.value(row, u"NDOC").toString().trimmed()
            + QStringLiteral(" від ") + data::dottedDate(t.value(row, u"DATEDOC").toDate());
    return QStringLiteral("вилучення платіжного документа № ") + t.value(row, u"ND").toString().trimmed()
        + QStringLiteral(" від ") + data::dottedDate(t.value(row, u"DA").toDate());
}

// The names are in the genitive case because they fill %1 after "з бази" in the questions of
// deleteMarked.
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

void toggleSheetMark(DocumentRegister &reg, Sheet sheet)
{
    // The result is the change in the number of marks, added without a recount: with 3 marks,
    // taking one away gives -1 and leaves 2.
    const int change = documents::toggleMark(tableOf(reg, sheet), kStatus);
    if (countsMarks(sheet))
        reg.MarkCount += change;
}

void markSheet(DocumentRegister &reg, Sheet sheet)
{
    const int marked = documents::markAll(tableOf(reg, sheet), kStatus);
    // The count is replaced, not added to, so marks set earlier are not counted twice. A closed
    // table leaves it as it was.
    if (tableOf(reg, sheet).isActive() && countsMarks(sheet))
        reg.MarkCount = marked;
}

void unmarkSheet(DocumentRegister &reg, Sheet sheet)
{
    data::MemTable &t = tableOf(reg, sheet);
    documents::clearMarks(t, kStatus);
    if (t.isActive() && countsMarks(sheet))
        reg.MarkCount = 0;
}

void deleteMarked(DocumentRegister &reg, Sheet sheet, common::GaugeService &gauge)
{
    documents::RowRemoval removal{
        .statusField = kStatus.toString(),
        .questionMarked = QStringLiteral("Ви бажаєте вилучити відмічені записи\r з бази %1?").arg(baseName(sheet)),
        .questionCurrent = QStringLiteral("Ви бажаєте вилучити запис\r з бази %1?").arg(baseName(sheet)),
        .stepText = [sheet](const data::MemTable &t, int row) { return stepText(sheet, t, row); },
        .removeStored =
            [&reg, sheet](const data::MemTable &t, int row) {
                documentDeleter(fileOf(sheet), whereOf(sheet), [&](sql::Query &query) {
                    bindKey(query, sheet, t, row);
                }).deleteRows(reg.dm().ADOConnection2);
            },
    };
    // The bar takes its length from MarkCount, so the count must be right before the deletion
    // starts. The financial sheet has no such count and gets the cascade instead.
    if (countsMarks(sheet)) {
        removal.gaugeCaption = QStringLiteral("вилучення відмічених документів з бази...");
        removal.gaugeRows = reg.MarkCount;
    } else {
        removal.afterRemoved = [&reg](const data::MemTable &t, int row) { cascadeToInstructions(reg, t, row); };
    }
    data::MemTable &t = tableOf(reg, sheet);
    const documents::RemovalOutcome outcome = documents::removeRows(t, removal, gauge);
    // Counted anew instead of set to 0: if 5 rows are marked and the third fails, 2 are gone and
    // MarkCount becomes 3. Deleting just the current row leaves the count alone.
    if (outcome.marked && countsMarks(sheet))
        reg.MarkCount = int(documents::markedRows(t, kStatus).size()); // the marks a failure left
}

} // namespace payment_documents
