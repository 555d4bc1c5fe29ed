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
