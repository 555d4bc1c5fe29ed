#include "platform/core/error.h"

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QuotedValue, ALongValueIsCutAfterSixtyCharacters)
{
    const QString sixty = QString(60, u'Б');
    struct Case {
        const char *what;
        QString value;
        QString quoted;
    };
    const Case cases[] = {
        {"an empty value", QString(), u"«»"_s},
        {"sixty characters, whole", sixty, u"«"_s + sixty + u"»"_s},
        {"ten thousand characters", QString(10000, u'Б'), u"«"_s + sixty + u"…»"_s},
        {"an emoji across the cut", QString(59, u'Б') + u"😀"_s, u"«"_s + QString(59, u'Б') + u"…»"_s},
        {"control characters", u"a\tb"_s + QChar(0) + u"\x7F"_s, u"«a␉b␀␡»"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qz::quotedValue(c.value), c.quoted);
    }
}

TEST(CutList, ALongListNamesItsFirstTenAndCountsTheRest)
{
    const auto items = [](int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << u"рядок %1"_s.arg(i);
        return list;
    };
    struct Case {
        const char *what;
        int count;
        QStringList cut;
    };
    const Case cases[] = {
        {"none", 0, {}},
        {"ten, whole", 10, items(10)},
        {"eleven", 11, items(10) << u"… і ще рядків з помилками: 1"_s},
        {"three thousand", 3000, items(10) << u"… і ще рядків з помилками: 2990"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qz::cutList(items(c.count), u"рядків з помилками"_s), c.cut);
    }
}
