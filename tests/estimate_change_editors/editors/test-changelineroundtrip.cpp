/*
 * Each test fills an editor window as a user would, saves, exports the certificate through the
 * same register and reads the exported file back. The window and the export meet only in the
 * register and its change table, so the save must succeed before the export has anything to find.
 * The expected map names the fields that are not zero amounts, and the comparison runs over the
 * fields of the file itself, so an unexpected amount in some other field is noticed too.
 */
#include "estimate_change_editors/editorfolder.h"
#include "estimate_change_registers/exchange/exchangecases.h"

#include "estimate_change_editors/editors/tfrmkoshtzmf.h"
#include "estimate_change_editors/editors/tfrmplanzmf.h"

#include "estimate_change_registers/exchange/changeexport.h"

#include "common/tdm.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"
#include "support/recordingsavechooser.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

// A line typed into the editor and saved, then its certificate exported: the
// change file holds the line as the editor's logic made it, every amount not
// typed 0 and the special fund the sum of its parts.
TEST(ChangeLineRoundTrip, ALineSavedByTheEditorIsExportedAsItWasTyped)
{
    EditorFolder folder;
    folder.dm().OwnKpol = u"350021"_qs;
    TfrmKoshtZmf window(folder.reg, 1);
    window.fill();
    window.show();
    window.cxNdov->setText(u"Д-9"_qs);
    ui::setOptionalDate(window.Dat, QDate(2026, 5, 4));
    // This programme is in the dictionary but in no stored line, so the save meets no duplicate.
    window.cxKpk->setText(u"3501020"_qs);
    window.cxKpol->setText(u"350022"_qs);
    window.cxSrk->setText(u"2"_qs);
    window.cxKekv->setText(u"2240"_qs);
    window.cxSUTVG->setText(u"70"_qs);
    window.cxS10x[0]->setText(u"5"_qs);
    // The index is the place of the box, not the last digit of its field: cxS20x[4] is read back
    // as S205, whereas cxS10x[0] is S100.
    window.cxS20x[4]->setText(u"0.5"_qs);
    window.bSave->click();
    // Exactly one message, the success one, may have been shown; a refusal would end the test
    // before the export.
    ASSERT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу змін кошторисів !"_qs});

    testsupport::TempFolder media;
    // The chooser is not handed to the export, so it has to exist before the call and stay alive
    // through it, with the answer already queued.
    testsupport::RecordingSaveChooser chooser;
    chooser.answers = {media.file(u"Zminv_350021.dbf"_qs)};
    // Only the certificate with this number and date is marked. The folder's four stored lines
    // belong to other certificates, which is why a single record is expected.
    estimate_change_registers::exportChanges(folder.reg, changetests::marking({{u"Д-9"_qs, u"2026-05-04"_qs}}),
                                             nullptr);

    const testsupport::DbfRead read = testsupport::readDbf(media.file(u"Zminv_350021.dbf"_qs));
    ASSERT_EQ(read.records.size(), 1u);
    // Some values were never typed: VTRV 3 is what the network table holds for recipient 350022 in
    // office 26, and the totals follow from the parts. SUTVSG is 5 + 0.5 = 5.50, without the 70 of
    // SUTVG.
    std::map<QString, QString> golden = {{u"BUDGET"_qs, u"9900000000"_qs},
                                         {u"SRK"_qs, u"2"_qs},
                                         {u"NR"_qs, u"4"_qs},
                                         {u"NOM"_qs, u"Д-9"_qs},
                                         {u"DAT"_qs, u"20260504"_qs},
                                         {u"KVK"_qs, u"350"_qs},
                                         {u"KPOL"_qs, u"350022"_qs},
                                         {u"UTRV"_qs, u"26"_qs},
                                         {u"VTRV"_qs, u"3"_qs},
                                         {u"KPK"_qs, u"3501020"_qs},
                                         {u"KFK"_qs, u"0"_qs},
                                         {u"KEKV"_qs, u"2240"_qs},
                                         {u"SK"_qs, u"10"_qs},
                                         {u"SUTVG"_qs, u"70.00"_qs},
                                         {u"S100"_qs, u"5.00"_qs},
                                         {u"SUTVS"_qs, u"5.00"_qs},
                                         {u"S205"_qs, u"0.50"_qs},
                                         {u"SUTVD"_qs, u"0.50"_qs},
                                         {u"SUTVSG"_qs, u"5.50"_qs}};
    // Names and values are paired by index below, so their counts must agree first.
    ASSERT_EQ(read.fields.size(), std::size_t(read.records[0].size()));
    for (std::size_t i = 0; i < read.fields.size(); ++i) {
        const QString &name = read.fields[i].name;
        const auto value = golden.find(name);
        // Every other field is an amount of the line, 0.
        EXPECT_EQ(read.records[0][qsizetype(i)], value == golden.end() ? u"0.00"_qs : value->second)
            << name.toStdString();
    }
}

// A monthly line of each fund typed into its editor and saved, then its
// certificate exported: the months and their year as typed, SK by the fund,
// every annual amount 0.
TEST(ChangeLineRoundTrip, AMonthlyLineOfEachFundIsExportedAsItWasTyped)
{
    for (const bool specialFund : {false, true}) {
        SCOPED_TRACE(specialFund);
        // Each fund gets a fresh folder; otherwise the second pass would work on a table already
        // holding the line saved by the first, under the same number and codes.
        EditorFolder folder;
        folder.dm().OwnKpol = u"350021"_qs;
        TfrmPlanZmf window(folder.reg, 1);
        window.fill();
        window.show();
        window.cxNdov->setText(u"Д-9"_qs);
        ui::setOptionalDate(window.Dat, QDate(2026, 5, 4));
        // The choice of fund is read back through SK alone, 12 when checked and 11 when not;
        // everything else typed and expected is the same in both passes.
        window.special->setChecked(specialFund);
        window.cxKpk->setText(u"3501020"_qs);
        window.cxKpol->setText(u"350022"_qs);
        window.cxSrk->setText(u"2"_qs);
        window.cxKekv->setText(u"2240"_qs);
        // The boxes count from 0 and the fields from 1, so [0] is SUTV1 and [11] is SUTV12. A
        // month may be negative: the year's SUTVR is expected as 70 - 5 = 65.
        window.cxSUTV[0]->setText(u"70"_qs);
        window.cxSUTV[11]->setText(u"-5"_qs);
        window.bSave->click();
        // The monthly editor reports a successful save with the same text as the annual one, and
        // again nothing else may be shown.
        ASSERT_EQ(folder.messages.shown, QStringList{u"message: Запис внесено в базу змін кошторисів !"_qs});

        testsupport::TempFolder media;
        testsupport::RecordingSaveChooser chooser;
        chooser.answers = {media.file(u"Zminv_350021.dbf"_qs)};
        // The export works from the same register as for annual lines; the folder's own annual
        // lines stay out, as their certificates are not marked.
        estimate_change_registers::exportChanges(folder.reg, changetests::marking({{u"Д-9"_qs, u"2026-05-04"_qs}}),
                                                 nullptr);

        const testsupport::DbfRead read = testsupport::readDbf(media.file(u"Zminv_350021.dbf"_qs));
        ASSERT_EQ(read.records.size(), 1u);
        const std::map<QString, QString> golden = {{u"BUDGET"_qs, u"9900000000"_qs},
                                                   {u"SRK"_qs, u"2"_qs},
                                                   {u"NR"_qs, u"4"_qs},
                                                   {u"NOM"_qs, u"Д-9"_qs},
                                                   {u"DAT"_qs, u"20260504"_qs},
                                                   {u"KVK"_qs, u"350"_qs},
                                                   {u"KPOL"_qs, u"350022"_qs},
                                                   {u"UTRV"_qs, u"26"_qs},
                                                   {u"VTRV"_qs, u"3"_qs},
                                                   {u"KPK"_qs, u"3501020"_qs},
                                                   {u"KFK"_qs, u"0"_qs},
                                                   {u"KEKV"_qs, u"2240"_qs},
                                                   {u"SK"_qs, specialFund ? u"12"_qs : u"11"_qs},
                                                   {u"SUTVR"_qs, u"65.00"_qs},
                                                   {u"SUTV1"_qs, u"70.00"_qs},
                                                   {u"SUTV12"_qs, u"-5.00"_qs}};
        ASSERT_EQ(read.fields.size(), std::size_t(read.records[0].size()));
        // Annual fields such as SUTVG and S100 are not in the map, so this loop is what holds them
        // to 0.00 in a monthly line, along with the ten months left untyped.
        for (std::size_t i = 0; i < read.fields.size(); ++i) {
            const QString &name = read.fields[i].name;
            const auto value = golden.find(name);
            // Every other field is an amount of the line, 0.
            EXPECT_EQ(read.records[0][qsizetype(i)], value == golden.end() ? u"0.00"_qs : value->second)
                << name.toStdString();
        }
    }
}

} // namespace
