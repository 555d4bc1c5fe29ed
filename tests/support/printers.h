#pragma once

// Readable failure messages for the Qt and Money values the tests compare.
// Every test file of the target includes this, so all see the same printers.

#include "platform/data/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDate &date, std::ostream *out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("invalid date"));
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    if (!value.isValid()) {
        *out << "null";
        return;
    }
    QString text = value.toString();
    if (value.metaType().id() == QMetaType::QDateTime)
        text = value.toDateTime().toString(Qt::ISODate);
    *out << value.typeName() << '(' << text.toStdString() << ')';
}

namespace data {

inline void PrintTo(const Money &money, std::ostream *out)
{
    *out << money.toExactString().toStdString();
}

} // namespace data
