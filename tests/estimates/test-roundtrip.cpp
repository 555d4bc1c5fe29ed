// An estimate row and a plan row go the way the user takes them: typed into
// their editor and saved, the register's rows exported; an annual row also
// printed in the consolidated estimate and saved as a PDF from the preview.
// The exchange file is read back by python3-dbfread, the PDF by pdftotext,
// against the values as entered.

#include "estimates/editors/editorfixture.h"

#include "support/filledwindow.h"
#include "support/roundtrip.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "estimates/editors/tfrmkosht.h"
#include "estimates/editors/tfrmplan.h"
#include "estimates/exchange/estimateexport.h"
#include "estimates/prints/consolidatedprints.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/ellipsisedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace estimates;
using namespace estimatetests;
using namespace Qt::StringLiterals;
using testsupport::GoldenField;

namespace {

const QDateTime kMoment(QDate(2026, 3, 5), QTime(10, 0));

// Recipient 350022 (district office 3 of office 26), programme 3501020,
// KEKV 2240.
template <typename Window>
void enterCodes(Window &window)
{
    window.cxKpk->setText(u"3501020"_s);
    window.cxKpol->setText(u"350022"_s);
    window.cxSrk->setText(u"2"_s);
    window.cxKekv->setText(u"2240"_s);
}

// An annual row of 1500.25 in the general fund and 300.10 of own receipts in
// the special fund.
void saveAnnualRow(EditorFolder &folder)
{
    TfrmKosht window(folder.reg, 1);
    testsupport::showFilled(window);
    enterCodes(window);
    window.cxSUTVG->setText(u"1500.25"_s);
    window.cxS10x[0]->setText(u"300.10"_s);
    window.bSave->click();
}

// A plan row of the special fund: 10.01 in each month but December's 20.00.
void savePlanRow(EditorFolder &folder)
{
    TfrmPlan window(folder.reg, 1);
    testsupport::showFilled(window);
    window.special->setChecked(true);
    enterCodes(window);
    for (std::size_t month = 0; month < 11; ++month)
        window.cxSUTV[month]->setText(u"10.01"_s);
    window.cxSUTV[11]->setText(u"20.00"_s);
    window.bSave->click();
}

// The saved rows as the exchange file holds them: the budget, the network
// level and KVK of the register, the district office of the recipient; each
// sum with its two decimals.

// SK 10: the general fund, and the special fund as the sum of its parts.
const std::vector<GoldenField> kAnnualRecord = {
    {"BUDGET", 'C', 10, 0, "9900000000"},
    {"SRK", 'N', 1, 0, "2"},
    {"KVK", 'N', 3, 0, "350"},
    {"KPOL", 'N', 6, 0, "350022"},
    {"UTRV", 'N', 2, 0, "26"},
    {"VTRV", 'N', 2, 0, "3"},
    {"KPK", 'N', 7, 0, "3501020"},
    {"KFK", 'N', 6, 0, "0"},
    {"KEKV", 'N', 8, 0, "2240"},
    {"SK", 'N', 2, 0, "10"},
    {"SUTVG", 'N', 17, 2, "1500.25"},
    {"SUTVSG", 'N', 17, 2, "300.10"},
    {"SUTVS", 'N', 17, 2, "300.10"},
    {"S100", 'N', 15, 2, "0.00"},
    {"S101", 'N', 15, 2, "300.10"},
    {"S102", 'N', 15, 2, "0.00"},
    {"S103", 'N', 15, 2, "0.00"},
    {"S104", 'N', 15, 2, "0.00"},
    {"SUTVD", 'N', 17, 2, "0.00"},
    {"S200", 'N', 15, 2, "0.00"},
    {"S201", 'N', 15, 2, "0.00"},
    {"S202", 'N', 15, 2, "0.00"},
    {"S203", 'N', 15, 2, "0.00"},
    {"S204", 'N', 15, 2, "0.00"},
    {"S205", 'N', 15, 2, "0.00"},
    {"SUTVI", 'N', 17, 2, "0.00"},
    {"SUTVR", 'N', 17, 2, "0.00"},
    {"SUTV1", 'N', 15, 2, "0.00"},
    {"SUTV2", 'N', 15, 2, "0.00"},
    {"SUTV3", 'N', 15, 2, "0.00"},
    {"SUTV4", 'N', 15, 2, "0.00"},
    {"SUTV5", 'N', 15, 2, "0.00"},
    {"SUTV6", 'N', 15, 2, "0.00"},
    {"SUTV7", 'N', 15, 2, "0.00"},
    {"SUTV8", 'N', 15, 2, "0.00"},
    {"SUTV9", 'N', 15, 2, "0.00"},
    {"SUTV10", 'N', 15, 2, "0.00"},
    {"SUTV11", 'N', 15, 2, "0.00"},
    {"SUTV12", 'N', 15, 2, "0.00"},
};
// SK 12, the special fund's plan: the months and their year total SUTVR.
const std::vector<GoldenField> kPlanRecord = {
    {"BUDGET", 'C', 10, 0, "9900000000"},
    {"SRK", 'N', 1, 0, "2"},
    {"KVK", 'N', 3, 0, "350"},
    {"KPOL", 'N', 6, 0, "350022"},
    {"UTRV", 'N', 2, 0, "26"},
    {"VTRV", 'N', 2, 0, "3"},
    {"KPK", 'N', 7, 0, "3501020"},
    {"KFK", 'N', 6, 0, "0"},
    {"KEKV", 'N', 8, 0, "2240"},
    {"SK", 'N', 2, 0, "12"},
    {"SUTVG", 'N', 17, 2, "0.00"},
    {"SUTVSG", 'N', 17, 2, "0.00"},
    {"SUTVS", 'N', 17, 2, "0.00"},
    {"S100", 'N', 15, 2, "0.00"},
    {"S101", 'N', 15, 2, "0.00"},
    {"S102", 'N', 15, 2, "0.00"},
    {"S103", 'N', 15, 2, "0.00"},
    {"S104", 'N', 15, 2, "0.00"},
    {"SUTVD", 'N', 17, 2, "0.00"},
    {"S200", 'N', 15, 2, "0.00"},
    {"S201", 'N', 15, 2, "0.00"},
    {"S202", 'N', 15, 2, "0.00"},
    {"S203", 'N', 15, 2, "0.00"},
    {"S204", 'N', 15, 2, "0.00"},
    {"S205", 'N', 15, 2, "0.00"},
    {"SUTVI", 'N', 17, 2, "0.00"},
    {"SUTVR", 'N', 17, 2, "130.11"},
    {"SUTV1", 'N', 15, 2, "10.01"},
    {"SUTV2", 'N', 15, 2, "10.01"},
    {"SUTV3", 'N', 15, 2, "10.01"},
    {"SUTV4", 'N', 15, 2, "10.01"},
    {"SUTV5", 'N', 15, 2, "10.01"},
    {"SUTV6", 'N', 15, 2, "10.01"},
    {"SUTV7", 'N', 15, 2, "10.01"},
    {"SUTV8", 'N', 15, 2, "10.01"},
    {"SUTV9", 'N', 15, 2, "10.01"},
    {"SUTV10", 'N', 15, 2, "10.01"},
    {"SUTV11", 'N', 15, 2, "10.01"},
    {"SUTV12", 'N', 15, 2, "20.00"},
};

struct RowKind {
    const char *name;
    std::function<void(EditorFolder &)> save;
    const std::vector<GoldenField> &golden;
};

} // namespace

TEST(EstimateRoundTrip, EachEditorsRowComesOutOfTheExchangeFileAsEntered)
{
    const RowKind kinds[] = {
        {"annual row", saveAnnualRow, kAnnualRecord},
        {"plan row", savePlanRow, kPlanRecord},
    };
    for (const RowKind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        EditorFolder folder;
        testsupport::RoundTrip trip(kMoment); // after the folder: it records the boxes
        folder.folder.builder().addTable(u"Zzdb1.Dbf"_s, common::EstimateRowFieldList(), {}, dbf::kLanguageByte1251);
        folder.dm().OwnKpol = u"123"_s;
        const QString file = trip.answerSaveDialog(u"Zvdb_123.dbf"_s);
        kind.save(folder);
        ASSERT_EQ(trip.shown(), "message: Запис внесено в базу кошторисів !");
        // The year's rows of the fixture do not agree with the plans: go on.
        trip.messages.answers = {true};
        exportEstimate(folder.dm(), 1, nullptr);

        ASSERT_EQ(trip.saveChooser.offered.size(), 1) << trip.shown();
        const testsupport::DbfRead read = testsupport::readDbf(file);
        EXPECT_EQ(read.languageByte, 0xC9);
        EXPECT_EQ(read.encoding, u"cp1251"_s);
        // The fixture's three rows, then the one saved.
        ASSERT_EQ(read.records.size(), 4u) << trip.shown();
        testsupport::expectRecord(read, 3, kind.golden);
    }
}

TEST(EstimateRoundTrip, TheConsolidatedEstimatePrintsTheSavedRow)
{
    EditorFolder folder;
    testsupport::RoundTrip trip(kMoment);
    common::Tdm &dm = folder.dm();
    dm.settings.Vrosp = u"звед."_s;
    fixtures::FolderBuilder &builder = folder.folder.builder();
    builder.addTable(u"Zzdbr.Dbf"_s, fixtures::ConsolidatedRowFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"NDI/ZKpk.Dbf"_s, fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"NDI/Utrv.Dbf"_s, fixtures::UtrvFieldList(), {}, dbf::kLanguageByte866);
    // The programmes with their full names too, as the print reads them.
    dm.dxMemR_ZPP.replaceContent({{u"KPK"_s, data::MemFieldKind::Integer}, {u"Namek"_s}, {u"Namep"_s}},
                                 {{3501010, u"Освіта"_s, u"Освіта"_s},
                                  {3501020, u"Наука"_s, u"Наукові дослідження"_s}});
    dm.dxMemR_ZPP.open();
    dm.dxMemR_ZPP.first();
    saveAnnualRow(folder);
    ASSERT_EQ(trip.shown(), "message: Запис внесено в базу кошторисів !");

    const QString pdf = trip.answerSaveDialog(u"estimate.pdf"_s);
    testsupport::RecordingGauge gauge;
    acPrintKoshtExecute(dm, gauge, 1);

    // The estimate saved, then the special fund's summary offered too.
    ASSERT_EQ(trip.saveChooser.offered.size(), 2) << trip.shown();
    // The saved row under its unit of district office 3 of office 26, in
    // its programme's totals, and in the unit's and the office's totals; the
    // form prints whole hryvnias.
    testsupport::expectLinesInOrder(testsupport::pdfText(pdf),
                                    {u"3501020 1 500 300 1 800"_s, u"3501020 2240 1 500 300 1 800"_s, u"26 26 03"_s,
                                     u"2 3501020 2240 1 500 300 1 800"_s,
                                     u"Разом щодо розпорядника/одержувача 1 500 300 1 800"_s, u"(350022)"_s,
                                     u"Разом щодо органу Тарвель 1 500 300 1 800"_s, u"(26 03)"_s});
}
