/*
 * Completes a short account and judges an account row or a single cell against the settings and
 * classifications in AccDContext. A new row goes through completeAccD first and then checkAccDRow,
 * since a four-character account would otherwise be reported as incomplete. Both checks gather
 * messages in a list, share the bank and state programme rules, and join the list at the end, so
 * several messages can show at once. The cell check sees one value alone and therefore asks for
 * less than the row check.
 */
#include "distributions/accounts/accdchecks.h"

#include "common/identifierchecks.h"
#include "distributions/accounts/balanceaccount.h"

#include <QStringList>
#include <QVariant>

namespace distributions {

namespace {

const QString kAccDIncomplete = QStringLiteral("Не повністю заданий рахунок!");
const QString kAccDWrongAccount = QStringLiteral("Помилка значення рахунку!");
const QString kAccDNoFund = QStringLiteral("Не вказано код коштів!");
const QString kAccDNoStateProgramme = QStringLiteral("Не вказано код програмної класифікації!");
const QString kAccDWrongStateProgramme = QStringLiteral("Не вірний код програмної класифікації!");
const QString kAccDNoFunction =
    QStringLiteral("Не вказано код тимчасової класифікації видатків та кредитування місцевих бюджетів!");
// The Row and Field wordings of the same finding differ, so each check has its own text.
const QString kAccDWrongFunctionRow =
    QStringLiteral("Не вірний код тимчасової класифікації видатків та кредитування місцевих бюджетів!");
const QString kAccDWrongFunctionField =
    QStringLiteral("Невірний код тимчасової класифікації видатків та кредитування місцевих бюджетів !");
const QString kAccDNoLocalProgramme =
    QStringLiteral("Не вказано код програмної класифікації видатків та кредитування місцевих бюджетів!");
const QString kAccDWrongLocalProgrammeRow =
    QStringLiteral("Не вірний код програмної класифікації видатків та кредитування місцевих бюджетів!");
const QString kAccDWrongLocalProgrammeField =
    QStringLiteral("Невірний код програмної класифікації видатків та кредитування місцевих бюджетів!");

const QString kOpenAllocationsBalance = QStringLiteral("3241");

QString accdMessages(const QStringList &messages)
{
    QString text;
    for (const QString &message : messages)
        text += u'\n' + message;
    return text;
}

bool accdCodeFound(const std::function<bool(qint64)> &lookup, qint64 code)
{
    // A lookup left unset counts as a code not found, so the context must supply the one for its
    // budget kind.
    return lookup && lookup(code);
}

// A code the row must have: `missing` for 0, `unknown` when the
// classification lacks it.
void checkAccDCode(qint64 kpk, const std::function<bool(qint64)> &lookup, const QString &missing,
                   const QString &unknown, QStringList &messages)
{
    if (kpk == 0)
        messages << missing;
    else if (!accdCodeFound(lookup, kpk))
        messages << unknown;
}

bool accdStateBudget(const AccDContext &context)
{
    return context.budgetKind == u"ДБ";
}

bool accdDistrictLevel(const AccDContext &context)
{
    return context.networkLevel == u"2" || context.networkLevel == u"3";
}

bool accountOfBank(const QString &mfo, const QString &account)
{
    return common::CheckAccountKey(mfo, account) || common::CheckIban(mfo, account);
}

// One rule for new and stored rows: an account of the bank MFOA, or, for the
// state budget, also of MFOCA.
bool accdBankFits(const QString &trimmed, const AccDContext &context)
{
    // Here the state budget is told by the budget code beginning "99", not by budgetKind as in
    // accdStateBudget.
    return accountOfBank(context.mfoa, trimmed)
        || (context.budget.trimmed().startsWith(u"99") && accountOfBank(context.mfoca, trimmed));
}

void checkAccDBank(const QString &trimmed, const AccDContext &context, QStringList &messages)
{
    if (!accdBankFits(trimmed, context))
        messages << kAccDWrongAccount;
}

// The programme code at levels 2 and 3 of the state budget, where every
// account needs one.
void checkAccDStateProgramme(qint64 kpk, const AccDContext &context, QStringList &messages)
{
    if (accdStateBudget(context) && accdDistrictLevel(context))
        checkAccDCode(kpk, context.hasStateProgramme, kAccDNoStateProgramme, kAccDWrongStateProgramme, messages);
}

} // namespace

QString completeAccD(const QString &account, qint64 kpk, const AccDContext &context)
{
    const QString trimmed = account.trimmed();
    if (context.networkLevel != u"1" || !accdStateBudget(context) || trimmed.size() != 4 || !trimmed.startsWith(u"901"))
        return account;
    const QString code = QString::number(kpk);
    // The control digit is worked out with 0 in its place: "9011" and 1234567 give "901101234567",
    // and the resulting digit then takes the place of that 0. An empty key leaves the account
    // untouched.
    const QString key = common::AccountKey(context.mfoa, trimmed + u'0' + code);
    return key.isEmpty() ? account : trimmed + key + code;
}

QString checkAccDRow(const QString &account, qint64 sk, qint64 kpk, const AccDContext &context)
{
    QStringList messages;
    const QString trimmed = account.trimmed();
    // Lengths 5 to 18 and 29 or more pass this test; 4 characters, or an IBAN of 29 cut to 28, are
    // incomplete.
    if (trimmed.size() < 5 || (trimmed.size() >= 19 && trimmed.size() <= 28))
        messages << kAccDIncomplete;
    checkAccDBank(trimmed, context, messages);
    // An account on 3241, as an older number or an IBAN, needs no fund and no function or local
    // programme code; the state programme check below still applies to it.
    const bool openAllocations = balanceAccount(trimmed) == kOpenAllocationsBalance;
    if (sk == 0 && !openAllocations)
        messages << kAccDNoFund;
    checkAccDStateProgramme(kpk, context, messages);
    if (!openAllocations && context.budgetKind == u"ТКВМБ")
        checkAccDCode(kpk, context.hasFunction, kAccDNoFunction, kAccDWrongFunctionRow, messages);
    if (!openAllocations && context.budgetKind == u"ПКВМБ")
        checkAccDCode(kpk, context.hasLocalProgramme, kAccDNoLocalProgramme, kAccDWrongLocalProgrammeRow, messages);
    return accdMessages(messages);
}

QString checkAccDField(const QString &field, const QVariant &value, const AccDContext &context)
{
    QStringList messages;
    if (field.compare(u"Account", Qt::CaseInsensitive) == 0) {
        const QString trimmed = value.toString().trimmed();
        // Five characters count as incomplete here, while checkAccDRow lets them pass.
        if (trimmed.size() <= 5 || (trimmed.size() >= 19 && trimmed.size() <= 28))
            messages << kAccDIncomplete;
        checkAccDBank(trimmed, context, messages);
    } else if (field.compare(u"Sk", Qt::CaseInsensitive) == 0) {
        // Only an empty value is missing here; a typed 0 passes, unlike in checkAccDRow.
        if (value.isNull() || value.toString().trimmed().isEmpty())
            messages << kAccDNoFund;
    } else if (field.compare(u"Kpk", Qt::CaseInsensitive) == 0) {
        const qint64 kpk = value.toLongLong();
        checkAccDStateProgramme(kpk, context, messages);
        // A code of 0 passes for this budget kind and the next: the account is not at hand to tell
        // whether it is on 3241, where checkAccDRow asks for no code.
        if (context.budgetKind == u"ТКВМБ" && kpk != 0 && !accdCodeFound(context.hasFunction, kpk))
            messages << kAccDWrongFunctionField;
        if (context.budgetKind == u"ПКВМБ" && kpk != 0 && !accdCodeFound(context.hasLocalProgramme, kpk))
            messages << kAccDWrongLocalProgrammeField;
    }
    return accdMessages(messages);
}

} // namespace distributions
