// The print menus of the estimate register (consolidated mode) and of the
// refined register, each item triggered as the user picks it: what it forms
// and the forms it previews, recorded instead of shown.

#include "estimates/prints/zsffixture.h"

#include "estimates/core/estimateregister.h"
#include "estimates/prints/consolidatedprints.h"
#include "estimates/refined/planuzprint.h"
#include "estimates/refined/refinedestimate.h"
#include "estimates/refined/tfrmr_koshtuz.h"
#include "estimates/register/tfrmr_kosht.h"

#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;
using zsftests::Fields;
using zsftests::textsOf;

// An estimate or refined row of the unit in office 26: general fund, or for
// a plan code its year.
Fields row(const char *kpol, const char *vtrv, const char *sk, const char *amount, const char *special = "0")
{
    // Any code other than 10 makes a plan row, and that decides which columns the amount lands in.
    // Code 12 with 240.00 fills SUTVR and SUTV1 with 240.00 each; code 10 with 1200.00 and 300.00
    // fills SUTVG with 1200.00 and SUTVSG with 300.00.
    const bool plan = qstrcmp(sk, "10") != 0;
    return {{u"BUDGET"_s, u"9900000000"_s},
            {u"SRK"_s, u"3"_s},
            {u"KVK"_s, u"350"_s},
            {u"KPOL"_s, QString::fromLatin1(kpol)},
            {u"UTRV"_s, u"26"_s},
            {u"VTRV"_s, QString::fromLatin1(vtrv)},
            {u"KPK"_s, u"3501010"_s},
            {u"KFK"_s, u"0"_s},
            {u"KEKV"_s, u"2210"_s},
            {u"SK"_s, QString::fromLatin1(sk)},
            {plan ? u"SUTVR"_s : u"SUTVG"_s, QString::fromLatin1(amount)},
            {plan ? u"SUTV1"_s : u"SUTVSG"_s, QString::fromLatin1(plan ? amount : special)},
            {u"SUTVI"_s, plan ? QString() : QString::fromLatin1(special)},
            {u"DAGL"_s, u"20260101"_s}};
}

// Works on a copy, so the same Fields can also go whole into the refined table; for the year table
// DAGL is taken out first.
fixtures::Row estimateRowOf(const Fields &fields)
{
    std::map<QString, QString> values(fields.begin(), fields.end());
    values.erase(u"DAGL"_s);
    return estimatetests::estimateRow(values);
}

// Two units of office 26 with the annual rows of both funds and the plans of
// each fund, the templates the formings copy, the network and the offices.
class PrintMenus : public ::testing::Test {
protected:
    // Prepares what both tests share. The year table and the refined table are written by the test
    // that needs them, so the rows are converted here but not yet stored.
    void SetUp() override
    {
        common::Tdm &dm = folder.dm();
        dm.settings.BudgetKind = dm.settings.BudgetVidB = u8("ДБ");
        fixtures::FolderBuilder &builder = folder.builder();
        // These three tables get a layout and no rows.
        builder.addTable(u"Zzdbr.Dbf"_s, fixtures::ConsolidatedRowFieldList(), {}, dbf::kLanguageByte866);
        builder.addTable(u"Zzdbm.Dbf"_s, fixtures::PlanPrintFieldList(), {}, dbf::kLanguageByte866);
        builder.addTable(u"NDI/ZKpk.Dbf"_s, fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
        folder.addNetwork({{{"KPOL", "350021"}, {"UTRV", "26"}, {"VTRV", "1"}, {"NPOP", u8("Центр обліку")}},
                           {{"KPOL", "350022"}, {"UTRV", "26"}, {"VTRV", "2"}, {"NPOP", u8("Друга установа")}}});
        folder.addOffices({{{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("Перше відділення")}},
                           {{"UTRV", "26"}, {"VTRV", "2"}, {"NAMEK", u8("Друге відділення")}}});
        for (const Fields &fields : rows)
            yearRows.push_back(estimateRowOf(fields));
    }

    // A failed ASSERT leaves this helper alone, so the calling test still goes on to its own
    // checks.
    static void trigger(QWidget *window, const char *action)
    {
        auto *found = window->findChild<QAction *>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        // QAction::trigger does nothing on a disabled action; checking first turns that silence
        // into a failure that names the item.
        ASSERT_TRUE(found->isEnabled()) << action;
        found->trigger();
    }

    // The unit 350021 in the general fund, 350022 in the special fund.
    const std::vector<Fields> rows = {row("350021", "1", "10", "1200.00", "300.00"),
                                      row("350021", "1", "11", "1200.00"), row("350022", "2", "10", "600.00"),
                                      row("350022", "2", "12", "240.00")};
    // Filled by SetUp from rows, in the same order.
    std::vector<fixtures::Row> yearRows;
    zsftests::SummaryFolder folder;
    testsupport::RecordingGauge gauge;
};

// Items 1 to 3: the consolidated estimate with its special-fund summary, the
// plan of the general fund, the plan of the special fund.
TEST_F(PrintMenus, EstimateRegisterItemsFormAndPreviewTheirForms)
{
    struct Case {
        const char *item;
        // Titles of all the previews in the order shown, so a missing, extra or swapped form fails
        // the case.
        QStringList titles;
        QString kindLine;  // of the plan
        QStringList units; // named in the first preview
    };
    // The units follow from the codes in rows. Both units have a row of code 10, so the estimate
    // names both; only 350021 has code 11 and only 350022 has code 12, so each plan names a single
    // unit.
    const Case cases[] = {
        {"acPrintKosht",
         {u8("РОЗПОДІЛ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ"), u8("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ")},
         {},
         {u8("Центр обліку"), u8("Друга установа")}},
        {"miPlanZF",
         {u8("РОЗПОДІЛ ПОКАЗНИКІВ")},
         u8("зведених планів асигнувань загального фонду державного бюджету"),
         {u8("Центр обліку")}},
        {"miPlanSF",
         {u8("РОЗПОДІЛ ПОКАЗНИКІВ")},
         u8("зведених планів спеціального фонду державного бюджету"),
         {u8("Друга установа")}},
    };
    folder.addYearTable(estimatetests::kYearTable, yearRows);
    estimates::EstimateRegisterWindows windows;
    // Ties the menu to the real print routine, so a case covers the whole way from the action to
    // the laid-out form. The window supplies the item number, and a wrong one shows up as wrong
    // titles or units.
    windows.print = [this](estimates::EstimateRegister &reg, int item) {
        estimates::runConsolidatedPrint(reg.dm(), gauge, reg.kind, item);
    };
    estimates::TfrmR_Kosht window(folder.dm(), gauge, std::move(windows));
    window.show();
    QApplication::setActiveWindow(&window);
    // Tab indexes count from 0, so this opens the second page; it stays open for all the cases.
    window.findChild<QTabWidget *>(u"cxGrid1"_s)->setCurrentIndex(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // One window and one folder serve every case. Without clearing, the second case would also
        // find the two titles of the first.
        folder.previews.clear();
        folder.messages.shown.clear();

        trigger(&window, c.item);

        EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
        QStringList titles;
        for (const report::LaidOutDocument &document : folder.previews)
            titles << document.title;
        EXPECT_EQ(titles, c.titles);
        // A missing preview has already failed the title check. Skipping the rest keeps front()
        // off an empty vector and lets the remaining items run.
        if (folder.previews.empty())
            continue;
        // Only the first form is looked into; the special-fund summary behind the estimate is
        // checked by its title alone.
        const report::LaidOutDocument &first = folder.previews.front();
        if (!c.kindLine.isEmpty()) {
            EXPECT_EQ(textsOf(first, u"title"_s, u"kindLine"_s), QStringList{c.kindLine});
        }
        EXPECT_EQ(textsOf(first, u"unitHeader"_s, u"unitName"_s), c.units);
    }
}

// The plan items of the refined register preview the refined rows of their
// fund.
TEST_F(PrintMenus, RefinedRegisterPlanItemsPreviewTheRefinedPlanOfTheirFund)
{
    struct Case {
        const char *item;
        QString heading;
        QStringList years;
    };
    const Case cases[] = {
        {"acPrintPlanZmZf",
         u8("Уточнений розподіл показників зведених планів асигнувань загального фонду державного "
            "бюджету"),
         {u"1 200"_s}},
        {"acPrintPlanZmSf",
         u8("Уточнений розподіл показників зведених планів спеціального фонду державного бюджету"),
         {u"240"_s}},
    };
    // The rows go in by field name, and a name the refined layout lacks would simply be dropped.
    folder.addRefinedTable(u"UZvdb_26.dbf"_s, rows);
    common::Tdm &dm = folder.dm();
    estimates::RefinedPrints prints;
    // The window chooses the kind and fund it passes on; the heading and the sum then show which
    // fund arrived.
    prints.ShowR_planUzPr = [&dm](int kind, int fund) { estimates::ShowR_planUzPr(dm, kind, fund); };
    estimates::TfrmR_KoshtUz window(dm, gauge, prints);
    window.show();
    QApplication::setActiveWindow(&window);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Only the previews are cleared, so a message shown for the first item would fail the
        // second one too.
        folder.previews.clear();

        trigger(&window, c.item);

        EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
        // Ends the whole test on a wrong count, since front() below needs a document.
        ASSERT_EQ(folder.previews.size(), 1u);
        const report::LaidOutDocument &document = folder.previews.front();
        // A heading broken over several lines comes back as one text per line; joining with spaces
        // restores the sentence.
        EXPECT_EQ(textsOf(document, u"title"_s, u"heading"_s).join(u' '), c.heading);
        // Only the plan row of the fund may print: 1200.00 of code 11 as "1 200", 240.00 of code
        // 12 as "240".
        EXPECT_EQ(textsOf(document, u"detail"_s, u"amount_SUTVR"_s), c.years);
    }
}

} // namespace
