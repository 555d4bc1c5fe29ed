#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace data {

class MemTable;

// Shows a MemTable in a view: a column per field, headed by the field's name;
// a row per row the table's filter lets through. The model does not own the
// table and follows its changes.
//
//     MemTableModel model(&table);
//     view->setModel(&model);
//     connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged,
//             &model, &MemTableModel::setCurrentFromIndex);
//     connect(&model, &MemTableModel::currentIndexChanged, view,
//             [view](const QModelIndex &index) { view->setCurrentIndex(index); });
//
// DisplayRole gives text: an amount with two decimals (Money::toString()),
// a date as dd.MM.yyyy, a date and time as dd.MM.yyyy hh:mm:ss, a boolean as
// "T" or "F", a null as nothing. EditRole gives the stored value.
class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MemTableModel(MemTable *table, QObject *parent = nullptr);

    MemTable *table() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The table's current row in the first column; invalid when there is none.
    QModelIndex indexOfCurrent() const;

public slots:
    // Makes the index's row the table's current row; an invalid index, or
    // one of another model, is ignored.
    void setCurrentFromIndex(const QModelIndex &index);

signals:
    // The table's current row moved (or the rows were reset).
    void currentIndexChanged(const QModelIndex &index);

private:
    void followTable();

    QPointer<MemTable> m_table;
};

} // namespace data
