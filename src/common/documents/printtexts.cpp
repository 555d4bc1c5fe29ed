#include "common/documents/printtexts.h"

#include "common/textroutines.h"
#include "platform/data/money.h"

#include <QDate>
#include <QVariant>

#include <optional>

namespace documents {

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QDate dateOr(const QVariant &value, const QDate &otherwise)
{
    return value.isNull() ? otherwise : value.toDate();
}

data::Money moneyOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<data::Money>())
        return value.value<data::Money>();
    if (value.metaType() == QMetaType::fromType<double>())
        return data::Money::fromDouble(value.toDouble());
    const std::optional<data::Money> parsed = data::Money::tryParse(value.toString().trimmed());
    return parsed ? *parsed : data::Money();
}

QString dateLine(const QDate &date, const QString &suffix)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("від %1 %2 %3")
               .arg(date.day(), 2, 10, QLatin1Char('0'))
               .arg(common::MonthNameGen(date.month()))
               .arg(date.year())
        + suffix;
}

} // namespace documents
