// A yearly and a monthly row of the plan of use, and a yearly row of its
// changes, go the way the user takes them: typed into their editors and
// saved, the register's rows exported; a yearly row also printed in the
// consolidated plan and saved as a PDF from the preview. The exchange file is read back byte by byte and by
// python3-dbfread, the PDF by pdftotext, against the values as entered.

#include "period_plans/editors/yearlyfixture.h"
#include "period_plans/forming/yearlyrows.h"

#include "period_plans/core/changeloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/editors/tfrmvplanm.h"
#include "period_plans/editors/tfrmvplanr.h"
#include "period_plans/editors/tfrmvplanrzm.h"
#include "period_plans/exchange/planchangeexport.h"
#include "period_plans/exchange/planexport.h"
#include "period_plans/prints/consolidatedplanprints.h"

#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"
#include "support/dbfbytes.h"
#include "support/filledwindow.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>

using namespace period_plans;
using namespace plantests;

namespace {

const QDateTime kMoment(QDate(2026, 3, 12), QTime(10, 0));

// Recipient 350022 (district office 3 of office 26), programme 3501020,
// KEKV 2240.
template <typename Window>
void enterCodes(Window &window)
{
    enter(window.cxKpk, u"3501020"_qs);
    enter(window.cxKpol, u"350022"_qs);
    window.cxKekv->setText(u"2240"_qs);
}

// A yearly row of 1500.25 in the general fund and 300.10 in the special.
void saveYearlyRow(YearlyFolder &folder)
{
    TfrmVPlanR window(folder.reg, 1);
    testsupport::showFilled(window);
    enterCodes(window);
    window.cxSUTVG->setText(u"1500.25"_qs);
    window.cxSUTVSG->setText(u"300.10"_qs);
    window.bSave->click();
}

// A monthly row of the special fund: each month its number and 25 kopecks.
void saveMonthlyRow(YearlyFolder &folder)
{
    TfrmVPlanm window(folder.reg, 1);
    testsupport::showFilled(window);
    window.special->setChecked(true);
    enterCodes(window);
    for (std::size_t month = 0; month < 12; ++month)
        window.cxSUTV[month]->setText(QStringLiteral("%1.25").arg(month + 1));
    window.bSave->click();
}

// The saved rows as the exchange file holds them: the budget, the network
// level and KVK of the register, the district office of the recipient, the
// register's KEKVB; each sum with its two decimals.
std::map<QString, QString> writtenRow(const char *sk)
{
    std::map<QString, QString> values = {
        {u"BUDGET"_qs, u"9900000000"_qs},
        {u"SRK"_qs, u"2"_qs},
        {u"KVK"_qs, u"350"_qs},
        {u"KPOL"_qs, u"350022"_qs},
        {u"UTRV"_qs, u"26"_qs},
        {u"VTRV"_qs, u"3"_qs},
        {u"KPK"_qs, u"3501020"_qs},
        {u"KFK"_qs, u"0"_qs},
        {u"KEKVB"_qs, u"2281"_qs},
        {u"KEKV"_qs, u"2240"_qs},
        {u"SK"_qs, QString::fromLatin1(sk)},
        {u"SUTVG"_qs, u"0.00"_qs},
        {u"SUTVSG"_qs, u"0.00"_qs},
        {u"SUTVR"_qs, u"0.00"_qs},
    };
    for (int month = 1; month <= 12; ++month)
        values[QStringLiteral("SUTV%1").arg(month)] = u"0.00"_qs;
    return values;
}

std::map<QString, QString> yearlyRecord()
{
    std::map<QString, QString> values = writtenRow("10");
    values[u"SUTVG"_qs] = u"1500.25"_qs;
    values[u"SUTVSG"_qs] = u"300.10"_qs;
    return values;
}

// SK 12, the special fund's plan: the months and their year total SUTVR.
std::map<QString, QString> monthlyRecord()
{
    std::map<QString, QString> values = writtenRow("12");
    for (int month = 1; month <= 12; ++month)
        values[QStringLiteral("SUTV%1").arg(month)] = QStringLiteral("%1.25").arg(month);
    values[u"SUTVR"_qs] = u"81.00"_qs;
    return values;
}

// The yearly change row typed into its editor under certificate "Дов-7/Ж"
// of 12.03.2026: the yearly plan row's codes and sums of its own.
std::map<QString, QString> changeRecord()
{
    std::map<QString, QString> values = writtenRow("10");
    values[u"NOM"_qs] = u"Дов-7/Ж"_qs;
    values[u"DAT"_qs] = u"20260312"_qs;
    values[u"SUTVG"_qs] = u"-1234.56"_qs;
    values[u"SUTVSG"_qs] = u"78.90"_qs;
    return values;
}

// Marks every certificate of the export's list and confirms it.
bool markAll(data::MemTable &list)
{
    for (int row = 0; row < list.rowCount(); ++row)
        documents::setStatus(list, row, u"OP", documents::op::Marked);
    return true;
}

// A monthly row of unit 350021 stored under another code, 2282.
std::map<QString, QString> otherCodeRecord()
{
    std::map<QString, QString> values = monthlyRecord();
    values[u"KPOL"_qs] = u"350021"_qs;
    values[u"VTRV"_qs] = u"1"_qs;
    values[u"KPK"_qs] = u"3501010"_qs;
    values[u"KEKVB"_qs] = u"2282"_qs;
    values[u"KEKV"_qs] = u"2230"_qs;
    values[u"SK"_qs] = u"11"_qs;
    return values;
}

} // namespace

// The rows of every code are written, the removed ones left out.
TEST(PlanRoundTrip, RowsTypedIntoBothEditorsAreWrittenAsTheTemplateLaysThemOut)
{
    std::map<QString, QString> removed = yearlyRecord();
    removed[u"KEKV"_qs] = u"2210"_qs;
    YearlyFolder folder({planRow(otherCodeRecord()), planRow(removed)}, {1});
    testsupport::RoundTrip trip(kMoment); // after the folder: it records the boxes
    fixtures::FolderBuilder(folder.folder.path())
        .addTable(u"ZzPvdb.Dbf"_qs, common::PlanOfUseFieldList(), {}, dbf::kLanguageByte1251);
    folder.dm().OwnKpol = u"350021"_qs;
    saveYearlyRow(folder);
    saveMonthlyRow(folder);
    const QByteArray yearTable = testsupport::readFile(folder.folder.file(kYearTable));
    const QString target = trip.answerSaveDialog(u"Pvdb__350021.dbf"_qs);
    // The yearly general fund has no monthly plan: go on.
    trip.messages.answers = {true};

    acSavePvdbExecute(folder.dm(), kYearTable, nullptr);

    // The two saves, the question of the totals, the file written.
    ASSERT_EQ(trip.messages.shown.size(), 4) << trip.shown();
    EXPECT_TRUE(trip.messages.shown[2].startsWith(u"question: "_qs)) << trip.shown();
    EXPECT_TRUE(trip.messages.shown[3].contains(u"зформовано"_qs)) << trip.shown();
    EXPECT_EQ(testsupport::readFile(folder.folder.file(kYearTable)), yearTable) << "the year table is only read";
    EXPECT_FALSE(QFileInfo::exists(folder.folder.table(u"fPvdb__350021.dbf"_qs))) << "the work file goes";
    EXPECT_FALSE(QFileInfo::exists(folder.folder.file(u"fPvdb__350021.dbf"_qs)));
    const QByteArray file = testsupport::readFile(target);
    ASSERT_FALSE(file.isEmpty()) << trip.shown();
    const std::vector<testsupport::RawField> fields = testsupport::rawFields(common::PlanOfUseFieldList());
    const QByteArray header = testsupport::dbfHeader(fields, 3, dbf::kLanguageByte1251);
    EXPECT_EQ(testsupport::undatedHeader(file), testsupport::undatedHeader(header));
    EXPECT_EQ(int(quint8(file[1])), kMoment.date().year() - 1900);
    EXPECT_EQ(int(file[2]), kMoment.date().month());
    EXPECT_EQ(int(file[3]), kMoment.date().day());
    const std::map<QString, QString> records[] = {otherCodeRecord(), yearlyRecord(), monthlyRecord()};
    QByteArray written;
    for (const std::map<QString, QString> &record : records)
        written += testsupport::dbfRecord(fields, record);
    EXPECT_EQ(file.mid(header.size()), written + '\x1A');

    const testsupport::DbfRead read = testsupport::readDbf(target);
    EXPECT_EQ(read.encoding, u"cp1251"_qs);
    ASSERT_EQ(read.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        testsupport::expectRecord(read, i, fields, records[i]);
}

TEST(PlanRoundTrip, TheConsolidatedPlanPrintsTheTypedRow)
{
    YearlyFolder folder(false);
    testsupport::RoundTrip trip(kMoment);
    addYearlyTemplates(folder.folder);
    fixtures::FolderBuilder(folder.folder.path())
        .addTable(u"NDI/Utrv.Dbf"_qs, fixtures::UtrvFieldList(),
                  {{u"26"_qs, u"3"_qs, {}, {}, {}, {}, u"Третій відділ"_qs}}, dbf::kLanguageByte866);
    common::Tdm &dm = folder.dm();
    dm.settings.NameR = u"Міністерство випробувань"_qs;
    // The programmes with their full names too, as the print reads them.
    dm.dxMemR_ZPP.replaceContent({{u"KPK"_qs, data::MemFieldKind::Integer}, {u"Namek"_qs}, {u"Namep"_qs}},
                                 {{3501010, u"Освіта"_qs, u"Освіта"_qs},
                                  {3501020, u"Наука"_qs, u"Наукові дослідження"_qs}});
    dm.dxMemR_ZPP.open();
    dm.dxMemR_ZPP.first();
    saveYearlyRow(folder);
    ASSERT_EQ(trip.messages.shown.size(), 1) << trip.shown();

    const QString pdf = trip.answerSaveDialog(u"plan.pdf"_qs);
    acPrintPlanVrExecute(dm, folder.gauge);

    ASSERT_EQ(trip.saveChooser.offered.size(), 1) << trip.shown();
    // The typed row under its code, in its programme's totals, under its
    // unit of district office 3 of office 26, and in the unit's and the
    // office's totals; the rows print whole hryvnias, the totals kopecks.
    testsupport::expectLinesInOrder(testsupport::pdfText(pdf),
                                    {u"Код економічної класифікації видатків бюджету (2281) (грн)"_qs,
                                     u"3501020 1 500 300 1 800"_qs, u"3501020 Оплата послуг 1 500 300 1 800"_qs,
                                     u"26 03 Третій відділ"_qs, u"350022 Одержувач 350022"_qs,
                                     u"2 3501020 Оплата послуг 1 500 300 1 800"_qs,
                                     u"Разом щодо розпорядника бюджетних коштів (350022) 1 500.25 300.10 1 800.35"_qs,
                                     u"Разом по органу Тарвель (26 03) 1 500.25 300.10 1 800.35"_qs});
}

TEST(PlanChangeRoundTrip, ATypedRowIsWrittenAsTheTemplateLaysItOutWithItsNumberInCodePage866)
{
    YearlyFolder folder(false);
    testsupport::RoundTrip trip(kMoment);
    fixtures::FolderBuilder(folder.folder.path())
        .addTable(u"Zzmpv.Dbf"_qs, common::PlanChangeFieldList(), {}, dbf::kLanguageByte866);
    common::Tdm &dm = folder.dm();
    dm.OwnKpol = u"350021"_qs;
    folder.folder.addChangeTable(kChangeTable, {});
    ASSERT_TRUE(loadChangeRows(dm, u"2281"_qs, kAllCertificates, folder.gauge));
    // The yearly codes, as the register leaves them before an editor.
    common::ReloadCodeList(dm.qrSelKekvAPv, dm.dxMemR_ZPK);
    PlanRegister reg(dm, PlanTable::Change, [] { return u"2281"_qs; });
    const std::map<QString, QString> values = changeRecord();
    {
        TfrmVplanRzm window(reg, 1);
        testsupport::showFilled(window);
        window.cxNdov->setText(values.at(u"NOM"_qs));
        ui::setOptionalDate(window.Dat, QDate(2026, 3, 12));
        enterCodes(window);
        window.cxSUTVG->setText(values.at(u"SUTVG"_qs));
        window.cxSUTVSG->setText(values.at(u"SUTVSG"_qs));
        window.bSave->click();
    }
    ASSERT_EQ(trip.shown(), "message: Запис внесено в базу змін плану використання бюджетних коштів !");
    const QString target = trip.answerSaveDialog(u"Zmpv_350021.dbf"_qs);

    acSaveZmpvExecute(dm, kChangeTable, markAll, nullptr);

    const QByteArray file = testsupport::readFile(target);
    ASSERT_FALSE(file.isEmpty()) << trip.shown();
    const std::vector<testsupport::RawField> fields = testsupport::rawFields(common::PlanChangeFieldList());
    const QByteArray header = testsupport::dbfHeader(fields, 1, dbf::kLanguageByte866);
    EXPECT_EQ(testsupport::undatedHeader(file), testsupport::undatedHeader(header));
    EXPECT_EQ(quint8(file[29]), dbf::kLanguageByte866);
    EXPECT_EQ(file.mid(header.size()), testsupport::dbfRecord(fields, values, "IBM866") + '\x1A');
    const qsizetype nomAt = header.size() + 1 + 10 + 1;
    EXPECT_EQ(file.mid(nomAt, 15), QByteArray("\x84\xae\xa2-7/\x86").leftJustified(15, ' '));
    EXPECT_EQ(file.mid(nomAt + 15, 8), QByteArray("20260312"));

    const testsupport::DbfRead read = testsupport::readDbf(target);
    EXPECT_EQ(read.encoding, u"cp866"_qs);
    ASSERT_EQ(read.records.size(), 1u);
    testsupport::expectRecord(read, 0, fields, values);
}
