#include "estimate_change_editors/changeeditorwindows.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/noticecheck.h"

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

using testsupport::linesOf;

namespace {

// The demo folder's first ministry certificate against its annual notice:
// the notice's line of KEKV 2282, which the certificate lacks, is the one
// deviation.
TEST(DemoDeviationProtocol, TheFirstCertificateDeviatesFromItsNoticeInOneCode)
{
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.BudgetKind = dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.ADOConnection2.open();
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    estimate_change_registers::ChangeRegister reg(dm, gauge, estimate_change_registers::ministryProfile());
    reg.setKind(1);
    estimate_change_registers::loadChanges(reg, estimate_change_registers::kAllCertificates);
    ASSERT_TRUE(dm.dxMemZminv_gg.locate({u"NOM"_qs, u"KEKV"_qs, u"SK"_qs}, {u"Д-1"_qs, 2210, 10}));

    std::vector<report::LaidOutDocument> previews;
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
    estimate_change_registers::acCheckZmR(reg, estimate_change_editors::changeRegisterWindows(), nullptr);
    ui::setReportPreviewShower({});
    ASSERT_EQ(previews.size(), 1u) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(linesOf(previews[0], u"groupFooter"_qs, u"kekv"_qs), (QStringList{u"2210"_qs, u"2282"_qs}));
    EXPECT_EQ(linesOf(previews[0], u"groupFooter"_qs, u"Nrvg"_qs), (QStringList{u"0"_qs, u"4 500"_qs}));
    EXPECT_EQ(linesOf(previews[0], u"summary"_qs, u"Nuvg"_qs), QStringList{u"4 500"_qs});
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

} // namespace
