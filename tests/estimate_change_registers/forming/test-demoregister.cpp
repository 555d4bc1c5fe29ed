/*
 * Prints the demo folder's register twice through the print action, first in the group mode and
 * then in the individual one, with recording callbacks in place of the preview windows. Each
 * callback notes what the register holds at the moment its window would open, so a single joined
 * string proves the modes, the contents and the order of the previews.
 */
#include "estimate_change_registers/forming/registerfixture.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/registerprint.h"

#include "fixtures/demofolder.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace estimate_change_registers;

namespace changetests {
namespace {

// The demo folder's ministry register of assignments, in either mode.
TEST(DemoChangeRegister, FormsTwoDepartmentsInTheGroupModeAndTheOneUnitInTheIndividualMode)
{
    // Declared first and so destroyed last, after the data module that works in it.
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.BudgetKind = dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.ADOConnection2.open();
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    ChangeRegister reg(dm, gauge, ministryProfile());

    QStringList previews;
    ChangeRegisterWindows windows;
    // The filter keeps rows with KEKV 0 and mark -2, that is the department and programme totals;
    // a row such as "3501010 0 2210 -2" does not match.
    windows.ShowR_koshtZmPr = [&](ChangeRegister &, int, QWidget *) {
        previews << registerRows(dm).filter(u" 0 -2 "_qs).join(u',');
    };
    windows.ShowR_koshtZmZsfPr = [&](ChangeRegister &, int, QWidget *) { previews << u"special fund"_qs; };
    // Only the row count is recorded here, the 4 in the expected string.
    windows.ShowR_ikoshtZmPr = [&](ChangeRegister &, QWidget *) {
        previews << QString::number(registerRows(dm).size());
    };
    windows.ShowR_ikoshtZmZsfPr_DB = [&](ChangeRegister &, QWidget *) { previews << u"special fund"_qs; };
    // Builds a pick that confirms only when the number is in the offered list; otherwise it
    // returns an empty string and leaves PickConfirmed alone. Capturing the bare pointer works
    // because callers pass string literals.
    const auto pick = [](const char *nom) {
        return [nom](common::Tdm &dm, data::MemTable &list) {
            if (!list.locate({u"NOM"_qs}, {QString::fromUtf8(nom)}))
                return QString();
            dm.PickConfirmed = 1;
            return QString::fromUtf8(nom);
        };
    };
    FormedCertificate chosen;
    // This setting selects the mode, so it has to be set before each print call.
    dm.settings.Vrosp = u"звед."_qs;
    acPrintKoshtZmFExecute(reg, windows, chosen, pick("Д-3"));
    dm.settings.Vrosp = u"інд."_qs;
    acPrintKoshtZmFExecute(reg, windows, chosen, pick("Д-1"));

    // The group totals of both departments (two units of department 350) and
    // their programme totals.
    EXPECT_EQ(previews.join(u'|').toStdString(),
              "2200000 0 0 -2 1500.00 0.00,2201000 0 0 -2 1500.00 0.00,2201010 0 0 -2 1500.00 0.00,"
              "3500000 0 0 -2 3100.00 0.00,3501000 0 0 -2 3100.00 0.00,3501010 0 0 -2 3100.00 0.00|special fund|"
              "4|special fund");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

} // namespace
} // namespace changetests
