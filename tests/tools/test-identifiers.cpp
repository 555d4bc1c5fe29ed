/*
 * Checks the fixtures that make up valid EDRPOU codes, account numbers and IBANs against the
 * program's own validators. Generated values must pass, and the same values with one digit changed
 * must fail, so a validator that accepts everything would not get through. Fixed known values are
 * compared as well, since the generator and the validator could otherwise share a mistake.
 */
#include "fixtures/identifiers.h"

#include "common/identifierchecks.h"

#include <QString>

#include <gtest/gtest.h>

using namespace common;

using fixtures::accountWithKey;
using fixtures::edrpouOf;
using fixtures::ibanOf;

namespace {

// Pads with leading zeros, so 1759 becomes "0001759"; edrpouOf refuses a shorter string.
QString sevenDigits(long long value)
{
    return QStringLiteral("%1").arg(value, 7, 10, QLatin1Char('0'));
}

} // namespace

TEST(Identifiers, EdrpouCodesPassTheProgramsCheckAndOnlyWithTheirOwnDigit)
{
    std::vector<long long> bases;
    // Spread over every range, with the bounds of the middle range.
    for (long long i = 0; i < 3000; ++i)
        bases.push_back((1234567 + i * 3331) % 10000000);
    for (long long base : {2999998LL, 2999999LL, 3000001LL, 3000002LL, 5999998LL, 5999999LL, 6000000LL, 6000001LL})
        bases.push_back(base);
    // The wrap at 10000000 also brings in small numbers: i = 2632 gives 1759, a code with leading
    // zeros.
    for (long long base : bases) {
        // edrpouOf throws for this base, as checked below, and a throw here would end the whole
        // test.
        if (base == 3000000)
            continue;
        const QString code = edrpouOf(sevenDigits(base));
        SCOPED_TRACE(code.toStdString());
        ASSERT_EQ(code.size(), 8);
        EXPECT_TRUE(CheckEdrpou(code));
        // The last digit moves by 1 to 9 places modulo 10, so it can never land on itself. For
        // base 1234567 the shift is 2, and a 9 would become 1.
        const QString otherDigit = code.left(7) + QString::number((code.back().digitValue() + 1 + base % 9) % 10);
        EXPECT_FALSE(CheckEdrpou(otherDigit));
    }
    EXPECT_EQ(edrpouOf(QStringLiteral("0001348")), QStringLiteral("00013480"));
    EXPECT_THROW(edrpouOf(QStringLiteral("3000000")), std::invalid_argument);
    EXPECT_THROW(edrpouOf(QStringLiteral("12345")), std::invalid_argument);
}

TEST(Identifiers, IbansPassTheProgramsCheckAndAnyChangedDigitIsCaught)
{
    struct Case {
        const char *name;
        const char *mfo;
        const char *balance;
        const char *rest;
    };
    // The key adds one digit to the four of balance and those of rest, giving accounts of 18, 18,
    // 14 and 6 digits. The IBAN has 29 characters for all of them, and AccountFromIban must return
    // the account without the filling zeros.
    const Case cases[] = {
        {"account of 18 digits at the authority's bank", "820172", "3431", "0003500210001"},
        {"revenue account", "899998", "3311", "0000110101026"},
        {"current account of 14 digits", "305299", "2600", "001234567"},
        {"short account", "300465", "2603", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString mfo = QLatin1String(c.mfo);
        const QString account = accountWithKey(mfo, QLatin1String(c.balance), QLatin1String(c.rest));
        EXPECT_TRUE(CheckAccountKey(mfo, account)) << account.toStdString();
        const QString iban = ibanOf(mfo, account);
        ASSERT_EQ(iban.size(), 29);
        EXPECT_TRUE(IsIban(iban));
        EXPECT_TRUE(CheckIban(mfo, iban)) << iban.toStdString();
        EXPECT_EQ(AccountFromIban(iban), account);
        // Starts after "UA" and the two check digits. Adding 3 modulo 10 always gives another
        // digit, for example 8 becomes 1.
        for (int position = 4; position < 29; ++position) {
            QString changed = iban;
            changed[position] = QChar(u'0' + (iban.at(position).digitValue() + 3) % 10);
            // The bank code is taken from the changed IBAN, so a change in positions 4 to 9 is not
            // caught merely because the two arguments disagree.
            EXPECT_FALSE(CheckIban(changed.mid(4, 6), changed)) << changed.toStdString();
        }
    }
    // The registry's example of a Ukrainian IBAN.
    EXPECT_EQ(ibanOf(QStringLiteral("322313"), QStringLiteral("0000026007233566001")),
              QStringLiteral("UA213223130000026007233566001"));
}
