/*
 * Converts loose QVariants to the one type each field kind stores, and compares, describes and
 * names such values. convertToKind() returns values already in form, turns nulls and blank texts
 * into a null, and hands the rest to the converter of the kind. The result has two empty forms
 * that must not be mixed up: an optional without a value means "cannot be converted", while one
 * holding an invalid QVariant is a successful null. convertedForField() turns the first into an
 * exception. compareStored() relies on its values having been converted for the same kind.
 */
#include "platform/data/memvalue_p.h"

#include "platform/core/variantnumbers.h"

#include "platform/data/dates.h"
#include "platform/data/memtableerror.h"
#include "platform/data/money.h"
#include "platform/data/ukrainiancollation.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace data {

using qz::floatOf;
using qz::integerOf;

namespace {

bool isNullValue(const QVariant &value)
{
    // In Qt 6 isNull() does not ask the value held: a QVariant holding an invalid QDate is not
    // null. The converters therefore test dates with isValid() themselves.
    return !value.isValid() || value.isNull();
}

// "[sign]digits" with blanks around.
std::optional<qint64> integerFromText(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        // Just one sign is taken off, so "+-5" and "- 5" fail at the digit test below.
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0; // accumulated negative, so that the int64 minimum fits
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The builtins return true on overflow. "42" runs through -4 and -42, and is negated at
        // the end to 42.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c.unicode() - u'0', &value))
            return std::nullopt;
    }
    // This fails for one number only, 9223372036854775808: its negative fits in an int64, but it
    // does not.
    if (!negative && __builtin_sub_overflow(qint64(0), value, &value))
        return std::nullopt;
    return value;
}

std::optional<bool> booleanFromText(QStringView text)
{
    text = text.trimmed();
    // The whole trimmed text has to match, so "yes" is neither true nor false.
    for (const char *yes : {"T", "Y", "1", "true"}) {
        if (text.compare(QLatin1StringView(yes), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const char *no : {"F", "N", "0", "false"}) {
        if (text.compare(QLatin1StringView(no), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

// "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS]" or the same with a blank before the
// time, as SQLite writes it.
QDateTime dateTimeFromText(QStringView text)
{
    text = text.trimmed();
    // Ten characters can only be a date alone. startOfDay() gives the first moment of that day in
    // local time, which is not 00:00 where the clocks go forward at midnight.
    if (text.size() == 10) {
        const QDate date = dateFromIso(text);
        return date.isValid() ? date.startOfDay() : QDateTime();
    }
    QString iso = text.toString();
    // Index 10 is the character right after the date: "2024-05-01 10:30" becomes
    // "2024-05-01T10:30". The size is tested first because shorter texts get here too.
    if (iso.size() > 10 && iso[10] == u' ')
        iso[10] = u'T';
    return QDateTime::fromString(iso, Qt::ISODate);
}

QString shortestText(double value)
{
    // The fewest digits that read back as the same double: 0.1 gives "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<QVariant> toText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return value;
    if (const auto integer = integerOf(value))
        return QVariant(QString::number(*integer));
    if (const auto number = floatOf(value))
        return QVariant(shortestText(*number));
    // The exact form is needed because an amount counts ten-thousandths, and the two decimals of
    // toString() could lose digits.
    if (value.metaType() == QMetaType::fromType<Money>())
        return QVariant(stored<Money>(value).toExactString());
    // An invalid date becomes a null, not a failure; the same holds for a date and time below.
    if (value.metaType().id() == QMetaType::QDate)
        return stored<QDate>(value).isValid() ? QVariant(isoDate(stored<QDate>(value))) : QVariant();
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime &dateTime = stored<QDateTime>(value);
        return dateTime.isValid() ? QVariant(dateTime.toString(Qt::ISODate)) : QVariant();
    }
    return std::nullopt;
}

std::optional<QVariant> toInteger(const QVariant &value)
{
    if (const auto integer = integerOf(value))
        return QVariant(*integer);
    // Texts are settled here and follow stricter rules than doubles: the number 12.0 gives 12, but
    // the text "12.0" is refused.
    if (value.metaType().id() == QMetaType::QString) {
        if (const auto integer = integerFromText(stored<QString>(value)))
            return QVariant(*integer);
        return std::nullopt;
    }
    if (const auto number = floatOf(value)) {
        // 2^63 is exact as a double; every integral double below it fits.
        constexpr double limit = 9223372036854775808.0;
        // The range is tested before the cast because casting a double outside int64 is undefined.
        // The lower limit is itself an int64, the upper one is not, hence >= and <. 12.5 fails the
        // trunc() test.
        if (std::isfinite(*number) && std::trunc(*number) == *number && *number >= -limit && *number < limit)
            return QVariant(qint64(*number));
        return std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const qint64 units = stored<Money>(value).units();
        // 12.00 is 120000 units and gives 12; 12.50 is 125000, leaves 5000 and is refused, so no
        // fraction is cut off silently.
        if (units % 10000 != 0)
            return std::nullopt;
        return QVariant(units / 10000);
    }
    return std::nullopt;
}

std::optional<QVariant> toMoney(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value;
    // A number that Money refuses counts as not convertible. Callers then see the same empty
    // result as for other bad values, and MoneyError does not escape.
    try {
        if (const auto integer = integerOf(value))
            return QVariant::fromValue(Money::fromInteger(*integer));
        if (const auto number = floatOf(value))
            return QVariant::fromValue(Money::fromDouble(*number));
    } catch (const MoneyError &) {
        return std::nullopt;
    }
    if (value.metaType().id() == QMetaType::QString) {
        if (const auto money = Money::tryParse(stored<QString>(value)))
            return QVariant::fromValue(*money);
    }
    return std::nullopt;
}

// A QDateTime is refused, even at midnight, so a time of day is never dropped unnoticed. Text has
// to be an ISO date, with blanks around it allowed.
std::optional<QVariant> toDate(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return stored<QDate>(value).isValid() ? value : QVariant();
    if (value.metaType().id() == QMetaType::QString) {
        const QDate date = dateFromIso(stored<QString>(value).trimmed());
        if (date.isValid())
            return QVariant(date);
    }
    return std::nullopt;
}

std::optional<QVariant> toDateTime(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return stored<QDateTime>(value).isValid() ? value : QVariant();
    // The reverse of toDate() is accepted, since a date loses nothing by becoming the start of its
    // day.
    if (value.metaType().id() == QMetaType::QDate) {
        const QDate &date = stored<QDate>(value);
        return date.isValid() ? QVariant(date.startOfDay()) : QVariant();
    }
    if (value.metaType().id() == QMetaType::QString) {
        const QDateTime dateTime = dateTimeFromText(stored<QString>(value));
        if (dateTime.isValid())
            return QVariant(dateTime);
    }
    return std::nullopt;
}

std::optional<QVariant> toBoolean(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value;
    if (const auto integer = integerOf(value)) {
        // Other integers are refused instead of counting as true, so 2 does not turn into 1.
        if (*integer == 0 || *integer == 1)
            return QVariant(*integer == 1);
        return std::nullopt;
    }
    if (value.metaType().id() == QMetaType::QString) {
        if (const auto boolean = booleanFromText(stored<QString>(value)))
            return QVariant(*boolean);
    }
    return std::nullopt;
}

std::optional<QVariant> toFloat(const QVariant &value)
{
    if (const auto number = floatOf(value))
        return QVariant(*number);
    if (const auto integer = integerOf(value))
        return QVariant(double(*integer));
    // Going through the decimal text gives the same double as reading that amount from text.
    if (value.metaType() == QMetaType::fromType<Money>())
        return QVariant(stored<Money>(value).toExactString().toDouble());
    if (value.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const double number = stored<QString>(value).trimmed().toDouble(&ok);
        if (ok)
            return QVariant(number);
    }
    return std::nullopt;
}

} // namespace

// Tells convertToKind() when it can skip the conversion. False is not an error: it only sends the
// value the longer way, as happens to each DateTime and Float value.
bool storedAs(const QVariant &value, MemFieldKind kind)
{
    switch (kind) {
    case MemFieldKind::Text:
        return value.metaType().id() == QMetaType::QString;
    case MemFieldKind::Integer:
        return value.metaType().id() == QMetaType::LongLong;
    case MemFieldKind::Money:
        return value.metaType() == QMetaType::fromType<Money>();
    case MemFieldKind::Boolean:
        return value.metaType().id() == QMetaType::Bool;
    case MemFieldKind::Date:
        // An invalid QDate must not pass as stored; it goes on to toDate(), which makes it a null.
        return value.metaType().id() == QMetaType::QDate && stored<QDate>(value).isValid();
    default:
        return false;
    }
}

std::optional<QVariant> convertToKind(const QVariant &value, MemFieldKind kind)
{
    // Comes before the blank test and the converters, so values already in form cost just a type
    // check.
    if (storedAs(value, kind))
        return value;
    if (isNullValue(value))
        return QVariant();
    // Blank text in a field of another kind means no value: "  " gives an Integer field a null,
    // while "abc" is a failure. A Text field keeps its blanks.
    if (kind != MemFieldKind::Text && value.metaType().id() == QMetaType::QString
        && stored<QString>(value).trimmed().isEmpty())
        return QVariant();
    switch (kind) {
    case MemFieldKind::Text:
        return toText(value);
    case MemFieldKind::Integer:
        return toInteger(value);
    case MemFieldKind::Money:
        return toMoney(value);
    case MemFieldKind::Date:
        return toDate(value);
    case MemFieldKind::DateTime:
        return toDateTime(value);
    case MemFieldKind::Boolean:
        return toBoolean(value);
    case MemFieldKind::Float:
        return toFloat(value);
    }
    return std::nullopt;
}

// Returns a negative number, 0 or a positive one. Both values have to be null or of the type
// `kind` stores, because the switch reads them by `kind` without looking at their own type.
int compareStored(const QVariant &a, const QVariant &b, MemFieldKind kind)
{
    const bool nullA = !a.isValid();
    const bool nullB = !b.isValid();
    // Two nulls are equal, and a null is less than any value.
    if (nullA || nullB)
        return nullA == nullB ? 0 : nullA ? -1 : 1;
    switch (kind) {
    case MemFieldKind::Text:
        return compareUkrainian(stored<QString>(a), stored<QString>(b));
    case MemFieldKind::Integer:
        return compareOrdered(stored<qint64>(a), stored<qint64>(b));
    case MemFieldKind::Money:
        return compareOrdered(stored<Money>(a), stored<Money>(b));
    case MemFieldKind::Date:
        return compareOrdered(stored<QDate>(a), stored<QDate>(b));
    case MemFieldKind::DateTime:
        return compareOrdered(stored<QDateTime>(a), stored<QDateTime>(b));
    case MemFieldKind::Boolean:
        return compareOrdered(stored<bool>(a), stored<bool>(b));
    case MemFieldKind::Float: {
        const double x = stored<double>(a);
        const double y = stored<double>(b);
        // NaN is neither less than, greater than nor equal to any number, and sorting needs a
        // consistent order. Here NaN against 1.0 gives -1, 1.0 against NaN gives 1, and two NaNs
        // give 0.
        if (std::isnan(x) || std::isnan(y)) // NaN right after the nulls
            return std::isnan(x) == std::isnan(y) ? 0 : std::isnan(x) ? -1 : 1;
        return compareOrdered(x, y);
    }
    }
    return 0;
}

// Gives the text for error messages, so it has to cope with types no field stores.
QString describeValue(const QVariant &value)
{
    if (!value.isValid())
        return QString();
    if (value.metaType() == QMetaType::fromType<Money>())
        return stored<Money>(value).toExactString();
    if (const auto number = floatOf(value))
        return shortestText(*number);
    if (value.metaType().id() == QMetaType::QDate)
        return isoDate(stored<QDate>(value));
    if (value.metaType().id() == QMetaType::QDateTime)
        return stored<QDateTime>(value).toString(Qt::ISODate);
    const QString text = value.toString();
    // A value without a text form, such as a list, is shown by its type name. An empty QString
    // stays empty, so the message shows that the text was empty.
    return text.isEmpty() && value.metaType().id() != QMetaType::QString ? QString::fromLatin1(value.typeName()) : text;
}

QString kindName(MemFieldKind kind)
{
    switch (kind) {
    case MemFieldKind::Text:
        return QStringLiteral("текст");
    case MemFieldKind::Integer:
        return QStringLiteral("ціле число");
    case MemFieldKind::Money:
        return QStringLiteral("сума");
    case MemFieldKind::Date:
        return QStringLiteral("дата");
    case MemFieldKind::DateTime:
        return QStringLiteral("дата й час");
    case MemFieldKind::Boolean:
        return QStringLiteral("логічне значення");
    case MemFieldKind::Float:
        return QStringLiteral("дробове число");
    }
    return QString();
}

QVariant convertedForField(const QString &tableName, const MemField &field, const QVariant &value)
{
    std::optional<QVariant> result = convertToKind(value, field.kind);
    // Tests for a missing result, not for a null: a null is a valid outcome and is returned to the
    // caller.
    if (!result) {
        throw MemTableError(
            QStringLiteral("Таблиця «%1», поле «%2» (%3): неприпустиме значення %4")
                .arg(tableName, field.name, kindName(field.kind), qz::quotedValue(describeValue(value))));
    }
    return *std::move(result);
}

} // namespace data
