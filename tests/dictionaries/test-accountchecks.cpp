/*
 * Runs the account checks over tables of cases, with no window or database: first the check of a
 * whole row, then that of one field. The helpers compute the control digits of the accounts, so a
 * refusal comes from the rule a case is about and not from a wrong digit, unless the case spoils
 * one on purpose. The bank codes and classification lookups are handed in through context. An
 * empty expected message means that the value is accepted.
 */
#include "common/identifierchecks.h"
#include "dictionaries/accountchecks.h"

#include <QVariant>

#include <gtest/gtest.h>

using dictionaries::AccountCheckContext;
using dictionaries::checkAccountField;
using dictionaries::checkAccountRow;

namespace {

const QString kLocalBank = QStringLiteral("820172");
const QString kStateBank = QStringLiteral("820019");

// An older account number of `digits`, its fifth digit made the control digit
// for the local bank; wrongKey gives it another.
QString olderAccount(const QString &digits)
{
    QString account = digits;
    // The key is computed while the original fifth digit is still in place, then written over it.
    // The input needs at least five characters, since index 4 is assigned directly.
    account[4] = common::AccountKey(kLocalBank, account).at(0);
    return account;
}

QString wrongKey(const QString &account)
{
    QString wrong = account;
    // Adding 1 modulo 10 keeps a digit and always changes it: 4 becomes 5 and 9 becomes 0.
    wrong[4] = QChar(u'0' + (account.at(4).unicode() - u'0' + 1) % 10);
    return wrong;
}

// An IBAN of `bank` with the account number `number` (19 characters) and right check digits.
QString iban(const QString &number, const QString &bank = kLocalBank)
{
    // The two zeros hold the place of the check digits while these are computed. Two letters, two
    // check digits, a six-digit bank code and the 19 characters of the number make 29 in all,
    // which is why the cases below try 28 and 30.
    const QString text = QStringLiteral("UA00") + bank + number;
    return text.left(2) + common::IbanCheckDigits(text) + text.mid(4);
}

AccountCheckContext context(const QString &kind)
{
    // Each classification holds only the code 1010.
    const auto has1010 = [](qint64 code) { return code == 1010; };
    // One lambda serves the three lookups, so in the cases it is the budget kind that decides
    // which classification a message names. Code 0 is not found, and the cases that look up a Kpk
    // of 0 rely on that.
    return {.mfoa = kLocalBank,
            .mfoca = kStateBank,
            .budgetKind = kind,
            .hasStateProgramme = has1010,
            .hasFunction = has1010,
            .hasLocalProgramme = has1010};
}

} // namespace

// A row that breaks several rules yields one message. For example, "12345" with Sk 0 and Kpk 0 is
// reported as incomplete, though it names no fund and no programme either.
TEST(AccountChecks, RowChecksRunInOrderAndGiveTheFirstRefusal)
{
    // The texts are compared character by character, so they must match those of the checks down
    // to spaces and punctuation.
    const QString incomplete = QStringLiteral("Не повністю заданий рахунок!");
    const QString bad = QStringLiteral("Помилка значення рахунку!");
    const QString noFund = QStringLiteral("Не вказано код коштів!");
    const QString noProgramme = QStringLiteral("Не вказано код програми/функції!");
    const QString wrongFund = QStringLiteral("Рахунок невідповідає фонду!");
    const QString stateClass = QStringLiteral("Не вірний код програмної класифікації!");
    const QString functionClass =
        QStringLiteral("Не вірний код тимчасової класифікації видатків та кредитування місцевих бюджетів!");
    struct Case {
        const char *name;
        QString account;
        // A 0 in sk or kpk means that the row gives no such code.
        qint64 sk;
        qint64 kpk;
        QString kind;
        QString message;
    };
    // The fund rule with numbers: 3021106001000000001 has 0 as its sixth digit, so Sk 1 passes and
    // Sk 2 is refused. In 3021116001000000001 the sixth and the tenth digits are both 1, and the
    // outcome is reversed. The zeros of a 14-digit older account do not count this way:
    // 30410000000001 is refused for Sk 1 and accepted for Sk 2.
    const Case cases[] = {
        {"state bank IBAN for a local budget", iban("0000035410000000001", kStateBank), 0, 0, "ПКВМБ", ""},
        {"14-digit older account with its control digit", olderAccount("35410000000001"), 0, 0, "ДБ", ""},
        {"older account with a wrong control digit", wrongKey(olderAccount("35410000000001")), 0, 0, "ДБ", bad},
        {"IBAN of another bank", iban("0000035410000000001", "300465"), 0, 0, "ДБ", bad},
        {"IBAN with wrong check digits", "UA00" + kLocalBank + "0000035410000000001", 0, 0, "ДБ", bad},
        {"IBAN of 30 characters", iban("0000035410000000001") + "1", 0, 0, "ДБ", bad},
        {"5 characters", "12345", 0, 0, "ДБ", incomplete},
        {"blanks do not count", "  12345  ", 0, 0, "ДБ", incomplete},
        {"20 characters whatever their digits", "35410000000000000001", 0, 0, "ДБ", incomplete},
        {"28 characters", iban("0000035410000000001").left(28), 0, 0, "ДБ", incomplete},
        {"Sk 0 on an account beginning 31", olderAccount("31410000000001"), 0, 1010, "ДБ", ""},
        {"Sk 0 on an account beginning 30", olderAccount("30410000000001"), 0, 1010, "ДБ", noFund},
        {"Kpk 0 without an uncoded prefix", olderAccount("30410000000001"), 2, 0, "ДБ", noProgramme},
        {"rule 3241 under ПКВМБ skips the classification", olderAccount("32410000000001"), 7, 0, "ПКВМБ", ""},
        {"rule 3241 under ТКВМБ looks up KFK 0", olderAccount("32410000000001"), 7, 0, "ТКВМБ", functionClass},
        {"rule 3241 under ДБ looks up KPK 0", olderAccount("32410000000001"), 7, 0, "ДБ", stateClass},
        {"rule 3241 needs Sk 7", olderAccount("32410000000001"), 2, 0, "ПКВМБ", noProgramme},
        {"ДБ: only 35 skips the lookup, not 31", olderAccount("31410000000001"), 0, 0, "ДБ", stateClass},
        {"ТКВМБ: an uncoded prefix skips the lookup", olderAccount("31410000000001"), 0, 0, "ТКВМБ", ""},
        {"ПКВМБ: a known code", olderAccount("30410000000001"), 2, 1010, "ПКВМБ", ""},
        {"another kind checks no classification", olderAccount("30410000000001"), 2, 5, "", ""},
        {"Sk 1, sixth digit of the number 0", iban("3021106001000000001"), 1, 1010, "ПКВМБ", ""},
        {"Sk 2, sixth digit of the number 0", iban("3021106001000000001"), 2, 1010, "ПКВМБ", wrongFund},
        {"Sk 1, tenth digit of the number 0", iban("3021116000000000001"), 1, 1010, "ПКВМБ", ""},
        {"Sk 1, no 0 at six or ten", iban("3021116001000000001"), 1, 1010, "ПКВМБ", wrongFund},
        {"Sk 2, no 0 at six or ten", iban("3021116001000000001"), 2, 1010, "ПКВМБ", ""},
        {"Sk 1 on a 14-digit older account", olderAccount("30410000000001"), 1, 1010, "ПКВМБ", wrongFund},
        {"Sk 2 on a 14-digit older account", olderAccount("30410000000001"), 2, 1010, "ПКВМБ", ""},
        {"Sk 1 on an any-fund account", iban("3431116001000000001"), 1, 1010, "ПКВМБ", ""},
        {"Sk 2 on an any-fund account", iban("3442106000000000001"), 2, 1010, "ПКВМБ", ""},
        {"Sk 7 by rule 3241 with a 0", iban("3241106000000000001"), 7, 1010, "ПКВМБ", ""},
        // No fund on an any-fund account: only "0" or "9" as the sixth
        // character of the number lets the row through.
        {"Sk 0, any-fund, sixth 9", iban("3431196001000000001"), 0, 0, "ПКВМБ", ""},
        {"Sk 0, any-fund, sixth 0", iban("3432106001000000001"), 0, 0, "ПКВМБ", ""},
        {"Sk 0, any-fund, sixth 5", iban("3443156001000000001"), 0, 0, "ПКВМБ", wrongFund},
        {"Sk 0, any-fund older account", olderAccount("34440000000001"), 0, 0, "ПКВМБ", wrongFund},
        {"Sk 0, 34 but not any-fund", iban("3451156001000000001"), 0, 0, "ПКВМБ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Converted to std::string, the texts are printed readably when a case fails.
        EXPECT_EQ(checkAccountRow(c.account, c.sk, c.kpk, context(c.kind)).toStdString(), c.message.toStdString());
    }
}

// The field check receives no context, so it can judge neither the bank nor the classification.
// That is why "123456" passes as an account here, while the row check would refuse it.
TEST(AccountChecks, FieldChecksJudgeOneValueByTheRowsAccount)
{
    const QString noProgramme = QStringLiteral("Не вказано код програми/функції!");
    const QString noFund = QStringLiteral("Не вказано код коштів!");
    struct Case {
        const char *field;
        QVariant value;
        // The account standing in the row beside the tested field. It matters to Sk and Kpk: Sk 0
        // passes beside 3141 and is refused beside 3041.
        QString rowAccount;
        QString message;
    };
    // A code can be refused without being empty: Kpk 5 is treated like none beside 3541, while
    // 3701 passes. An empty Kpk is accepted beside 4401 but not beside 3541. A field without a
    // rule, such as Tag, is accepted.
    const Case cases[] = {
        {"Account", QStringLiteral(" 12345 "), "", QStringLiteral("Не повністю заданий рахунок!")},
        {"Account", QStringLiteral("123456"), "", ""}, // no control digit, no IBAN check
        {"Sk", 0, "3141", ""},
        {"Sk", 0, "3041", noFund},
        {"Sk", 0, iban("0000035410000000001"), ""}, // the number's prefix counts
        {"Sk", 2, "3041", ""},
        {"Kpk", QStringLiteral("5"), "3541", noProgramme},
        {"Kpk", QStringLiteral("3701"), "3541", ""},
        {"Kpk", 0, "3241", ""},
        {"Kpk", QStringLiteral(""), "4401", ""},
        {"Kpk", QStringLiteral(""), "3541", noProgramme},
        {"Naz", QStringLiteral("  "), "", QStringLiteral("Не вказано назву рахунка!")},
        {"Naz", QVariant(), "", QStringLiteral("Не вказано назву рахунка!")},
        {"Naz", QStringLiteral("Школа"), "", ""},
        {"Tag", 3, "", ""},
    };
    for (const Case &c : cases) {
        // Several cases share a field name, so the trace adds the value and the row's account to
        // tell them apart.
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString() + " in "
                     + c.rowAccount.toStdString());
        EXPECT_EQ(checkAccountField(QString::fromLatin1(c.field), c.value, c.rowAccount).toStdString(),
                  c.message.toStdString());
    }
}
