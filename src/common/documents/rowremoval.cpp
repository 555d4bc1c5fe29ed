/*
 * Removes rows at two levels. removeRows drives the user's side: it picks the rows, asks, and
 * calls the caller's removeStored for each one, keeping the working table and the progress bar in
 * step. RowDeleter does the stored side, tagging and deleting the rows of a table file within one
 * change. The two are joined only by what the caller puts into removeStored.
 */
#include "common/documents/rowremoval.h"

#include "common/documents/recordstatus.h"
#include "common/gaugeservice.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/sql/tablechange.h"
#include "platform/ui/messageservice.h"

#include <exception>
#include <optional>
#include <vector>

namespace documents {

namespace testhooks {
void (*afterRemovalStep)(int step) = nullptr;
} // namespace testhooks

namespace {

void removalStepDone(int step)
{
    if (testhooks::afterRemovalStep)
        testhooks::afterRemovalStep(step);
}

} // namespace

RemovalOutcome removeRows(data::MemTable &table, const RowRemoval &removal, common::GaugeService &gauge)
{
    RemovalOutcome outcome;
    if (!table.isActive() || table.rowCount() == 0)
        return outcome;
    const QString &status = removal.statusField;
    // The position and the marks are taken before anything changes, because setStatus moves the
    // current row and overwrites the marks.
    const int kept = table.currentRow();
    const std::vector<int> marks = markedRows(table, status);
    const bool marked = !marks.empty();
    if (!marked && (kept < 0 || statusAt(table, kept, status) == op::Deleted))
        return outcome;
    if (!ui::messages().question(marked ? removal.questionMarked : removal.questionCurrent))
        return outcome;
    outcome.asked = true;
    outcome.marked = marked;

    const bool bar = marked && !removal.gaugeCaption.isEmpty();
    if (bar)
        gauge.ShowGauge1(0, removal.gaugeRows, 1, removal.gaugeCaption);
    int last = kept;
    std::optional<QString> failure;
    try {
        for (int row : marked ? marks : std::vector<int>{kept}) {
            last = row;
            if (bar)
                gauge.StepGauge1(removal.stepText(table, row));
            // The stored row goes first: if this throws, the working row keeps its status and is
            // not counted.
            removal.removeStored(table, row);
            setStatus(table, row, status, op::Deleted);
            // Counted before afterRemoved runs, so a failure there still reports this row as
            // removed.
            ++outcome.removed;
            if (removal.afterRemoved)
                removal.afterRemoved(table, row);
        }
    } catch (const std::exception &e) {
        // The text is held back so that the progress bar is hidden and the row made current before
        // the error box appears.
        failure = QString::fromUtf8(e.what());
    }
    if (bar)
        gauge.HideGauge1();
    table.setCurrentRow(last);
    if (failure)
        ui::messages().error(QStringLiteral("Вилучення перервано помилкою:\r%1\rВилучено записів: %2.")
                                 .arg(*failure)
                                 .arg(outcome.removed));
    return outcome;
}

int RowDeleter::deleteRows(sql::Connection &connection) const
{
    const QString table = sql::quoteTableName(file);
    // The parameter takes the field's own name, as in "SET OP = :OP", so the key must not use that
    // name for a parameter of its own.
    const QString status = QLatin1Char(':') + statusField;
    sql::TableChange change(connection, file);
    sql::Query update(&connection);
    update.setSql(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(table, statusField, status, key)
                  + (markingCondition.isEmpty() ? QString() : QStringLiteral(" AND ") + markingCondition));
    bindKey(update);
    update.setParameter(statusField, removedStatus);
    // With five rows matching the key and two left out by markingCondition, this is 3, although
    // the delete below takes all five.
    const int tagged = update.execute();
    removalStepDone(1);
    sql::Query remove(&connection);
    remove.setSql(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, key));
    bindKey(remove);
    remove.execute();
    change.commit();
    removalStepDone(2);
    return tagged;
}

} // namespace documents
