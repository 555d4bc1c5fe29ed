/*
 * Verifies a text comparison that follows the Ukrainian alphabet, with case deciding only between
 * otherwise equal texts. One test sorts a scrambled alphabet and compares letters in pairs, the
 * other checks chosen words in both argument orders.
 */
#include "platform/data/ukrainiancollation.h"

#include "support/printers.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using data::compareUkrainian;

namespace {

// Reduces a result to -1, 0 or 1, so the tests depend on its sign and not its size.
int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

} // namespace

TEST(UkrainianCollation, OrdersTheAlphabetWithoutRegardToCase)
{
    // Mixed case makes a plain code point sort fail, since it would put capitals first.
    const QStringList alphabet =
        QString::fromUtf8("а Б в Г ґ Д е Ё є Ж з И і Ї й К л М н О п Р с Т у Ф х Ц ч Ш щ Ъ ы Ь э Ю я").split(u' ');
    QStringList shuffled = alphabet;
    std::reverse(shuffled.begin(), shuffled.end());
    // Reversing and rotating gives the same scrambled order on every run.
    std::rotate(shuffled.begin(), shuffled.begin() + 11, shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(),
              [](const QString &a, const QString &b) { return compareUkrainian(a, b) < 0; });
    EXPECT_EQ(shuffled, alphabet);
    for (const QString &a : alphabet) {
        for (const QString &b : alphabet) {
            EXPECT_EQ(sign(compareUkrainian(a, b)), -sign(compareUkrainian(b, a)));
            // Equal letters are left out because there case alone would decide.
            if (a != b) {
                EXPECT_EQ(sign(compareUkrainian(a.toLower(), b.toUpper())), sign(compareUkrainian(a, b)));
            }
        }
    }
}

TEST(UkrainianCollation, ComparesTexts)
{
    struct Case {
        const char *a;
        const char *b;
        int order;
    };
    // A prefix sorts before the longer word, and Latin letters before Cyrillic ones.
    const Case cases[] = {
        {"галка", "Ґанок", -1},
        {"Ґанок", "дах", -1},
        {"Іван", "ігор", -1},
        {"Їжак", "йод", -1},
        {"Єва", "Євген", -1},
        {"кіт", "кітка", -1},
        {"Київ", "Київ", 0},
        {"КИЇВ", "Київ", -1}, // equal but for case: exact code points decide
        {"Київ", "КИЇВ", 1},
        {"щука", "ьо", -1},
        {"ель", "ёж", -1},
        {"ёж", "єнот", -1},
        {"Zebra", "апельсин", -1},
        {"apple", "Banana", -1},
        {"9", "a", -1},
        {" я", "а", -1},
        {"", "а", -1},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        SCOPED_TRACE(std::string(c.a) + " ? " + c.b);
        EXPECT_EQ(sign(compareUkrainian(a, b)), c.order);
        EXPECT_EQ(sign(compareUkrainian(b, a)), -c.order);
    }
}
