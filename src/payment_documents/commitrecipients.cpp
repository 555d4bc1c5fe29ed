/*
 * Keeps the recipients of payments in step between the database and the in-memory cache
 * dxMemR_OTR. RefillRecipients loads the cache for a bank, LocateRecipient moves it to one
 * recipient, and KeepRecipient compares a recipient with the cache and renames, adds or refuses
 * it. A recipient is identified by account and code together. KeepRecipient decides from the cache
 * and not from the database, so whoever is absent from the cache is treated as new.
 */
#include "payment_documents/commitrecipients.h"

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

namespace payment_documents {

namespace {

const QStringList kRecipientKey = {QStringLiteral("Scep"), QStringLiteral("Kokpo")};

qint64 bankNumber(const QString &mfo)
{
    // Text that is not a whole number gives 0, which is what toLongLong returns on failure.
    return mfo.trimmed().toLongLong();
}

void setInteger(sql::Query &query, QStringView name, qint64 value)
{
    query.setParameterType(name, sql::Query::ParameterType::Integer);
    query.setParameter(name, value);
}

void setText(sql::Query &query, QStringView name, const QString &value)
{
    query.setParameterType(name, sql::Query::ParameterType::Text);
    query.setParameter(name, value);
}

// The row of the recipient in the cache, or -1.
int findRecipient(const data::MemTable &cache, const QString &account, const QString &code)
{
    // A cache that was never loaded counts as holding nobody.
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
    // An empty code and "0" both mean no particular bank: the number is 0 and the pattern "UA%"
    // admits any account starting with UA. Bank 123456 gives the number 123456 and the pattern
    // "UA__123456%", where the two underscores stand for the check digits.
    const bool bankZero = bank.isEmpty() || bank == u"0";
    const qint64 number = bankZero ? 0 : bankNumber(bank);
    // The IBAN carries the bank code in characters 5 to 10.
    const QString pattern = bankZero ? QStringLiteral("UA%") : QStringLiteral("UA__") + bank + u'%';
    // Comes before the select, so that whatever it adds is loaded with the rest.
    if (missing == MissingRecipients::FromTemplate)
        dictionaries::MakeSureRecipientsExist(dm);

    sql::Query &query = dm.qrSelOtr;
    // The query belongs to the data module and is shared, so it is closed before its parameters
    // are set and again once the rows are copied.
    query.close();
    setInteger(query, u"paMfop", number);
    setInteger(query, u"paMfop1", number);
    setText(query, u"paScep", pattern);
    setText(query, u"paScep1", pattern);
    sql::loadMemTable(query, dm.dxMemR_OTR);
    query.close();
}

bool RecipientAccountIncomplete(const QString &account)
{
    const qsizetype length = account.trimmed().size();
    // Judges by length alone: 4 characters are too few, 5 to 14 pass, 15 to 28 count as an IBAN
    // not yet typed to its end, and 29 pass again.
    return length < 5 || (length >= 15 && length <= 28);
}

bool RecipientAccountAccepted(const QString &mfo, const QString &account)
{
    const QString trimmed = account.trimmed();
    // Either test is enough. The second compares characters 3 and 4 of the account with the
    // computed IBAN check digits and does not look at the bank code.
    return common::CheckAccountNumber(mfo.trimmed(), trimmed) || trimmed.mid(2, 2) == common::IbanCheckDigits(trimmed);
}

bool LocateRecipient(common::Tdm &dm, const QString &account, const QString &code)
{
    // The key is used as given, without the trimming KeepRecipient does. When nothing matches, the
    // current row stays where it was.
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
    // The statements get this converted spelling, while the cache and the comparison with it use
    // the trimmed name.
    const QString stored = common::ToOemLetters(polut);

    const int row = findRecipient(cache, scep, kokpo);
    // A recipient already in the cache is only renamed, so its account is not checked again; the
    // check further down is for new ones.
    if (row >= 0) {
        cache.setCurrentRow(row);
        if (cache.fieldValue(u"Polut").toString() == polut)
            return RecipientUpkeep::Unchanged;
        // By the bank code the row is stored with: a recipient of bank code 0
        // is listed among those of the bank its IBAN carries.
        sql::Query &update = dm.qrUpOTR;
        update.close();
        setInteger(update, u"MFOP", cache.fieldValue(u"Mfop").toLongLong());
        setText(update, u"SCEP", scep);
        setText(update, u"KOKPO", kokpo);
        setText(update, u"POLUT", stored);
        setText(update, u"NAME", stored);
        // The database is written before the cache: if the statement throws, the cache still holds
        // the old name and a repeated call tries the rename again.
        runWriter(dm, update);
        cache.edit();
        cache.setFieldValue(u"Polut", polut);
        cache.post();
        return RecipientUpkeep::Renamed;
    }

    // Refused before anything is written, so the database and the cache both stay as they were.
    if (!RecipientAccountAccepted(mfo, scep))
        return RecipientUpkeep::AccountRefused;
    sql::Query &insert = dm.qrInOTR;
    insert.close();
    // The bank code comes from the argument and not from the IBAN, so the two may differ in a
    // stored row.
    setInteger(insert, u"Mfop", bankNumber(mfo));
    setText(insert, u"Scep", scep);
    setText(insert, u"Kokpo", kokpo);
    setText(insert, u"Polut", stored);
    setText(insert, u"Name", stored);
    setInteger(insert, u"Tag", 0);
    runWriter(dm, insert);
    // A cache never loaded has no fields to take the row.
    if (cache.isActive()) {
        // With the row in the cache, the next call for the same account and code finds it and does
        // not insert it twice.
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

} // namespace payment_documents
