/*
 * Checks the prints made from one plan certificate of the demo folder: the unit's register, the
 * general-fund certificates and the way the progress window behaves around them. A fixture
 * prepares the folder, data module and ministry register, and collects previews through a shared
 * hook that it clears on destruction. The tests share one pick callback, while the last one swaps
 * the recording gauge for real progress windows and watches dialogs and previews as they appear.
 */
#include "estimate_change_editors/changeeditorwindows.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/generalfundcertificate.h"
#include "estimate_change_registers/forming/registerprint.h"

#include "fixtures/demofolder.h"

#include "app/progresswindows.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"
#include "support/panelwatch.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QPlainTextEdit>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The ministry's register of the demo folder in the individual mode, the
// previews it ends in kept.
class DemoPlanPrints : public testing::Test {
protected:
    // The register is created in the body, not as an initialised member, so that the settings are
    // filled in and both connections are open by then.
    DemoPlanPrints()
    {
        fixtures::buildDemoFolder(folder.path());
        dm.settings.OnYear = QString::number(qz::today().year());
        dm.settings.BudgetKind = dm.settings.BudgetVidB = u"ДБ"_s;
        dm.settings.Vrosp = u"інд."_s;
        dm.ADOConnection1.open();
        dm.ADOConnection2.open();
        reg = std::make_unique<estimate_change_registers::ChangeRegister>(dm, gauge,
                                                                          estimate_change_registers::ministryProfile());
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
    }
    // The hook captured this fixture, so leaving it set would let a later print write into a
    // destroyed object. Doing it in the destructor also covers tests that stop at a failed ASSERT.
    ~DemoPlanPrints() override { ui::setReportPreviewShower({}); }

    // Picks the plan certificate "Д-9".
    static QString pickPlanCertificate(common::Tdm &module, data::MemTable &list)
    {
        // Without the row the pick gives an empty string and does not confirm, so a demo folder
        // lacking the certificate shows up as a missing preview.
        if (!list.locate({u"NOM"_s}, {u"Д-9"_s}))
            return QString();
        module.PickConfirmed = 1;
        return u"Д-9"_s;
    }

    // Members are built in this order and destroyed in reverse: the data module needs the folder's
    // path, and the register is built on the module and the gauge, so those must come first and go
    // last.
    testsupport::TempFolder folder;
    common::Tdm dm{common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)}};
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    std::unique_ptr<estimate_change_registers::ChangeRegister> reg; // of the working year
    std::vector<report::LaidOutDocument> previews;
};

// "Зміни помісячного плану" ends in the unit's register of the certificate:
// the totals and the change rows of both funds and both programmes.
TEST_F(DemoPlanPrints, ThePlanRegisterPrintsTheUnitsCertificate)
{
    estimate_change_registers::acPrintPlanZmZfExecute(*reg, estimate_change_editors::changeRegisterWindows(),
                                                      pickPlanCertificate);
    ASSERT_EQ(previews.size(), 1u) << messages.shown.join(u'|').toStdString();
    // Fourteen characters reach the space after the number, which keeps "Д-9" from matching a
    // longer number such as "Д-90".
    EXPECT_EQ(testsupport::textOf(previews[0], u"title"_s, u"certificate"_s).left(14), u"довідка № Д-9 "_s);
    EXPECT_GT(testsupport::linesOf(previews[0], u"detail"_s, u"dCode"_s).size(), 5);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// The general-fund plan certificate ends in one certificate a programme,
// each with its total line.
TEST_F(DemoPlanPrints, TheGeneralFundCertificatePrintsEachProgramme)
{
    // A local copy of the window set, so emptying one entry affects this test alone.
    estimate_change_registers::ChangeRegisterWindows windows = estimate_change_editors::changeRegisterWindows();
    windows.ShowR_iPlanPidstava = {}; // the basis stays as set
    dm.BasisText = u"Згідно довідки Мінфіну"_s;
    EXPECT_TRUE(estimate_change_registers::acFormPlanZmZFI2(*reg, windows, nullptr, pickPlanCertificate));
    // One document for each of the two programmes; the loop below then holds both to the same
    // total and basis.
    ASSERT_EQ(previews.size(), 2u) << messages.shown.join(u'|').toStdString();
    for (const report::LaidOutDocument &certificate : previews) {
        EXPECT_EQ(testsupport::textOf(certificate, u"total"_s, u"tName"_s), u"УСЬОГО"_s);
        EXPECT_TRUE(
            testsupport::textOf(certificate, u"title"_s, u"basis"_s).startsWith(u"Згідно довідки Мінфіну № Д-9"));
    }
}

// The progress window of each programme steps aside for the basis dialog, so
// that "Продовжити" can be pressed, and for the preview.
TEST_F(DemoPlanPrints, TheProgressWindowStepsAsideForTheBasisDialogAndThePreview)
{
    // Declared before the register and the watch that refer to it, so it is destroyed after them.
    app::GaugeWindows progress;
    // A second register over the fixture's data module, because the fixture's own one reports to
    // the recording gauge and has no window to hide.
    estimate_change_registers::ChangeRegister shown(dm, progress, estimate_change_registers::ministryProfile());
    // The watch calls this lambda to learn whether the progress window is visible at a given
    // moment; the answer appears in its log as the panel state.
    testsupport::PanelWatch watch([&progress] { return progress.frmGauge()->isVisible(); });
    // Presses the button by its object name, so the basis dialog closes without a user and the
    // forming can go on.
    watch.answerDialogs(u"frmR_iPlanPidstava"_s, u"btnContinue"_s);

    EXPECT_TRUE(estimate_change_registers::acFormPlanZmZFI2(shown, estimate_change_editors::changeRegisterWindows(),
                                                            nullptr, pickPlanCertificate));

    // Previews are counted on the watch here, not in the fixture's vector. The assertion also
    // guards the use of the first preview's title below.
    ASSERT_EQ(watch.previews.size(), 2u) << watch.shown.join(u'|').toStdString();
    // One programme leaves two log entries, the dialog and then the preview, each with the panel
    // hidden. Two programmes give the step twice, four entries in all, and since the first title
    // is used for both, the two previews must share it.
    const QString step =
        u"Вкажіть підставу / panel hidden|preview: "_s + watch.previews[0].title + u" / panel hidden"_s;
    EXPECT_EQ(watch.seen.join(u'|').toStdString(), (step + u'|' + step).toStdString());
    EXPECT_TRUE(progress.frmGauge()->Memo1->toPlainText().contains(u"Формування даних для звіту"_s))
        << "the forming's own progress window";
    // Stepping aside must not end with the window back on screen once the last preview is done.
    EXPECT_FALSE(progress.frmGauge()->isVisible());
}

} // namespace
