/*
 * Checks how a recipient typed in the row editor is kept in Otrim.dbf and in its cache in memory,
 * and how a typed account leads back to a recipient. The first three tests fill the cache for bank
 * 820172, call keepDistribRecipient and compare the message it returns and the file on disk, and,
 * where a row is written, the cache too. The last one loads the credit accounts of a pair of
 * offices and looks IBANs up among them.
 */
#include "editorfixture.h"

#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include "common/tdm.h"
#include "dictionaries/recipientupkeep.h"
#include "distributions/accounts/payeraccount.h"
#include "distributions/editors/distribrecipients.h"
#include "platform/data/memtable.h"

#include <gtest/gtest.h>

using namespace distributions;
using namespace distributiontests;
using namespace Qt::StringLiterals;

namespace {

// Reads from the disk and not from the cache, so a test sees what was really written.
std::vector<testsupport::RawRecord> recipients(EditorFolder &folder)
{
    return testsupport::readBack(folder.file(u"NDI/Otrim.dbf"_s)).live;
}

} // namespace

TEST(DistribRecipients, NewRecipientIsAddedWithItsNameAsFullName)
{
    EditorFolder folder;
    dictionaries::RefillRecipients(folder.dm(), u"820172"_s, dictionaries::MissingRecipients::Fail);

    EXPECT_EQ(keepDistribRecipient(folder.dm(), {u"820172"_s, EditorFolder::kCreditIban, u"123456789"_s, u"Лікарня"_s}),
              QString());

    const auto rows = recipients(folder);
    // One recipient is in the file from the start, so the new one is row 1 behind it.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at(u"SCEP"_s).trimmed(), EditorFolder::kCreditIban.toLatin1());
    EXPECT_EQ(rows[1].at(u"KOKPO"_s).trimmed(), "123456789");
    // Compared untrimmed: the two columns must agree down to their padding.
    EXPECT_EQ(rows[1].at(u"NAME"_s), rows[1].at(u"POLUT"_s));
    EXPECT_EQ(folder.dm().dxMemR_OTR.rowCount(), 2);
}

// The row is found by the tax id it had, and takes the new one.
TEST(DistribRecipients, ChangedTaxIdRewritesTheRowOfTheFormerCode)
{
    EditorFolder folder;
    dictionaries::RefillRecipients(folder.dm(), u"820172"_s, dictionaries::MissingRecipients::Fail);

    // Same bank and IBAN as the stored recipient, but another tax id and name. The single row
    // below shows a rewrite, not an addition.
    EXPECT_EQ(keepDistribRecipient(folder.dm(), {u"820172"_s, EditorFolder::kIban, u"123456789"_s, u"Школа нова"_s}),
              QString());

    const auto rows = recipients(folder);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(u"KOKPO"_s).trimmed(), "123456789");
    EXPECT_EQ(rows[0].at(u"NAME"_s), rows[0].at(u"POLUT"_s));
    // The cache has to follow the file, or later lookups would show the former code and name.
    const data::MemTable &cache = folder.dm().dxMemR_OTR;
    EXPECT_EQ(cache.fieldValue(u"Kokpo").toString(), u"123456789"_s);
    EXPECT_EQ(cache.fieldValue(u"Polut").toString(), u"Школа нова"_s);
}

TEST(DistribRecipients, BankCodeThatIsNoNumberIsRefusedAndWritesNothing)
{
    EditorFolder folder;
    dictionaries::RefillRecipients(folder.dm(), u"820172"_s, dictionaries::MissingRecipients::Fail);
    // The whole file is kept as bytes, so a touched header would show as well as a changed row.
    const QByteArray before = testsupport::readFile(folder.file(u"NDI/Otrim.dbf"_s));

    // The bank code has a letter O where the zero belongs.
    EXPECT_EQ(keepDistribRecipient(folder.dm(), {u"82O172"_s, EditorFolder::kIban, u"123456789"_s, u"Школа"_s}),
              u"Код МФО має складатися лише з цифр!"_s);

    EXPECT_EQ(testsupport::readFile(folder.file(u"NDI/Otrim.dbf"_s)), before);
}

TEST(DistribRecipients, TypedAccountFillsTheRecipientOfItsCreditAccountOnly)
{
    EditorFolder folder;
    ASSERT_TRUE(loadRecipientAccounts(folder.dm(), 1, 3501010, AccountOffices{26, 3}));
    EXPECT_EQ(folder.dm().dxMemAccKr.rowCount(), 1);

    const std::optional<CreditRecipient> found = findCreditRecipient(folder.dm(), EditorFolder::kCreditIban);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kpol, u"102"_s);
    EXPECT_EQ(found->name, u"Лікарня"_s);
    // This IBAN has a recipient in Otrim.dbf but no credit account, and the lookup goes by credit
    // accounts.
    EXPECT_FALSE(findCreditRecipient(folder.dm(), EditorFolder::kIban));

    // District office 4 has no credit accounts. Loading still succeeds, and it replaces the former
    // contents: the count goes from 1 to 0.
    ASSERT_TRUE(loadRecipientAccounts(folder.dm(), 1, 3501010, AccountOffices{26, 4}));
    EXPECT_EQ(folder.dm().dxMemAccKr.rowCount(), 0);
}
