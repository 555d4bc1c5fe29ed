#include "dictionaries/accountchecks.h"

#include "common/identifierchecks.h"
#include "common/textroutines.h"

#include <QStringList>
#include <QVariant>

namespace dictionaries {

namespace {

const QString kIncomplete = QStringLiteral("Не повністю заданий рахунок!");
const QString kBadAccount = QStringLiteral("Помилка значення рахунку!");
const QString kNoFund = QStringLiteral("Не вказано код коштів!");
const QString kNoProgramme = QStringLiteral("Не вказано код програми/функції!");
const QString kNoName = QStringLiteral("Не вказано назву рахунка!");
const QString kWrongFund = QStringLiteral("Рахунок невідповідає фонду!");

// Accounts that may go without a fund code or a programme code.
const QStringList kUncodedPrefixes = {QStringLiteral("35"), QStringLiteral("38"), QStringLiteral("3145"),
                                      QStringLiteral("41"), QStringLiteral("42"), QStringLiteral("31"),
                                      QStringLiteral("34")};
// Accounts that may hold money of any fund.
const QStringList kAnyFundPrefixes = {QStringLiteral("3431"), QStringLiteral("3432"), QStringLiteral("3442"),
                                      QStringLiteral("3443"), QStringLiteral("3444")};

// The account and the account number within it (for an older account the
// characters from the eleventh on), as the rules read their prefixes.
struct AccountParts {
    QString account;
    QString number;

    QChar numberAt(int position) const // 1-based; a null character past the end
    {
        return position <= number.size() ? number.at(position - 1) : QChar();
    }
    bool uncoded() const
    {
        return common::IsOneOf(account.left(4), kUncodedPrefixes) || common::IsOneOf(account.left(2), kUncodedPrefixes)
            || common::IsOneOf(number.left(4), kUncodedPrefixes) || common::IsOneOf(number.left(2), kUncodedPrefixes);
    }
    bool anyFund() const
    {
        return common::IsOneOf(account.left(4), kAnyFundPrefixes) || common::IsOneOf(number.left(4), kAnyFundPrefixes);
    }
    bool rule3241(qint64 sk) const { return sk == 7 && (account.left(4) == u"3241" || number.left(4) == u"3241"); }
};

bool found(const std::function<bool(qint64)> &lookup, qint64 code)
{
    return lookup && lookup(code);
}

QString checkClassification(const AccountParts &parts, qint64 sk, qint64 kpk, const AccountCheckContext &context)
{
    if (context.budgetKind == u"ДБ") {
        if (parts.account.left(2) == u"35" || parts.number.left(2) == u"35")
            return {};
        return found(context.hasStateProgramme, kpk) ? QString()
                                                     : QStringLiteral("Не вірний код програмної класифікації!");
    }
    if (context.budgetKind == u"ТКВМБ") {
        if (parts.uncoded())
            return {};
        return found(context.hasFunction, kpk)
            ? QString()
            : QStringLiteral("Не вірний код тимчасової класифікації видатків та кредитування місцевих бюджетів!");
    }
    if (context.budgetKind == u"ПКВМБ") {
        if (parts.uncoded() || parts.rule3241(sk))
            return {};
        return found(context.hasLocalProgramme, kpk)
            ? QString()
            : QStringLiteral("Не вірний код програмної класифікації видатків та кредитування місцевих бюджетів!");
    }
    return {};
}

bool fundFits(const AccountParts &parts, qint64 sk)
{
    const bool zeroAt6 = parts.numberAt(6) == u'0';
    const bool zeroAt10 = parts.numberAt(10) == u'0';
    if (sk == 1)
        return parts.anyFund() || zeroAt10 || zeroAt6;
    if (sk != 0)
        return parts.anyFund() || parts.rule3241(sk) || !(zeroAt10 || zeroAt6);
    // No fund on an account of any fund: only with "0" or "9" as the sixth
    // character of the number, the two marks the rule tells apart; any other
    // is refused, and a fund code, which such an account always takes, lets
    // the row through.
    return !parts.anyFund() || parts.numberAt(6) == u'0' || parts.numberAt(6) == u'9';
}

} // namespace

QString checkAccountRow(const QString &account, qint64 sk, qint64 kpk, const AccountCheckContext &context)
{
    const QString trimmed = account.trimmed();
    if (trimmed.size() <= 5 || (trimmed.size() >= 19 && trimmed.size() <= 28))
        return kIncomplete;
    if (!common::CheckAccountKey(context.mfoa, trimmed) && !common::CheckIban(context.mfoa, trimmed)
        && !common::CheckIban(context.mfoca, trimmed))
        return kBadAccount;
    const AccountParts parts{account, common::AccountFromIban(account)};
    if (sk == 0 && !parts.uncoded())
        return kNoFund;
    if (kpk == 0 && !parts.uncoded() && !parts.rule3241(sk))
        return kNoProgramme;
    if (const QString refusal = checkClassification(parts, sk, kpk, context); !refusal.isEmpty())
        return refusal;
    return fundFits(parts, sk) ? QString() : kWrongFund;
}

QString checkAccountField(const QString &field, const QVariant &value, const QString &rowAccount)
{
    if (field.compare(u"Account", Qt::CaseInsensitive) == 0)
        return value.toString().trimmed().size() <= 5 ? kIncomplete : QString();
    if (field.compare(u"Sk", Qt::CaseInsensitive) == 0) {
        if (value.toLongLong() != 0)
            return {};
        return AccountParts{rowAccount, common::AccountFromIban(rowAccount)}.uncoded() ? QString() : kNoFund;
    }
    if (field.compare(u"Kpk", Qt::CaseInsensitive) == 0) {
        const QString text = value.toString().isEmpty() ? QStringLiteral("0") : value.toString();
        if (text.size() != 1)
            return {};
        return common::IsOneOf(rowAccount.left(2), {QStringLiteral("37"), QStringLiteral("44"), QStringLiteral("32")})
            ? QString()
            : kNoProgramme;
    }
    if (field.compare(u"Naz", Qt::CaseInsensitive) == 0)
        return value.isNull() || value.toString().trimmed().isEmpty() ? kNoName : QString();
    return {};
}

} // namespace dictionaries
