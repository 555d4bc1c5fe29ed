#pragma once

#include "platform/data/memfield.h"

#include <QByteArrayView>
#include <QStringView>

#include <memory>
#include <vector>

class QDate;
class QVariant;

namespace data {

class MemTable;

// Rows built a value at a time straight into the form a MemTable keeps, for
// a loader of many rows: no QVariant a value on the way.
//
//     PackedRows rows(table.name(), fields);
//     for (const Record &record : records) {
//         rows.setInteger(0, record.kpk);
//         rows.setUtf8Text(1, record.name); // a field not set stays null
//         rows.finishRow();
//     }
//     table.replaceContent(std::move(rows));
//
// Each setter takes a value of its field's kind, each field at most once a
// row; setValue() takes any value and converts it as the table converts a
// value set.
class PackedRows {
public:
    // `tableName` names the table in messages.
    PackedRows(const QString &tableName, std::vector<MemField> fields);
    PackedRows(PackedRows &&) noexcept;
    PackedRows &operator=(PackedRows &&) noexcept;
    ~PackedRows();

    const std::vector<MemField> &fields() const;
    size_t rowCount() const; // the finished rows

    void setInteger(size_t field, qint64 value);
    void setMoneyUnits(size_t field, qint64 units); // ten-thousandths
    void setDate(size_t field, const QDate &date);  // an invalid date is a null
    void setText(size_t field, QStringView text);
    void setUtf8Text(size_t field, QByteArrayView utf8);
    // Throws MemTableError, naming the table and the field, for a value that
    // does not convert to the field's kind.
    void setValue(size_t field, const QVariant &value);
    void finishRow();

    // The value of a field of a finished row.
    QVariant value(size_t row, size_t field) const;

    // Gives a field its kind after all its rows were read, for a column typed
    // by its values: a value a finished row (each converted as setValue()
    // converts it), in place of what a row holds where its value is not null.
    void setLateField(size_t field, MemField typed, const std::vector<QVariant> &values);
    // The same where every row holds a null or a value of the new kind.
    void setLateField(size_t field, MemField typed);

private:
    friend class MemTable;
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace data
