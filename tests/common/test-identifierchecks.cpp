/*
 * Checks the control digits and forms of Ukrainian account numbers, IBANs, EDRPOU and tax codes
 * and recipient codes. The tests are tables of inputs with their expected answers, worked out
 * apart from the code under test, so they can find an error in the arithmetic itself. Computing
 * functions give an empty text where no answer exists, and checking functions give false. Near
 * misses stand beside valid values to pin down the limits of length, alphabet and weights. The
 * last test feeds odd texts to these functions to see that none of them throws.
 */
#include "common/identifierchecks.h"
#include "support/texts.h"

#include <QString>

#include <gtest/gtest.h>

using namespace common;

using testsupport::u8;

// The control digits below were worked out by hand, not by the code:
//
//   MFO 322313, account 26005233566001 (14 characters)
//     d       3 2 2 3 1 2 6 0 0 5 2 3 3 5 6 6 0 0 1
//     weight  1 3 7 1 3 3 7 1 3 0 1 3 7 1 3 7 1 3 7
//     mod 10  3 6 4 3 3 6 2 0 0 0 2 9 1 5 8 2 0 0 7   sum 61
//     ((61 + 14 mod 10) × 7) mod 10 = (65 × 7) mod 10 = 5
//   MFO 820172, account 35210 (5 characters)
//     d 8 2 0 1 7 3 5 2 1 0, weight 1 3 7 1 3 3 7 1 3 0, mod 10 8 6 0 1 1 9 5 2 3 0, sum 35
//     ((35 + 5) × 7) mod 10 = 0
//   MFO 322313, account 100060000000001 (15 characters, 20 places)
//     non-zero products 3 6 4 3 3 (MFO) 3 (account 1st) 1 (place 20, weight 1), sum 23
//     ((23 + 5) × 7) mod 10 = 6
//   MFO 322313, account 1000000000000000000 (19 characters, 24 places)
//     non-zero products 3 6 4 3 3 (MFO) 3 (account 1st), sum 22
//     ((22 + 9) × 7) mod 10 = 7
TEST(IdentifierChecks, AccountKeyGivesTheControlDigit)
{
    // The first two cases differ in the account's fifth character, 5 and 7. That place holds the
    // control digit and has weight 0, so both give the key 5. Five MFO digits and 20 account
    // characters make the 25 places that are refused.
    struct Case {
        const char *name;
        const char *mfo;
        const char *account;
        // An empty key means that no control digit can be computed, which differs from the valid
        // digit 0 of the 5-character account.
        const char *key;
    } cases[] = {
        {"14-character account", "322313", "26005233566001", "5"},
        {"the control place itself does not count", "322313", "26007233566001", "5"},
        {"5-character account", "820172", "35210", "0"},
        {"15-character account uses the longer weights", "322313", "100060000000001", "6"},
        {"a letter in the account", "322313", "2600A233566001", ""},
        {"a letter in the MFO's first five", "32A313", "26005233566001", ""},
        {"a blank in the account", "322313", "2600 233566001", ""},
        {"24 places is the most", "322313", "1000000000000000000", "7"},
        {"25 places are too many", "322313", "10000000000000000000", ""},
    };
    // The name goes into the trace, since a failed comparison of single digits would not tell
    // which case it came from.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountKey(u8(c.mfo), u8(c.account)).toStdString(), c.key);
    }
}

TEST(IdentifierChecks, CheckAccountKeyAndCheckAccountNumber)
{
    // An account passes by key if its fifth character equals the computed digit: 35210 has 0 there
    // and the key is 0. With MFO 322413 the sum rises from 61 to 62, and (62 + 4) × 7 = 462 gives
    // 2 and not 5. An account of 4 characters has no fifth one to compare.
    struct Case {
        const char *name;
        const char *mfo;
        const char *account;
        bool byKey;    // CheckAccountKey
        // The stricter of the two: besides the key it wants an MFO of six digits and limits the
        // length. In these cases 14 characters pass, while 5 and 15 do not, even with a right key.
        bool byNumber; // CheckAccountNumber
    } cases[] = {
        {"valid 14-character account", "322313", "26005233566001", true, true},
        {"wrong control digit", "322313", "26007233566001", false, false},
        {"other bank", "322413", "26005233566001", false, false},
        {"the MFO's sixth digit does not count", "322319", "26005233566001", true, true},
        {"valid 5-character account: too short for the number check", "820172", "35210", true, false},
        {"4 characters", "820172", "3521", false, false},
        {"valid 15-character account: too long for the number check", "322313", "100060000000001", true, false},
        {"19 characters", "322313", "1000000000000000000", false, false},
        {"MFO of 4 digits", "3223", "26005233566001", false, false},
        {"MFO with a letter after its fifth place", "32231A", "26005233566001", true, false},
        {"blank in the account", "322313", "2600 5233566001", false, false},
        {"empty account", "322313", "", false, false},
        {"empty MFO and account", "", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckAccountKey(u8(c.mfo), u8(c.account)), c.byKey);
        EXPECT_EQ(CheckAccountNumber(u8(c.mfo), u8(c.account)), c.byNumber);
    }
}

// Published IBANs; their check digits were not computed by this code.
TEST(IdentifierChecks, PublishedIbansPassAndOneChangedDigitFails)
{
    // The digits 98 and 02 are the ends of the range that the modulo 97 method can give, so these
    // cases cover both limits and the leading zero of 02.
    struct Case {
        const char *name;
        const char *mfo;
        const char *iban;
        // What the function computes from the rest of the IBAN, not what stands in it. Where 02
        // was changed to 03 the answer is still 02, and the difference is what makes the check
        // fail.
        const char *checkDigits;
        bool valid;
    } cases[] = {
        {"published", "322313", "UA213223130000026007233566001", "21", true},
        {"check digits 98", "820172", "UA988201720000000000000000082", "98", true},
        {"check digits 02", "820172", "UA028201720000000000000000064", "02", true},
        {"last digit changed", "322313", "UA213223130000026007233566002", "91", false},
        {"account digit changed", "820172", "UA988201720000000000000000092", "22", false},
        {"MFO digit changed", "820172", "UA028201730000000000000000064", "28", false},
        {"check digit changed", "820172", "UA038201720000000000000000064", "02", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // IsIban looks at the form alone, so it accepts even the IBANs here whose check digits are
        // wrong.
        EXPECT_TRUE(IsIban(u8(c.iban)));
        EXPECT_EQ(IbanCheckDigits(u8(c.iban)).toStdString(), c.checkDigits);
        EXPECT_EQ(CheckIban(u8(c.mfo), u8(c.iban)), c.valid);
    }
}

TEST(IdentifierChecks, CheckIbanWantsTheBankAndTheForm)
{
    // The first case has the right form and right check digits but belongs to another MFO, so it
    // separates the two answers. The others break the form: 28 or 30 characters where 29 are
    // wanted, or a country other than capital UA.
    struct Case {
        const char *name;
        const char *mfo;
        const char *iban;
        bool isIban;
        bool valid;
    } cases[] = {
        {"other bank", "322314", "UA213223130000026007233566001", true, false},
        {"lower-case country", "322313", "ua213223130000026007233566001", false, false},
        {"28 characters", "322313", "UA21322313000002600723356600", false, false},
        {"30 characters", "322313", "UA2132231300000260072335660010", false, false},
        {"other country", "322313", "PL213223130000026007233566001", false, false},
        {"empty", "", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsIban(u8(c.iban)), c.isIban);
        EXPECT_EQ(CheckIban(u8(c.mfo), u8(c.iban)), c.valid);
    }
}

TEST(IdentifierChecks, AccountFromIbanDropsLeadingZeros)
{
    // The account takes the last 19 of the 29 characters, filled with zeros on the left:
    // 0000026007233566001 becomes 26007233566001. If nothing but zeros is there, or the text is
    // too short, the result is empty. Check digits of 00 do not stop it, so a caller that needs a
    // valid IBAN has to check it separately.
    struct Case {
        const char *iban;
        const char *account;
    } cases[] = {
        {"UA213223130000026007233566001", "26007233566001"},
        {"UA000000000000000000000001234", "1234"},
        {"UA000000000000000000000000000", ""},
        {"UA21322313", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iban);
        EXPECT_EQ(AccountFromIban(u8(c.iban)).toStdString(), c.account);
    }
}

// Besides the published codes, the weighted sums worked out by hand:
//   40000006  middle range, d1 weight 7: 28 mod 11 = 6
//   60000006  above it, d1 weight 1: 6
//   29999993  below it: 2+18+27+36+45+54+63 = 245, mod 11 = 3
//   59999994  top of the middle range: 35+9+18+27+36+45+54 = 224, mod 11 = 4
//   30000005  middle range, 21 mod 11 = 10, again with 9: 27 mod 11 = 5
//   00000035  7th digit 3: 21 mod 11 = 10, again with 9: 27 mod 11 = 5
//   06050000  12+20 = 32 mod 11 = 10, again 24+30 = 54 mod 11 = 10, 10 mod 10 = 0
TEST(IdentifierChecks, CheckEdrpouAndCheckTaxId)
{
    // Several wrong codes end in the digit that a mistaken rule would give. 40000004 fits first
    // weight 1 where 7 is due, and 60000009 the reverse: 6 × 7 = 42, mod 11 = 9. 00000030 is what
    // comes out if a remainder of 10 is taken as 0 without the second pass. For a published code,
    // 14360570 gives 1 + 8 + 9 + 24 + 0 + 30 + 49 = 121, mod 11 = 0.
    struct Case {
        const char *code;
        bool edrpou;
        // A tax id may also have 9 or 10 digits, and these are accepted without a control digit,
        // even nine zeros. With 8 digits the EDRPOU rule decides, so both answers agree there.
        bool taxId;
    } cases[] = {
        {"14360570", true, true},    {"00032129", true, true},    {"00032106", true, true},
        {"14360571", false, false},  {"00032128", false, false},  {"40000006", true, true},
        {"40000004", false, false},  {"60000006", true, true},    {"60000009", false, false},
        {"29999993", true, true},    {"29999995", false, false},  {"59999994", true, true},
        {"59999996", false, false},  {"30000005", true, true},    {"30000003", false, false},
        {"00000035", true, true},    {"00000030", false, false},  {"06050000", true, true},
        {"06050001", false, false},  {"000000000", false, true},  {"123456789", false, true},
        {"1234567890", false, true}, {"1234567", false, false},   {"12345678901", false, false},
        {"1436057O", false, false},  {" 14360570", false, false}, {"12345678a", false, false},
        {"", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CheckEdrpou(u8(c.code)), c.edrpou);
        EXPECT_EQ(CheckTaxId(u8(c.code)), c.taxId);
    }
}

TEST(IdentifierChecks, CheckRecipientCode)
{
    // Three kinds of code are accepted: what passes as a tax id, a passport of two capital
    // Cyrillic letters and six digits, and the literal 99999. The Latin AB looks the same as the
    // Cyrillic letters on screen but is a different text and is refused.
    struct Case {
        const char *name;
        const char *code;
        bool valid;
    } cases[] = {
        {"valid EDRPOU", "14360570", true},
        {"invalid EDRPOU", "14360571", false},
        {"9 digits", "123456789", true},
        {"9 zeros", "000000000", true},
        {"10 digits", "1234567890", true},
        {"11 digits", "12345678901", false},
        {"passport, Cyrillic series", "АБ123456", true},
        {"passport, series ЇЄ", "ЇЄ000000", true},
        {"passport, Latin series", "AB123456", false},
        {"passport, lower-case series", "аб123456", false},
        {"passport, Ґ is not a series letter", "ҐА123456", false},
        {"passport, one letter", "А1234567", false},
        {"passport, 5 digits", "АБ12345", false},
        {"passport, 7 digits", "АБ1234567", false},
        {"99999", "99999", true},
        {"99998", "99998", false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckRecipientCode(u8(c.code)), c.valid);
    }
}

TEST(IdentifierChecks, OddInputNeverThrows)
{
    // Chosen to upset indexing and number parsing: texts that end inside the country code or the
    // check digits, letters outside ASCII, and a digit string far too long for a 64-bit integer.
    // The emoji is one character but two units in a QString, so 28 characters before it give a
    // size of 30.
    const char *texts[] = {"",
                           "U",
                           "UA",
                           "UAZZ",
                           "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
                           "UA21322313000002600723356600\xF0\x9F\x98\x80",
                           "99999999999999999999999999999999999999999999999999"};
    for (const char *first : texts) {
        // Every text is paired with every other and with itself, so either argument can be the odd
        // one while the other is empty, short or overlong.
        for (const char *second : texts) {
            const QString a = u8(first);
            const QString b = u8(second);
            // The results are dropped on purpose: the outcome of such input is not fixed here,
            // just that each call returns.
            EXPECT_NO_THROW({
                AccountKey(a, b);
                CheckAccountKey(a, b);
                CheckAccountNumber(a, b);
                IbanCheckDigits(a);
                IsIban(a);
                CheckIban(a, b);
                AccountFromIban(a);
                CheckEdrpou(a);
                CheckTaxId(a);
                CheckRecipientCode(a);
            });
        }
    }
}
