// The checks and the stored rows of the level-1 and transfer editors.

#include "editorfixture.h"

#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "distributions/editors/distribrecipients.h"
#include "distributions/editors/distribsave.h"
#include "platform/data/memtable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace distributions;
using namespace distributiontests;
using namespace Qt::StringLiterals;

namespace {

// The heading ends with one carriage return and each expected message begins with its own, so a
// refused row reads heading, empty line, first message. An accepted row gives no heading at all.
const QString kTwinHead = u"Виявлено помилки:\r"_s;

// The ministry's budgets of regions 26 and 07.
void addMinistryBudgets(common::Tdm &dm)
{
    // The region is text, so "07" keeps its leading zero, while rvtrv is an integer. The transfer
    // test below expects that number in VTRV: 4 for budget 2610100000, and 0 for a code that is
    // not in this list.
    dm.tbBudMF.replaceContent({{u"obl"_s}, {u"rvtrv"_s, data::MemFieldKind::Integer}, {u"mf"_s}, {u"Namek"_s}},
                              {{u"26"_s, 4, u"2610100000"_s, u"Бюджет району"_s},
                               {u"07"_s, 2, u"0710000000"_s, u"Обласний бюджет"_s}});
}

// A case holds only its difference from an accepted row, so a message that turns up can be put
// down to that one change.
struct CheckCase {
    const char *name;
    const char *level;
    std::function<void(DistribFields &)> change;
    QString expected; // after kTwinHead, or "" for accepted
};

// The accepted row comes as a function, so each case starts from a fresh copy and changes do not
// pile up. The folder is shared by the cases; only its level is set anew.
void expectChecks(const DistribChecks &checks, DistribFields (*accepted)(), const std::vector<CheckCase> &cases)
{
    EditorFolder folder;
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The level has to be in the settings before the checks run, because the transfer checks
        // demand a regional office at level 1 and not at level 3.
        folder.dm().settings.cxRiv = QString::fromUtf8(c.level);
        DistribFields f = accepted();
        c.change(f);
        const QString errors = collectErrors(checks, folder.dm(), f);
        // The whole text is compared, so a message too many, a missing one or a changed order
        // fails the case.
        EXPECT_EQ(errors, c.expected.isEmpty() ? QString() : kTwinHead + c.expected);
    }
}

} // namespace

// The empty row must yield seven messages at once, in the order KPK, KEKV, office, KPOL, code,
// name, amount. A missing value gives only its "missing" message: an empty KEKV is not also
// reported as absent from the dictionary, nor an empty code as wrong.
TEST(TwinChecks, LevelOneCollectsItsMessagesInOrder)
{
    expectChecks(
        levelOneChecks(), acceptedLevelOneRow,
        {
            {"accepted", "1", [](DistribFields &) {}, {}},
            {"nothing entered", "1", [](DistribFields &f) { f = DistribFields{}; },
             u"\rВідсутній КПК !\rВідсутній КЕКВ!\rВідсутній код ГУТРВ !\rВідсутній код одержувача(КПОЛ) !"
             u"\rВідсутній ідентифікаційний код одержувача!\rВідсутня назва одержувача!"
             u"\rВідсутня сума на оплату рахунків!"_s},
            {"amount 0", "1", [](DistribFields &f) { f.amount = {}; }, u"\rВідсутня сума на оплату рахунків!"_s},
            {"a KEKV not in the dictionary", "1", [](DistribFields &f) { f.kekv = u"2999"_s; },
             u"\rВведений КЕКВ відсутній в довіднику!"_s},
            {"an empty regional office", "1", [](DistribFields &f) { f.utrv.clear(); }, u"\rВідсутній код ГУТРВ !"_s},
            {"a wrong EDRPOU digit", "1",
             [](DistribFields &f) {
                 // Keeps the first seven characters and swaps the last digit: a code ending in 0
                 // gets 1, any other gets 0. The result therefore differs from the valid code
                 // whatever that code is.
                 f.code = EditorFolder::kCode.left(7) + (EditorFolder::kCode.endsWith(u'0') ? u'1' : u'0');
             },
             u"\rПомилка в ідентифікаційному коді одержувача!"_s},
        });
}

// Transfers have no recipient, so the empty row raises nothing about KPOL, code or name; the
// budget code and the income code are reported after the amount instead. An empty office is an
// error at level 1 and accepted at level 3.
TEST(TwinChecks, TransferCollectsItsMessagesInOrder)
{
    expectChecks(transferChecks(), acceptedTransfer,
                 {
                     {"accepted", "1", [](DistribFields &) {}, {}},
                     {"nothing entered at level 1", "1", [](DistribFields &f) { f = DistribFields{}; },
                      u"\rВідсутній КПК !\rВідсутній КЕКВ!\rВідсутній код ГУТРВ !\rВідсутня сума на оплату рахунків!"
                      u"\rВідсутній код бюджету!\rВідсутній код класифікації доходів!"_s},
                     {"amount 0", "3", [](DistribFields &f) { f.amount = {}; },
                      u"\rВідсутня сума на оплату рахунків!"_s},
                     {"a KEKV not in the dictionary", "3", [](DistribFields &f) { f.kekv = u"2999"_s; },
                      u"\rВведений КЕКВ відсутній в довіднику!"_s},
                     {"an empty regional office at level 1", "1", [](DistribFields &f) { f.utrv.clear(); },
                      u"\rВідсутній код ГУТРВ !"_s},
                     {"an empty regional office at level 3", "3", [](DistribFields &f) { f.utrv.clear(); }, {}},
                     {"no budget code", "3", [](DistribFields &f) { f.mf.clear(); }, u"\rВідсутній код бюджету!"_s},
                     {"no income code", "3", [](DistribFields &f) { f.kod.clear(); },
                      u"\rВідсутній код класифікації доходів!"_s},
                 });
}

// For the budget marked ДБ the source is shown for funds 2 and 7 but not for 1 and 4. For the one
// marked МБ it is shown for 1 and 4 as well, so neither argument decides alone.
TEST(TwinChecks, LevelOneShowsTheSourceOfFinancingByBudgetAndFund)
{
    struct Case {
        const char *budg, *fund;
        bool shown;
    };
    const Case cases[] = {
        {"9900000000-350-ДБ-Державний", "1-Загальний фонд", false},
        {"9900000000-350-ДБ-Державний", "2-Спеціальний фонд", true},
        {"9900000000-350-ДБ-Державний", "7-Власні надходження", true},
        {"9900000000-350-ДБ-Державний", "4-Кредитування", false},
        {"2600000000-350-МБ-Міський", "1-Загальний фонд", true},
        {"2600000000-350-МБ-Міський", "4-Кредитування", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.budg) + " " + c.fund);
        EXPECT_EQ(takesSourceOfFinancing(QString::fromUtf8(c.budg), QString::fromUtf8(c.fund)), c.shown);
    }
}

// Saves straight through SaveDistrib, without a window, and reads the row back from "Vdd.dbf". The
// three cases differ in unit and classifier; apart from KPOL and VTRV they must give the same
// values.
TEST(TwinSave, LevelOneRowNamesTheNetworkUnitAndNoBank)
{
    struct Case {
        const char *name;
        const char *classifier;
        QString kpol;
        QByteArray vtrv;
    };
    // A unit the network lacks does not stop the save: 555 is written with VTRV 0, where the known
    // unit 101 gets 3. The temporary classifier leaves the 3 of unit 101 as it is.
    const Case cases[] = {
        {"a unit of the network", "ДБ", u"101"_s, "3"},
        {"a unit the network lacks", "ДБ", u"555"_s, "0"},
        {"the temporary classifier", "ТКВМБ", u"101"_s, "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the table down to the one row that the size check below
        // expects.
        EditorFolder folder;
        testsupport::RecordingMessages messages;
        folder.dm().settings.cxRiv = u"1"_s;
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.classifier);
        // No window is there to load the office, so the test does it before saving. The assertion
        // ends the test if office 26 cannot be loaded, as the values below would mean nothing.
        ASSERT_TRUE(loadRegionalOffice(folder.dm(), 26));
        DistribFields f = acceptedLevelOneRow();
        f.kpol = c.kpol;
        f.kod = u"1234"_s;

        ASSERT_TRUE(SaveDistrib(folder.reg(), f, levelOneVariant())) << messages.shown.join(u"|"_s).toStdString();

        const auto records = testsupport::readBack(folder.file(u"Vdd.dbf"_s)).live;
        ASSERT_EQ(records.size(), 1u);
        // Values are compared as the trimmed bytes of the record, so numbers appear as text with
        // their decimals, such as "125.50".
        const testsupport::RawRecord &row = records.front();
        EXPECT_EQ(row.at(u"NLSA"_s).trimmed(), EditorFolder::kPayer.toLatin1());
        EXPECT_EQ(row.at(u"BUDGET"_s).trimmed(), "9900000000");
        EXPECT_EQ(row.at(u"KVK"_s).trimmed(), "350");
        EXPECT_EQ(row.at(u"UTRV"_s).trimmed(), "26");
        EXPECT_FALSE(row.at(u"NOB"_s).trimmed().isEmpty());
        EXPECT_EQ(row.at(u"VTRV"_s).trimmed(), c.vtrv);
        EXPECT_TRUE(row.at(u"NRA"_s).trimmed().isEmpty());
        // The "no bank" half of the test: the numeric MFO is stored as 0, while the text fields
        // for the bank's name and the account stay blank.
        EXPECT_EQ(row.at(u"MFO"_s).trimmed(), "0");
        EXPECT_TRUE(row.at(u"NAZB"_s).trimmed().isEmpty());
        EXPECT_TRUE(row.at(u"NLSK"_s).trimmed().isEmpty());
        EXPECT_EQ(row.at(u"KPK"_s).trimmed(), "3501010");
        EXPECT_EQ(row.at(u"KFK"_s).trimmed(), "0");
        // The entered amount goes into S2 and S1 stays zero, so the total S0 is 0.00 + 125.50 =
        // 125.50.
        EXPECT_EQ(row.at(u"S0"_s).trimmed(), "125.50");
        EXPECT_EQ(row.at(u"S2"_s).trimmed(), "125.50");
        EXPECT_EQ(row.at(u"S1"_s).trimmed(), "0.00");
        EXPECT_EQ(row.at(u"DK"_s).trimmed(), "0");
        EXPECT_EQ(row.at(u"SK"_s).trimmed(), "1");
        // These three stay 5, 6 and 7 even for unit 555, so they cannot depend on finding the unit
        // in the network.
        EXPECT_EQ(row.at(u"KOBL"_s).trimmed(), "5");
        EXPECT_EQ(row.at(u"KRAJ"_s).trimmed(), "6");
        EXPECT_EQ(row.at(u"KSEL"_s).trimmed(), "7");
        EXPECT_EQ(row.at(u"KPOL"_s).trimmed(), c.kpol.toLatin1());
        EXPECT_EQ(row.at(u"KOKPO"_s).trimmed(), EditorFolder::kCode.toLatin1());
        EXPECT_EQ(row.at(u"KOD"_s).trimmed(), "1234");
        EXPECT_EQ(row.at(u"RIV"_s).trimmed(), "1");
    }
}

// Runs the transfer variant at level 3. The receiving budget takes the place of a recipient: its
// code is stored in NLSK and its number from the ministry's list in VTRV.
TEST(TwinSave, TransferRowNamesTheReceivingBudgetAndItsFund)
{
    struct Case {
        const char *name;
        bool specialFund;
        QString mf;
        const char *filteredRegion; // as the budget pick leaves the list, or null
        QByteArray sk, vtrv;
    };
    // The fund decides only SK, 0 for general and 6 for special. The last case filters the list to
    // region 07, which hides budget 2610100000, and still expects 4: the lookup has to see past
    // the filter.
    const Case cases[] = {
        {"general fund", false, u"2610100000"_s, nullptr, "0", "4"},
        {"special fund", true, u"2610100000"_s, nullptr, "6", "4"},
        {"a budget absent from the ministry's list", false, u"2699999999"_s, nullptr, "0", "0"},
        {"a budget hidden by another region's pick", false, u"2610100000"_s, "07", "0", "4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFolder folder;
        testsupport::RecordingMessages messages;
        common::Tdm &dm = folder.dm();
        dm.settings.cxRiv = u"3"_s;
        // The row has no recipient of its own, and this value is expected back in KPOL.
        dm.OwnKpol = u"350001"_s;
        addMinistryBudgets(dm);
        // The filter goes on after the list is filled, as it would after a user picked a budget of
        // another region.
        if (c.filteredRegion)
            dm.tbBudMF.setFilter(u"obl", QString::fromLatin1(c.filteredRegion));
        DistribFields f = acceptedTransfer();
        f.specialFund = c.specialFund;
        f.mf = c.mf;

        ASSERT_TRUE(SaveDistrib(folder.reg(), f, transferVariant())) << messages.shown.join(u"|"_s).toStdString();

        const auto records = testsupport::readBack(folder.file(u"Vdd.dbf"_s)).live;
        ASSERT_EQ(records.size(), 1u);
        const testsupport::RawRecord &row = records.front();
        // DK 30 marks a transfer; the level-1 row above has 0.
        EXPECT_EQ(row.at(u"DK"_s).trimmed(), "30");
        EXPECT_EQ(row.at(u"SK"_s).trimmed(), c.sk);
        EXPECT_EQ(row.at(u"VTRV"_s).trimmed(), c.vtrv);
        EXPECT_EQ(row.at(u"NLSK"_s).trimmed(), c.mf.toLatin1());
        EXPECT_EQ(row.at(u"UTRV"_s).trimmed(), "26");
        EXPECT_EQ(row.at(u"KOBL"_s).trimmed(), "26");
        // Codes that do not apply to a transfer are numeric and read back as 0, unlike the text
        // fields in the next loop, which read back blank.
        for (const QString &zero : {u"KRAJ"_s, u"KSEL"_s, u"KTER"_s, u"MFO"_s, u"KFK"_s, u"KFKD"_s, u"KEKVD"_s})
            EXPECT_EQ(row.at(zero).trimmed(), "0") << zero.toStdString();
        for (const QString &empty : {u"NRA"_s, u"KOKPO"_s, u"POLUT"_s, u"NAZB"_s})
            EXPECT_TRUE(row.at(empty).trimmed().isEmpty()) << empty.toStdString();
        EXPECT_FALSE(row.at(u"NOB"_s).trimmed().isEmpty());
        EXPECT_EQ(row.at(u"KPOL"_s).trimmed(), "350001");
        EXPECT_EQ(row.at(u"KPK"_s).trimmed(), "3501010");
        EXPECT_EQ(row.at(u"KEKV"_s).trimmed(), "2610");
        EXPECT_EQ(row.at(u"KOD"_s).trimmed(), "41020100");
        // As at level 1, the amount lands in S2 and the total is 0.00 + 300.00.
        EXPECT_EQ(row.at(u"S0"_s).trimmed(), "300.00");
        EXPECT_EQ(row.at(u"S2"_s).trimmed(), "300.00");
        EXPECT_EQ(row.at(u"S1"_s).trimmed(), "0.00");
        EXPECT_EQ(row.at(u"NLSA"_s).trimmed(), EditorFolder::kPayer.toLatin1());
        EXPECT_EQ(row.at(u"KVK"_s).trimmed(), "350");
    }
}
