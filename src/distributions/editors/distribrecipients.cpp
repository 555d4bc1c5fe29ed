/*
 * Feeds the row editors from the data module's caches and takes recipients back for storing. The
 * loads refill the district office and network caches for one regional office, and the finders
 * turn a network code or an account into a recipient. In the other direction keepDistribRecipient
 * checks the bank code and passes the entry to dictionaries::KeepRecipient, with rewriteRecipient
 * as the way to change a stored row.
 */
#include "distributions/editors/distribrecipients.h"

#include "common/dataaccess.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/recipientupkeep.h"
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

#include <exception>

namespace distributions {

namespace {

// The rewrite of a recipient whose tax id may change: the data module's
// qrUpOTR selects the row by the entered tax id and so cannot.
const QString kRecipientRewrite = QStringLiteral(R"(UPDATE "Otrim.dbf" SET POLUT =:POLUT, KOKPO =:KOKPO, NAME =:NAME )"
                                                 R"(WHERE MFOP =:MFOP and SCEP =:SCEP and KOKPO =:OLDKOKPO)");

// The query belongs to the data module and is shared, so it is closed before the new office is
// bound and again after success or failure. A std::exception ends here as false; telling the user
// is left to the caller.
bool loadByOffice(sql::Query &query, data::MemTable &cache, qint64 utrv)
{
    try {
        query.close();
        query.setParameter(u"paUtrv", utrv, sql::Query::ParameterType::Integer);
        sql::loadMemTable(query, cache);
        query.close();
        return true;
    } catch (const std::exception &) {
        query.close();
        return false;
    }
}

// The bank code and former tax id come from the current row of dm.dxMemR_OTR, so that cache must
// stand on the recipient being changed. When the tax id goes from 111 to 222, KOKPO is set to 222
// while the row is still matched by 111.
void rewriteRecipient(common::Tdm &dm, const dictionaries::RecipientEntry &entry)
{
    const data::MemTable &found = dm.dxMemR_OTR;
    const QString stored = common::ToOemLetters(entry.name);
    sql::Query update(&dm.ADOConnection1);
    update.setSql(kRecipientRewrite);
    update.setParameter(u"POLUT", stored, sql::Query::ParameterType::Text);
    update.setParameter(u"KOKPO", entry.code, sql::Query::ParameterType::Text);
    update.setParameter(u"NAME", stored, sql::Query::ParameterType::Text);
    update.setParameter(u"MFOP", found.fieldValue(u"Mfop").toLongLong(), sql::Query::ParameterType::Integer);
    update.setParameter(u"SCEP", entry.account, sql::Query::ParameterType::Text);
    update.setParameter(u"OLDKOKPO", found.fieldValue(u"Kokpo").toString().trimmed(), sql::Query::ParameterType::Text);
    update.execute();
}

} // namespace

bool loadRegionalOffice(common::Tdm &dm, qint64 utrv)
{
    // Both loads run before their results are joined, so a failure of the first does not skip the
    // second.
    const bool offices = loadByOffice(dm.qrSelVtrv, dm.dxMemR_Vtrv, utrv);
    const bool network = loadByOffice(dm.qrSelFpo, dm.dxMemR_FPO, utrv);
    return offices && network;
}

bool loadOfficeNetwork(common::Tdm &dm, qint64 utrv)
{
    return loadByOffice(dm.qrSelFpo, dm.dxMemR_FPO, utrv);
}

std::optional<NetworkRecipient> findNetworkRecipient(common::Tdm &dm, const QString &kpol)
{
    data::MemTable &network = dm.dxMemR_FPO;
    // The code is looked up as a number; text that is not one is looked up as 0.
    if (!data::locateIn(network, QStringLiteral("Kpol"), kpol.toLongLong()))
        return std::nullopt;
    return NetworkRecipient{.code = documents::textOf(network.fieldValue(u"Kokpo")).trimmed(),
                            .name = common::FixUkrLetters(documents::textOf(network.fieldValue(u"Npo")).trimmed()),
                            .kobl = network.fieldValue(u"Kobl").toInt(),
                            .kraj = network.fieldValue(u"Kraj").toInt(),
                            .ksel = network.fieldValue(u"Ksel").toInt()};
}

std::optional<CreditRecipient> findCreditRecipient(const common::Tdm &dm, const QString &account)
{
    const data::MemTable &accounts = dm.dxMemAccKr;
    // An inactive cache is treated like one that lacks the account.
    const int row = accounts.isActive() ? accounts.find({QStringLiteral("Account")}, {account.trimmed()}) : -1;
    if (row < 0)
        return std::nullopt;
    const QVariant kpol = accounts.value(row, u"Kpol");
    return CreditRecipient{kpol.isNull() ? QStringLiteral("0") : QString::number(kpol.toLongLong()),
                           accounts.value(row, u"Kokpo").toString().trimmed(),
                           common::FixUkrLetters(accounts.value(row, u"Naz").toString().trimmed())};
}

QString keepDistribRecipient(common::Tdm &dm, const dictionaries::RecipientEntry &entry)
{
    if (!common::IsDigits(entry.mfo.trimmed()))
        return QStringLiteral("Код МФО має складатися лише з цифр!");
    // Nothing is caught here: a failed write reaches the caller as an exception, a refusal as
    // text.
    dictionaries::KeepRecipient(dm, entry, {dictionaries::RecipientRule::Key::Account, rewriteRecipient});
    return {};
}

} // namespace distributions
