/*
 * Tests the upkeep of the recipient dictionary: filling the cache for one bank, locating a
 * recipient in it, judging an account and storing an entry. Apart from the account test, each
 * builds its own folder with a four-record table and loads the cache with RefillRecipients before
 * it goes on. The cache then holds only the recipients that belong to the chosen bank, and
 * KeepRecipient decides from the cache, not from the table, whether an entry is known. Results are
 * compared on both sides, in the cache and in the file.
 */
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"

#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/programfolders.h"
#include "common/tdm.h"
#include "dictionaries/recipientupkeep.h"
#include "platform/core/codepage.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/sqlerror.h"

#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace dictionaries;
using namespace Qt::StringLiterals;

namespace upkeeptests {

const QString kBank = u"820172"_s;
// IBANs with right check digits: one of kBank, one of bank 300001.
const QString kIban = u"UA418201720000026001234567890"_s;
const QString kOtherIban = u"UA803000010000026007654321000"_s;

// An older account number of kBank that passes its control digit, with
// `shift` added to that digit (mod 10).
QString olderAccount(int shift = 0)
{
    // The search tries the plain digit and the shift goes only into the returned number. If 9
    // passes, a shift of 1 gives 0, an account of the right length whose control digit is wrong.
    for (int digit = 0; digit <= 9; ++digit) {
        const QString account = u"3521"_s + QString::number(digit) + u"001234"_s;
        if (common::CheckAccountNumber(kBank, account))
            return u"3521"_s + QString::number((digit + shift) % 10) + u"001234"_s;
    }
    return {};
}

// In the order of their text: the statement gives no order.
QStringList accountsOf(const data::MemTable &cache)
{
    QStringList accounts;
    for (int row = 0; row < cache.rowCount(); ++row)
        accounts << cache.value(row, u"Scep").toString();
    // Expected lists must be written in the same text order: digits come before UA, and UA41
    // before UA80.
    accounts.sort();
    return accounts;
}

// Gives the bytes a name has in the table: letters are first replaced by those the code page can
// hold, then encoded.
QByteArray oem(const QString &text)
{
    return qz::encode(qz::CodePage::Cp866, common::ToOemLetters(text));
}

// NDI with Otrim.dbf (a recipient of kBank, one of bank code 0 with an IBAN
// of kBank, one of bank code 0 with an IBAN of another bank, one of that
// bank) and its empty template ZOtrim.Dbf; the data module over it with the
// NDI connection open.
class RecipientFolder {
public:
    RecipientFolder()
    {
        fixtures::FolderBuilder folder(m_folder.path());
        const dbf::FieldList list = fixtures::OtrimFieldList();
        // The tests refer to these records by index: 0 is the older account of kBank, 1 and 2 are
        // the IBANs with bank code 0, and 3 belongs to bank 300001. A record added to the table
        // gets index 4.
        folder.addTable(u"NDI/Otrim.dbf"_s, list,
                        {{kBank, olderAccount(), u"12345678"_s, u"Школа"_s, u"Школа"_s, u"0"_s},
                         {u"0"_s, kIban, u"000000000"_s, u"Ясла"_s, u"Ясла"_s, u"0"_s},
                         {u"0"_s, kOtherIban, u"87654321"_s, u"Каса"_s, u"Каса"_s, u"0"_s},
                         {u"300001"_s, u"26001234"_s, u"11111111"_s, u"Бюро"_s, u"Бюро"_s, u"1"_s}},
                        dbf::kLanguageByte866);
        folder.addTable(u"NDI/ZOtrim.Dbf"_s, list, {}, dbf::kLanguageByte866);
        // The table and its template are written before the data module is made and its connection
        // opened.
        m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(u"NDI"_s)});
        m_dm->ADOConnection1.open();
    }

    common::Tdm &dm() { return *m_dm; }
    data::MemTable &cache() { return m_dm->dxMemR_OTR; }
    QString otrim() const { return m_folder.file(u"NDI/Otrim.dbf"_s); }

private:
    // Declared before the data module, so the module is destroyed first, while its folder object
    // still exists.
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

TEST(RecipientDictionaryUpkeep, RefillLoadsTheRecipientsOfTheBankAndTheIbansCarryingIt)
{
    struct Case {
        const char *what;
        QString mfo;
        QStringList accounts;
    };
    // A bank-0 IBAN belongs to the bank whose code stands in its fifth to tenth characters. UA41
    // 820172... is therefore loaded for 820172 and UA80 300001... for 300001, each beside the row
    // that names the bank itself. Code 0 selects by the stored code alone, and an empty code acts
    // as 0.
    const Case cases[] = {
        {"a bank code: its own and the bank-0 IBANs of it", kBank, {olderAccount(), kIban}},
        {"another bank code", u"300001"_s, {u"26001234"_s, kOtherIban}},
        {"bank code 0: the bank-0 rows", u"0"_s, {kIban, kOtherIban}},
        {"no bank code: as 0", u""_s, {kIban, kOtherIban}},
    };
    RecipientFolder folder;
    EXPECT_FALSE(LocateRecipient(folder.dm(), kIban, u"000000000"_s)) << "a closed cache";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Moves off the first row, so that the 0 expected below shows that the refill resets the
        // position. In the first round the cache is still empty and there is nothing to move.
        if (folder.cache().rowCount() > 1)
            folder.cache().setCurrentRow(1);
        RefillRecipients(folder.dm(), c.mfo, MissingRecipients::Fail);
        EXPECT_EQ(accountsOf(folder.cache()), c.accounts);
        EXPECT_EQ(folder.cache().currentRow(), 0);
    }
    // The cache still holds the two bank-0 rows of the last case. Both account and code must
    // match: the right IBAN with code 12345678 finds nothing, and a failed search leaves the
    // current row where it was.
    EXPECT_TRUE(LocateRecipient(folder.dm(), kOtherIban, u"87654321"_s));
    const int found = folder.cache().currentRow();
    EXPECT_EQ(folder.cache().fieldValue(u"Polut").toString(), u"Каса"_s);
    EXPECT_FALSE(LocateRecipient(folder.dm(), kOtherIban, u"12345678"_s));
    EXPECT_EQ(folder.cache().currentRow(), found);
}

TEST(RecipientDictionaryUpkeep, AMissingTableIsMadeFromItsTemplateOnlyWhenAsked)
{
    struct Case {
        const char *what;
        MissingRecipients missing;
        bool throws;
    };
    // Both cases start with the two rows of kBank in the cache and then lose the table.
    // FromTemplate makes a new table and empties the cache to match it; Fail throws, keeps both
    // rows and creates no file.
    const Case cases[] = {
        {"from the template: an empty table", MissingRecipients::FromTemplate, false},
        {"fail: the cache keeps its rows", MissingRecipients::Fail, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecipientFolder folder;
        RefillRecipients(folder.dm(), kBank, MissingRecipients::Fail);
        ASSERT_TRUE(QFile::remove(folder.otrim()));
        if (c.throws) {
            EXPECT_THROW(RefillRecipients(folder.dm(), kBank, c.missing), sql::SqlError);
            EXPECT_EQ(folder.cache().rowCount(), 2);
            EXPECT_FALSE(QFile::exists(qz::resolvePath(folder.otrim())));
        } else {
            RefillRecipients(folder.dm(), kBank, c.missing);
            EXPECT_EQ(folder.cache().rowCount(), 0);
            EXPECT_TRUE(QFile::exists(qz::resolvePath(folder.otrim())));
        }
    }
}

TEST(RecipientDictionaryUpkeep, AnAccountOutsideTheDictionaryIsAcceptedByBankOrIban)
{
    QString wrongDigits = kIban;
    // Turns UA41 into UA40, so only the check digits are wrong.
    wrongDigits[3] = u'0';
    struct Case {
        const char *what;
        QString mfo;
        QString account;
        bool accepted;
    };
    // The bank code matters for an older account only. An IBAN is judged by its check digits, so
    // one of bank 300001 is accepted beside kBank.
    const Case cases[] = {
        {"an older account fitting the bank", kBank, olderAccount(), true},
        {"a wrong control digit", kBank, olderAccount(1), false},
        {"an IBAN of another bank with right check digits", kBank, kOtherIban, true},
        {"an IBAN with wrong check digits", kBank, wrongDigits, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecipientAccountAccepted(c.mfo, c.account), c.accepted);
    }
    EXPECT_FALSE(common::CheckAccountNumber(kBank, kOtherIban)) << "the IBAN passes by its check digits only";
}

// Without a rule of the caller's own, a recipient is known by account and code together. A new
// name for a known pair updates its record, while a known account with a new code is added as
// another recipient.
TEST(RecipientDictionaryUpkeep, LeavingTheNameKeepsTheDictionary)
{
    struct Case {
        const char *what;
        QString account;
        QString code;
        QString name;
        RecipientUpkeep upkeep;
        int fileRow; // the record written, -1 for none
        QByteArray mfop;
    };
    // An update leaves the stored bank code alone, so the bank-0 IBAN keeps 0 although the entry
    // says 820172. An addition stores the entry's bank code. kOtherIban stands in the table, but
    // not in the cache loaded for kBank, and is added.
    const Case cases[] = {
        {"the same name", olderAccount(), u"12345678"_s, u"Школа"_s, RecipientUpkeep::Unchanged, -1, {}},
        {"a new name", olderAccount(), u"12345678"_s, u"Гімназія № 1"_s, RecipientUpkeep::Updated, 0, "820172"},
        {"a new name of a bank-0 IBAN", kIban, u"000000000"_s, u"Ясла-садок"_s, RecipientUpkeep::Updated, 1, "0"},
        {"a new code", olderAccount(), u"1234567890"_s, u"Іванів І. І."_s, RecipientUpkeep::Added, 4, "820172"},
        {"a new IBAN of another bank", kOtherIban, u"000000000"_s, u"Каса 2"_s, RecipientUpkeep::Added, 4, "820172"},
        {"a refused account", olderAccount(1), u"12345678"_s, u"Школа"_s, RecipientUpkeep::AccountRefused, -1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecipientFolder folder;
        RefillRecipients(folder.dm(), kBank, MissingRecipients::Fail);
        const QByteArray before = testsupport::readFile(folder.otrim());
        const int rows = folder.cache().rowCount();

        EXPECT_EQ(KeepRecipient(folder.dm(), {kBank, c.account, c.code, c.name}), c.upkeep);
        // Nothing may be written in these cases, so the file is compared byte by byte. Leaving the
        // round here also keeps -1 from being used as an index below.
        if (c.fileRow < 0) {
            EXPECT_EQ(testsupport::readFile(folder.otrim()), before);
            EXPECT_EQ(folder.cache().rowCount(), rows);
            continue;
        }
        const testsupport::ReadBack file = testsupport::readBack(folder.otrim());
        ASSERT_GT(file.live.size(), size_t(c.fileRow));
        EXPECT_EQ(file.live.size(), c.upkeep == RecipientUpkeep::Added ? 5u : 4u);
        const testsupport::RawRecord &record = file.live[c.fileRow];
        EXPECT_EQ(record.at(u"MFOP"_s).trimmed(), c.mfop);
        EXPECT_EQ(record.at(u"SCEP"_s).trimmed(), c.account.toLatin1());
        EXPECT_EQ(record.at(u"KOKPO"_s).trimmed(), c.code.toLatin1());
        EXPECT_EQ(record.at(u"POLUT"_s).trimmed(), oem(c.name));
        EXPECT_EQ(record.at(u"NAME"_s).trimmed(), oem(c.name));
        EXPECT_EQ(record.at(u"TAG"_s).trimmed(), QByteArray("0"));
        // The cache row holds the name as typed.
        EXPECT_EQ(folder.cache().rowCount(), c.upkeep == RecipientUpkeep::Added ? rows + 1 : rows);
        // KeepRecipient leaves the kept recipient as the current row, for an update as for an
        // addition; the reads without a row number depend on it.
        EXPECT_EQ(folder.cache().fieldValue(u"Scep").toString(), c.account);
        EXPECT_EQ(folder.cache().fieldValue(u"Kokpo").toString(), c.code);
        EXPECT_EQ(folder.cache().fieldValue(u"Polut").toString(), c.name);
    }
}

// With Key::Account the account alone identifies the recipient, so another code for a known
// account is an update here, where the default rule would add a row.
TEST(RecipientDictionaryUpkeep, ACallerGivenRuleFindsByItsKeyAndWritesThroughItsUpdate)
{
    struct Case {
        const char *what;
        QString account;
        QString code;
        QString name;
        RecipientUpkeep upkeep;
        QString codeFound; // Kokpo of the cache row the update saw; none when not run
    };
    // The last entry has the account and code of a record that is in the table under bank code 0.
    // The cache for kBank lacks it, so it counts as unknown and the table grows to five records.
    const Case cases[] = {
        {"the same code and name", olderAccount(), u"12345678"_s, u"Школа"_s, RecipientUpkeep::Unchanged, {}},
        {"another tax id of a known account", olderAccount(), u"87654321"_s, u"Школа"_s, RecipientUpkeep::Updated,
         u"12345678"_s},
        {"another name, typed with blanks", kIban, u"000000000"_s, u" Ясла-садок "_s, RecipientUpkeep::Updated,
         u"000000000"_s},
        {"an unknown account is added", kOtherIban, u"87654321"_s, u"Каса 2"_s, RecipientUpkeep::Added, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecipientFolder folder;
        RefillRecipients(folder.dm(), kBank, MissingRecipients::Fail);
        const QByteArray before = testsupport::readFile(folder.otrim());
        const int rows = folder.cache().rowCount();

        // Stays unset when the update is not run, which value_or turns into the empty text that
        // such cases expect.
        std::optional<QString> codeFound;
        RecipientEntry seen;
        // The update runs with the current cache row already on the recipient found and still
        // holding the old values: for the new tax id it sees 12345678 in the cache and 87654321 in
        // the entry.
        const RecipientRule rule{RecipientRule::Key::Account, [&](common::Tdm &dm, const RecipientEntry &entry) {
                                     codeFound = dm.dxMemR_OTR.fieldValue(u"Kokpo").toString();
                                     seen = entry;
                                 }};
        EXPECT_EQ(KeepRecipient(folder.dm(), {kBank, c.account, c.code, c.name}, rule), c.upkeep);

        EXPECT_EQ(codeFound.value_or(QString()), c.codeFound);
        // This update writes nothing itself, so an unchanged file proves that KeepRecipient leaves
        // the table to it. The entry arrives with the blanks around the name cut off.
        if (c.upkeep == RecipientUpkeep::Updated) {
            EXPECT_EQ(seen.account, c.account);
            EXPECT_EQ(seen.code, c.code);
            EXPECT_EQ(seen.name, c.name.trimmed());
            EXPECT_EQ(testsupport::readFile(folder.otrim()), before) << "the table only through the update";
        }
        EXPECT_EQ(folder.cache().rowCount(), c.upkeep == RecipientUpkeep::Added ? rows + 1 : rows);
        EXPECT_EQ(testsupport::readBack(folder.otrim()).live.size(), c.upkeep == RecipientUpkeep::Added ? 5u : 4u);
        EXPECT_EQ(folder.cache().fieldValue(u"Scep").toString(), c.account);
        EXPECT_EQ(folder.cache().fieldValue(u"Kokpo").toString(), c.code);
        EXPECT_EQ(folder.cache().fieldValue(u"Polut").toString(), c.name.trimmed());
    }
}

TEST(RecipientDictionaryUpkeep, AFailedWriteLeavesTheCache)
{
    struct Case {
        const char *what;
        QString code;
    };
    // The code decides the path: 12345678 belongs to the stored recipient and leads to a rename,
    // while 1234567890 is new and leads to an addition.
    for (const Case &c : {Case{"a rename", u"12345678"_s}, Case{"an addition", u"1234567890"_s}}) {
        SCOPED_TRACE(c.what);
        RecipientFolder folder;
        RefillRecipients(folder.dm(), kBank, MissingRecipients::Fail);
        // The table goes away after the cache is loaded, so the recipient is still looked up
        // normally and only the write fails.
        ASSERT_TRUE(QFile::remove(folder.otrim()));
        EXPECT_THROW(KeepRecipient(folder.dm(), {kBank, olderAccount(), c.code, u"Нова назва"_s}), sql::SqlError);
        // The cache must look as it did before the call: no added row, the old name, and no edit
        // left open.
        EXPECT_EQ(accountsOf(folder.cache()), (QStringList{olderAccount(), kIban}));
        const int school = folder.cache().find({u"Scep"_s}, {olderAccount()});
        EXPECT_EQ(folder.cache().value(school, u"Polut").toString(), u"Школа"_s);
        EXPECT_EQ(folder.cache().state(), data::MemTable::State::Browse);
    }
}

} // namespace upkeeptests
