/*
 * Checks reading of strict ten-character ISO dates, from UTF-16 and from bytes, and the way back
 * to text.
 */
#include "platform/data/dates.h"

#include "support/printers.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <gtest/gtest.h>

TEST(Dates, ReadAndWriteIsoDates)
{
    struct Case {
        const char *text;
        QDate date; // invalid: the text is refused
    };
    // 2024 is a leap year and 2023 is not, so February 29 passes once and fails once. QDate has no
    // year 0, hence the refusal of "0000-01-01".
    const Case cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)},
        {"0005-01-01", QDate(5, 1, 1)},
        {"9999-12-31", QDate(9999, 12, 31)},
        {"2023-02-29", QDate()},
        {"2024-13-01", QDate()},
        {"2024-00-10", QDate()},
        {"0000-01-01", QDate()},
        {"2024-2-9", QDate()},
        {" 2024-02-29", QDate()},
        {"2024-02-29T00:00", QDate()},
        {"20240229", QDate()},
        {"2024/02/29", QDate()},
        {"29.02.2024", QDate()},
        {"2024-0a-01", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(data::dateFromIso(QString::fromUtf8(c.text)), c.date);
        EXPECT_EQ(data::dateFromIso(QByteArrayView(c.text)), c.date);
        // Refused texts have no date to write back, so the round trip applies to valid ones.
        if (c.date.isValid()) {
            EXPECT_EQ(data::isoDate(c.date), QString::fromUtf8(c.text));
        }
    }
    EXPECT_EQ(data::isoDate(QDate()), QString());
}
