#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"

#include "support/printers.h"

#include <QVariant>

#include <gtest/gtest.h>

using data::Money;
using data::NumberFormat;
using namespace Qt::Literals::StringLiterals;

namespace {

QVariant money(const char *text)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(text)));
}

} // namespace

TEST(NumberFormat, GroupsThousandsAndRoundsExactly)
{
    struct Case {
        const char *name;
        QString format;
        QVariant value;
        QString text;
    };
    const Case cases[] = {
        {"money grouped, two decimals", u",0.00"_s, money("1234567.891"), u"1 234 567.89"_s},
        {"money rounded half away from zero", u",0"_s, money("-1234.5"), u"-1 235"_s},
        {"a negative that rounds to zero has no sign", u",0.00;-,0.00"_s, money("-0.004"), u"0.00"_s},
        {"the negative section shows the magnitude", u"0.00;(0.00)"_s, money("-12.5"), u"(12.50)"_s},
        {"an integer gets its decimals", u",0.000"_s, qint64(-1234), u"-1 234.000"_s},
        {"a double", u",0.00"_s, 1234.5678, u"1 234.57"_s},
        {"rounding carries into a new group", u",0.00"_s, money("999.999"), u"1 000.00"_s},
        {"text before and after is kept", u"= 0 грн"_s, qint64(7), u"= 7 грн"_s},
        {"a null shows nothing", u",0.00"_s, QVariant(), QString()},
        {"text is not a number", u",0.00"_s, u"абв"_s, u"абв"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberFormat::parse(c.format).apply(c.value), c.text);
    }
    for (const QString &bad : {u"abc"_s, u"0;0;0"_s, u"0;-"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(NumberFormat::parse(bad), qz::Error);
    }
}
