#pragma once

// Not public API: the data of a MemTable.

#include "platform/data/memrow_p.h"
#include "platform/data/memtable.h"

#include <QScopeGuard>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace data {

class MemTable::Private {
public:
    explicit Private(MemTable *table)
        : q(table)
    {
    }

    MemTable *q;
    std::vector<MemField> fields;
    RowBlocks blocks;         // the words of the rows loaded together
    std::vector<MemRow> rows; // every row, in table order, packed
    std::vector<int> visible; // index in `rows` of each row the filter lets through
    Filter filter;
    bool active = false;
    int current = -1; // index in `visible`
    bool eof = true;
    bool bof = true;
    State state = State::Browse;
    std::vector<QVariant> buffer; // the row being edited or appended
    qint64 bufferRecId = 0;
    qint64 nextRecId = 1;
    QStringList sortFields; // empty: the rows are in load order
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // The field fieldIndex() found last, where its next search starts.
    mutable int lastFound = -1;

    struct Key { // a value locate() looks for, converted to its field's kind
        int field;
        MemFieldKind kind;
        QVariant value;
    };

    [[noreturn]] void fail(const QString &what) const;
    void requireActive() const;
    int requireField(QStringView name) const;
    void requireRow(int row) const;
    void requireSourceRow(int sourceRow) const;
    void checkFields(const std::vector<MemField> &newFields) const;
    QVariant converted(const MemField &field, const QVariant &value) const;

    // Nothing when a value cannot be converted, so that no row matches.
    std::optional<std::vector<Key>> keysOf(const QStringList &names, const QVariantList &values) const;
    int search(const std::vector<Key> &keys, LocateOptions options) const; // a visible row or -1

    bool passes(int sourceRow) const;
    bool passesWith(int sourceRow, MemRow &row);
    std::vector<int> visibleRows() const;
    int visibleIndexOf(qint64 recId) const;

    // Drops every row and gives their memory back.
    void dropRows();
    void postPending();
    void dropPending();
    void moveTo(int row);
    void removeVisible(int row, bool deleteRow);
    // Orders the rows (stably) after posting a pending edit and records the
    // order as sortFields; the current row stays current.
    void reorder(const std::function<bool(const MemRow &, const MemRow &)> &before, const QStringList &byFields,
                 Qt::SortOrder order);
    // Announces a wholesale change around `change`, which may throw after
    // restoring what it touched; the current row is announced afterwards.
    template <typename Change>
    void resetAround(Change change);
};

template <typename Change>
void MemTable::Private::resetAround(Change change)
{
    emit q->aboutToReset();
    {
        const auto announce = qScopeGuard([this] { emit q->reset(); });
        change();
    }
    emit q->currentRowChanged(current);
}

} // namespace data
