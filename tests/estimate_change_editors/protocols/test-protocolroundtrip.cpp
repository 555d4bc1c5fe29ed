#include "estimate_change_editors/notices/noticefolder.h"

#include "estimate_change_editors/changeeditorwindows.h"
#include "estimate_change_editors/editors/tfrmkoshtzmf.h"
#include "estimate_change_editors/notices/tfrmdovkoshtzmf.h"

#include "estimate_change_registers/core/noticecheck.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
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

#include <utility>
#include <vector>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

using Lines = std::vector<std::pair<QString, QString>>; // economic code, amount

class ProtocolRoundTrip : public NoticeEditorTest {
protected:
    // Types the notice of `nom` of 10 June 2026 in its editor, a line per
    // code and amount (thousands) under the programme or functional code
    // in `code` (the box the budget's kind shows).
    void typeNotice(const QString &nom, const QString &code, const Lines &lines)
    {
        TfrmDovKoshtZmf notice(folder.reg);
        notice.fill();
        showActiveWindow(notice);
        notice.cxNmin->setText(nom);
        ui::setOptionalDate(notice.cxDtsp, QDate(2026, 6, 10));
        (folder.dm().settings.BudgetKind == u"ДБ"_qs ? notice.cxKpk : notice.cxKfk)->setText(code);
        for (const auto &[kekv, amount] : lines) {
            notice.cxKekv->setText(kekv);
            notice.cxSUTVG->setText(amount);
            notice.bSave->click();
        }
    }

    // Types change lines of unit 350021 under programme 3501010 with the
    // number and date of the notice.
    void typeChanges(const QString &nom, const Lines &lines)
    {
        TfrmKoshtZmf change(folder.reg, 1);
        change.fill();
        change.show();
        change.cxNdov->setText(nom);
        ui::setOptionalDate(change.Dat, QDate(2026, 6, 10));
        change.cxKpk->setText(u"3501010"_qs);
        change.cxKpol->setText(u"350021"_qs);
        change.cxSrk->setText(u"2"_qs);
        for (const auto &[kekv, amount] : lines) {
            change.cxKekv->setText(kekv);
            change.cxSUTVG->setText(amount);
            change.bSave->click();
        }
    }

    // The register's check on the line of `nom` at 2210: the protocol it
    // previews, written as a PDF that reads word for word, and its text.
    QStringList checkedProtocol(const QString &nom, size_t pages)
    {
        folder.reload();
        folder.goToLine(nom, 2210);
        std::vector<report::LaidOutDocument> previews;
        ui::setReportPreviewShower(
            [&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
        estimate_change_registers::acCheckZmR(folder.reg, changeRegisterWindows(), nullptr);
        ui::setReportPreviewShower({});
        if (previews.size() != 1u) {
            ADD_FAILURE() << folder.messages.shown.join(u'\n').toStdString();
            return {};
        }
        EXPECT_EQ(previews[0].pages.size(), pages);
        const QString pdf = media.file(u"protocol.pdf"_qs);
        EXPECT_EQ(testsupport::wordsReadOtherwise(previews[0], pdf), QStringList());
        return testsupport::pdfText(pdf);
    }

    testsupport::TempFolder media;
};

// A notice typed in its editor line by line (fifty lines of 1 thousand for
// 2210, one of 2.5 thousand for 2240) and two change lines of its number and
// date typed in theirs, then the register's check: the protocol of two pages
// reads back from its PDF with the notice in hryvnias, each code's deviation
// and the total.
TEST_F(ProtocolRoundTrip, ANoticeAndItsChangesTypedInTheEditorsPrintTheirDeviations)
{
    Lines notice(50, {u"2210"_qs, u"1"_qs});
    notice.push_back({u"2240"_qs, u"2.5"_qs});
    typeNotice(u"Д-5"_qs, u"3501010"_qs, notice);
    typeChanges(u"Д-5"_qs, {{u"2210"_qs, u"46000"_qs}, {u"2240"_qs, u"2000"_qs}});
    ASSERT_EQ(folder.messages.shown.size(), 53) << folder.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(folder.messages.shown.back(), u"message: Запис внесено в базу змін кошторисів !"_qs);

    testsupport::expectLinesInOrder(
        checkedProtocol(u"Д-5"_qs, 2),
        {u"Протокол відхилень сум змін річного кошторису від відповідних сум довідок Мінфіну"_qs,
         u"довідка № Д-5 від 10 червня 2026р."_qs, u"КВК 350 (грн.)"_qs, u"3501010 2210 Довідка Мінфіну 1 000"_qs,
         u"Стор. 1"_qs, u"3501010 2210 Довідка Мінфіну 1 000"_qs,
         u"350021 26 1 3501010 2210 Зміни згідно довідки 46 000"_qs, u"Відхилення: 2210 4 000 0"_qs,
         u"3501010 2240 Довідка Мінфіну 2 500"_qs, u"350021 26 1 3501010 2240 Зміни згідно довідки 2 000"_qs,
         u"Відхилення: 2240 500 0"_qs, u"Всього відхилення: 4 500 0"_qs, u"Стор. 2"_qs});
}

// A local budget under "ПКВМБ": the notice typed in its editor by its
// functional code, its change in the change editor by the programme code.
// They meet in the group of their economic code, and the protocol prints
// the deviation, not the whole notice, and the programme code as the
// certificates print it.
TEST_F(ProtocolRoundTrip, UnderProgrammeClassifiersANoticeAndItsChangeMeetInOneGroup)
{
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetKind = u"МБ"_qs;
    dm.settings.BudgetVidB = u"ПКВМБ"_qs;
    dm.dxMemR_ZppMb.replaceContent({{u"KPK"_qs, data::MemFieldKind::Integer}, {u"Namek"_qs}},
                                   {{qint64(3501010), u"Програма"_qs}});
    dm.dxMemR_ZppMb.open();
    typeNotice(u"Д-6"_qs, u"110"_qs, {{u"2210"_qs, u"1"_qs}});
    typeChanges(u"Д-6"_qs, {{u"2210"_qs, u"600"_qs}});
    ASSERT_EQ(folder.messages.shown.size(), 2) << folder.messages.shown.join(u'\n').toStdString();

    testsupport::expectLinesInOrder(checkedProtocol(u"Д-6"_qs, 1),
                                    {u"Код розп. ГУТРВ УТРВ КПК КЕКВ/ Довідка/зміни загальний фонд спеціальний фонд"_qs,
                                     u"0 2210 Довідка Мінфіну 1000.00"_qs,
                                     u"350021 26 1 1010 2210 Зміни згідно довідки 600.00"_qs,
                                     u"Відхилення: 2210 400.00 0.00"_qs, u"Всього відхилення: 400.00 0.00"_qs});
}

} // namespace
