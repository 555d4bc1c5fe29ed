/*
 * Judges a recipient's bank code, account, tax id and name, and answers with a message or an empty
 * text. One entry point checks a whole new row and stops at the first refusal; the other checks
 * one typed value against the rest of its row. Both send an account beginning "UA" to the IBAN
 * check and other accounts to the check against the bank code.
 */
#include "dictionaries/recipientchecks.h"

#include "common/identifierchecks.h"

namespace dictionaries {

namespace {

const QString kNoBank = QStringLiteral("Код МФО відсутній в довіднику!");
const QString kShortAccount = QStringLiteral("Не повністю заданий рахунок!");
const QString kBadAccount = QStringLiteral("Помилка значення рахунку!");
const QString kShortIban = QStringLiteral("Не повністю заданий рахунок IBAN!");
const QString kBadIban = QStringLiteral("Помилка значення рахунку IBAN!");

constexpr int kIbanLength = 29;
constexpr int kShortestAccount = 6;

QString mfoText(const QVariant &mfo)
{
    // A bank code of 0 gives "0", which is not empty, so it passes the tests for a missing code.
    return mfo.isNull() ? QString() : mfo.toString().trimmed();
}

// The trimmed account with its first two letters in capitals.
QString accountOf(const QVariant &value)
{
    const QString account = value.toString().trimmed();
    // "ua12ab" becomes "UA12ab": the country letters may be typed small, the rest stays as typed.
    return account.left(2).toUpper() + account.mid(2);
}

bool isIbanLike(const QString &account)
{
    return account.startsWith(u"UA");
}

QString checkIban(const QString &iban)
{
    // Length comes first, so an unfinished IBAN gets its own message and not the one for a wrong
    // value.
    if (iban.size() < kIbanLength)
        return kShortIban;
    if (!common::IsIban(iban) || iban.mid(2, 2) != common::IbanCheckDigits(iban))
        return kBadIban;
    return {};
}

QString checkOlderAccount(const QVariant &mfo, const QString &account)
{
    // An account of five characters is refused here without being compared with the bank code.
    if (account.size() < kShortestAccount)
        return kShortAccount;
    return common::CheckAccountNumber(mfoText(mfo), account) ? QString() : kBadAccount;
}

bool blank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

QString RecipientRowCheck(const RowValues &row, const BankKnown &bankKnown)
{
    const QVariant mfo = row.value(QStringLiteral("Mfop"));
    if (mfoText(mfo).isEmpty())
        return QStringLiteral("Невірний код МФО");
    const QString account = accountOf(row.value(QStringLiteral("Scep")));
    QString refusal;
    // The bank is looked up for older accounts alone, and before their number is checked against
    // it.
    if (isIbanLike(account))
        refusal = checkIban(account);
    else if (!bankKnown(mfo))
        refusal = kNoBank;
    else
        refusal = checkOlderAccount(mfo, account);
    if (!refusal.isEmpty())
        return refusal;
    if (!common::CheckTaxId(row.value(QStringLiteral("Kokpo")).toString().trimmed()))
        return QStringLiteral("Помилка в ідентифікаційному коді одержувача");
    if (blank(row.value(QStringLiteral("Polut"))))
        return QStringLiteral("Не вказано назву одержувача");
    return {};
}

QString RecipientFieldCheck(const QString &field, const QVariant &value, const RowValues &row,
                            const BankKnown &bankKnown)
{
    if (field.compare(u"Mfop", Qt::CaseInsensitive) == 0) {
        if (mfoText(value).isEmpty())
            return QStringLiteral("Невірний код МФО!");
        return bankKnown(value) ? QString() : kNoBank;
    }
    if (field.compare(u"Scep", Qt::CaseInsensitive) == 0) {
        const QString account = accountOf(value);
        // The bank code comes from the row as it was, since only the account is being changed.
        return isIbanLike(account) ? checkIban(account) : checkOlderAccount(row.value(QStringLiteral("Mfop")), account);
    }
    if (field.compare(u"Kokpo", Qt::CaseInsensitive) == 0)
        return common::CheckTaxId(value.toString().trimmed())
            ? QString()
            : QStringLiteral("Помилка в ідентифікаційному коді одержувача!");
    if (field.compare(u"Polut", Qt::CaseInsensitive) == 0)
        return blank(value) ? QStringLiteral("Не вказано назву одержувача!") : QString();
    // Fields without a rule, such as Name, are accepted.
    return {};
}

} // namespace dictionaries
