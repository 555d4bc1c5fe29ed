#include "distributions/editors/distribentry.h"

#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "common/textroutines.h"

namespace distributions {

namespace {

bool byFunctionCode(const common::Tdm &dm)
{
    return dm.settings.BudgetVidB == u"ТКВМБ";
}

QString messageWhen(bool failed, const char16_t *message)
{
    return failed ? QString::fromUtf16(message) : QString();
}

} // namespace

bool isOwnRegionalOffice(const common::Tdm &dm, const QString &utrv)
{
    bool typed = false;
    const int office = utrv.trimmed().toInt(&typed);
    return typed && office == common::RegionalOfficeCode(dm.settings.cxObl.trimmed()).toInt();
}

QString accountRefusal(const QString &mfo, const QString &account)
{
    if (account.isEmpty())
        return QStringLiteral("Відсутній рахунок!");
    if (account.size() <= 5)
        return QStringLiteral("Не повністю заданий рахунок!");
    if (!common::CheckAccountKey(mfo, account) && !common::CheckIban(mfo, account))
        return QStringLiteral("Помилка значення рахунку!");
    return {};
}

const DistribChecks &networkLevelChecks()
{
    using common::Tdm;
    static const DistribChecks checks = {
        [](const Tdm &dm, const DistribFields &f) {
            return messageWhen(!byFunctionCode(dm) && f.kpk.isEmpty(),
                               u"Відсутній код програмної класифікації видатків та кредитування !");
        },
        [](const Tdm &dm, const DistribFields &f) {
            return messageWhen(byFunctionCode(dm) && f.kfk.isEmpty(),
                               u"Відсутній код тимчасової класифікації видатків та кредитування місцевих бюджетів !");
        },
        [](const Tdm &, const DistribFields &f) { return messageWhen(f.kekv.isEmpty(), u"Відсутній КЕКВ!"); },
        [](const Tdm &, const DistribFields &f) { return messageWhen(f.vtrv.isEmpty(), u"Відсутній код УТРВ!"); },
        [](const Tdm &, const DistribFields &f) {
            return messageWhen(f.kpol.isEmpty(), u"Відсутній код одержувача(КПОЛ) !");
        },
        [](const Tdm &dm, const DistribFields &f) {
            return messageWhen(f.mfo.isEmpty() && isOwnRegionalOffice(dm, f.utrv), u"Відсутній код МФО!");
        },
        [](const Tdm &dm, const DistribFields &f) {
            // An empty account is wanted only from a recipient of the own
            // regional office.
            if (f.account.isEmpty() && !isOwnRegionalOffice(dm, f.utrv))
                return QString();
            return accountRefusal(f.mfo, f.account);
        },
        [](const Tdm &, const DistribFields &f) {
            if (f.code.isEmpty())
                return QStringLiteral("Відсутній ідентифікаційний код одержувача!");
            return messageWhen(!common::CheckTaxId(f.code), u"Помилка в ідентифікаційному коді одержувача!");
        },
        [](const Tdm &, const DistribFields &f) {
            return messageWhen(f.polut.isEmpty(), u"Відсутня назва одержувача!");
        },
        [](const Tdm &, const DistribFields &f) {
            if (!f.amount.isZero())
                return QString();
            return f.paymentType == PaymentType::Invoices ? QStringLiteral("Відсутня сума на оплату рахунків!")
                                                          : QStringLiteral("Відсутня сума на перерахування!");
        },
    };
    return checks;
}

bool fundTakesSource(const QString &fund)
{
    const QString digit = fund.trimmed().left(1);
    return digit == u"2" || digit == u"3" || digit == u"6" || digit == u"7" || digit == u"9";
}

QString collectErrors(const DistribChecks &checks, const common::Tdm &dm, const DistribFields &fields)
{
    QString collected;
    for (const DistribCheck &check : checks) {
        const QString message = check(dm, fields);
        if (!message.isEmpty())
            collected += u'\r' + message;
    }
    return collected.isEmpty() ? QString() : QStringLiteral("Виявлено помилки:\r") + collected;
}

} // namespace distributions
