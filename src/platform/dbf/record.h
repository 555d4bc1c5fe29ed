#pragma once

#include "platform/dbf/decimal.h"
#include "platform/dbf/languagebyte.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace dbf {

struct DbfHeader;
struct Field;

// Reading of one record's bytes. Values are decoded only when asked for:
// - C: decoded in the table's code page, blanks and NULs on the right removed;
// - N, F: a blank field reads as 0; a field that holds no number (a stray
//   "***" or letters) reads as nothing, and its bytes stay as they are;
// - D: "YYYYMMDD"; blanks, zeros and impossible dates read as no date;
// - L: true for T, t, Y, y; false otherwise;
// - M: memo fields read as empty text;
// - I, Y, B (binary, see isBinaryType()): a number (Y with four decimals, B
//   at its shortest exact form; nothing past 18 digits); T: its date, and its
//   date and time; zeros read as 0 and as no date. Text gives the number or
//   "YYYY-MM-DD hh:mm:ss".
// A null of a Visual FoxPro table reads as its field's blank.
class RecordRef {
public:
    RecordRef(QByteArrayView bytes, const DbfHeader *header, CodePage page)
        : m_bytes(bytes),
          m_header(header),
          m_page(page)
    {
    }

    bool isDeleted() const { return !m_bytes.isEmpty() && m_bytes[0] == '*'; }
    QByteArrayView raw() const { return m_bytes; }
    QByteArrayView raw(int field) const;

    QString text(int field) const;
    std::optional<Decimal> number(int field) const;
    std::optional<QDate> date(int field) const;
    // T: the date and time it holds; any other type: date() at midnight.
    std::optional<QDateTime> dateTime(int field) const;
    bool logical(int field) const;
    // The field holds only blanks (or NULs).
    bool isBlank(int field) const;

private:
    QByteArrayView m_bytes;
    const DbfHeader *m_header;
    CodePage m_page;
};

// One record held apart from its table: read from it or to be written to it.
// The setters check that the value fits the field and throw FieldValueError
// naming the file, the field and the value when it does not; the record is
// then unchanged. DbfTable::update() writes only the fields set here. Binary
// fields (isBinaryType()) are only ever blank, as NULs: any value for one is
// refused.
class RecordBuffer {
public:
    // A record of blanks (NULs in binary fields).
    RecordBuffer(std::shared_ptr<const DbfHeader> header, CodePage page);
    // A copy of a record's bytes.
    RecordBuffer(std::shared_ptr<const DbfHeader> header, CodePage page, QByteArrayView bytes);

    RecordRef view() const { return RecordRef(m_bytes, m_header.get(), m_page); }
    const DbfHeader &header() const { return *m_header; }
    int fieldIndex(QStringView name) const; // throws DbfError when the table has no such field

    bool isDeleted() const { return view().isDeleted(); }
    QString text(int field) const { return view().text(field); }
    std::optional<Decimal> number(int field) const { return view().number(field); }
    std::optional<QDate> date(int field) const { return view().date(field); }
    bool logical(int field) const { return view().logical(field); }
    bool isBlank(int field) const { return view().isBlank(field); }

    // C: the text in the table's code page, trailing blanks ignored, padded;
    // other types take their own text (a number, "YYYYMMDD").
    void setText(int field, QStringView text);
    // N, F: rounded half away from zero to the field's decimals, right-aligned.
    void setNumber(int field, std::string_view decimalText);
    void setNumber(int field, const Decimal &value);
    void setNumber(int field, qint64 value);
    void setNumber(int field, double value); // at its shortest round-trip form
    // D: "YYYYMMDD", or blanks for an invalid (empty) date.
    void setDate(int field, const QDate &date);
    void setLogical(int field, bool value);
    void setBlank(int field);
    void setDeleted(bool deleted);
    // The field's bytes as they stand (width bytes).
    void setRaw(int field, QByteArrayView bytes);

    const QByteArray &bytes() const { return m_bytes; }
    // Fields set since construction in their order, -1 first for the
    // deletion flag.
    std::vector<int> changedFields() const;

private:
    const Field &field(int index) const;
    void store(int field, QByteArrayView bytes);
    [[noreturn]] void refuse(int field, const QString &value, const QString &why) const;

    std::shared_ptr<const DbfHeader> m_header;
    CodePage m_page;
    QByteArray m_bytes;
    std::vector<bool> m_changed; // the deletion flag, then the fields
};

} // namespace dbf
