/*
 * Works out a column's footer value by walking the table's rows, and turns such a value into text.
 * summaryValue settles the cases without a result, counts rows itself and passes sums to sumOf,
 * which picks its accumulator by the field's kind. summaryText then takes the value together with
 * the same column, whose summary decides how it reads.
 */
#include "platform/ui/gridsummary.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/gridformat.h"

#include <QVariant>

namespace ui {

namespace {

using RowCounts = std::function<bool(const data::MemTable &table, int row)>;

// The field must be a valid index, as its kind is read at once; summaryValue keeps -1 away. With
// no row to add, a sum is zero, not null.
QVariant sumOf(const data::MemTable &table, int field, const RowCounts &counts)
{
    const auto counted = [&](int row) { return !counts || counts(table, row); };
    switch (table.field(field).kind) {
    case data::MemFieldKind::Money: {
        data::Money total;
        for (int row = 0; row < table.rowCount(); ++row) {
            const QVariant value = table.value(row, field);
            // A null amount is skipped before the predicate is asked about its row.
            if (value.isValid() && counted(row))
                total += value.value<data::Money>();
        }
        return QVariant::fromValue(total);
    }
    case data::MemFieldKind::Integer: {
        qint64 total = 0;
        // A null value converts to 0 here, so it leaves the sum as it was.
        for (int row = 0; row < table.rowCount(); ++row)
            total += counted(row) ? table.value(row, field).toLongLong() : 0;
        return QVariant(total);
    }
    case data::MemFieldKind::Float: {
        double total = 0;
        for (int row = 0; row < table.rowCount(); ++row)
            total += counted(row) ? table.value(row, field).toDouble() : 0;
        return QVariant(total);
    }
    default:
        return QVariant();
    }
}

} // namespace

QVariant summaryValue(const data::MemTable &table, const GridColumn &column)
{
    if (column.summary.kind == GridSummary::Kind::None || !table.isActive())
        return QVariant();
    const RowCounts &counts = column.summary.counts;
    // -1 means either a column that shows no field or a field the table lacks; counting has to
    // tell the two apart.
    const int field = column.kind == GridColumn::Kind::Field ? table.fieldIndex(column.field) : -1;
    if (column.summary.kind == GridSummary::Kind::Count) {
        if (column.kind == GridColumn::Kind::Field && field < 0)
            return QVariant();
        qint64 count = 0;
        for (int row = 0; row < table.rowCount(); ++row) {
            // Without a field each row the predicate accepts counts. Of five such rows, a field
            // column with two nulls gives 3, a running-number column 5.
            const bool hasValue = field < 0 || table.value(row, field).isValid();
            count += hasValue && (!counts || counts(table, row)) ? 1 : 0;
        }
        return QVariant(count);
    }
    return field < 0 ? QVariant() : sumOf(table, field, counts);
}

QString summaryText(const QVariant &value, const GridColumn &column)
{
    if (!value.isValid())
        return QString();
    if (column.summary.display)
        return column.summary.display(value);
    if (!column.summary.format.isEmpty())
        return data::NumberFormat::parse(column.summary.format).apply(value);
    // A count is no value of the column, so the column's display is not for it.
    if (column.summary.kind == GridSummary::Kind::Count)
        return data::defaultText(value);
    return cellText(value, column);
}

} // namespace ui
