#pragma once

// Not public API: a part of DataGrid, used by datagrid.cpp only.

#include "platform/data/memfield.h"
#include "platform/ui/gridcolumn.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace data {
class MemTable;
class MemTableModel;
} // namespace data

namespace ui {

// The rows of a MemTableModel in the columns a grid declares: fields,
// running numbers and images. Rows follow the source model; a change of
// columns resets the model.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // Shows the table through a MemTableModel of its own; nullptr shows
    // nothing. The table is not owned.
    void setTable(data::MemTable *table);
    data::MemTable *table() const;
    data::MemTableModel *source() const;

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const;
    // The column's own alignment, or by what it shows.
    Qt::Alignment alignment(int column) const;
    // The kind of the table's field under the column; none without one.
    std::optional<data::MemFieldKind> fieldKind(int column) const;
    // Rows for which it returns true take no values in any cell; unset,
    // every row does.
    void setRowReadOnly(std::function<bool(const data::MemTable &table, int row)> readOnly);
    // True between the announcement of a change of rows and its end, while
    // views move their current index on their own.
    bool isChangingRows() const { return m_changingRows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes the value into the row's field through edit(), setFieldValue()
    // and post(); a date may come as dd.MM.yyyy text. The column's
    // beforeWrite runs before post(). A value the table or the hook refuses
    // is shown by ui::messages().error(), an edit the grid began is
    // cancelled, and false comes back. A value that is not of the field's
    // kind is refused in the column's caption's words, never naming the
    // table or the field.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void followSource();
    void resolveFields();
    int fieldOf(int column) const { return m_fields[size_t(column)]; }

    QPointer<data::MemTableModel> m_source;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fields; // the table's field per column; -1 for none
    std::function<bool(const data::MemTable &table, int row)> m_rowReadOnly;
    bool m_changingRows = false;
};

} // namespace ui
