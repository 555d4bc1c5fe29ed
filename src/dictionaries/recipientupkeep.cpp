#include "dictionaries/recipientupkeep.h"

#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

#include <QString>
#include <QVariant>

namespace dictionaries {

namespace {

const QStringList kRecipientKey = {QStringLiteral("Scep"), QStringLiteral("Kokpo")};

qint64 bankNumber(const QString &mfo)
{
    return mfo.trimmed().toLongLong();
}

// The row of the recipient in the cache, or -1.
int findRecipient(const data::MemTable &cache, const QString &account, const QString &code)
{
    return cache.isActive() ? cache.find(kRecipientKey, {account, code}) : -1;
}

// As the dictionary's own writer does; the connection accepts the command and
// stores blanks, never nulls, with or without it.
void runWriter(common::Tdm &dm, sql::Query &statement)
{
    dm.ADOConnection1.execute(QStringLiteral("SET NULL OFF"));
    statement.execute();
}

} // namespace

void RefillRecipients(common::Tdm &dm, const QString &mfo, MissingRecipients missing)
{
    const QString bank = mfo.trimmed();
    const bool bankZero = bank.isEmpty() || bank == u"0";
    const qint64 number = bankZero ? 0 : bankNumber(bank);
    // The IBAN carries the bank code in characters 5 to 10.
    const QString pattern = bankZero ? QStringLiteral("UA%") : QStringLiteral("UA__") + bank + u'%';
    if (missing == MissingRecipients::FromTemplate)
        MakeSureRecipientsExist(dm);

    sql::Query &query = dm.qrSelOtr;
    query.close();
    query.setParameter(u"paMfop", number, sql::Query::ParameterType::Integer);
    query.setParameter(u"paMfop1", number, sql::Query::ParameterType::Integer);
    query.setParameter(u"paScep", pattern, sql::Query::ParameterType::Text);
    query.setParameter(u"paScep1", pattern, sql::Query::ParameterType::Text);
    sql::loadMemTable(query, dm.dxMemR_OTR);
    query.close();
}

bool RecipientAccountAccepted(const QString &mfo, const QString &account)
{
    const QString trimmed = account.trimmed();
    return common::CheckAccountNumber(mfo.trimmed(), trimmed) || trimmed.mid(2, 2) == common::IbanCheckDigits(trimmed);
}

bool LocateRecipient(common::Tdm &dm, const QString &account, const QString &code)
{
    const int row = findRecipient(dm.dxMemR_OTR, account, code);
    if (row < 0)
        return false;
    dm.dxMemR_OTR.setCurrentRow(row);
    return true;
}

RecipientUpkeep KeepRecipient(common::Tdm &dm, const QString &mfo, const QString &account, const QString &code,
                              const QString &name)
{
    data::MemTable &cache = dm.dxMemR_OTR;
    const QString scep = account.trimmed();
    const QString kokpo = code.trimmed();
    const QString polut = name.trimmed();
    const QString stored = common::ToOemLetters(polut);

    const int row = findRecipient(cache, scep, kokpo);
    if (row >= 0) {
        cache.setCurrentRow(row);
        if (cache.fieldValue(u"Polut").toString() == polut)
            return RecipientUpkeep::Unchanged;
        // By the bank code the row is stored with: a recipient of bank code 0
        // is listed among those of the bank its IBAN carries.
        sql::Query &update = dm.qrUpOTR;
        update.close();
        update.setParameter(u"MFOP", cache.fieldValue(u"Mfop").toLongLong(), sql::Query::ParameterType::Integer);
        update.setParameter(u"SCEP", scep, sql::Query::ParameterType::Text);
        update.setParameter(u"KOKPO", kokpo, sql::Query::ParameterType::Text);
        update.setParameter(u"POLUT", stored, sql::Query::ParameterType::Text);
        update.setParameter(u"NAME", stored, sql::Query::ParameterType::Text);
        runWriter(dm, update);
        cache.edit();
        cache.setFieldValue(u"Polut", polut);
        cache.post();
        return RecipientUpkeep::Renamed;
    }

    if (!RecipientAccountAccepted(mfo, scep))
        return RecipientUpkeep::AccountRefused;
    sql::Query &insert = dm.qrInOTR;
    insert.close();
    insert.setParameter(u"Mfop", bankNumber(mfo), sql::Query::ParameterType::Integer);
    insert.setParameter(u"Scep", scep, sql::Query::ParameterType::Text);
    insert.setParameter(u"Kokpo", kokpo, sql::Query::ParameterType::Text);
    insert.setParameter(u"Polut", stored, sql::Query::ParameterType::Text);
    insert.setParameter(u"Name", stored, sql::Query::ParameterType::Text);
    insert.setParameter(u"Tag", 0, sql::Query::ParameterType::Integer);
    runWriter(dm, insert);
    // A cache never loaded has no fields to take the row.
    if (cache.isActive()) {
        cache.append();
        cache.setFieldValue(u"Mfop", bankNumber(mfo));
        cache.setFieldValue(u"Scep", scep);
        cache.setFieldValue(u"Kokpo", kokpo);
        cache.setFieldValue(u"Polut", polut);
        cache.setFieldValue(u"Tag", 0);
        cache.post();
    }
    return RecipientUpkeep::Added;
}

} // namespace dictionaries
