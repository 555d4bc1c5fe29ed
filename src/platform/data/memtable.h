#pragma once

#include "platform/data/memfield.h"

#include <QObject>
#include <QtContainerFwd>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QVariant;

namespace data {

class PackedRows;

struct LocateOptions {
    bool caseInsensitive = false; // texts match without regard to case
    bool partialKey = false;      // a text matches when it begins with the value
};

// A named in-memory table: typed fields, rows, and a current row shared by
// everyone who holds the table.
//
//     MemTable table(QStringLiteral("dxMemKpk"));
//     table.replaceContent({{"KPK", MemFieldKind::Integer}, {"SUMA", MemFieldKind::Money}},
//                          {{350, "12.50"}, {410, 7.25}});
//     table.append();                                   // or edit() on the current row
//     table.setFieldValue(u"KPK", QStringLiteral("420"));
//     table.setFieldValue(u"Suma", QVariant::fromValue(Money::parse(u"3.10")));
//     table.post();                                     // the new row is current
//     for (table.first(); !table.isEof(); table.next())
//         total += table.fieldValue(u"SUMA").value<Money>();
//     if (table.locate({"KPK"}, {"350"}))               // text finds the integer
//         table.deleteCurrent();
//
// Values are QVariants of the types MemFieldKind lists; an invalid QVariant is
// a null. Every value set is converted to its field's kind exactly (blank
// text gives a null in every kind but Text); one that cannot be converted
// throws MemTableError and changes nothing. Field names match without regard
// to case. Row numbers count the rows the filter lets through, from 0.
//
// A table starts closed. close() drops the rows and keeps the fields; reading
// rows, moving, editing, locating or sorting a closed table throws
// MemTableError, while rowCount() gives 0 and currentRow() -1. replaceContent()
// opens the table.
//
// Editing works on a buffer: append() starts one of nulls, edit() one with the
// current row's values (nothing while already editing), setFieldValue()
// fills it, post() stores it and makes its row current, cancel() drops it.
// An appended row joins the end of the rows (and the model) at post().
// Moving the current row, append(), locate(), sortBy() and a new filter first
// post a pending edit, as the dataset component this table replaces did;
// setFields(), replaceContent(), clear() and close() cancel it.
// deleteCurrent() while inserting cancels the insert; otherwise it removes the
// current row and the next row becomes current, or the previous one (with
// isEof()) when the last row went.
//
// Every row has a record id, unique within the table for its whole life: an
// id is never given twice, not even after clear() or replaceContent().
//
// A filter hides rows from the row numbers, navigation, locate() and the
// model; it is checked again for a row when the row is posted, so an edited
// row that no longer passes leaves the view as if deleted. sortBy() reorders
// the rows once (stable); later appends go to the end.
class MemTable : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };
    // Reads the row through sourceValue(sourceRow, ...).
    using Filter = std::function<bool(const MemTable &table, int sourceRow)>;

    explicit MemTable(const QString &name, QObject *parent = nullptr);
    ~MemTable() override;

    QString name() const;

    // Replaces the fields and drops the rows; the table stays open or closed.
    // Throws MemTableError for a field without a name or a repeated name.
    void setFields(std::vector<MemField> fields);
    // New fields and rows (each row a value per field) in one step: built
    // aside and swapped in, so on any error the table keeps what it had. The
    // table is open afterwards, with its first row current.
    void replaceContent(std::vector<MemField> fields, std::vector<std::vector<QVariant>> rows);
    // As above, for rows a loader packed as it read them.
    void replaceContent(PackedRows rows);
    void clear(); // drops the rows, keeps the fields

    int fieldCount() const;
    const MemField &field(int index) const;
    int fieldIndex(QStringView name) const; // -1 when there is none
    // Changes the display width of a field; values and rows stay as they are.
    // Throws MemTableError for a field the table does not have.
    void setFieldWidth(QStringView name, int width);

    void open();
    void close();
    bool isActive() const;
    // The memory of the rows tables dropped (close(), clear(), a new load)
    // is kept for the next load, which then need not ask the system for it
    // again; this gives it back. For a caller that expects no large load
    // soon, such as a window closing after it loaded its tables.
    static void releaseDroppedRows();

    int rowCount() const;
    int currentRow() const; // -1 when there is no row
    void setCurrentRow(int row);
    void first();
    void last();
    void next();  // at the last row sets isEof() and stays
    void prior(); // at the first row sets isBof() and stays
    bool isEof() const;
    bool isBof() const;

    QVariant value(int row, int field) const;
    QVariant value(int row, QStringView field) const;
    MemCell cell(int row, int field) const;
    // The cells of the fields of a row into `cells`, one a field; a field -1
    // gives a null text: for a writer that reads many fields of many rows.
    void cells(int row, std::span<const int> fields, MemCell *cells) const;
    // Of the current row, or of the buffer while editing.
    QVariant fieldValue(QStringView field) const;
    qint64 recId() const; // of the current row, or of the row being appended
    qint64 recId(int row) const;

    void append();
    void edit();
    void setFieldValue(QStringView field, const QVariant &value);
    void post();
    void cancel();
    void deleteCurrent();
    State state() const;

    // Makes the first matching row current; false, and no move, when none
    // matches. Each value is converted to its field's kind first ("350" finds
    // an Integer 350); a value that cannot be converted matches nothing. Texts
    // are compared without their trailing blanks ("07 " finds "07"). The
    // options apply to text fields.
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    // The row locate() would make current, or -1; nothing moves, and an edit
    // pending stays pending: the rows are searched as they were posted.
    int find(const QStringList &fields, const QVariantList &values, LocateOptions options = {}) const;

    void setFilter(Filter filter);
    // Lets through the rows whose field holds the value, compared as locate()
    // compares; a value that cannot be converted lets no row through.
    void setFilter(QStringView field, const QVariant &value);
    void clearFilter();
    // Every row, hidden or not, for a filter to read.
    int sourceRowCount() const;
    QVariant sourceValue(int sourceRow, int field) const;
    QVariant sourceValue(int sourceRow, QStringView field) const;

    // Texts in Ukrainian alphabetical order (compareUkrainian), every kind in
    // its own order, nulls as the smallest values. The current row stays the
    // current row.
    void sortBy(const QStringList &fields, Qt::SortOrder order = Qt::AscendingOrder);
    // Puts the rows back in the order they were loaded and appended in; the
    // current row stays the current row.
    void restoreLoadOrder();
    // What the last sortBy() sorted by; empty in load order (after
    // restoreLoadOrder(), replaceContent() or setFields()).
    QStringList sortFields() const;
    Qt::SortOrder sortOrder() const;

signals:
    // Each change of rows comes as a pair, so that a model can announce it:
    // the first signal before anything changed, the second after.
    void aboutToReset(); // fields, rows or the filter change wholesale
    void reset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    // Also after a reset and after the current row was deleted.
    void currentRowChanged(int row);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace data
