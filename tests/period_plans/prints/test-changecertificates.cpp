#include "period_plans/forming/individualfixture.h"

#include "period_plans/forming/changelines.h"
#include "period_plans/prints/changecertificates.h"
#include "period_plans/prints/iplanvmzmprint.h"
#include "period_plans/prints/iplanvrzmprint.h"

#include "fixtures/dictionarylayouts.h"

#include "app/progresswindows.h"
#include "common/certificateprint.h"
#include "common/documents/leftoutcodes.h"
#include "common/documents/officialforms.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"
#include "support/panelwatch.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

const QStringList kCertificateCells = {u"dNumber"_qs, u"dName"_qs, u"dSUTVGR"_qs, u"dSUTVSGR"_qs, u"dSUTVTGR"_qs};

// A change row of certificate `nom` of 5 March 2026.
fixtures::Row changeOf(const char *nom, const UnitRow &row)
{
    fixtures::Row record = unitRow(row);
    // The number and the date go in as cells 2 and 3, which turns a plan row into a change row.
    // Everything behind them moves by two: KVK from 2 to 4, KPOL from 3 to 5. Tests that overwrite
    // a cell by position count in the new order.
    record.insert(record.begin() + 2, {QString::fromUtf8(nom), u"20260305"_qs});
    return record;
}

// An individual folder with the certificates' templates, its change table
// the test's; the pick list takes the certificate the test names, the basis
// dialog records its calls, previews are recorded.
class ChangeCertificates : public ::testing::Test {
protected:
    ChangeCertificates()
    {
        fixtures::FolderBuilder builder(folder.path());
        builder.addTable(u"Zzmpvri.Dbf"_qs, fixtures::PlanChangeCertificateFieldList(), {}, dbf::kLanguageByte866);
        builder.addTable(u"Zzmpvmi.Dbf"_qs, fixtures::PlanChangeMonthlyCertificateFieldList(), {},
                         dbf::kLanguageByte866);
        // Previews and basis dialogs write into the same events list, so their order against each
        // other can be checked. The callback holds this fixture and is therefore cleared in the
        // destructor.
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) {
            previews.push_back(document);
            events << u"preview"_qs;
        });
        const std::vector<data::MemField> programmes = {{"Kpk", data::MemFieldKind::Integer},
                                                        {"Namep", data::MemFieldKind::Text}};
        // Only 6011010 gets a name; the tests also print 6011020, which is not in this list.
        folder.dm().tbKpkMb.replaceContent(programmes, {{6011010, u"Програма Б"_qs}});
    }
    ~ChangeCertificates() override { ui::setReportPreviewShower({}); }

    CertificateWindows windows(const QString &nom, int sk = 10)
    {
        // nom and sk are captured by value, because the pick runs after this function has
        // returned. The first function is the pick list, the second the basis dialog.
        return {[this, nom, sk](common::Tdm &dm, data::MemTable &rows) {
                    // Starts anew at each pick, so after several prints listed shows what the last
                    // pick list offered.
                    listed.clear();
                    for (rows.first(); !rows.isEof(); rows.next())
                        listed << rows.fieldValue(u"Nom").toString().trimmed() + u'/'
                                + rows.fieldValue(u"Sk").toString() + u'/' + rows.fieldValue(u"Npor").toString();
                    // An empty nom plays the cancelled dialog, and so does a certificate that is
                    // not in the list. The number alone does not tell the fund: for "15" with SK
                    // 11 or 12 the same text is returned, and only the row located here differs.
                    if (nom.isEmpty() || !rows.locate({u"Nom"_qs, u"Sk"_qs}, {nom, sk}))
                        return QString();
                    dm.PickConfirmed = 1;
                    return nom;
                },
                [this] {
                    // Notes the mode at the moment the dialog opens, which shows that EditMode is
                    // set before the basis is asked.
                    events << u"basis %1"_qs.arg(folder.dm().EditMode);
                    folder.dm().BasisText = basis;
                }};
    }

    QString title(const report::LaidOutDocument &document, const QString &element)
    {
        return testsupport::textOf(document, u"title"_qs, element);
    }

    IndividualFolder folder;
    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    std::vector<report::LaidOutDocument> previews;
    QStringList events;
    QStringList listed;
    QString basis = u"Згідно довідки головного розпорядника"_qs;
};

// The breakdown of a certificate changing two codes of one hundred, read
// back from the work table in order; a longer number beginning with the
// same digits, another unit and a removed row stay out, a stored row of
// KVK 0 counts in the sums.
TEST_F(ChangeCertificates, YearlyLinesOfOneCertificateInOrder)
{
    fixtures::Row noDepartment = changeOf("15", {6011010, 0, 2281, 2120, 10, "7.00", "0.00"});
    // Counted in the change layout, see changeOf. Its 7.00 still has to reach the sum of 2120.
    noDepartment[4] = u"0"_qs; // KVK
    fixtures::Row otherUnit = changeOf("15", {6011010, 0, 2281, 2111, 10, "1000.00", "0.00"});
    otherUnit[5] = u"610022"_qs;
    // The list of deleted rows counts from 0, so 6 is the seventh row, the one of 5000.00. The
    // rows of certificate 151, of the other unit and of SK 11 are live and must be left out by
    // their keys.
    folder.addChangeTable(kChangeTable,
                          {changeOf("15", {6011010, 0, 2281, 2111, 10, "100.00", "0.00"}),
                           changeOf("15", {6011010, 0, 2281, 2120, 10, "50.00", "0.00"}),
                           changeOf("151", {6011010, 0, 2281, 2111, 10, "900.00", "0.00"}), otherUnit,
                           changeOf("15", {6011010, 0, 2281, 2111, 11, "300.00", nullptr}), noDepartment,
                           changeOf("15", {6011010, 0, 2281, 2111, 10, "5000.00", "0.00"})},
                          {6});

    // The first braces name the certificate by number, date, SK and unit; the second give KEKVB,
    // KPK and KFK, an order unlike that of UnitRow, which starts with KPK.
    formYearlyChangeLines(folder.dm(), kChangeTable, {u"15"_qs, QDate(2026, 3, 5), 10, 610021}, {2281, 6011010, 0});

    EXPECT_EQ(lineTexts(folder, u"ZmvriTmp.Dbf"_qs, {u"NOMR"_qs, u"DATR"_qs, u"SUTVGR"_qs, u"NKEKVR"_qs}),
              QStringList(
                  {u"17 10: 15/2026-03-05/157.00/ВИДАТКИ ТА НАДАННЯ КРЕДИТIВ-усього"_qs,
                   u"2000 10: 15/2026-03-05/157.00/Назва 2000"_qs, u"2100 10: 15/2026-03-05/157.00/Назва 2100"_qs,
                   u"2110 10: 15/2026-03-05/100.00/Назва 2110"_qs, u"2111 10: 15/2026-03-05/100.00/Назва 2111"_qs,
                   u"2120 10: 15/2026-03-05/57.00/Назва 2120"_qs, u"3000 10: 15/2026-03-05/0.00/Назва 3000"_qs,
                   u"4110 10: 15/2026-03-05/0.00/Назва 4110"_qs, u"4210 10: 15/2026-03-05/0.00/Назва 4210"_qs}));
}

// Two KPK of one certificate: two previews, each after the basis dialog in
// mode 11; the pick lists each certificate of the yearly rows once, a unit
// missing from "fpo.dbf" with an empty name; a removed row makes no
// combination.
TEST_F(ChangeCertificates, YearlyCertificateOnePreviewPerCombination)
{
    fixtures::Row stranger = changeOf("20", {6011010, 0, 2281, 2111, 10, "1.00", "0.00"});
    stranger[5] = u"999999"_qs;
    // Row 2 counted from 0 is the one of 6011030, and it carries the deletion mark. The last row
    // has SK 11 and belongs to the monthly certificate.
    folder.addChangeTable(kChangeTable,
                          {changeOf("15", {6011010, 0, 2281, 2111, 10, "100.00", "0.00"}),
                           changeOf("15", {6011020, 0, 2281, 2111, 10, "40.00", "0.00"}),
                           changeOf("15", {6011030, 0, 2281, 2111, 10, "60.00", "0.00"}), stranger,
                           changeOf("15", {6011010, 0, 2281, 2111, 11, "100.00", nullptr})},
                          {2});

    printChangeCertificate(folder.dm(), gauge, ChangeCertificate::Yearly, kChangeTable, windows(u"15"_qs));

    // Certificate 15 has two live rows with SK 10 but one entry. The empty name after the second
    // slash belongs to unit 999999.
    EXPECT_EQ(listed, QStringList({u"15/10/Школа"_qs, u"20/10/"_qs}));
    EXPECT_EQ(events, QStringList({u"basis 11"_qs, u"preview"_qs, u"basis 11"_qs, u"preview"_qs}));
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(title(previews[0], u"localProgrammeCode"_qs), u"6011010"_qs);
    EXPECT_EQ(title(previews[1], u"localProgrammeCode"_qs), u"6011020"_qs);
    EXPECT_EQ(title(previews[1], u"basis"_qs), u"Згідно довідки головного розпорядника № 15 від 05 березня 2026р."_qs);
    // The gauge is shown anew for each programme and hidden once, after the last one.
    EXPECT_EQ(gauge.calls,
              QStringList({u"ShowGauge: КЕКВ: 2281, КПК: 6011010. Формування даних для звіту: зміни до плану "
                           "використання бюджетних коштів ..."_qs,
                           u"ShowGauge: КЕКВ: 2281, КПК: 6011020. Формування даних для звіту: зміни до плану "
                           "використання бюджетних коштів ..."_qs,
                           u"HideGauge"_qs}));
    EXPECT_EQ(folder.dm().EditMode, 11);
    EXPECT_TRUE(messages.shown.isEmpty());

    // Both lists grow from print to print, so they are emptied before the cancelled pick is
    // checked.
    events.clear();
    gauge.calls.clear();
    printChangeCertificate(folder.dm(), gauge, ChangeCertificate::Yearly, kChangeTable, windows(QString()));
    EXPECT_TRUE(events.isEmpty()) << "a cancelled pick forms nothing";
    EXPECT_TRUE(gauge.calls.isEmpty());

    // Without its template the print does not throw to the caller as acFormPlanVr does: it shows a
    // message and hides the gauge. The events are still empty from the clearing above, so the
    // failure comes before the basis is asked.
    ASSERT_TRUE(QFile::remove(folder.file(u"Zzmpvri.Dbf"_qs)));
    printChangeCertificate(folder.dm(), gauge, ChangeCertificate::Yearly, kChangeTable, windows(u"15"_qs));
    EXPECT_EQ(messages.shown,
              QStringList({u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs}));
    EXPECT_EQ(gauge.calls.back(), u"HideGauge"_qs);
    EXPECT_TRUE(events.isEmpty());
}

// The progress window of each programme steps aside for the basis dialog
// and the preview, though the certificate never hides it before them.
TEST_F(ChangeCertificates, TheProgressWindowStepsAsideForTheBasisAndThePreview)
{
    folder.addChangeTable(kChangeTable,
                          {changeOf("15", {6011010, 0, 2281, 2111, 10, "100.00", "0.00"}),
                           changeOf("15", {6011020, 0, 2281, 2111, 10, "40.00", "0.00"})},
                          {});
    // Real progress windows take the place of the recording gauge, because visibility is what
    // counts here.
    app::GaugeWindows progress;
    testsupport::PanelWatch watch([&progress] { return progress.frmGauge()->isVisible(); });
    CertificateWindows shown = windows(u"15"_qs);
    // Replaces the basis dialog of windows(), so neither BasisText nor events is written. The
    // previews are read from the watch and not from the fixture's own list.
    shown.askBasis = [&watch] { watch.showDialog(u"basis"_qs); };

    printChangeCertificate(folder.dm(), progress, ChangeCertificate::Yearly, kChangeTable, shown);

    ASSERT_EQ(watch.previews.size(), 2u);
    const QString preview = u"preview: "_qs + watch.previews[0].title + u" / panel hidden"_qs;
    // The panel is up again before the second basis, so it comes back for each programme. One
    // preview text serves both, as the two documents share their title.
    EXPECT_EQ(watch.seen,
              QStringList({u"before basis / panel up"_qs, u"basis / panel hidden"_qs, preview,
                           u"before basis / panel up"_qs, u"basis / panel hidden"_qs, preview}));
    EXPECT_FALSE(progress.frmGauge()->isVisible());
}

// The lines numbered and styled as the yearly plan's; amounts by SumK, a
// total without a general fund "x", a zero code line 0.
TEST_F(ChangeCertificates, YearlyAmountsBySumK)
{
    struct Case {
        const char *sumK;
        const char *general;
        QString total;
        QString last;
    };
    // With "грн." amounts are rounded to whole units: 1234.56 prints as 1 235, and the sum 1244.56
    // as 1 245. With "коп." both decimals stay. In the third case the general fund is 0.00, which
    // prints as "x" in the total line but as 0 in a code line.
    const Case cases[] = {
        {"грн.", "1234.56", u"1 | ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ-усього | 1 235 | 10 | 1 245"_qs,
         u"1.4 | Назва 4210 | 0 | 0 | 0"_qs},
        {"коп.", "1234.56", u"1 | ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ-усього | 1 234.56 | 10.00 | 1 244.56"_qs,
         u"1.4 | Назва 4210 | 0.00 | 0.00 | 0.00"_qs},
        {"грн.", "0.00", u"1 | ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ-усього | x | 10 | 10"_qs,
         u"1.4 | Назва 4210 | 0 | 0 | 0"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.general);
        // The result is not checked, because in the first round there is no table to remove.
        QFile::remove(folder.file(kChangeTable));
        folder.addChangeTable(kChangeTable, {changeOf("15", {6011010, 0, 2281, 2111, 10, c.general, "10.00"})});
        folder.dm().settings.SumK = QString::fromUtf8(c.sumK);
        formYearlyChangeLines(folder.dm(), kChangeTable, {u"15"_qs, QDate(2026, 3, 5), 10, 610021}, {2281, 6011010, 0});
        const std::optional<report::LaidOutDocument> document = layOutR_iPlanVrZmPr(folder.dm());
        ASSERT_TRUE(document);
        const QStringList lines = testsupport::bandLines(*document, u"detail"_qs, kCertificateCells);
        // One line fewer than the nine of the two-code breakdown, because 2120 has no change here
        // and gets no line.
        ASSERT_EQ(lines.size(), 8);
        EXPECT_EQ(lines.front(), c.total);
        EXPECT_EQ(lines.back(), c.last);
    }
}

// The basis line from the positioned text: the proposed basis with the
// certificate in words, a typed basis alone.
TEST(ChangeCertificateBasis, ProposedBasisNamesTheCertificateATypedOneStandsAlone)
{
    struct Case {
        QString basis;
        QString line;
    };
    // The number is passed as "15  " with the padding of a table field and must print without it.
    // Only the proposed wording gets the number and the date added.
    const Case cases[] = {
        {u"Згідно довідки головного розпорядника"_qs,
         u"Згідно довідки головного розпорядника № 15 від 05 березня 2025р."_qs},
        {u"Лист управління № 7"_qs, u"Лист управління № 7"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(common::basisLine(common::BasisNaming::DefaultOnly, 11, c.basis, u"15  "_qs, QDate(2025, 3, 5)),
                  c.line);
}

// Both certificates read back from their PDFs: the title, the basis line,
// "Стор." on every page, no amount run into its neighbour.
TEST_F(ChangeCertificates, PdfsReadAsPrinted)
{
    // The yearly total is 1234567.89 - 50.00 = 1234517.89 in the general fund, and with the
    // special 100.00 it comes to 1234617.89. The last row has SK 11 and feeds the monthly form
    // only.
    folder.addChangeTable(kChangeTable,
                          {changeOf("15", {6011010, 0, 2281, 2111, 10, "1234567.89", "100.00"}),
                           changeOf("15", {6011010, 0, 2281, 2120, 10, "-50.00", "0.00"}),
                           changeOf("15",
                                    {6011010, 0, 2281, 2110, 11, "1234567.89", nullptr, "102880.66", "102880.63"})});
    folder.dm().settings.SumK = u"коп."_qs;
    // Set by hand, because the layouts are called directly and no dialog runs. The yearly basis
    // line depends on both values.
    folder.dm().EditMode = 11;
    folder.dm().BasisText = basis;
    const PlanCombination combination{2281, 6011010, 0};
    formYearlyChangeLines(folder.dm(), kChangeTable, {u"15"_qs, QDate(2026, 3, 5), 10, 610021}, combination);
    // The two formings write to different work tables, so both can run before either form is laid
    // out.
    formMonthlyChangeLines(folder.dm(), kChangeTable, {u"15"_qs, QDate(2026, 3, 5), 11, 610021}, combination,
                           {2110, 2120, 2220, 2230, 2270, 2700, 5000});
    const std::pair<std::optional<report::LaidOutDocument>, QStringList> forms[] = {
        {layOutR_iPlanVrZmPr(folder.dm()),
         {u"ЗАТВЕРДЖУЮ"_qs, u"ДОВІДКА"_qs, u"про зміни до плану використання бюджетних коштів"_qs, u"на 2026 рік"_qs,
          u"Згідно довідки головного розпорядника № 15 від 05 березня 2026р."_qs,
          u"ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ-усього 1 234 517.89 100.00 1 234 617.89"_qs}},
        {layOutR_iPlanVmZmPr(folder.dm()),
         {u"ДОВІДКА"_qs, u"про зміни до помісячного плану використання бюджетних коштів"_qs, u"на 2026 рік"_qs,
          u"Згідно довідки головного розпорядника Довідка №15 від 05.03.2026"_qs, u"загальний"_qs,
          u"УСЬОГО 1 234 567.89 102 880.66"_qs}},
    };
    for (const auto &[document, expected] : forms) {
        ASSERT_TRUE(document);
        const QString pdf = folder.file(u"form.pdf"_qs);
        // Has to come before the words are read below, since this call writes the PDF. Both forms
        // use the same file name, and the second replaces the first.
        EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
        QStringList all;
        for (const testsupport::PdfPage &page : testsupport::pdfWords(pdf)) {
            const QStringList lines = testsupport::pdfLines(page);
            EXPECT_TRUE(
                std::any_of(lines.begin(), lines.end(), [](const QString &line) { return line.contains(u"Стор."); }));
            all << lines;
        }
        qsizetype from = 0;
        for (const QString &text : expected) {
            const auto found = std::find_if(all.begin() + from, all.end(),
                                            [&text](const QString &line) { return line.contains(text); });
            // Stops the test here, because the next step would otherwise count on from the end of
            // the list.
            ASSERT_NE(found, all.end()) << text.toStdString() << "\n" << all.join(u'\n').toStdString();
            from = found - all.begin() + 1;
        }
    }
}

// A monthly change of one of the fixed codes only, in two rows: every fixed
// line in the classification's order, the code's line the sum of its rows
// and the total equal to that line; the pick lists the certificate once per
// fund, and the special fund's row prints its fund and only its rows,
// without asking a basis.
TEST_F(ChangeCertificates, MonthlyFixedLinesOfTheChosenFund)
{
    // The two rows of 2270 add up to 30.00 - 10.00 = 20, with 10.00 - 5.00 = 5 in SUTV1R and 20.00
    // + 0.00 = 20 in SUTV12R. The row with SK 12 is the special fund, and the one with SK 10 must
    // not appear in the monthly pick list.
    folder.addChangeTable(kChangeTable,
                          {changeOf("15", {6011010, 0, 2281, 2270, 11, "30.00", nullptr, "10.00", "20.00"}),
                           changeOf("15", {6011010, 0, 2281, 2270, 11, "-10.00", nullptr, "-5.00", "0.00"}),
                           changeOf("15", {6011010, 0, 2281, 2110, 12, "5.00", nullptr, "5.00", "0.00"}),
                           changeOf("15", {6011010, 0, 2281, 2111, 10, "5.00", "0.00"})});
    // Any value other than 11 would do: it has to be unchanged after both prints, as the monthly
    // certificate does not switch to the mode of the basis dialog.
    folder.dm().EditMode = 3;
    const QStringList cells = {u"dName"_qs, u"dSUTVRR"_qs, u"dSUTV1R"_qs, u"dSUTV12R"_qs};
    const QStringList totals = {u"tCaption"_qs, u"tSUTVRR"_qs, u"tSUTV1R"_qs, u"tSUTV12R"_qs};

    // Both prints name certificate 15; the SK of the picked row decides which fund is printed.
    printChangeCertificate(folder.dm(), gauge, ChangeCertificate::Monthly, kChangeTable, windows(u"15"_qs, 11));
    printChangeCertificate(folder.dm(), gauge, ChangeCertificate::Monthly, kChangeTable, windows(u"15"_qs, 12));

    EXPECT_EQ(listed, QStringList({u"15/11/Школа"_qs, u"15/12/Школа"_qs}));
    EXPECT_EQ(events, QStringList({u"preview"_qs, u"preview"_qs}));
    EXPECT_EQ(folder.dm().EditMode, 3);
    ASSERT_EQ(previews.size(), 2u);
    // The amounts have no decimals because planModule sets SumK to "грн.".
    EXPECT_EQ(testsupport::bandLines(previews[0], u"detail"_qs, cells),
              QStringList({u"Назва 2110 | 0 | 0 | 0"_qs, u"Назва 2120 | 0 | 0 | 0"_qs, u"Назва 2220 | 0 | 0 | 0"_qs,
                           u"Назва 2230 | 0 | 0 | 0"_qs, u"Назва 2270 | 20 | 5 | 20"_qs, u"Назва 2700 | 0 | 0 | 0"_qs,
                           u"Назва 5000 | 0 | 0 | 0"_qs}));
    EXPECT_EQ(testsupport::bandLines(previews[0], u"total"_qs, totals), QStringList({u"УСЬОГО | 20 | 5 | 20"_qs}));
    EXPECT_EQ(title(previews[0], u"fund"_qs), u"загальний"_qs);
    EXPECT_EQ(testsupport::bandLines(previews[1], u"total"_qs, totals), QStringList({u"УСЬОГО | 5 | 5 | 0"_qs}));
    EXPECT_EQ(title(previews[1], u"fund"_qs), u"спеціальний"_qs);
    EXPECT_EQ(gauge.calls.front(),
              u"ShowGauge: КЕКВ: 2281, КПК: 6011010. Формування даних для звіту: зміни до "
              "помісячного плану використання бюджетних коштів ..."_qs);
    // Looks only in the program folder itself, so the original under NDI does not count.
    EXPECT_EQ(QDir(folder.path()).entryList({u"klstt.dbf"_qs}, QDir::Files), QStringList())
        << "the names' copy goes with the layout";
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A monthly change at a code the certificate has no line for is said under
// its table with its sum, the lines and "УСЬОГО" keeping to the seven codes;
// without one nothing is said.
TEST_F(ChangeCertificates, MonthlyCertificateSaysTheCodesItLeftOut)
{
    const fixtures::Row atLine = changeOf("15", {6011010, 0, 2281, 2270, 11, "30.00", nullptr, "10.00", "20.00"});
    const fixtures::Row at2210 = changeOf("15", {6011010, 0, 2281, 2210, 11, "-400.00", nullptr, "-400.00", "0.00"});
    struct Case {
        const char *name;
        std::vector<fixtures::Row> rows;
        QString total;
        QString said; // empty: no note
    };
    // In the second case the total stays at 30.00; with the left-out change it would be 30.00 -
    // 400.00 = -370.00.
    const Case cases[] = {
        {"the only change at 2210",
         {at2210},
         u"УСЬОГО | 0.00 | 0.00 | 0.00"_qs,
         u"Не включено до форми (у формі немає рядків цих кодів): 2210 — -400.00 грн"_qs},
        {"a change at 2210 beside one on a line",
         {atLine, at2210},
         u"УСЬОГО | 30.00 | 10.00 | 20.00"_qs,
         u"Не включено до форми (у формі немає рядків цих кодів): 2210 — -400.00 грн"_qs},
        {"every change on a line", {atLine}, u"УСЬОГО | 30.00 | 10.00 | 20.00"_qs, QString()},
    };
    folder.dm().settings.SumK = u"коп."_qs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file(kChangeTable));
        folder.addChangeTable(kChangeTable, c.rows);
        // Keeps previews[0] the document of this round.
        previews.clear();

        printChangeCertificate(folder.dm(), gauge, ChangeCertificate::Monthly, kChangeTable, windows(u"15"_qs, 11));

        // A print that fails shows a message instead of a preview, so the messages are printed
        // along with the failure.
        ASSERT_EQ(previews.size(), 1u) << messages.shown.join(u'\n').toStdString();
        EXPECT_EQ(testsupport::bandLines(previews[0], u"total"_qs,
                                         {u"tCaption"_qs, u"tSUTVRR"_qs, u"tSUTV1R"_qs, u"tSUTV12R"_qs}),
                  QStringList{c.total});
        const QString pdf = folder.file(u"form.pdf"_qs);
        EXPECT_EQ(testsupport::wordsReadOtherwise(previews[0], pdf), QStringList());
        QStringList lines;
        for (const testsupport::PdfPage &page : testsupport::pdfWords(pdf))
            lines << testsupport::pdfLines(page);
        // Joined with blanks, because a long note may run over several lines of the page and would
        // not be found in any single one.
        const QString text = lines.join(u' ');
        // The opening words are enough to prove that there is no note, whatever codes it might
        // name.
        if (c.said.isEmpty()) {
            EXPECT_FALSE(text.contains(u"Не включено"_qs)) << text.toStdString();
            continue;
        }
        // Under the table: after its total line, before the signatures.
        const qsizetype said = text.indexOf(c.said);
        // indexOf gives -1 for a note that is not there, and -1 cannot be greater than the
        // position of the total, so this also checks that the note is printed.
        EXPECT_GT(said, text.indexOf(u"УСЬОГО"_qs)) << text.toStdString();
        EXPECT_LT(said, text.indexOf(u"М.П.**"_qs)) << text.toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The signatures that no longer fit under the table go to a page of their
// own, with no column header over them; the page of the lines has it.
TEST_F(ChangeCertificates, TheMonthlySignaturesPageHasNoColumnHeader)
{
    struct Case {
        const char *name;
        int kekv;
    };
    // 2110 has a line of its own, 2210 has none and adds the note under the table. The page break
    // must come out the same with and without the note.
    const Case cases[] = {{"a change on a line", 2110}, {"a change left out and said", 2210}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file(kChangeTable));
        folder.addChangeTable(kChangeTable,
                              {changeOf("15", {6011010, 0, 2281, c.kekv, 11, "1234.56", nullptr, "1234.56", "0.00"})});
        const documents::LeftOutCodes leftOut =
            formMonthlyChangeLines(folder.dm(), kChangeTable, {u"15"_qs, QDate(2026, 3, 5), 11, 610021},
                                   {2281, 6011010, 0}, {2110, 2120, 2220, 2230, 2270, 2700, 5000});
        // The forming returns the codes it found no line for, and the layout prints them as the
        // note. Nothing in the work table is needed for that, so the result has to be handed on.
        const std::optional<report::LaidOutDocument> document = layOutR_iPlanVmZmPr(folder.dm(), leftOut);
        ASSERT_TRUE(document);

        const QString pdf = folder.file(u"form.pdf"_qs);
        EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
        const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
        // Exactly two pages, since the checks below take the first for the lines and the second
        // for the signatures.
        ASSERT_EQ(pages.size(), 2u);
        const QString lines = testsupport::pdfLines(pages[0]).join(u'\n');
        const QString signatures = testsupport::pdfLines(pages[1]).join(u'\n');
        EXPECT_TRUE(lines.contains(u"Показники"_qs) && lines.contains(u"УСЬОГО"_qs)) << lines.toStdString();
        EXPECT_TRUE(signatures.contains(u"М.П.**"_qs)) << signatures.toStdString();
        // The caption and the first and last month stand for the whole column header.
        for (const QString &header : {u"Показники"_qs, u"січень"_qs, u"грудень"_qs})
            EXPECT_FALSE(signatures.contains(header)) << signatures.toStdString();
    }
}

// The monthly basis line: the last basis and a blank before the certificate
// with its date as dd.MM.yyyy, the certificate alone before any basis;
// amounts by SumK; the names' copy gone after a failed layout too.
TEST_F(ChangeCertificates, MonthlyBasisAmountsAndTheNamesCopy)
{
    struct Case {
        const char *basis;
        const char *sumK;
        QString line;
        QString amounts;
    };
    // The second basis is empty, so the line starts with the certificate and has no blank before
    // it. SumK changes along with it: 1234.56 prints as 1 235 in the first round and as 1 234.56
    // in the second.
    const Case cases[] = {
        {"Згідно довідки головного розпорядника", "грн.",
         u"Згідно довідки головного розпорядника Довідка №15 від 05.03.2026"_qs, u"Назва 2110 | 1 235 | 1 235"_qs},
        {"", "коп.", u"Довідка №15 від 05.03.2026"_qs, u"Назва 2110 | 1 234.56 | 1 234.56"_qs},
    };
    // Written once, as both rounds read the same change; only the settings differ.
    folder.addChangeTable(kChangeTable,
                          {changeOf("15", {6011010, 0, 2281, 2110, 11, "1234.56", nullptr, "1234.56", "0.00"})});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sumK);
        folder.dm().BasisText = QString::fromUtf8(c.basis);
        folder.dm().settings.SumK = QString::fromUtf8(c.sumK);
        formMonthlyChangeLines(folder.dm(), kChangeTable, {u"15"_qs, QDate(2026, 3, 5), 11, 610021}, {2281, 6011010, 0},
                               {2110, 2120});
        const std::optional<report::LaidOutDocument> document = layOutR_iPlanVmZmPr(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(title(*document, u"basis"_qs), c.line);
        // 2110 comes first in the list of codes, so the front line is the one that carries the
        // change.
        EXPECT_EQ(testsupport::bandLines(*document, u"detail"_qs, {u"dName"_qs, u"dSUTVRR"_qs, u"dSUTV1R"_qs}).front(),
                  c.amounts);
    }
    // Takes away the work table the layout reads, to make it fail. The removal is checked, so the
    // table was really there.
    ASSERT_TRUE(QFile::remove(folder.table(u"ZmvmiTmp.Dbf"_qs)));
    EXPECT_ANY_THROW(layOutR_iPlanVmZmPr(folder.dm()));
    // The exception has already left the layout here, so the copy must be removed on that way out
    // as well.
    EXPECT_EQ(QDir(folder.path()).entryList({u"klstt.dbf"_qs}, QDir::Files), QStringList());
}

} // namespace

// The names' copy goes with the layout only when no other program prints
// with it meanwhile: a second program on the folder still reads it.
TEST_F(ChangeCertificates, TheNamesCopyStaysWhileAnotherProgramPrints)
{
    folder.addChangeTable(kChangeTable,
                          {changeOf("15", {6011010, 0, 2281, 2270, 11, "30.00", nullptr, "10.00", "20.00"})});
    // Reads the folder at each call, so the same check can be repeated after every step.
    const auto names = [this] { return QDir(folder.path()).entryList({u"klstt.dbf"_qs}, QDir::Files); };
    // A second data module on the same folders plays the other program.
    common::Tdm other(folder.dm().folders);
    // Held by pointer so that the copy can be released at a chosen moment, while the test is still
    // running.
    auto otherPrint = std::make_unique<documents::DictionaryCopy>(other, u"Klstt.Dbf"_qs, true);
    ASSERT_EQ(names().size(), 1);

    formMonthlyChangeLines(folder.dm(), kChangeTable, {u"15"_qs, QDate(2026, 3, 5), 11, 610021}, {2281, 6011010, 0},
                           {2110, 2120, 2220, 2230, 2270, 2700, 5000});
    ASSERT_TRUE(layOutR_iPlanVmZmPr(folder.dm(), {}));
    // The layout has finished with its own use of the names, but the file stays because other
    // holds it.
    EXPECT_EQ(names().size(), 1) << "the other program still prints";

    // The last holder lets go, and only now does the file disappear.
    otherPrint.reset();
    EXPECT_EQ(names(), QStringList());
}
