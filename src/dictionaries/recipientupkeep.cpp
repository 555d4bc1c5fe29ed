/*
 * Loads the recipients of a bank into the cache dm.dxMemR_OTR and keeps that cache and "Otrim.dbf"
 * in step with what an editor enters. KeepRecipient looks the entry up in the cache, then leaves,
 * rewrites or adds it, writing the table before the cache. The queries belong to dm and are
 * shared, so they are closed before new parameters are set. The cache's current row is also shared
 * state: renameRecipient reads the stored bank code from it.
 */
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

// Empty or non-numeric text gives 0.
qint64 bankNumber(const QString &mfo)
{
    return mfo.trimmed().toLongLong();
}

// The row of the recipient in the cache, or -1.
int findRecipient(const data::MemTable &cache, RecipientRule::Key key, const QString &account, const QString &code)
{
    // With an inactive cache nothing is found, so KeepRecipient treats the recipient as new.
    if (!cache.isActive())
        return -1;
    if (key == RecipientRule::Key::Account)
        return cache.find({QStringLiteral("Scep")}, {account});
    return cache.find({QStringLiteral("Scep"), QStringLiteral("Kokpo")}, {account, code});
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
    // Bank "300001" gives the number 300001 and the pattern "UA__300001%", whose two underscores
    // stand for the check digits. Bank "0" or "" gives 0 and "UA%".
    const QString bank = mfo.trimmed();
    const bool bankZero = bank.isEmpty() || bank == u"0";
    const qint64 number = bankZero ? 0 : bankNumber(bank);
    // The IBAN carries the bank code in characters 5 to 10.
    const QString pattern = bankZero ? QStringLiteral("UA%") : QStringLiteral("UA__") + bank + u'%';
    if (missing == MissingRecipients::FromTemplate)
        MakeSureRecipientsExist(dm);

    sql::Query &query = dm.qrSelOtr;
    query.close();
    // The statement names each value twice, so the number and the pattern are each bound under two
    // names.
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
    // Either test is enough. The check digits are the third and fourth characters, after the
    // country letters.
    return common::CheckAccountNumber(mfo.trimmed(), trimmed) || trimmed.mid(2, 2) == common::IbanCheckDigits(trimmed);
}

bool LocateRecipient(common::Tdm &dm, const QString &account, const QString &code)
{
    // When nothing matches, the cache's current row stays where it was.
    const int row = findRecipient(dm.dxMemR_OTR, RecipientRule::Key::AccountAndCode, account, code);
    if (row < 0)
        return false;
    dm.dxMemR_OTR.setCurrentRow(row);
    return true;
}

void renameRecipient(common::Tdm &dm, const RecipientEntry &entry)
{
    const QString stored = common::ToOemLetters(entry.name);
    sql::Query &update = dm.qrUpOTR;
    update.close();
    // The bank code is taken from the cache's current row and not from entry.mfo, because a
    // recipient stored under bank code 0 would otherwise not be matched. The caller must have made
    // the found row current.
    update.setParameter(u"MFOP", dm.dxMemR_OTR.fieldValue(u"Mfop").toLongLong(), sql::Query::ParameterType::Integer);
    update.setParameter(u"SCEP", entry.account, sql::Query::ParameterType::Text);
    update.setParameter(u"KOKPO", entry.code, sql::Query::ParameterType::Text);
    update.setParameter(u"POLUT", stored, sql::Query::ParameterType::Text);
    update.setParameter(u"NAME", stored, sql::Query::ParameterType::Text);
    runWriter(dm, update);
}

RecipientUpkeep KeepRecipient(common::Tdm &dm, const RecipientEntry &entry, const RecipientRule &rule)
{
    data::MemTable &cache = dm.dxMemR_OTR;
    const RecipientEntry e{entry.mfo.trimmed(), entry.account.trimmed(), entry.code.trimmed(), entry.name.trimmed()};

    const int row = findRecipient(cache, rule.key, e.account, e.code);
    if (row >= 0) {
        // Done before the rule's update runs, which expects the found recipient to be current.
        cache.setCurrentRow(row);
        // The codes can differ when the rule finds a recipient by account alone.
        const bool sameCode = cache.fieldValue(u"Kokpo").toString().trimmed() == e.code;
        if (sameCode && cache.fieldValue(u"Polut").toString() == e.name)
            return RecipientUpkeep::Unchanged;
        // If this throws, the cache has not been touched yet and still agrees with the table.
        rule.update(dm, e);
        cache.edit();
        if (!sameCode)
            cache.setFieldValue(u"Kokpo", e.code);
        cache.setFieldValue(u"Polut", e.name);
        cache.post();
        return RecipientUpkeep::Updated;
    }

    // Only a recipient not found is tested; a known one is rewritten without judging its account
    // again.
    if (!RecipientAccountAccepted(e.mfo, e.account))
        return RecipientUpkeep::AccountRefused;
    // The table gets the converted letters in both Polut and Name, while the cache row below gets
    // the trimmed name as typed.
    const QString stored = common::ToOemLetters(e.name);
    sql::Query &insert = dm.qrInOTR;
    insert.close();
    insert.setParameter(u"Mfop", bankNumber(e.mfo), sql::Query::ParameterType::Integer);
    insert.setParameter(u"Scep", e.account, sql::Query::ParameterType::Text);
    insert.setParameter(u"Kokpo", e.code, sql::Query::ParameterType::Text);
    insert.setParameter(u"Polut", stored, sql::Query::ParameterType::Text);
    insert.setParameter(u"Name", stored, sql::Query::ParameterType::Text);
    insert.setParameter(u"Tag", 0, sql::Query::ParameterType::Integer);
    // The row joins the cache only after this succeeds, so a failed insert leaves no recipient
    // there that the table lacks.
    runWriter(dm, insert);
    // A cache never loaded has no fields to take the row.
    if (cache.isActive()) {
        cache.append();
        cache.setFieldValue(u"Mfop", bankNumber(e.mfo));
        cache.setFieldValue(u"Scep", e.account);
        cache.setFieldValue(u"Kokpo", e.code);
        cache.setFieldValue(u"Polut", e.name);
        cache.setFieldValue(u"Tag", 0);
        cache.post();
    }
    return RecipientUpkeep::Added;
}

} // namespace dictionaries
