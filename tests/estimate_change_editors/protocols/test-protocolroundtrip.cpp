#include "estimate_change_editors/notices/noticefolder.h"

#include "estimate_change_editors/changeeditorwindows.h"
#include "estimate_change_editors/editors/tfrmkoshtzmf.h"
#include "estimate_change_editors/notices/tfrmdovkoshtzmf.h"

#include "estimate_change_registers/core/noticecheck.h"

#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"
#include "platform/ui/reportpreview.h"
#include "support/poppler.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

class ProtocolRoundTrip : public NoticeEditorTest { };

// A notice typed in its editor line by line (fifty lines of 1 thousand for
// 2210, one of 2.5 thousand for 2240) and two change lines of its number and
// date typed in theirs, then the register's check: the protocol of two pages
// reads back from its PDF with the notice in hryvnias, each code's deviation
// and the total.
TEST_F(ProtocolRoundTrip, ANoticeAndItsChangesTypedInTheEditorsPrintTheirDeviations)
{
    {
        TfrmDovKoshtZmf notice(folder.reg);
        notice.fill();
        showActiveWindow(notice);
        notice.cxNmin->setText(u"Д-5"_qs);
        ui::setOptionalDate(notice.cxDtsp, QDate(2026, 6, 10));
        notice.cxKpk->setText(u"3501010"_qs);
        for (int line = 0; line <= 50; ++line) {
            notice.cxKekv->setText(line < 50 ? u"2210"_qs : u"2240"_qs);
            notice.cxSUTVG->setText(line < 50 ? u"1"_qs : u"2.5"_qs);
            notice.bSave->click();
        }
    }
    {
        TfrmKoshtZmf change(folder.reg, 1);
        change.fill();
        change.show();
        change.cxNdov->setText(u"Д-5"_qs);
        ui::setOptionalDate(change.Dat, QDate(2026, 6, 10));
        change.cxKpk->setText(u"3501010"_qs);
        change.cxKpol->setText(u"350021"_qs);
        change.cxSrk->setText(u"2"_qs);
        for (const auto &[kekv, amount] : {std::pair{u"2210"_qs, u"46000"_qs}, std::pair{u"2240"_qs, u"2000"_qs}}) {
            change.cxKekv->setText(kekv);
            change.cxSUTVG->setText(amount);
            change.bSave->click();
        }
    }
    ASSERT_EQ(folder.messages.shown.size(), 53) << folder.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(folder.messages.shown.back(), u"message: Запис внесено в базу змін кошторисів !"_qs);

    folder.reload();
    folder.goToLine(u"Д-5"_qs, 2210);
    std::vector<report::LaidOutDocument> previews;
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
    estimate_change_registers::acCheckZmR(folder.reg, changeRegisterWindows(), nullptr);
    ui::setReportPreviewShower({});
    ASSERT_EQ(previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(previews[0].pages.size(), 2u);

    testsupport::TempFolder media;
    const QString pdf = media.file(u"protocol.pdf"_qs);
    EXPECT_EQ(testsupport::wordsReadOtherwise(previews[0], pdf), QStringList());
    const QStringList text = testsupport::pdfText(pdf);
    testsupport::expectLinesInOrder(
        text,
        {u"Протокол відхилень сум змін річного кошторису від відповідних сум довідок Мінфіну"_qs,
         u"довідка № Д-5 від 10 червня 2026р."_qs, u"КВК 350 (грн.)"_qs, u"3501010 2210 Довідка Мінфіну 1 000"_qs,
         u"Стор. 1"_qs, u"3501010 2210 Довідка Мінфіну 1 000"_qs,
         u"350021 26 1 3501010 2210 Зміни згідно довідки 46 000"_qs, u"Відхилення: 2210 4 000 0"_qs,
         u"3501010 2240 Довідка Мінфіну 2 500"_qs, u"350021 26 1 3501010 2240 Зміни згідно довідки 2 000"_qs,
         u"Відхилення: 2240 500 0"_qs, u"Всього відхилення: 4 500 0"_qs, u"Стор. 2"_qs});
}

} // namespace
