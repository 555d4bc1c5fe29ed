/*
 * Runs the monthly plan print on a demo folder, once with the ministry profile and once with the
 * main unit profile, and checks the laid-out document handed to the preview hook. Each pass sets
 * the data module's settings and opens its connection before building the register on it. A
 * callback answers the certificate pick, and the hook collects the result for the checks.
 */
#include "estimate_change_editors/changeeditorwindows.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/registerprint.h"

#include "fixtures/demofolder.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;

// The print of monthly plan changes in the group mode ends, in both
// registers, in the consolidated register of the demo's credit certificate
// "Д-3": the units of both offices, each under its office (Vinnytsia's
// office 2 before Kyiv's 26).
TEST(DemoConsolidatedPlan, BothRegistersPrintTheUnitsOfBothOffices)
{
    // Declared outside the loop, so both passes read the same demo data and the folder outlives
    // each pass's data module.
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    for (const bool ministry : {true, false}) {
        SCOPED_TRACE(ministry ? "ministry" : "main unit");
        common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)});
        dm.settings.OnYear = QString::number(qz::today().year());
        dm.settings.BudgetKind = dm.settings.BudgetVidB = u"ДБ"_s;
        dm.settings.Vrosp = u8("звед.");
        dm.ADOConnection2.open();
        testsupport::RecordingGauge gauge;
        testsupport::RecordingMessages messages;
        estimate_change_registers::ChangeRegister reg(dm, gauge,
                                                      ministry ? estimate_change_registers::ministryProfile()
                                                               : estimate_change_registers::mainUnitProfile());
        reg.setKind(2);

        std::vector<report::LaidOutDocument> previews;
        // The hook holds a reference to this pass's vector, so it has to be cleared before the
        // vector goes out of scope.
        ui::setReportPreviewShower(
            [&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
        estimate_change_registers::acPrintPlanZmZfExecute(reg, estimate_change_editors::changeRegisterWindows(),
                                                          [](common::Tdm &module, data::MemTable &list) {
                                                              // When the number is not in the list, the pick
                                                              // returns an empty string and leaves PickConfirmed
                                                              // untouched; only a found row confirms.
                                                              if (!list.locate({u"NOM"_s}, {u8("Д-3")}))
                                                                  return QString();
                                                              module.PickConfirmed = 1;
                                                              return u8("Д-3");
                                                          });
        // Cleared ahead of the assertion below, because a failed ASSERT returns from the test at
        // once and would leave the hook pointing at a dead vector.
        ui::setReportPreviewShower({});

        ASSERT_EQ(previews.size(), 1u) << messages.shown.join(u'|').toStdString();
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
        // The test never assigns EditMode, so the value comes out of the run itself: 2 with the
        // ministry profile, 1 with the main unit one.
        EXPECT_EQ(dm.EditMode, ministry ? 2 : 1);
        EXPECT_EQ(testsupport::linesOf(previews[0], u"officeHeader"_s, u"officeCode"_s).size(), 2);
        // Comparing whole lists fixes the order as well as the names, so swapped offices or a
        // repeated unit header fail here.
        EXPECT_EQ(testsupport::linesOf(previews[0], u"unitHeader"_s, u"unitName"_s),
                  (QStringList{u8("Вінницька філія державної установи \"Центр бюджетного обліку\""),
                               u8("Державна установа \"Центр бюджетного обліку\"")}));
        EXPECT_TRUE(testsupport::textOf(previews[0], u"title"_s, u"plan"_s).contains(u8("надання кредитів")));
        // Checks both ways: the ministry's certificate line must contain the text, and the main
        // unit's must not.
        EXPECT_EQ(testsupport::textOf(previews[0], u"title"_s, u"certificate"_s).contains(u8("МФУ")), ministry);
    }
}

} // namespace
