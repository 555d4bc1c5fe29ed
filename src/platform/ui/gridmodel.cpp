/*
 * Presents a MemTable to a view as a list of declared columns, some bound to fields, others
 * computed. Reads go from data() to the table and through cellText(); writes go through setData(),
 * which runs one edit and post of the table and undoes it on a refusal. An inner MemTableModel
 * reports the table's changes, and followSource() passes them on as this model's own. m_fields
 * maps columns to fields and must be resolved again whenever the table, its structure or the
 * columns change, before the reset ends.
 */
#include "platform/ui/gridmodel_p.h"

#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/memtableerror.h"
#include "platform/data/memtablemodel.h"
#include "platform/ui/gridformat.h"
#include "platform/ui/messageservice.h"

#include <QBrush>
#include <QDate>
#include <QDateTime>

namespace ui {

namespace {

bool isNumberKind(data::MemFieldKind kind)
{
    return kind == data::MemFieldKind::Integer || kind == data::MemFieldKind::Money
        || kind == data::MemFieldKind::Float;
}

// Dates are typed as they are shown; the table reads only ISO text.
QVariant typedValue(const QVariant &value, data::MemFieldKind kind)
{
    // Only text is converted; a date or number from a drop-down or a pick passes unchanged.
    if (value.metaType().id() != QMetaType::QString)
        return value;
    const QString text = value.toString().trimmed();
    if (kind == data::MemFieldKind::Date) {
        const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        // 05.03.2024 becomes the 5th of March. 31.02.2024 is no date and goes on as text, for the
        // table to accept or refuse.
        return date.isValid() ? QVariant(date) : value;
    }
    if (kind == data::MemFieldKind::DateTime) {
        // The time is required in full: a date alone does not match and stays text.
        const QDateTime dateTime = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        return dateTime.isValid() ? QVariant(dateTime) : value;
    }
    return value;
}

// What a value of the kind looks like, as a refusal says it.
QString expected(data::MemFieldKind kind)
{
    switch (kind) {
    case data::MemFieldKind::Integer:
        return QStringLiteral("ціле число");
    case data::MemFieldKind::Money:
        return QStringLiteral("сума");
    case data::MemFieldKind::Float:
        return QStringLiteral("число");
    case data::MemFieldKind::Date:
        return QStringLiteral("дата у вигляді дд.мм.рррр");
    case data::MemFieldKind::DateTime:
        return QStringLiteral("дата й час у вигляді дд.мм.рррр гг:хх:сс");
    case data::MemFieldKind::Boolean:
        return QStringLiteral("так або ні");
    case data::MemFieldKind::Text:
        break;
    }
    return QStringLiteral("текст");
}

// The refusal of a typed value that is not of the field's kind, in the
// words of the column the user sees.
QString refusal(const GridColumn &column, data::MemFieldKind kind, const QVariant &value)
{
    const QString typed = value.toString();
    if (column.caption.trimmed().isEmpty())
        return QStringLiteral("Тут має бути %1, а не «%2».").arg(expected(kind), typed);
    // All three texts go into one arg() call, so a %1 typed by the user is not taken for a
    // placeholder.
    return QStringLiteral("У колонці «%1» має бути %2, а не «%3».")
        .arg(column.caption.trimmed(), expected(kind), typed);
}

} // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

GridModel::~GridModel() = default;

void GridModel::setTable(data::MemTable *table)
{
    beginResetModel();
    // Deleting the inner model also ends its connections, so the old table can no longer announce
    // changes here. The reset has begun already, so views do not count on the old rows.
    delete m_source;
    m_source = table ? new data::MemTableModel(table, this) : nullptr;
    followSource();
    // Must come before endResetModel(), where views start to ask for kinds, alignments and flags.
    resolveFields();
    endResetModel();
}

data::MemTable *GridModel::table() const
{
    return m_source ? m_source->table() : nullptr;
}

data::MemTableModel *GridModel::source() const
{
    return m_source;
}

void GridModel::followSource()
{
    if (!m_source)
        return;
    data::MemTableModel *source = m_source;
    // Makes a slot that repeats the inner model's range of rows as this model's own. Rows map one
    // to one, so first and last pass unchanged. The flag goes up before the begin call and thus
    // covers all that the call sets off.
    auto announce = [this](auto begin) {
        return [this, begin](const QModelIndex &, int first, int last) {
            m_changingRows = true;
            (this->*begin)(QModelIndex(), first, last);
        };
    };
    // The counterpart of announce: the flag falls only after the end call, so views that react to
    // it still see a change in progress.
    auto finish = [this](auto end) {
        return [this, end] {
            (this->*end)();
            m_changingRows = false;
        };
    };
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, announce(&GridModel::beginInsertRows));
    connect(source, &QAbstractItemModel::rowsInserted, this, finish(&GridModel::endInsertRows));
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, announce(&GridModel::beginRemoveRows));
    connect(source, &QAbstractItemModel::rowsRemoved, this, finish(&GridModel::endRemoveRows));
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_changingRows = true;
        beginResetModel();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        // The table may come back from a reset with other fields, so the old field numbers cannot
        // be kept.
        resolveFields();
        endResetModel();
        m_changingRows = false;
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // A change of one field is announced for the whole row, because images and
                // backgrounds may be computed from any field. Without columns there is no last
                // column to name, so nothing is sent.
                if (columnCount() > 0)
                    emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
            });
}

void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    resolveFields();
    endResetModel();
}

const std::vector<GridColumn> &GridModel::columns() const
{
    return m_columns;
}

void GridModel::resolveFields()
{
    const data::MemTable *table = this->table();
    // -1 marks a column without a field: a computed one, or any column while no table is set.
    m_fields.assign(m_columns.size(), -1);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (table && m_columns[c].kind == GridColumn::Kind::Field)
            m_fields[c] = table->fieldIndex(m_columns[c].field);
    }
}

std::optional<data::MemFieldKind> GridModel::fieldKind(int column) const
{
    const data::MemTable *table = this->table();
    if (!table || fieldOf(column) < 0)
        return std::nullopt;
    return table->field(fieldOf(column)).kind;
}

void GridModel::setRowReadOnly(std::function<bool(const data::MemTable &table, int row)> readOnly)
{
    m_rowReadOnly = std::move(readOnly);
}

Qt::Alignment GridModel::alignment(int column) const
{
    const GridColumn &c = m_columns[size_t(column)];
    // Empty alignment flags mean the column declares none, and its kind decides.
    if (c.alignment)
        return c.alignment;
    switch (c.kind) {
    case GridColumn::Kind::RunningNumber:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridColumn::Kind::Image:
        return Qt::AlignCenter;
    case GridColumn::Kind::Field:
        break;
    }
    const data::MemTable *table = this->table();
    const bool number = table && fieldOf(column) >= 0 && isNumberKind(table->field(fieldOf(column)).kind);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // Past this check the row exists, and rowCount() is zero without a source, so the branches
    // below can rely on one.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const GridColumn &column = m_columns[size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant(int(alignment(index.column())));
    const data::MemTable *table = this->table();
    // Handled before the kinds are told apart, so that computed columns can have a background too.
    if (role == Qt::BackgroundRole) {
        const QColor colour = column.background && table ? column.background(*table, index.row()) : QColor();
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    switch (column.kind) {
    case GridColumn::Kind::RunningNumber:
        // Counts rows by position, not by record: row 0 shows 1, and the numbers stay gapless
        // after a removal.
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row() + 1)) : QVariant();
    case GridColumn::Kind::Image: {
        if (role != Qt::DecorationRole || !column.image)
            return QVariant();
        const int image = column.image(*table, index.row());
        // A number outside the list, such as -1, leaves the cell blank.
        return image >= 0 && image < column.images.size() ? QVariant(column.images[image]) : QVariant();
    }
    case GridColumn::Kind::Field:
        break;
    }
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || fieldOf(index.column()) < 0)
        return QVariant();
    const QVariant value = table->value(index.row(), fieldOf(index.column()));
    // Editors get the raw value, not the display text, which may be rounded or replaced by the
    // column's display function.
    if (role == Qt::EditRole)
        return value;
    const QString text = cellText(value, column);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_columns[size_t(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The order matters: the index must be valid before its column is looked up, and the row
    // function runs last, only for cells that are otherwise editable.
    if (checkIndex(index, CheckIndexOption::IndexIsValid) && fieldOf(index.column()) >= 0
        && !m_columns[size_t(index.column())].readOnly && !(m_rowReadOnly && m_rowReadOnly(*table(), index.row())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Asked again here because a caller such as GridDelegate::pick() writes without the view's own
    // check.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    data::MemTable *table = this->table();
    const GridColumn &column = m_columns[size_t(index.column())];
    const QString field = table->field(fieldOf(index.column())).name;
    const data::MemFieldKind kind = table->field(fieldOf(index.column())).kind;
    bool began = false;
    std::optional<QVariant> previous; // of an edit begun elsewhere, to put back on a refusal
    try {
        // The table edits its current row, so the written row has to become current first.
        if (table->currentRow() != index.row())
            table->setCurrentRow(index.row());
        // Read before edit() changes the state. It tells whether this call owns the edit and so
        // may cancel it as a whole.
        began = table->state() == data::MemTable::State::Browse;
        table->edit();
        previous = table->fieldValue(field);
        // The column's own normalising sees the value as given, before dates are converted,
        // together with the field's value so far.
        const QVariant given = column.normalise ? column.normalise(value, *previous) : value;
        try {
            table->setFieldValue(field, typedValue(given, kind));
        } catch (const data::MemTableError &) {
            // The table's error is replaced by a message naming the column. It is a qz::Error, so
            // the outer handler still undoes the edit.
            throw qz::Error(refusal(column, kind, given)); // the only refusal of a field that exists
        }
        // The edit buffer holds the value converted; the row keeps the old one.
        if (column.beforeWrite)
            column.beforeWrite(*table, table->currentRow(), table->fieldValue(field));
        // Posts the whole row, including changes made to other fields in an edit that was already
        // open.
        table->post();
    } catch (const qz::Error &error) {
        // An edit begun here is dropped entirely. One begun elsewhere stays open and gets only
        // this field back: if a name was changed before and an amount is refused now, the new name
        // survives. A failure before the old value was read leaves nothing to put back.
        if (began)
            table->cancel();
        else if (previous && table->state() != data::MemTable::State::Browse)
            table->setFieldValue(field, *previous);
        // Shown after the table is restored, so whatever runs while the message is up does not
        // meet the refused value.
        messages().error(error.message());
        return false;
    }
    return true;
}

} // namespace ui
