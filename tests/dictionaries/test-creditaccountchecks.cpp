/*
 * Runs the row check and the field check for credit accounts over tables of cases, with no window
 * or database: small lambdas stand in for the directories the checks consult. Most account numbers
 * are built at start-up, with control digits computed by the common identifier functions, so that
 * a case is refused for the reason it names and not for a bad digit. The row table lays changes
 * over one valid row, while the field table passes a single new value beside a stored row. In
 * both, an empty expected text means the input is accepted.
 */
#include "common/identifierchecks.h"
#include "dictionaries/creditaccountchecks.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace dictionaries;

namespace {

// Must stay above the accounts built from it: constants of one source file are initialised in the
// order they are defined, and keyed and bankIban take this one as their default bank.
const QString kBank = QStringLiteral("820172");

// The account with its fifth place set to the control digit for `bank`.
QString keyed(const QString &account, const QString &bank = kBank)
{
    // Works on a copy. Index 4 is the fifth place, so the account needs at least five characters;
    // the key is computed while that place still holds the 0 of the literal.
    QString result = account;
    result[4] = common::AccountKey(bank, account).at(0);
    return result;
}

// An IBAN of `bank` whose characters 11 to 29 are `number`.
QString bankIban(const QString &number, const QString &bank = kBank)
{
    // UA, two check digits and the six characters of the bank code come first, so `number` starts
    // at character 11, and with its 19 characters the whole comes to 2 + 2 + 6 + 19 = 29. The
    // check digits are computed over the same text with 00 in their place, as the IBAN standard
    // requires.
    const QString body = bank + number;
    return QStringLiteral("UA") + common::IbanCheckDigits(QStringLiteral("UA00") + body) + body;
}

// An eight-digit code that CheckTaxId refuses.
QString wrongEdrpou()
{
    // Asks CheckTaxId itself instead of relying on a fixed bad code: 23456780, 23456781 and so on
    // are tried until one is refused. If all ten passed, the result would be empty.
    for (int last = 0; last < 10; ++last) {
        const QString code = QStringLiteral("2345678") + QString::number(last);
        if (!common::CheckTaxId(code))
            return code;
    }
    return {};
}

// The leading two digits separate the kinds of account that the checks treat differently. In the
// IBANs the number is padded with zeros on the left: kIban has 31 after one zero and kIban35 has
// 35 after seven, and the case with Sk 0 expects the 35 to be recognised behind them.
const QString kOlder = keyed(QStringLiteral("310000000000000012"));
const QString kOlder32 = keyed(QStringLiteral("320000000000000012"));
const QString kIban = bankIban(QStringLiteral("0314000000000000012"));
const QString kIban35 = bankIban(QStringLiteral("0000000350000000012"));

// Accepted as it stands, which the first row case confirms at level 3. Some values depend on each
// other: the control digit of the account is computed for the bank given as Mfop, and district
// 2601 belongs to office 26 in the lookups, so changing one means changing its partner.
RowValues validRow()
{
    return {
        {QStringLiteral("Mfop"), 820172},
        {QStringLiteral("Account"), kOlder},
        {QStringLiteral("Sk"), 1},
        {QStringLiteral("Kpk"), 1234},
        {QStringLiteral("Naz"), QStringLiteral("Школа № 1")},
        {QStringLiteral("Utrv"), 26},
        {QStringLiteral("Vtrv"), 2601},
        {QStringLiteral("Kpol"), 123},
        {QStringLiteral("Kokpo"), QStringLiteral("1234567890")},
    };
}

CreditAccountLookups lookups(const QString &level)
{
    return {
        .networkLevel = level,
        .regionalOffice = [](qint64 utrv) { return utrv == 26 || utrv == 10; },
        .districtOffice =
            [](qint64 utrv, qint64 vtrv) {
                // A district is known by office and number together: 1001 exists under office 10
                // but not under 26, which the cases with another office's district rely on. Being
                // static, the set is built once and the lambda needs no capture.
                static const std::set<std::pair<qint64, qint64>> districts{{26, 2601}, {26, 2602}, {10, 1001}};
                return districts.count({utrv, vtrv}) > 0;
            },
        .bank = [](qint64 mfo) { return mfo == 820172; },
    };
}

struct RowCase {
    const char *what;
    // Laid over validRow by field name; a null QVariant empties a field but leaves its key in the
    // row.
    RowValues changes;
    QString level;
    QString expected;
};

// The form of the account is weighed together with the bank: when the bank code is missing, an
// older account gets the text about the bank, but an IBAN gets the one for a wrong account.
TEST(CreditAccountChecks, RowCheckTakesItsStepsInOrder)
{
    const QString shortAccount = QStringLiteral("Не повністю заданий рахунок!");
    const QString wrongAccount = QStringLiteral("Помилка значення рахунку!");
    const QString noFund = QStringLiteral("Не вказано код коштів!");
    const QString noProgramme = QStringLiteral("Не вказано код програми/функції!");
    const QString unknownDistrict = QStringLiteral("Код УТРВ відсутній в довіднику!");
    // Both 14 and 20 characters give the incomplete-account text, while kIban with one more 0, 30
    // characters in all, gives the wrong-account text. The wrong control digit is the right one
    // plus one, with 9 turning into 0, so it is certain to differ. With Sk 0 a 31 account is
    // refused and a 35 one passes; a 32 account passes with Sk and Kpk both 0. District 1001
    // passes at level 1 and is refused at levels 2 and 3.
    const RowCase cases[] = {
        {"an older account of 18 characters", {}, QStringLiteral("3"), {}},
        {"an IBAN of the row's bank", {{"Account", kIban}}, QStringLiteral("1"), {}},
        {"no bank code, older account",
         {{"Mfop", QVariant()}},
         QStringLiteral("1"),
         QStringLiteral("Невірний код МФО")},
        {"no bank code, IBAN", {{"Mfop", QVariant()}, {"Account", kIban}}, QStringLiteral("1"), wrongAccount},
        {"14 characters", {{"Account", keyed(QStringLiteral("31000000000012"))}}, QStringLiteral("1"), shortAccount},
        {"20 characters", {{"Account", QStringLiteral("31000000000000000012")}}, QStringLiteral("1"), shortAccount},
        {"blanks around 18 characters", {{"Account", u' ' + kOlder + u' '}}, QStringLiteral("1"), {}},
        {"an IBAN longer than 29", {{"Account", kIban + u'0'}}, QStringLiteral("1"), wrongAccount},
        {"a wrong control digit",
         {{"Account", QString(kOlder).replace(4, 1, kOlder[4] == u'9' ? u'0' : QChar(kOlder[4].unicode() + 1))}},
         QStringLiteral("1"),
         wrongAccount},
        {"an IBAN of another bank",
         {{"Account", bankIban(QStringLiteral("0314000000000000012"), QStringLiteral("300001"))}},
         QStringLiteral("1"),
         wrongAccount},
        {"Sk 0, IBAN of a 35 account", {{"Account", kIban35}, {"Sk", 0}}, QStringLiteral("1"), {}},
        {"Sk 0, older 31 account", {{"Sk", 0}}, QStringLiteral("1"), noFund},
        {"Sk and Kpk 0, older 32 account", {{"Account", kOlder32}, {"Sk", 0}, {"Kpk", 0}}, QStringLiteral("1"), {}},
        {"Kpk 0, older 31 account", {{"Kpk", 0}}, QStringLiteral("1"), noProgramme},
        {"a blank name",
         {{"Naz", QStringLiteral("   ")}},
         QStringLiteral("1"),
         QStringLiteral("Не вказано назву рахунка!")},
        {"no regional office", {{"Utrv", QVariant()}}, QStringLiteral("1"), QStringLiteral("Відсутній код ГУТРВ !")},
        {"an unknown regional office",
         {{"Utrv", 99}},
         QStringLiteral("1"),
         QStringLiteral("Код ГУТРВ відсутній в довіднику!")},
        {"another office's district at level 1", {{"Vtrv", 1001}}, QStringLiteral("1"), {}},
        {"another office's district at level 2", {{"Vtrv", 1001}}, QStringLiteral("2"), unknownDistrict},
        {"another office's district at level 3", {{"Vtrv", 1001}}, QStringLiteral("3"), unknownDistrict},
        {"district 0 at level 3", {{"Vtrv", 0}}, QStringLiteral("3"), unknownDistrict},
        {"no network code",
         {{"Kpol", QVariant()}},
         QStringLiteral("1"),
         QStringLiteral("Відсутній код за мережею (КПОЛ)!")},
        {"no identification code",
         {{"Kokpo", QStringLiteral("  ")}},
         QStringLiteral("1"),
         QStringLiteral("Відсутній ідентифікаційний код!")},
        {"nine zeros", {{"Kokpo", QStringLiteral("000000000")}}, QStringLiteral("1"), {}},
        {"a wrong eight-digit code",
         {{"Kokpo", wrongEdrpou()}},
         QStringLiteral("1"),
         QStringLiteral("Помилка в ідентифікаційному коді одержувача!")},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh copy, so its changes cannot reach the next one; insert replaces
        // the value already held under the key.
        RowValues row = validRow();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            row.insert(it.key(), it.value());
        EXPECT_EQ(checkCreditAccountRow(row, lookups(c.level)), c.expected);
    }
}

struct FieldCase {
    const char *what;
    QString account; // of the row
    QString field;
    QVariant value;
    QString level;
    QString expected;
};

// Zero and an emptied value are not the same here: bank 0 and fund 0 pass, while a null bank, or a
// null fund on a 31 account, is refused. The row check differs in refusing Sk 0 for a 31 account.
// For Kpol both 0 and an empty text are refused.
TEST(CreditAccountChecks, FieldCheckJudgesOneValueOfAStoredRow)
{
    const QString shortAccount = QStringLiteral("Не повністю заданий рахунок!");
    const QString noFund = QStringLiteral("Не вказано код коштів!");
    const QString noProgramme = QStringLiteral("Не вказано код програми/функції!");
    const QString noOffice = QStringLiteral("Відсутній код ГУТРВ !");
    const QString noKpol = QStringLiteral("Відсутній код за мережею (КПОЛ)!");
    // Fund and programme are judged by the account already in the row, so the table needs further
    // kinds besides 31 and 32. Programme 0 passes for 32 and 37 but not for 35, whereas an emptied
    // fund passes for 35.
    const QString older35 = keyed(QStringLiteral("350000000000000012"));
    const QString older37 = keyed(QStringLiteral("370000000000000012"));
    // Texts are compared exactly, and the two checks do not word everything alike: an emptied bank
    // code gives "Невірний код МФО!" here, while the row check's text has no exclamation mark.
    const FieldCase cases[] = {
        {"bank 0 is not looked up", kOlder, "Mfop", 0, "1", {}},
        {"an emptied bank code", kOlder, "Mfop", QVariant(), "1", QStringLiteral("Невірний код МФО!")},
        {"an unknown bank", kOlder, "Mfop", 300001, "1", QStringLiteral("Код МФО відсутній в довіднику!")},
        {"a known bank", kOlder, "Mfop", 820172, "1", {}},
        {"an older account of 18", kOlder, "Account", kOlder32, "1", {}},
        {"an IBAN", kOlder, "Account", kIban, "1", {}},
        {"14 characters, as a new row", kOlder, "Account", keyed(QStringLiteral("31000000000012")), "1", shortAccount},
        {"5 characters", kOlder, "Account", QStringLiteral("31000"), "1", shortAccount},
        {"an IBAN longer than 29", kOlder, "Account", kIban + u'0', "1", QStringLiteral("Помилка значення рахунку!")},
        {"an emptied fund of a 35 account", older35, "Sk", QVariant(), "1", {}},
        {"an emptied fund of a 31 account", kOlder, "Sk", QVariant(), "1", noFund},
        {"fund 0 typed", kOlder, "Sk", 0, "1", {}},
        {"programme 0 of a 37 account", older37, "Kpk", 0, "1", {}},
        {"programme 0 of a 32 account", kOlder32, "Kpk", 0, "1", {}},
        {"programme 0 of a 35 account", older35, "Kpk", 0, "1", noProgramme},
        {"a blank name", kOlder, "Naz", QStringLiteral(" "), "1", QStringLiteral("Не вказано назву рахунка!")},
        {"an emptied regional office", kOlder, "Utrv", QStringLiteral(""), "1", noOffice},
        {"a regional office left null", kOlder, "Utrv", QVariant(), "1", noOffice},
        {"an unknown regional office", kOlder, "Utrv", 99, "1", QStringLiteral("Код ГУТРВ відсутній в довіднику!")},
        {"a district of the row's office", kOlder, "Vtrv", 2602, "3", {}},
        {"a district of another office", kOlder, "Vtrv", 1001, "2", QStringLiteral("Код УТРВ відсутній в довіднику!")},
        {"any district at level 1", kOlder, "Vtrv", 1001, "1", {}},
        {"an emptied network code", kOlder, "Kpol", QStringLiteral(""), "1", noKpol},
        {"network code 0", kOlder, "Kpol", 0, "1", noKpol},
        {"an emptied identification code", kOlder, "Kokpo", QVariant(), "1",
         QStringLiteral("Відсутній ідентифікаційний код!")},
        {"a wrong identification code", kOlder, "Kokpo", wrongEdrpou(), "1",
         QStringLiteral("Помилка в ідентифікаційному коді одержувача!")},
        {"field names in any case", kOlder, "KPOL", 0, "1", noKpol},
        {"other fields pass", kOlder, "Tag", QVariant(), "1", {}},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.what);
        RowValues row = validRow();
        // The row keeps its stored account while the new value travels beside it, so in the
        // Account cases the two can differ. The Vtrv cases are likewise judged against the row's
        // own Utrv, 26: 2602 passes at level 3, and 1001 is refused at level 2.
        row.insert(QStringLiteral("Account"), c.account);
        EXPECT_EQ(checkCreditAccountField(c.field, c.value, row, lookups(c.level)), c.expected);
    }
}

} // namespace
