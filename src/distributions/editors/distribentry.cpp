/*
 * Decides whether what a row editor holds may be saved and words the refusals. Each check takes
 * the settings and the fields and returns a message, or an empty text when it passes; the three
 * lists combine shared named checks with ones written in place. collectErrors runs a whole list
 * and joins the messages, so the user sees all the errors at once. The remaining functions answer
 * questions about offices, accounts, funds and budgets from the settings and loaded directories.
 */
#include "distributions/editors/distribentry.h"

#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/data/memtable.h"

namespace distributions {

namespace {

bool byFunctionCode(const common::Tdm &dm)
{
    return dm.settings.BudgetVidB == u"ТКВМБ";
}

// The message must be a null-terminated UTF-16 literal, as fromUtf16 is given no length; it is
// converted only when the check fails.
QString messageWhen(bool failed, const char16_t *message)
{
    return failed ? QString::fromUtf16(message) : QString();
}

QString kpkWanted(const common::Tdm &, const DistribFields &f)
{
    return messageWhen(f.kpk.isEmpty(), u"Відсутній КПК !");
}

QString knownKekvWanted(const common::Tdm &dm, const DistribFields &f)
{
    if (f.kekv.isEmpty())
        return QStringLiteral("Відсутній КЕКВ!");
    const data::MemTable &kekv = dm.dxMemR_ZPK;
    // A directory that is not loaded counts as not knowing the code, so the save is refused rather
    // than let through unchecked.
    const bool known = kekv.isActive() && kekv.find({QStringLiteral("KEKV")}, {f.kekv}) >= 0;
    return messageWhen(!known, u"Введений КЕКВ відсутній в довіднику!");
}

QString amountToPayWanted(const common::Tdm &, const DistribFields &f)
{
    return messageWhen(f.amount.isZero(), u"Відсутня сума на оплату рахунків!");
}

QString recipientKpolWanted(const common::Tdm &, const DistribFields &f)
{
    return messageWhen(f.kpol.isEmpty(), u"Відсутній код одержувача(КПОЛ) !");
}

QString recipientNameWanted(const common::Tdm &, const DistribFields &f)
{
    return messageWhen(f.polut.isEmpty(), u"Відсутня назва одержувача!");
}

QString recipientCodeWanted(const common::Tdm &, const DistribFields &f)
{
    if (f.code.isEmpty())
        return QStringLiteral("Відсутній ідентифікаційний код одержувача!");
    // An empty code has already returned its own message, so this one speaks only of a code that
    // was entered.
    return messageWhen(!common::CheckTaxId(f.code), u"Помилка в ідентифікаційному коді одержувача!");
}

} // namespace

bool isOwnRegionalOffice(const common::Tdm &dm, const QString &utrv)
{
    bool typed = false;
    const int office = utrv.trimmed().toInt(&typed);
    // The offices are compared as numbers, so "05" equals "5". The typed flag keeps a blank or
    // non-numeric entry, which converts to 0, from matching an office code that also converts to
    // 0.
    return typed && office == common::RegionalOfficeCode(dm.settings.cxObl.trimmed()).toInt();
}

QString accountRefusal(const QString &mfo, const QString &account)
{
    if (account.isEmpty())
        return QStringLiteral("Відсутній рахунок!");
    // Five characters are refused as incomplete; six go on to the key and IBAN checks.
    if (account.size() <= 5)
        return QStringLiteral("Не повністю заданий рахунок!");
    // Passing either check is enough: the account is refused only when both fail.
    if (!common::CheckAccountKey(mfo, account) && !common::CheckIban(mfo, account))
        return QStringLiteral("Помилка значення рахунку!");
    return {};
}

const DistribChecks &networkLevelChecks()
{
    using common::Tdm;
    // Built at the first call and shared afterwards. The order of the entries is the order of the
    // messages, and the lambdas capture nothing, so settings are read afresh from dm at each
    // check.
    static const DistribChecks checks = {
        [](const Tdm &dm, const DistribFields &f) {
            // This check and the next divide the budget kinds between them: "ТКВМБ" wants the КФК
            // and every other kind the КПК, so at most one of the two messages appears.
            return messageWhen(!byFunctionCode(dm) && f.kpk.isEmpty(),
                               u"Відсутній код програмної класифікації видатків та кредитування !");
        },
        [](const Tdm &dm, const DistribFields &f) {
            return messageWhen(byFunctionCode(dm) && f.kfk.isEmpty(),
                               u"Відсутній код тимчасової класифікації видатків та кредитування місцевих бюджетів !");
        },
        [](const Tdm &, const DistribFields &f) { return messageWhen(f.kekv.isEmpty(), u"Відсутній КЕКВ!"); },
        [](const Tdm &, const DistribFields &f) { return messageWhen(f.vtrv.isEmpty(), u"Відсутній код УТРВ!"); },
        recipientKpolWanted,
        [](const Tdm &dm, const DistribFields &f) {
            // The bank code is wanted only from a recipient of the own regional office. With both
            // bank and account empty, such a recipient gets two messages, while one of another
            // office gets neither.
            return messageWhen(f.mfo.isEmpty() && isOwnRegionalOffice(dm, f.utrv), u"Відсутній код МФО!");
        },
        [](const Tdm &dm, const DistribFields &f) {
            // An empty account is wanted only from a recipient of the own
            // regional office.
            if (f.account.isEmpty() && !isOwnRegionalOffice(dm, f.utrv))
                return QString();
            // An account that was entered is checked for every office, even where it could have
            // been left empty.
            return accountRefusal(f.mfo, f.account);
        },
        recipientCodeWanted,
        recipientNameWanted,
        [](const Tdm &, const DistribFields &f) {
            if (!f.amount.isZero())
                return QString();
            // The payment type changes only the wording; a zero amount is refused for both.
            return f.paymentType == PaymentType::Invoices ? QStringLiteral("Відсутня сума на оплату рахунків!")
                                                          : QStringLiteral("Відсутня сума на перерахування!");
        },
    };
    return checks;
}

const DistribChecks &levelOneChecks()
{
    using common::Tdm;
    // Unlike the network level list, this one also looks the КЕКВ up in the directory and does not
    // ask for an account or a bank.
    static const DistribChecks checks = {
        kpkWanted,
        knownKekvWanted,
        [](const Tdm &, const DistribFields &f) { return messageWhen(f.utrv.isEmpty(), u"Відсутній код ГУТРВ !"); },
        recipientKpolWanted,
        recipientCodeWanted,
        recipientNameWanted,
        amountToPayWanted,
    };
    return checks;
}

const DistribChecks &transferChecks()
{
    using common::Tdm;
    static const DistribChecks checks = {
        kpkWanted,
        knownKekvWanted,
        [](const Tdm &dm, const DistribFields &f) {
            // The regional office is wanted only at network level "1"; at other levels an empty
            // one passes.
            return messageWhen(dm.settings.cxRiv == u"1" && f.utrv.isEmpty(), u"Відсутній код ГУТРВ !");
        },
        amountToPayWanted,
        [](const Tdm &, const DistribFields &f) { return messageWhen(f.mf.isEmpty(), u"Відсутній код бюджету!"); },
        [](const Tdm &, const DistribFields &f) {
            return messageWhen(f.kod.isEmpty(), u"Відсутній код класифікації доходів!");
        },
    };
    return checks;
}

bool fundTakesSource(const QString &fund)
{
    // Only the first character after the blanks counts, so "7 text" is judged as "7"; an empty
    // fund gives an empty digit and the answer false.
    const QString digit = fund.trimmed().left(1);
    return digit == u"2" || digit == u"3" || digit == u"6" || digit == u"7" || digit == u"9";
}

bool takesSourceOfFinancing(const QString &budg, const QString &fund)
{
    // With fund "1", a budget beginning "99" takes no source and any other budget does; with fund
    // "2" both do.
    return !budg.trimmed().startsWith(u"99") || fundTakesSource(fund);
}

std::optional<MinistryBudget> findMinistryBudget(const common::Tdm &dm, const QString &mf)
{
    const data::MemTable &budgets = dm.tbBudMF;
    const QString code = mf.trimmed();
    // An empty code is turned away here, since it would otherwise match a row whose own code is
    // blank.
    if (!budgets.isActive() || code.isEmpty())
        return std::nullopt;
    for (int row = 0; row < budgets.sourceRowCount(); ++row) {
        // Codes are compared as text with the blanks trimmed on both sides, so leading zeros
        // matter; the first matching row wins.
        if (budgets.sourceValue(row, u"mf").toString().trimmed() == code)
            return MinistryBudget{common::FixUkrLetters(budgets.sourceValue(row, u"Namek").toString().trimmed()),
                                  budgets.sourceValue(row, u"rvtrv").toLongLong()};
    }
    return std::nullopt;
}

QString collectErrors(const DistribChecks &checks, const common::Tdm &dm, const DistribFields &fields)
{
    QString collected;
    for (const DistribCheck &check : checks) {
        const QString message = check(dm, fields);
        if (!message.isEmpty())
            collected += u'\r' + message;
    }
    // The heading ends with a carriage return and each message begins with one, so failures A and
    // B give the heading, a blank line, A and B on lines of their own.
    return collected.isEmpty() ? QString() : QStringLiteral("Виявлено помилки:\r") + collected;
}

} // namespace distributions
