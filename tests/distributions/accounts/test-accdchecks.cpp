/*
 * Runs the account checks without a window or tables and compares the messages they return, joined
 * into one string, with the expected ones. A case without a field name is a new row: its account
 * is first completed and then checked. A case with a field name goes straight to the check of that
 * cell. The rules depend on the budget, so each case builds its own context from one of four
 * budget variants. A second test covers how the balance account is read out of older numbers and
 * IBANs.
 */
#include "distributions/accounts/accdchecks.h"
#include "distributions/accounts/balanceaccount.h"
#include "fixtures/identifiers.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

using namespace distributions;

namespace {

const QString kMfoa = QStringLiteral("820172");
// Accounts of this bank pass for the state budget and are refused for the local one, so it must
// stay different from kMfoa.
const QString kMfoca = QStringLiteral("899998");

// Balance account, control digit, then the rest. A 13-digit rest gives 4 + 1 + 13 = 18 characters,
// the longest older number that passes; an empty rest gives 5.
QString older(const char *balance, const char *rest)
{
    return fixtures::accountWithKey(kMfoa, QLatin1String(balance), QLatin1String(rest));
}

QString iban(const QString &mfo, const char *balance, const char *rest)
{
    return fixtures::ibanOf(mfo, fixtures::accountWithKey(mfo, QLatin1String(balance), QLatin1String(rest)));
}

// Takes a copy, so the shared constants stay intact. Only the first check digit, at index 2 behind
// the country letters, changes: 9 becomes 0 and any other digit grows by one. Length and form stay
// right, which leaves the checksum as the one thing that is wrong.
QString withWrongCheckDigits(QString account)
{
    account[2] = account[2] == u'9' ? u'0' : QChar(account[2].unicode() + 1);
    return account;
}

enum class Budget { StateLevel1, StateLevel2, LocalTemporary, LocalProgrammes };

// Starts from the state budget at level 2 and changes only what the variant needs. The lookups
// know one code each (3501010, 70101 and 611010), so any other number in a case counts as unknown.
AccDContext contextOf(Budget budget)
{
    AccDContext context{.networkLevel = QStringLiteral("2"),
                        .budgetKind = QStringLiteral("ДБ"),
                        .budget = QStringLiteral("9900000000-350-ДБ-Державний бюджет"),
                        .mfoa = kMfoa,
                        .mfoca = kMfoca,
                        .hasStateProgramme = [](qint64 code) { return code == 3501010; },
                        .hasFunction = [](qint64 code) { return code == 70101; },
                        .hasLocalProgramme = [](qint64 code) { return code == 611010; }};
    switch (budget) {
    case Budget::StateLevel1:
        context.networkLevel = QStringLiteral("1");
        break;
    case Budget::StateLevel2:
        break;
    case Budget::LocalTemporary:
        // The kind is changed both on its own and inside the budget text, so that the two agree.
        context.budgetKind = QStringLiteral("ТКВМБ");
        context.budget = QStringLiteral("2610000000-6-ТКВМБ-Міський бюджет");
        break;
    case Budget::LocalProgrammes:
        context.budgetKind = QStringLiteral("ПКВМБ");
        context.budget = QStringLiteral("2610000000-6-ПКВМБ-Міський бюджет");
        break;
    }
    return context;
}

// The texts are compared character by character, so their spelling and spacing must match what the
// checks return.
const QString kIncomplete = QStringLiteral("Не повністю заданий рахунок!");
const QString kWrong = QStringLiteral("Помилка значення рахунку!");
const QString kNoFund = QStringLiteral("Не вказано код коштів!");
const QString kNoState = QStringLiteral("Не вказано код програмної класифікації!");
const QString kWrongState = QStringLiteral("Не вірний код програмної класифікації!");
const QString kNoFunction =
    QStringLiteral("Не вказано код тимчасової класифікації видатків та кредитування місцевих бюджетів!");
const QString kWrongFunction =
    QStringLiteral("Не вірний код тимчасової класифікації видатків та кредитування місцевих бюджетів!");
// For an unknown code the cell check is worded differently from the row check: the opening is one
// word instead of two, and here a space stands before the exclamation mark. Do not merge the
// pairs.
const QString kWrongFunctionCell =
    QStringLiteral("Невірний код тимчасової класифікації видатків та кредитування місцевих бюджетів !");
const QString kNoLocal =
    QStringLiteral("Не вказано код програмної класифікації видатків та кредитування місцевих бюджетів!");
const QString kWrongLocal =
    QStringLiteral("Не вірний код програмної класифікації видатків та кредитування місцевих бюджетів!");
const QString kWrongLocalCell =
    QStringLiteral("Невірний код програмної класифікації видатків та кредитування місцевих бюджетів!");

const QString kFive = older("3241", "");                         // the balance account and its key
const QString kEighteen = older("3431", "1000000000001");        // the longest older number
const QString kNineteen = QStringLiteral("3431510000000000001"); // one more
const QString kTwentyEight = QStringLiteral("3431510000000000000000000001");
const QString kOlder3241 = older("3241", "1000000000001");
const QString kOlder3431 = older("3431", "1000000000002");
// An IBAN has 19 places for the account, so this 18-character number gets a zero in front and the
// balance account has to be found behind it.
const QString kIban3241 = iban(kMfoa, "3241", "1000000000001");
const QString kIban3431 = iban(kMfoa, "3431", "1000000000001");
const QString kStateBankIban = iban(kMfoca, "3431", "1000000000001");

// A row given to the new-row check (field nullptr), or a value to the field
// check of `field`.
struct Case {
    const char *name;
    Budget budget;
    const char *field;
    QString account;
    qint64 sk;
    qint64 kpk;
    // Used by cell cases only. An empty string is an emptied cell and differs from 0: in the fund
    // cell the first gives a message and the second gives none.
    QVariant value;
    QStringList messages;
    // Left empty where completion must return the account unchanged.
    QString completed{}; // the account the row takes, when it is completed
};

// Neighbouring cases often differ in one point, which shows what decides: fund 0 passes on 3241
// and fails on 3431. In the first case 9011 grows to 12 characters, the control digit and 1234567
// being added, and this unknown programme code gives no message because level 1 does not ask for a
// known one. The table copies the strings above, which are initialised in the order they are
// written, so it must stay below them.
const Case kCases[] = {
    {"level 1 of the state budget: 9011 takes its control digit and the programme code",
     Budget::StateLevel1,
     nullptr,
     QStringLiteral("9011"),
     1,
     1234567,
     {},
     {},
     older("9011", "1234567")},
    {"below level 1 a short 901 account is not completed",
     Budget::StateLevel2,
     nullptr,
     QStringLiteral("9011"),
     1,
     3501010,
     {},
     {kIncomplete, kWrong}},
    {"five characters pass when added", Budget::StateLevel2, nullptr, kFive, 1, 3501010, {}, {}},
    {"five characters fail when edited", Budget::StateLevel2, "Account", {}, 0, 0, kFive, {kIncomplete}},
    {"four characters are too few",
     Budget::StateLevel2,
     nullptr,
     QStringLiteral("3241"),
     1,
     3501010,
     {},
     {kIncomplete, kWrong}},
    {"eighteen characters are an older number", Budget::StateLevel2, nullptr, kEighteen, 1, 3501010, {}, {}},
    {"nineteen characters are too many for an older number",
     Budget::StateLevel2,
     nullptr,
     kNineteen,
     1,
     3501010,
     {},
     {kIncomplete, kWrong}},
    {"nineteen characters edited", Budget::StateLevel2, "Account", {}, 0, 0, kNineteen, {kIncomplete, kWrong}},
    {"twenty-eight characters are too few for an IBAN",
     Budget::StateLevel2,
     nullptr,
     kTwentyEight,
     1,
     3501010,
     {},
     {kIncomplete, kWrong}},
    {"an IBAN with wrong check digits when added",
     Budget::StateLevel2,
     nullptr,
     withWrongCheckDigits(kIban3431),
     1,
     3501010,
     {},
     {kWrong}},
    {"an IBAN with wrong check digits when edited",
     Budget::StateLevel2,
     "Account",
     {},
     0,
     0,
     withWrongCheckDigits(kIban3431),
     {kWrong}},
    {"fund 0 on an older 3241 account", Budget::StateLevel2, nullptr, kOlder3241, 0, 3501010, {}, {}},
    {"fund 0 on an older 3431 account", Budget::StateLevel2, nullptr, kOlder3431, 0, 3501010, {}, {kNoFund}},
    {"fund 0 on an IBAN of 3241 after its zeros", Budget::StateLevel2, nullptr, kIban3241, 0, 3501010, {}, {}},
    {"fund 0 on an IBAN of 3431", Budget::StateLevel2, nullptr, kIban3431, 0, 3501010, {}, {kNoFund}},
    {"state budget, level 2: no programme", Budget::StateLevel2, nullptr, kIban3431, 1, 0, {}, {kNoState}},
    {"state budget, level 2: an unknown programme",
     Budget::StateLevel2,
     nullptr,
     kIban3431,
     1,
     9999999,
     {},
     {kWrongState}},
    {"state budget, level 1: no programme needed", Budget::StateLevel1, nullptr, kIban3431, 1, 0, {}, {}},
    {"temporary codes: none", Budget::LocalTemporary, nullptr, kIban3431, 1, 0, {}, {kNoFunction}},
    {"temporary codes: an unknown one", Budget::LocalTemporary, nullptr, kIban3431, 1, 999, {}, {kWrongFunction}},
    {"temporary codes: none needed on 3241", Budget::LocalTemporary, nullptr, kIban3241, 1, 0, {}, {}},
    {"local programmes: none", Budget::LocalProgrammes, nullptr, kIban3431, 1, 0, {}, {kNoLocal}},
    {"local programmes: an unknown one", Budget::LocalProgrammes, nullptr, kIban3431, 1, 999, {}, {kWrongLocal}},
    {"local programmes: none needed on 3241", Budget::LocalProgrammes, nullptr, kIban3241, 1, 0, {}, {}},
    {"state budget, level 2: a programme cell emptied", Budget::StateLevel2, "Kpk", {}, 0, 0, QString(), {kNoState}},
    {"state budget, level 2: an unknown programme typed", Budget::StateLevel2, "Kpk", {}, 0, 0, 9999999, {kWrongState}},
    {"temporary codes: an unknown one typed", Budget::LocalTemporary, "Kpk", {}, 0, 0, 999, {kWrongFunctionCell}},
    {"temporary codes: 0 typed", Budget::LocalTemporary, "Kpk", {}, 0, 0, 0, {}},
    {"local programmes: an unknown one typed", Budget::LocalProgrammes, "Kpk", {}, 0, 0, 999, {kWrongLocalCell}},
    {"local programmes: a known one typed", Budget::LocalProgrammes, "Kpk", {}, 0, 0, 611010, {}},
    {"a fund cell emptied", Budget::StateLevel2, "Sk", {}, 0, 0, QString(), {kNoFund}},
    {"fund 0 typed", Budget::StateLevel2, "Sk", {}, 0, 0, 0, {}},
    {"state budget: an account of MFOA added", Budget::StateLevel2, nullptr, kIban3431, 1, 3501010, {}, {}},
    {"state budget: an account of MFOA edited", Budget::StateLevel2, "Account", {}, 0, 0, kIban3431, {}},
    {"state budget: an account of MFOCA added", Budget::StateLevel2, nullptr, kStateBankIban, 1, 3501010, {}, {}},
    {"state budget: an account of MFOCA edited", Budget::StateLevel2, "Account", {}, 0, 0, kStateBankIban, {}},
    {"local budget: an account of MFOCA added",
     Budget::LocalProgrammes,
     nullptr,
     kStateBankIban,
     1,
     611010,
     {},
     {kWrong}},
    {"local budget: an account of MFOCA edited",
     Budget::LocalProgrammes,
     "Account",
     {},
     0,
     0,
     kStateBankIban,
     {kWrong}},
    {"every broken rule is said, in order",
     Budget::StateLevel2,
     nullptr,
     QStringLiteral("12"),
     0,
     0,
     {},
     {kIncomplete, kWrong, kNoFund, kNoState}},
};

} // namespace

TEST(AccDChecks, NewRowsAndFields)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const AccDContext context = contextOf(c.budget);
        QString expected;
        // Every message has a line break in front, the first one too, so accepted input gives an
        // empty string.
        for (const QString &message : c.messages)
            expected += u'\n' + message;
        if (c.field) {
            EXPECT_EQ(checkAccDField(QLatin1String(c.field), c.value, context), expected);
            continue;
        }
        // The check gets the completed account, not the typed one, so a new row goes through both
        // steps in this order.
        const QString account = completeAccD(c.account, c.kpk, context);
        EXPECT_EQ(account, c.completed.isEmpty() ? c.account : c.completed);
        EXPECT_EQ(checkAccDRow(account, c.sk, c.kpk, context), expected);
    }
}

TEST(AccDChecks, BalanceAccountOfOlderNumbersAndIbans)
{
    // The spaces around the second account must not shift the place where the balance account is
    // read. The third account has 4 + 1 + 1 = 6 characters, so 13 zeros fill the rest of its 19
    // places in the IBAN. The last one is expected back as it is.
    const struct {
        QString account;
        const char *balance;
    } cases[] = {
        {kOlder3241, "3241"},
        {QStringLiteral("  ") + kIban3241 + QStringLiteral(" "), "3241"},
        {iban(kMfoa, "3241", "1"), "3241"}, // a short account behind many zeros
        {QStringLiteral("UA12"), "UA12"},   // too short for an IBAN
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account.toStdString());
        EXPECT_EQ(balanceAccount(c.account), QLatin1String(c.balance));
    }
}
