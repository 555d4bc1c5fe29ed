#pragma once

#include <QString>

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

} // namespace data
