/*
 * Reads recipient accounts from AccDisKr.dbf, either into the shared cache dm.dxMemAccKr or as one
 * record for the caller. A load builds LIKE patterns from the settings, binds them to a fixed set
 * of parameter names, reads the result into a local table and then replaces the rows of the cache.
 * The loads share that one cache, so each replaces the selection the previous one left, and code
 * that needs a certain selection has to run its load first. findRecipientAccount queries the file
 * directly and leaves the cache alone.
 */
#include "distributions/orders/recipientaccounts.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "distributions/accounts/payeraccount.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

#include <vector>

namespace distributions {

namespace {

// setMasks binds these by position, so they must agree with the names in the SQL texts. Four masks
// reach the NLSA names alone, eight fill the IBAN names too, and a ninth would read past the end.
const char16_t *const kMaskParameters[] = {u"pa1NLSA", u"pa2NLSA", u"pa3NLSA", u"pa4NLSA",
                                           u"pa1IBAN", u"pa2IBAN", u"pa3IBAN", u"pa4IBAN"};

// Made for the four masks of orderRecipientMasks; the outer brackets keep the OR terms together
// should a condition be added with AND.
const QString kMaskCondition =
    QStringLiteral("( Account like :pa1NLSA or Account like :pa2NLSA or Account like :pa3NLSA or "
                   "Account like :pa4NLSA )");

std::vector<data::MemField> recipientAccountFields()
{
    using data::MemFieldKind;
    // Mfop is selected by loadRecipientsOfKpol alone, but it has its place here so that the field
    // exists after the other loads too.
    return {
        {QStringLiteral("Sk"), MemFieldKind::Integer},       {QStringLiteral("Utrv"), MemFieldKind::Integer},
        {QStringLiteral("Vtrv"), MemFieldKind::Integer},     {QStringLiteral("Mfop"), MemFieldKind::Integer},
        {QStringLiteral("Account"), MemFieldKind::Text, 30}, {QStringLiteral("Naz"), MemFieldKind::Text, 38},
        {QStringLiteral("Kpk"), MemFieldKind::Integer},      {QStringLiteral("Kpol"), MemFieldKind::Integer},
        {QStringLiteral("Kokpo"), MemFieldKind::Text, 14},   {QStringLiteral("Tag"), MemFieldKind::Integer},
    };
}

// The loaded rows put into the ten fields of the cache, in one step.
void keepRecipientFields(const data::MemTable &loaded, data::MemTable &cache)
{
    sql::putRowsInFields(loaded, recipientAccountFields(), cache);
}

void setMasks(sql::Query &query, const QStringList &masks)
{
    for (qsizetype i = 0; i < masks.size(); ++i)
        query.setParameter(QStringView(kMaskParameters[i]), masks[i], sql::Query::ParameterType::Text);
}

void loadIntoRecipientCache(common::Tdm &dm, sql::Query &query)
{
    // Reading into a local table first means that an error thrown on the way leaves the cache with
    // its former rows.
    data::MemTable loaded(query.name());
    sql::loadMemTable(query, loaded);
    query.close();
    keepRecipientFields(loaded, dm.dxMemAccKr);
}

} // namespace

QStringList orderRecipientMasks(const common::Settings &settings)
{
    // In LIKE an underscore stands for one character, so "UA__" passes over the two check digits
    // of an IBAN. With MFOA "123456" the second pattern becomes "UA__1234560344%".
    return {QStringLiteral("344%"), QStringLiteral("UA__") + settings.MFOA.trimmed() + QStringLiteral("0344%"),
            QStringLiteral("31%"), QStringLiteral("32%")};
}

QStringList kpolRecipientMasks(const common::Settings &settings)
{
    return accountMasks({QStringLiteral("353"), QStringLiteral("354"), QStringLiteral("31"), QStringLiteral("32")},
                        settings.MFOA);
}

bool loadOrderRecipients(common::Tdm &dm)
{
    sql::Query select(&dm.ADOConnection1, QStringLiteral("qrSelAccKr"));
    select.setSql(QStringLiteral(R"(SELECT Sk, Utrv, Vtrv, Account, Naz, Kpk, Kpol, Kokpo, Tag from "AccDisKr.dbf" )"
                                 "where ")
                  + kMaskCondition);
    setMasks(select, orderRecipientMasks(dm.settings));
    data::MemTable loaded(QStringLiteral("qrSelAccKr"));
    if (!common::LoadQueryToMem(select, loaded))
        return false;
    keepRecipientFields(loaded, dm.dxMemAccKr);
    return true;
}

void loadDistinctRecipients(common::Tdm &dm)
{
    sql::Query select(&dm.ADOConnection1, QStringLiteral("qrSelAccKrDi"));
    // DISTINCT compares the whole selected row, so a KPOL stored with two names gives two rows.
    select.setSql(QStringLiteral(R"(SELECT DISTINCT Utrv, Vtrv, Naz, Kpol, Kokpo, Tag from "AccDisKr.dbf" where )")
                  + kMaskCondition);
    setMasks(select, orderRecipientMasks(dm.settings));
    loadIntoRecipientCache(dm, select);
}

void loadRecipientsOfKpol(common::Tdm &dm, const QString &kpol)
{
    sql::Query select(&dm.ADOConnection1, QStringLiteral("qrSelAccKr"));
    // The brackets round the LIKE terms matter: AND binds tighter than OR, and without them the
    // KPOL would restrict the last pattern alone.
    select.setSql(QStringLiteral(R"(SELECT Sk, Utrv, Vtrv, Mfop, Account, Naz, Kpk, Kpol, Kokpo, Tag )"
                                 R"(from "AccDisKr.dbf" where (Account like :pa1NLSA or Account like :pa2NLSA or )"
                                 R"(Account like :pa3NLSA or Account like :pa4NLSA or Account like :pa1IBAN or )"
                                 R"(Account like :pa2IBAN or Account like :pa3IBAN or Account like :pa4IBAN ) )"
                                 R"(and Kpol =:paKpol)"));
    setMasks(select, kpolRecipientMasks(dm.settings));
    // toLongLong yields 0 for empty or non-numeric text, so such input selects the accounts with
    // Kpol 0 instead of failing.
    select.setParameter(u"paKpol", kpol.trimmed().toLongLong(), sql::Query::ParameterType::Integer);
    loadIntoRecipientCache(dm, select);
}

void loadKpolRecipientAccounts(common::Tdm &dm)
{
    sql::Query select(&dm.ADOConnection1, QStringLiteral("qrSelAccKr"));
    select.setSql(QStringLiteral(R"(SELECT Sk, Utrv, Vtrv, Account, Naz, Kpk, Kpol, Kokpo, Tag from "AccDisKr.dbf" )"
                                 R"(where ( Account like :pa1NLSA or Account like :pa2NLSA or Account like :pa3NLSA )"
                                 R"(or Account like :pa4NLSA or Account like :pa1IBAN or Account like :pa2IBAN or )"
                                 R"(Account like :pa3IBAN or Account like :pa4IBAN ))"));
    setMasks(select, kpolRecipientMasks(dm.settings));
    loadIntoRecipientCache(dm, select);
    dm.dxMemAccKr.first();
}

std::optional<RecipientAccount> findRecipientAccount(common::Tdm &dm, const QString &account)
{
    sql::Query select(&dm.ADOConnection1);
    // The order by rowid settles which record wins when an account is stored more than once: the
    // lowest one.
    select.setSql(QStringLiteral(
        R"(SELECT Utrv, Vtrv, Naz, Kpk, Kpol, Kokpo from "AccDisKr.dbf" where Account =:Account order by rowid)"));
    select.setParameter(u"Account", account.trimmed(), sql::Query::ParameterType::Text);
    select.open();
    std::optional<RecipientAccount> found;
    // The column numbers follow the SELECT while the values follow the members of
    // RecipientAccount: Kpk is column 3 but the first member. A change to either order has to be
    // made in both.
    if (!select.isEmpty())
        found = RecipientAccount{
            select.value(0, 3), select.value(0, 4), select.value(0, 5).toString(), select.value(0, 2).toString(),
            select.value(0, 0), select.value(0, 1)};
    select.close();
    return found;
}

} // namespace distributions
