/*
 * Builds the LIKE patterns for recipients' accounts, loads the matching rows into dm.dxMemAccKr
 * and lets the user change the payer account. A confirmed new payer account leads to its stored
 * row in dm.dxMemAccD, whose fund and programme codes then drive the fund text and the load. The
 * masks are tied to the select by position, so their order and number must agree with the
 * parameter names.
 */
#include "distributions/accounts/payeraccount.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionarydescription.h"
#include "distributions/accounts/accddictionary.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

namespace distributions {

namespace {

// The data module's select with the IBAN forms beside its five masks.
const QString kRecipientAccountSelect = QStringLiteral(
    R"(SELECT Sk, Utrv, Vtrv, Mfop, Account, Naz, Kpk, Kpol, Kokpo, Tag from "AccDisKr.dbf" )"
    R"(where (Account like :pa1NLSA or Account like :pa2NLSA or Account like :pa3NLSA or Account like :pa4NLSA )"
    R"(or Account like :pa5NLSA or Account like :pa1IBAN or Account like :pa2IBAN or Account like :pa3IBAN )"
    R"(or Account like :pa4IBAN or Account like :pa5IBAN ) and Kpk =:paKpk and Sk =:paSk)");
// Its narrowing to the two offices of a recipient.
const QString kOfficeCondition = QStringLiteral(" and Utrv =:paUtrv and Vtrv =:paVtrv");

const char16_t *const kRecipientMaskParameters[] = {u"pa1NLSA", u"pa2NLSA", u"pa3NLSA", u"pa4NLSA", u"pa5NLSA",
                                                    u"pa1IBAN", u"pa2IBAN", u"pa3IBAN", u"pa4IBAN", u"pa5IBAN"};

} // namespace

QStringList accountMasks(const QStringList &prefixes, const QString &mfoa)
{
    QStringList masks;
    for (const QString &prefix : prefixes)
        masks << prefix + u'%';
    // A second pass, so the older forms all come before the IBAN forms: "351" and "352" give
    // "351%", "352%" and then their two IBAN patterns.
    for (const QString &prefix : prefixes)
        masks << dictionaries::creditAccountIbanPattern(mfoa, prefix);
    return masks;
}

QStringList recipientAccountMasks(const common::Settings &settings)
{
    const bool state = settings.BudgetVidB == u"ДБ";
    return accountMasks({state ? QStringLiteral("351") : QStringLiteral("353"),
                         state ? QStringLiteral("352") : QStringLiteral("354"), QStringLiteral("907"),
                         QStringLiteral("31"), QStringLiteral("32")},
                        settings.MFOA);
}

bool loadRecipientAccounts(common::Tdm &dm, qint64 sk, qint64 kpk, std::optional<AccountOffices> offices)
{
    sql::Query select(&dm.ADOConnection1, QStringLiteral("qrSelAccKr"));
    select.setSql(offices ? kRecipientAccountSelect + kOfficeCondition : kRecipientAccountSelect);
    const QStringList masks = recipientAccountMasks(dm.settings);
    // Mask i goes to parameter name i, five older and five IBAN ones; more than ten masks would
    // run past the names.
    for (qsizetype i = 0; i < masks.size(); ++i)
        select.setParameter(QStringView(kRecipientMaskParameters[i]), masks[i], sql::Query::ParameterType::Text);
    select.setParameter(u"paKpk", kpk, sql::Query::ParameterType::Integer);
    select.setParameter(u"paSk", sk, sql::Query::ParameterType::Integer);
    // Set under the same condition that appends kOfficeCondition, as the shorter text does not
    // name these parameters.
    if (offices) {
        select.setParameter(u"paUtrv", offices->utrv, sql::Query::ParameterType::Integer);
        select.setParameter(u"paVtrv", offices->vtrv, sql::Query::ParameterType::Integer);
    }
    return common::LoadQueryToMem(select, dm.dxMemAccKr);
}

PayerAccount choosePayerAccount(common::Tdm &dm, const PayerAccount &current, QWidget *parent)
{
    const QString account = SelectAccD(dm, current.account, parent);
    if (dm.PickConfirmed != 1 || account == current.account)
        return current;
    const data::MemTable &accounts = dm.dxMemAccD;
    const int row =
        accounts.find({QStringLiteral("Account"), QStringLiteral("Tag")}, {account, dictionaries::rowtag::Stored});
    if (row < 0)
        return current;
    const qint64 sk = accounts.value(row, u"Sk").toLongLong();
    PayerAccount chosen{account, current.fundText};
    const int fund = dm.dxMemR_SK.find({QStringLiteral("Sk")}, {sk});
    // Fund 1 named "Загальний фонд" gives "1-Загальний фонд", a form whose first character
    // DistributionRegister::fundCode reads as the code.
    if (fund >= 0)
        chosen.fundText = QString::number(sk) + u'-' + dm.dxMemR_SK.value(fund, u"Nsk").toString();
    // The result is not needed: a failed load has been shown already, and the chosen account
    // stands.
    loadRecipientAccounts(dm, sk, accounts.value(row, u"Kpk").toLongLong());
    return chosen;
}

} // namespace distributions
