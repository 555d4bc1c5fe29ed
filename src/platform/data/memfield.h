#pragma once

#include <QString>
#include <QStringView>

namespace data {

// What a MemTable field holds, and the type its values have in a QVariant.
enum class MemFieldKind {
    Text,     // QString
    Integer,  // qint64
    Money,    // data::Money; every amount
    Date,     // QDate
    DateTime, // QDateTime
    Boolean,  // bool
    Float,    // double; only for a value that must stay a double
};

struct MemField {
    QString name;
    MemFieldKind kind = MemFieldKind::Text;
    int width = 0; // of a text, for display; never cuts a value
};

// A value of a row as the table keeps it, read without a QVariant: for a
// writer of many rows. `word` holds an Integer, the ten-thousandths of a Money
// and the Julian day of a Date (the other kinds are read as QVariants);
// `text` is the table's own text, valid while the row stays as it is.
struct MemCell {
    MemFieldKind kind = MemFieldKind::Text;
    bool null = true;
    qint64 word = 0;
    QStringView text{};
};

} // namespace data
