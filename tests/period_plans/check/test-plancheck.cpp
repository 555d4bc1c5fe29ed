/*
 * Drives the plan-of-use check through its button, once from the main window's menu and once in a
 * register window opened directly. Both tests put recorders in place of the messages and the
 * preview, trigger the action acCheck and then read what was recorded. The first expects one
 * preview and no message, the second one message and no preview. The preview recorder fills a hook
 * shared by the program, so it has to be alive before the check runs.
 */
#include "period_plans/check/checkrows.h"

#include "period_plans/check/plancheck.h"
#include "period_plans/commands.h"
#include "period_plans/register/tfrmr_planv.h"

#include "app/tfrmmainform.h"
#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "platform/core/clock.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTimer>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;
using testsupport::linesOf;

namespace {

// Records the previews shown while it lives.
struct RecordedPreviews {
    RecordedPreviews()
    {
        // The lambda keeps a pointer to this object, so the destructor must take it out again;
        // left in place, a later preview would write into a vector that is gone.
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { shown.push_back(document); });
    }
    ~RecordedPreviews() { ui::setReportPreviewShower({}); }

    std::vector<report::LaidOutDocument> shown;
};

// The register the plans menu opens on the demo folder: its check is
// enabled and previews the protocol of the one key whose months fall short
// of its year, the demo unit's group 5000 under 2282.
TEST(PlanOfUseCheckButton, TheDemoRegisterPreviewsItsOneDeviation)
{
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.BudgetKind = dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.ADOConnection1.open();
    dm.ADOConnection2.open();
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    RecordedPreviews previews;

    app::TfrmMainForm mainForm(dm);
    registerPeriodPlanCommands(testsupport::mainWindowSite(dm, gauge, mainForm));
    bool enabled = false;
    // Queued before the menu action because that action opens a modal window and comes back when
    // it closes. The timer fires inside the window's event loop, runs the check there and leaves
    // by acExit; without that exit the test would hang.
    QTimer::singleShot(0, [&enabled] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            QAction *check = modal->findChild<QAction *>(u"acCheck"_qs);
            enabled = check->isEnabled();
            check->trigger();
            modal->findChild<QAction *>(u"acExit"_qs)->trigger();
        }
    });
    mainForm.findChild<QAction *>(u"N28"_qs)->trigger();
    // Also false if no modal window came up, since the lambda then does nothing.
    EXPECT_TRUE(enabled);
    EXPECT_EQ(messages.shown, QStringList());
    ASSERT_EQ(previews.shown.size(), 1u);
    const report::LaidOutDocument &protocol = previews.shown.front();
    EXPECT_EQ(linesOf(protocol, u"detail"_qs, u"kpol"_qs), QStringList{u"350021"_qs});
    EXPECT_EQ(linesOf(protocol, u"detail"_qs, u"kekvb"_qs), QStringList{u"2282"_qs});
    EXPECT_EQ(linesOf(protocol, u"detail"_qs, u"kekvr"_qs), QStringList{u"5000"_qs});
    EXPECT_EQ(linesOf(protocol, u"detail"_qs, u"difference"_qs), QStringList{u"1 200"_qs});
}

// Without the template of the work table: the failure text, no protocol.
TEST(PlanOfUseCheckButton, AMissingTemplateGivesTheFailureText)
{
    // No addCheckTemplate here: the year table is in place, but the work table cannot be made.
    PlanFolder folder;
    folder.addYearTable(kYearTable, {yearlyPlanRow(2210, "100.00")});
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    RecordedPreviews previews;
    TfrmR_PlanV window(folder.dm(), gauge, {.check = acCheckPvExecute});
    window.show();
    QAction *check = window.findChild<QAction *>(u"acCheck"_qs);
    ASSERT_TRUE(check->isEnabled());
    check->trigger();
    EXPECT_EQ(messages.shown,
              QStringList{u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs});
    EXPECT_TRUE(previews.shown.empty());
}

} // namespace
