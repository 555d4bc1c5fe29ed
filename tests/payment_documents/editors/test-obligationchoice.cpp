/*
 * Checks LoadObligationChoice, which fills a list with the financial obligations of a register's
 * fund and what is left of each after the payment instructions. The cases store obligations in
 * FINZB and instructions in QZ, set the fund code on the register, load the list and compare the
 * returned account and the rows. The fund decides whether the account or its twin supplies the
 * obligations, while instructions of both reduce them. The choice template has to be in the folder
 * before the load, and the demo test needs the account table loaded and positioned first.
 */
#include "payment_documents/payorderfixture.h"
#include "payment_documents/registerfixture.h"

#include "fixtures/demofolder.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/obligationchoice.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace registertests;
using namespace payordertests;
using namespace Qt::StringLiterals;

namespace {

const QString &kAccount = RegisterFolder::kAccount;

// Replaces the field if the row has it and appends it otherwise, so a case need not know which
// fields the base row sets. It changes a copy and returns it.
Values with(Values values, const QString &name, const QVariant &value)
{
    for (auto &[field, old] : values) {
        if (field == name) {
            old = value;
            return values;
        }
    }
    values.push_back({name, value});
    return values;
}

// NDOC carries the number of the financial obligation being paid and is what ties the instruction
// to it; NDOCU carries the legal one. The payee code can differ from the obligation's creditor.
Values instruction(const QString &account, const QString &ndoc, int kekv, const QString &sum,
                   const QString &payeeCode = u"87654321"_s)
{
    // Lives as long as the process, so instructions get different numbers across all cases and not
    // just within one.
    static int number = 0;
    return {
        {u"OP"_s, 0},
        {u"ND"_s, NdText(++number)},
        {u"DA"_s, qz::today()},
        {u"NLSA"_s, account},
        {u"VZK"_s, 6},
        {u"KEKV"_s, kekv},
        {u"S"_s, sum},
        {u"NLSK"_s, kPayeeAccount},
        {u"KOKPO"_s, payeeCode},
        {u"NDOC"_s, ndoc},
        {u"NDOCU"_s, u"ЮЗ-1"_s},
        {u"DATEDOCU"_s, qz::today()},
    };
}

struct Listed {
    QString ndocf;
    qint64 kekv;
    QString creditor;
    QString remainder;
};

} // namespace

TEST(ObligationChoice, ListsEachObligationWithWhatIsLeft)
{
    // The twins for funds 4 and 7 are built from the same account, so a case can put a row on
    // either side of the pair.
    const QString twin4 = TwinAccount(kAccount, 4);
    const QString twin7 = TwinAccount(kAccount, 7);
    struct Case {
        const char *name;
        QString fund;
        std::vector<Values> obligations;
        std::vector<Values> instructions;
        // The account the load has to return, which is the one whose obligations are listed.
        QString account;
        std::vector<Listed> listed;
    };
    // In the first two cases 100.00 less 30.00 and 20.00, paid from the two accounts, leaves
    // 50.00, and ФЗ-9 on the other account of the pair stays out. Remainders are kept for number
    // and economic code together: 10.00 paid under 2240 leaves 30.00 of its 40.00 and does not
    // touch the 100.00 under 2210. An obligation paid in full stays listed with 0.00.
    const Case cases[] = {
        {"fund 4: obligations of the twin, instructions of both accounts",
         u"4"_s,
         {with(obligation(u"ФЗ-1"_s, 2210, u"100.00"_s), u"RRAX"_s, twin4), obligation(u"ФЗ-9"_s, 2210, u"70.00"_s)},
         {instruction(kAccount, u"ФЗ-1"_s, 2210, u"30.00"_s), instruction(twin4, u"ФЗ-1"_s, 2210, u"20.00"_s)},
         twin4,
         {{u"ФЗ-1"_s, 2210, u"87654321"_s, u"50.00"_s}}},
        {"fund 7: obligations of the account, instructions of both",
         u"7"_s,
         {obligation(u"ФЗ-1"_s, 2210, u"100.00"_s), with(obligation(u"ФЗ-9"_s, 2210, u"70.00"_s), u"RRAX"_s, twin7)},
         {instruction(kAccount, u"ФЗ-1"_s, 2210, u"30.00"_s), instruction(twin7, u"ФЗ-1"_s, 2210, u"20.00"_s)},
         kAccount,
         {{u"ФЗ-1"_s, 2210, u"87654321"_s, u"50.00"_s}}},
        {"an obligation with two economic codes",
         u"1"_s,
         {obligation(u"ФЗ-2"_s, 2210, u"100.00"_s), obligation(u"ФЗ-2"_s, 2240, u"40.00"_s)},
         {instruction(kAccount, u"ФЗ-2"_s, 2240, u"10.00"_s)},
         kAccount,
         {{u"ФЗ-2"_s, 2210, u"87654321"_s, u"100.00"_s}, {u"ФЗ-2"_s, 2240, u"87654321"_s, u"30.00"_s}}},
        {"an instruction without a number reduces nothing",
         u"1"_s,
         {obligation(u"ФЗ-1"_s, 2210, u"100.00"_s)},
         {instruction(kAccount, QString(), 2210, u"30.00"_s)},
         kAccount,
         {{u"ФЗ-1"_s, 2210, u"87654321"_s, u"100.00"_s}}},
        {"an instruction to another payee code still reduces its obligation",
         u"1"_s,
         {with(obligation(u"ФЗ-1"_s, 2210, u"100.00"_s), u"EDRPOUK"_s, u"000000000"_s)},
         {instruction(kAccount, u"ФЗ-1"_s, 2210, u"100.00"_s, u"11111111"_s)},
         kAccount,
         {{u"ФЗ-1"_s, 2210, u"000000000"_s, u"0.00"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        addChoiceTemplate(folder);
        // Set before the load, because the fund selects the account whose obligations are read.
        folder.reg().fundCode = c.fund;
        for (const Values &row : c.obligations)
            folder.insert("FINZB.dbf", row);
        for (const Values &row : c.instructions)
            folder.insert("QZ.dbf", row);
        data::MemTable list(u"dxMemR_ZFP"_s);

        EXPECT_EQ(LoadObligationChoice(folder.reg(), list), c.account);

        // Ends the test on a different count, so the index below stays inside c.listed.
        ASSERT_EQ(list.rowCount(), int(c.listed.size()));
        for (int i = 0; i < list.rowCount(); ++i) {
            const Listed &want = c.listed[i];
            EXPECT_EQ(list.value(i, u"NdocF").toString(), want.ndocf);
            EXPECT_EQ(list.value(i, u"Kekv").toLongLong(), want.kekv);
            EXPECT_EQ(list.value(i, u"Edrpoukr_").toString(), want.creditor);
            // In this list Ndoc is the legal number and NdocF the obligation's own, whereas NDOC
            // of an instruction in QZ holds the obligation's own number.
            EXPECT_EQ(list.value(i, u"Ndoc").toString(), u"ЮЗ-1"_s);
            EXPECT_EQ(list.value(i, u"Zs").value<data::Money>().toString(2), want.remainder);
        }
    }
}

TEST(ObligationChoice, AMissingTemplateThrowsAndKeepsTheList)
{
    RegisterFolder folder;
    folder.insert("FINZB.dbf", obligation(u"ФЗ-1"_s, 2210, u"100.00"_s));
    data::MemTable list(u"dxMemR_ZFP"_s);
    // Earlier content that a failed load has to leave in place; a list cleared before the failure
    // would have no rows.
    list.replaceContent({{u"Kekv"_s, data::MemFieldKind::Integer}}, {{2210}});

    // The obligation is stored but addChoiceTemplate was not called, so the load has rows to read
    // and no template.
    EXPECT_THROW(LoadObligationChoice(folder.reg(), list), qz::Error);

    EXPECT_EQ(list.rowCount(), 1);
}

// The demo's seventh-fund account: its obligation to a creditor without a code
// is paid from the account and from its twin.
TEST(ObligationChoice, TheDemoSeventhFundObligation)
{
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)});
    dm.ADOConnection1.open();
    dm.ADOConnection2.open();
    // The account table is filled and then positioned on the row with SK 7; fieldValue below reads
    // that current row, so the order matters.
    ASSERT_TRUE(common::RefreshMem(dm.qrSelACC, dm.dxMemR_ACC));
    ASSERT_TRUE(dm.dxMemR_ACC.locate({u"SK"_s}, {7}));
    DocumentRegister reg(dm);
    reg.account = dm.dxMemR_ACC.fieldValue(u"ACCOUNT").toString().trimmed();
    reg.fundCode = u"7"_s;
    data::MemTable list(u"dxMemR_ZFP"_s);

    // Fund 7 takes the obligations of the account itself, so the account comes back and not its
    // twin.
    EXPECT_EQ(LoadObligationChoice(reg, list), reg.account);

    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.value(0, u"NdocF").toString(), u"Рах-55"_s);
    EXPECT_EQ(list.value(0, u"Edrpoukr_").toString(), u"000000000"_s);
    // Of 6000.00 there is 2500.00 left, so the payments from the two accounts come to 3500.00
    // together.
    EXPECT_EQ(list.value(0, u"Sf_").value<data::Money>().toString(2), u"6000.00"_s);
    EXPECT_EQ(list.value(0, u"Zs").value<data::Money>().toString(2), u"2500.00"_s);
}
