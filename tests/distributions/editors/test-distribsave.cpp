/*
 * Checks how a distribution row is validated and stored. The first two tests run the network level
 * checks alone and compare the combined message. The others send rows through SaveDistrib, which
 * on success adds a row to dxMemR_DR, writes it to Vdd.dbf and reports one message. Rows start as
 * the accepted one and are then changed, so a message can be traced to the change. A refused or
 * failed save has to leave the table and the file with the rows they had before.
 */
#include "editorfixture.h"

#include "fixtures/identifiers.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/editors/distribsave.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"

#include <gtest/gtest.h>

using namespace distributions;
using namespace distributiontests;
using namespace Qt::StringLiterals;

namespace {

// A refusal opens with this head, and each failed check adds its own text with a leading \r. An
// accepted row gives an empty string, without the head.
const QString kHead = u"Виявлено помилки:\r"_s;

} // namespace

TEST(DistribChecks, CollectTheMessagesOfTheFailedChecksInOrder)
{
    EditorFolder folder;
    struct Case {
        const char *name;
        std::function<void(DistribFields &)> change;
        QString expected; // after kHead, or "" for accepted
    };
    const QString otherBankIban = EditorFolder::kOtherIban;
    // Four leading characters and a last one go in, six come out: the key for bank 820172 is put
    // between them, at index 4.
    const QString sixWithKey = fixtures::accountWithKey(u"820172"_s, u"3541"_s, u"1"_s);
    QString sixWrongKey = sixWithKey;
    // Changes the key alone, and surely to another digit: 0 becomes 1, anything else becomes 0.
    sixWrongKey[4] = sixWithKey[4] == u'0' ? u'1' : u'0';
    // The first case fails many checks at once and so fixes the order of their messages; the later
    // ones try one rule at a time. A negative amount passes, since the check refuses a missing or
    // zero amount.
    const Case cases[] = {
        {"nothing entered", [](DistribFields &f) { f = DistribFields{}; },
         u"\rВідсутній код програмної класифікації видатків та кредитування !\rВідсутній КЕКВ!\rВідсутній код УТРВ!"
         u"\rВідсутній код одержувача(КПОЛ) !\rВідсутній ідентифікаційний код одержувача!"
         u"\rВідсутня назва одержувача!\rВідсутня сума на оплату рахунків!"_s},
        {"amount 0 of an invoice", [](DistribFields &f) { f.amount = {}; }, u"\rВідсутня сума на оплату рахунків!"_s},
        {"amount 0 of financing",
         [](DistribFields &f) {
             // Financing has its own wording for the missing amount, so the type is changed
             // together with it.
             f.amount = {};
             f.paymentType = PaymentType::Financing;
         },
         u"\rВідсутня сума на перерахування!"_s},
        {"a negative amount", [](DistribFields &f) { f.amount = data::Money::parse(u"-3.00"); }, {}},
        {"an account of 5 characters", [](DistribFields &f) { f.account = u"35411"_s; },
         u"\rНе повністю заданий рахунок!"_s},
        {"an account of 6 characters with its key", [&](DistribFields &f) { f.account = sixWithKey; }, {}},
        {"an account of 6 characters with a wrong key", [&](DistribFields &f) { f.account = sixWrongKey; },
         u"\rПомилка значення рахунку!"_s},
        {"an IBAN of another bank", [&](DistribFields &f) { f.account = otherBankIban; },
         u"\rПомилка значення рахунку!"_s},
        {"a tax id of 9 digits", [](DistribFields &f) { f.code = u"123456789"_s; }, {}},
        {"a tax id of 10 digits", [](DistribFields &f) { f.code = u"1234567890"_s; }, {}},
        {"the tax id 000000000", [](DistribFields &f) { f.code = u"000000000"_s; }, {}},
        {"an EDRPOU code with a wrong digit",
         [](DistribFields &f) {
             // Keeps seven digits and replaces the last one, so the code has the right length but
             // a wrong control digit. The codes of 9 and 10 digits above pass without such a digit
             // being refused.
             f.code = EditorFolder::kCode.left(7) + (EditorFolder::kCode.endsWith(u'0') ? u'1' : u'0');
         },
         u"\rПомилка в ідентифікаційному коді одержувача!"_s},
        {"no bank for the own regional office",
         [](DistribFields &f) {
             // The accepted row goes to the own office 26, where both the bank and the account are
             // required.
             f.mfo.clear();
             f.account.clear();
         },
         u"\rВідсутній код МФО!\rВідсутній рахунок!"_s},
        {"no bank for another regional office",
         [](DistribFields &f) {
             // With office 14 the same two empty fields are accepted, so the requirement hangs on
             // the office.
             f.utrv = u"14"_s;
             f.mfo.clear();
             f.account.clear();
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no change reaches the next one.
        DistribFields f = acceptedRow();
        c.change(f);
        const QString errors = collectErrors(networkLevelChecks(), folder.dm(), f);
        EXPECT_EQ(errors, c.expected.isEmpty() ? QString() : kHead + c.expected);
    }
}

TEST(DistribChecks, FunctionalCodeIsWantedUnderTheTemporaryClassifier)
{
    EditorFolder folder;
    // This setting makes the functional code the required one. The accepted row has none, and its
    // programme code does not stand in for it.
    folder.dm().settings.BudgetVidB = u"ТКВМБ"_s;
    DistribFields f = acceptedRow();
    EXPECT_EQ(collectErrors(networkLevelChecks(), folder.dm(), f),
              kHead + u"\rВідсутній код тимчасової класифікації видатків та кредитування місцевих бюджетів !"_s);
}

// S0 takes the amount whatever the payment type. S1 repeats it for financing and S2 for invoices,
// while the other of the two is 0.00. Of the two classification codes the one in use is stored and
// the other becomes 0.
TEST(DistribSave, StoresTheAmountByPaymentTypeAndTheCodeByClassifier)
{
    struct Case {
        const char *name;
        PaymentType type;
        const char *classifier;
        QByteArray s1, s2, kpk, kfk;
    };
    const Case cases[] = {
        {"financing, programme code", PaymentType::Financing, "ДБ", "125.50", "0.00", "3501010", "0"},
        {"invoices, programme code", PaymentType::Invoices, "ДБ", "0.00", "125.50", "3501010", "0"},
        {"invoices, functional code", PaymentType::Invoices, "ТКВМБ", "0.00", "125.50", "0", "611010"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, because a save adds a row and exactly one is expected
        // below.
        EditorFolder folder;
        testsupport::RecordingMessages messages;
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.classifier);
        DistribFields f = acceptedRow();
        f.paymentType = c.type;
        // Filled in for all cases, so a KFK of 0 shows that the classifier decides and not a
        // missing value.
        f.kfk = u"611010"_s;
        f.kod = u"1234"_s;

        ASSERT_TRUE(SaveDistrib(folder.reg(), f, networkLevelVariant())) << messages.shown.join(u"|"_s).toStdString();

        const auto records = testsupport::readBack(folder.file(u"Vdd.dbf"_s)).live;
        ASSERT_EQ(records.size(), 1u);
        const testsupport::RawRecord &row = records.front();
        EXPECT_EQ(row.at(u"S0"_s).trimmed(), "125.50");
        EXPECT_EQ(row.at(u"S1"_s).trimmed(), c.s1);
        EXPECT_EQ(row.at(u"S2"_s).trimmed(), c.s2);
        EXPECT_EQ(row.at(u"KPK"_s).trimmed(), c.kpk);
        EXPECT_EQ(row.at(u"KFK"_s).trimmed(), c.kfk);
        EXPECT_EQ(row.at(u"KOD"_s).trimmed(), "1234");
        EXPECT_EQ(row.at(u"NRGL"_s).trimmed(), "5");
        // KVK stays 350 even in the case that stores KPK as 0.
        EXPECT_EQ(row.at(u"KVK"_s).trimmed(), "350");
        EXPECT_EQ(row.at(u"SK"_s).trimmed(), "1");
        EXPECT_EQ(row.at(u"RIV"_s).trimmed(), "2");
        EXPECT_EQ(row.at(u"KPOL"_s).trimmed(), "101");
        EXPECT_EQ(row.at(u"MFO"_s).trimmed(), "820172");
        // Signers and the note with the Ukrainian I in its Latin form.
        for (const QString &field : {u"FN"_s, u"FB"_s, u"NAZ"_s}) {
            // A '?' is what an encoder commonly leaves for a letter it cannot represent, so none
            // may appear.
            EXPECT_TRUE(row.at(field).startsWith('I')) << field.toStdString();
            EXPECT_FALSE(row.at(field).contains('?')) << field.toStdString();
        }
        EXPECT_EQ(folder.dm().dxMemR_DR.rowCount(), 1);
        EXPECT_EQ(messages.shown, QStringList{u"message: Запис внесено в базу розподілів !"_s});
    }
}

TEST(DistribSave, NoSourceCodeIsStoredAsZero)
{
    EditorFolder folder;
    testsupport::RecordingMessages messages;
    ASSERT_TRUE(SaveDistrib(folder.reg(), acceptedRow(), networkLevelVariant()));
    // The accepted row leaves the source code empty. If no row was stored, at(0) throws and the
    // test fails there.
    EXPECT_EQ(testsupport::readBack(folder.file(u"Vdd.dbf"_s)).live.at(0).at(u"KOD"_s).trimmed(), "0");
}

TEST(DistribSave, RefusedRowWritesNothing)
{
    EditorFolder folder;
    testsupport::RecordingMessages messages;
    DistribFields f = acceptedRow();
    // The missing KEKV is the only fault, so the single message below must be about it.
    f.kekv.clear();

    EXPECT_FALSE(SaveDistrib(folder.reg(), f, networkLevelVariant()));

    EXPECT_EQ(messages.shown, QStringList{u"error: "_s + kHead + u"\rВідсутній КЕКВ!"_s});
    EXPECT_EQ(folder.dm().dxMemR_DR.rowCount(), 0);
    EXPECT_TRUE(testsupport::readBack(folder.file(u"Vdd.dbf"_s)).live.empty());
}

TEST(DistribSave, FailedStoreTakesTheAppendedRowAway)
{
    EditorFolder folder;
    testsupport::RecordingMessages messages;
    // A first row is saved properly, to show that the failure afterwards takes away its own row
    // and no other.
    ASSERT_TRUE(SaveDistrib(folder.reg(), acceptedRow(), networkLevelVariant()));
    // Only the store step is replaced. The checks and the append run as usual, so the error comes
    // when the new row is already in the table.
    DistribVariant failing = networkLevelVariant();
    failing.store = [](DistributionRegister &) { throw qz::Error(u"Немає місця на диску"_s); };
    // Drops the success message of the first save, so the list below holds the failure alone.
    messages.shown.clear();

    EXPECT_FALSE(SaveDistrib(folder.reg(), acceptedRow(), failing));

    EXPECT_EQ(messages.shown, QStringList{u"error: Немає місця на диску"_s});
    // A count of 2 would mean a row in memory that the file does not have.
    EXPECT_EQ(folder.dm().dxMemR_DR.rowCount(), 1);
    EXPECT_EQ(testsupport::readBack(folder.file(u"Vdd.dbf"_s)).live.size(), 1u);
}
