/*
 * Runs the register print for one certificate of the demo folder and checks both of its outcomes:
 * the document caught by the preview hook and the message recorded in place of a second document.
 * The data module is configured and connected before the register is built on it, and a callback
 * picks the certificate.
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

#include <QDate>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The print of the ministry register in the individual mode ends in the
// register of the demo unit's certificate, then the special-fund summary.
TEST(DemoIndividualPrint, TheRegisterPrintsTheUnitsCertificate)
{
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)});
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.BudgetKind = dm.settings.BudgetVidB = u"ДБ"_s;
    dm.settings.Vrosp = u"інд."_s;
    dm.ADOConnection2.open();
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    estimate_change_registers::ChangeRegister reg(dm, gauge, estimate_change_registers::ministryProfile());

    std::vector<report::LaidOutDocument> previews;
    // The lambda refers to a local vector, so the hook is cleared right after the print and before
    // any assertion can leave the test.
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
    // The print call takes this object as an argument; none of the checks below read it.
    estimate_change_registers::FormedCertificate chosen;
    estimate_change_registers::acPrintKoshtZmFExecute(reg, estimate_change_editors::changeRegisterWindows(), chosen,
                                                      [](common::Tdm &module, data::MemTable &list) {
                                                          // An empty string with PickConfirmed left alone is
                                                          // the answer when the demo data lacks the
                                                          // certificate.
                                                          if (!list.locate({u"NOM"_s}, {u"Д-1"_s}))
                                                              return QString();
                                                          module.PickConfirmed = 1;
                                                          return u"Д-1"_s;
                                                      });
    ui::setReportPreviewShower({});

    // One preview, not two, because the special-fund part ends in the message checked last; the
    // recorded messages are printed if the count differs.
    ASSERT_EQ(previews.size(), 1u) << messages.shown.join(u'|').toStdString();
    // The 14 characters run up to and including the space after the number, so a longer number
    // such as "Д-10" would not match.
    EXPECT_EQ(testsupport::textOf(previews[0], u"title"_s, u"certificate"_s).left(14), u"довідка № Д-1 "_s);
    EXPECT_EQ(testsupport::linesOf(previews[0], u"detail"_s, u"dCode"_s).size(), 4);
    // The certificate changes no special fund.
    EXPECT_EQ(messages.shown, QStringList{u"message: Інформація відсутня !"_s});
}

} // namespace
