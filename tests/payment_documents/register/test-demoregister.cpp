/*
 * Loads the generated demo data through the program's own register code and checks that it makes a
 * usable example. The fixture builds the folder, opens both connections and fills the account
 * table; the tests then pick accounts from that table by fund. One test follows the links from
 * contracts to invoices to payments, and the other checks that the special accounts exist.
 */
#include "payment_documents/registerfixture.h"

#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include "fixtures/demofolder.h"

#include "common/dataaccess.h"
#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace Qt::StringLiterals;

namespace {

class DemoRegister : public ::testing::Test {
protected:
    // The order matters: the files must exist before the connections open, and the connections
    // must be open before the accounts are read. A failed ASSERT here makes gtest skip the test
    // body.
    void SetUp() override
    {
        fixtures::buildDemoFolder(m_folder.path());
        m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(u"NDI"_s)});
        m_dm->ADOConnection1.open();
        m_dm->ADOConnection2.open();
        ASSERT_TRUE(common::RefreshMem(m_dm->qrSelACC, m_dm->dxMemR_ACC));
    }

    // The accounts of the fund, in the dictionary's order.
    QStringList accounts(int fund) const
    {
        QStringList found;
        const data::MemTable &acc = m_dm->dxMemR_ACC;
        for (int r = 0; r < acc.rowCount(); ++r) {
            if (acc.value(r, u"SK").toInt() == fund)
                found << acc.value(r, u"ACCOUNT").toString().trimmed();
        }
        return found;
    }

    // Declared before m_dm so that it is destroyed after it: the data module goes first, while its
    // folder still exists.
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

TEST_F(DemoRegister, TheGeneralFundAccountHasTheDocumentsOfTheMonth)
{
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    DocumentRegister reg(*m_dm);
    // value(0) gives an empty string when fund 1 has no account, where indexing would be out of
    // range.
    reg.account = accounts(1).value(0);
    reg.fundCode = u"1"_s;
    reg.periodKind = PeriodKind::Month;
    const QDate today = qz::today();
    // The period runs from the first of the month to today, so on the first day it is a single day
    // and the data must still suffice.
    reg.stDa = QDate(today.year(), today.month(), 1);
    reg.FinDA = today;

    ASSERT_TRUE(loadRegister(reg, gauge));

    EXPECT_TRUE(messages.shown.isEmpty());
    const data::MemTable &zu = m_dm->dxMemR_ZU;
    const data::MemTable &zf = m_dm->dxMemR_ZF;
    const data::MemTable &zp = m_dm->dxMemR_ZP;
    EXPECT_GE(zu.rowCount(), 2);
    EXPECT_GE(zf.rowCount(), 2);
    // These sets carry the links: an invoice names its contract in NDOC, and a payment names its
    // invoice's NDOCF in its own NDOC.
    QSet<QString> contracts, invoices;
    for (int r = 0; r < zu.rowCount(); ++r)
        contracts.insert(zu.value(r, u"NDOC").toString());
    for (int r = 0; r < zf.rowCount(); ++r) {
        SCOPED_TRACE(zf.value(r, u"NDOCF").toString().toStdString());
        EXPECT_TRUE(contracts.contains(zf.value(r, u"NDOC").toString()));
        invoices.insert(zf.value(r, u"NDOCF").toString());
    }
    QSet<int> kinds;
    int paying = 0;
    int ofToday = 0;
    for (int r = 0; r < zp.rowCount(); ++r) {
        kinds.insert(zp.value(r, u"VZK").toInt());
        // One payment that matches a loaded invoice is enough; others may stand alone, unlike
        // invoices, which must all match a contract.
        if (invoices.contains(zp.value(r, u"NDOC").toString()))
            ++paying;
        if (zp.value(r, u"DA").toDate() == today)
            ++ofToday;
        // Stored as the program writes it: no Cyrillic І in a CP866 table.
        for (const char16_t *field : {u"NAZ_12", u"POLUT", u"NAMER"}) {
            const QString text = zp.value(r, field).toString();
            EXPECT_FALSE(text.contains(u'І') || text.contains(u'і')) << text.toStdString();
        }
    }
    // Compared as sets, so each of these kinds must occur and no other may, whatever the number of
    // payments.
    EXPECT_EQ(kinds, (QSet<int>{6, 2, 5}));
    EXPECT_GE(paying, 1);
    EXPECT_GE(ofToday, 1);
}

// The register enables kinds 11 and 12 on an account whose account part
// begins 3431 or 3442 with "1" sixth and 2, 3 or 6 tenth.
TEST_F(DemoRegister, AccountsOfRemaindersAndOfTheSeventhFund)
{
    bool remainders = false;
    for (const QString &iban : accounts(1)) {
        const QString account = common::AccountFromIban(iban);
        // The indexes count from zero, so [5] is the sixth character and [9] the tenth; the size
        // test comes first to keep [9] in range. For example, 34310100020001 qualifies with 1
        // sixth and 2 tenth.
        remainders = remainders
            || ((account.startsWith(u"3431") || account.startsWith(u"3442")) && account.size() >= 10
                && account[5] == u'1' && QStringView(u"236").contains(account[9]));
    }
    EXPECT_TRUE(remainders);
    EXPECT_EQ(accounts(7).size(), 1);
}

} // namespace
