/*
 * Translates a table's signals into the calls and signals Qt views expect, and reads cells from
 * the table on demand, so no copy of the rows can go stale. Each "about to" signal opens a model
 * change and its partner closes it, which relies on the table sending them in pairs. The current
 * row travels both ways: out as an index, and back in through a slot. Once the table is destroyed
 * the model stays usable and empty.
 */
#include "platform/data/memtablemodel.h"
#include "platform/data/dates.h"

#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace data {

namespace {

// `kind` picks the conversion, so the value has to be one stored for a field of that kind. A null
// gives a null QString, which data() tells apart from an empty text.
QString displayText(const QVariant &value, MemFieldKind kind)
{
    if (!value.isValid())
        return QString();
    switch (kind) {
    case MemFieldKind::Text:
        return value.toString();
    case MemFieldKind::Integer:
        return QString::number(value.toLongLong());
    case MemFieldKind::Money:
        return value.value<Money>().toString();
    case MemFieldKind::Date:
        return dottedDate(value.toDate());
    case MemFieldKind::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case MemFieldKind::Boolean:
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case MemFieldKind::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    return QString();
}

} // namespace

MemTableModel::MemTableModel(MemTable *table, QObject *parent)
    : QAbstractTableModel(parent),
      m_table(table)
{
    followTable();
}

MemTable *MemTableModel::table() const
{
    return m_table;
}

void MemTableModel::followTable()
{
    if (!m_table)
        return;
    MemTable *table = m_table;
    connect(table, &MemTable::aboutToReset, this, &MemTableModel::beginResetModel);
    connect(table, &MemTable::reset, this, &MemTableModel::endResetModel);
    connect(table, &MemTable::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(table, &MemTable::rowInserted, this, &MemTableModel::endInsertRows);
    connect(table, &MemTable::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(table, &MemTable::rowRemoved, this, &MemTableModel::endRemoveRows);
    // Without columns index() gives invalid indexes, so there is no range to announce.
    connect(table, &MemTable::rowChanged, this, [this](int row) {
        if (columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(table, &MemTable::currentRowChanged, this, [this] { emit currentIndexChanged(indexOfCurrent()); });
    // The MemTable part of the object is already gone when this signal comes, so the table must
    // not be asked for anything. The reset makes views drop their indexes and read the counts
    // again, now 0.
    connect(table, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_table = nullptr;
        endResetModel();
    });
}

int MemTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children.
    return parent.isValid() || !m_table ? 0 : m_table->rowCount();
}

int MemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->fieldCount();
}

QVariant MemTableModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() also compares the index with the current counts. Without a table these are 0,
    // so each index fails here and `m_table` can be used below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const QVariant value = m_table->value(index.row(), index.column());
    if (role == Qt::EditRole)
        return value;
    const QString text = displayText(value, m_table->field(index.column()).kind);
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_table->field(section).name;
    // The base class numbers the remaining sections from 1, which gives the row headers.
    return QAbstractTableModel::headerData(section, orientation, role);
}

QModelIndex MemTableModel::indexOfCurrent() const
{
    if (!m_table || m_table->currentRow() < 0 || columnCount() == 0)
        return QModelIndex();
    return index(m_table->currentRow(), 0);
}

void MemTableModel::setCurrentFromIndex(const QModelIndex &index)
{
    // The test for the same row ends the loop when view and model are connected both ways. An
    // index of a proxy model is refused because its row number may mean another row here.
    if (!m_table || !index.isValid() || index.model() != this || index.row() == m_table->currentRow())
        return;
    m_table->setCurrentRow(index.row());
}

} // namespace data
