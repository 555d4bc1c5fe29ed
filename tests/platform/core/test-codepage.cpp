/*
 * Checks the conversion between bytes and text in the pages 866 and 1251, and the guess of the
 * page from bare bytes. The bytes 0x80 to 0xFF are decoded and compared with what iconv makes of
 * them, then encoded back. The tests after that work from written-out cases: where 866 keeps its
 * Ukrainian letters and dots, what encode writes for a character the page lacks, and which page
 * guessCodePage picks. Some expected values are themselves made with encode, so those cases lean
 * on the byte-by-byte test holding.
 */
#include "platform/core/codepage.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>
#include <iconv.h>

using qz::CodePage;

namespace {

// The character of one byte as the C library's converter reads it; an empty
// text where it knows none.
QString referenceDecode(const char *page, unsigned char byte)
{
    // The target encoding comes first and the source second, so this reads `page` and writes
    // UTF-8.
    iconv_t cd = iconv_open("UTF-8", page);
    EXPECT_NE(cd, iconv_t(-1));
    char in[1] = {char(byte)};
    // One character takes at most four bytes in UTF-8, so the buffer cannot run short; an error
    // from iconv then speaks of the byte, not of the room.
    char out[8] = {};
    char *inPtr = in;
    char *outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    // iconv moves outPtr past what it wrote, which makes outPtr - out the length of the character
    // below.
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return result == size_t(-1) ? QString() : QString::fromUtf8(out, outPtr - out);
}

} // namespace

TEST(CodePages, EveryHighByteDecodesToItsStandardCharacterAndBack)
{
    struct Case {
        CodePage page;
        const char *name;
    };
    for (const Case c : {Case{CodePage::Cp866, "CP866"}, Case{CodePage::Cp1251, "CP1251"}}) {
        // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop
        // would not end.
        for (int b = 0x80; b <= 0xFF; ++b) {
            SCOPED_TRACE(testing::Message() << c.name << " byte " << std::hex << b);
            const QByteArray byte(1, char(b));
            const QString decoded = qz::decode(c.page, byte);
            ASSERT_EQ(decoded.size(), 1);
            const QString reference = referenceDecode(c.name, static_cast<unsigned char>(b));
            // Where iconv knows no character there is nothing to compare with, but the way back is
            // still checked below.
            if (!reference.isEmpty()) {
                EXPECT_EQ(decoded, reference);
            }
            // As every high byte must come back as itself, no two bytes of a page may decode to
            // the same character.
            EXPECT_EQ(qz::encode(c.page, decoded), byte);
        }
    }
    // Unassigned in 1251: kept as the control character of the same number.
    EXPECT_EQ(qz::decode(CodePage::Cp1251, "\x98"), QString(QChar(0x98)));
}

TEST(CodePages, Cp866TailHoldsTheUkrainianLettersAndDots)
{
    // The eleven characters stand in byte order from 0xF0: Є is 0xF2, the degree sign 0xF8, and
    // the two dots 0xF9 and 0xFA.
    EXPECT_EQ(qz::decode(CodePage::Cp866, "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA"),
              QStringLiteral("ЁёЄєЇїЎў°∙·"));
}

// encode does not refuse these texts: a mark gives way to a plainer one or to a question mark.
// Refusing is the part of checkEnteredText, which has its own tests.
TEST(CodePages, WritingReplacesWhatThePageLacks)
{
    struct Case {
        const char *name;
        CodePage page;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"І і Ґ ґ into 866 become I i Г г", CodePage::Cp866, QStringLiteral("ІіҐґ"), QByteArray("Ii\x83\xA3")},
        {"quotes into 866 become \"", CodePage::Cp866, QStringLiteral("ТОВ «Промінь» „a“ ”"),
         qz::encode(CodePage::Cp866, QStringLiteral("ТОВ \"Промінь\" \"a\" \""))},
        {"apostrophes into 866 become '", CodePage::Cp866, QStringLiteral("В’ячеслав ‘ʼ"),
         qz::encode(CodePage::Cp866, QStringLiteral("В'ячеслав ''"))},
        {"dashes into 866 become -", CodePage::Cp866, QStringLiteral("a–b—c"), QByteArray("a-b-c")},
        {"866 keeps its own non-breaking space", CodePage::Cp866, QStringLiteral("a\u00A0b"),
         QByteArray("a\xFF"
                    "b")},
        {"1251 keeps the marks it holds", CodePage::Cp1251, QStringLiteral("’«»–—„“”\u00A0"),
         QByteArray("\x92\xAB\xBB\x96\x97\x84\x93\x94\xA0")},
        {"ʼ into 1251 becomes '", CodePage::Cp1251, QStringLiteral("Вʼячеслав"),
         qz::encode(CodePage::Cp1251, QStringLiteral("В'ячеслав"))},
        {"other marks become ?", CodePage::Cp866, QStringLiteral("€…"), QByteArray("??")},
        {"all dots into 866", CodePage::Cp866, QStringLiteral("∙·•"), QByteArray("\xF9\xFA\xF9")},
        {"all dots into 1251", CodePage::Cp1251, QStringLiteral("∙·•"), QByteArray("\x95\xB7\x95")},
        {"1251 keeps the Ukrainian letters", CodePage::Cp1251, QStringLiteral("ІіЇїЄєҐґ"),
         QByteArray("\xB2\xB3\xAF\xBF\xAA\xBA\xA5\xB4")},
        {"a character outside the plane is one ?", CodePage::Cp1251, QStringLiteral("a😀b"), QByteArray("a?b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qz::encode(c.page, c.text), c.bytes);
    }
}

TEST(CodePages, GuessFollowsTheLetterCounts)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        CodePage expected;
    };
    // The last three cases turn on how often one value repeats: 0xC4 is three bytes of three, then
    // each value is one of three, then 0xC4 is two of four. A rule of "at least half" would turn
    // the last one into 866.
    const Case cases[] = {
        {"all ASCII is 1251", QByteArray("ABC 123"), CodePage::Cp1251},
        {"no bytes is 1251", QByteArray(), CodePage::Cp1251},
        {"866 text", qz::encode(CodePage::Cp866, QStringLiteral("Київська область")), CodePage::Cp866},
        {"1251 text", qz::encode(CodePage::Cp1251, QStringLiteral("Київська область")), CodePage::Cp1251},
        // 866 capitals р..я (0xE0-0xEF) count for both pages; here they outnumber
        // the 1251 letters, so 866 wins.
        {"overlapping range counts twice", QByteArray("\xE0\xE1\x80"), CodePage::Cp866},
        // B = N and one 0xB0-0xDF value holds more than half of N: pseudographics of 866.
        {"one repeated box character", QByteArray("\xC4\xC4\xC4"), CodePage::Cp866},
        // B = N but no single value holds more than half: 1251.
        {"mixed 1251 capitals", QByteArray("\xC0\xC1\xC2"), CodePage::Cp1251},
        // Exactly half is not more than half.
        {"half is not enough", QByteArray("\xC4\xC4\xC5\xC6"), CodePage::Cp1251},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qz::guessCodePage(c.bytes), c.expected);
    }
}
