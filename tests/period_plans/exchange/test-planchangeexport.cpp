#include "period_plans/planfixture.h"

#include "period_plans/commands.h"
#include "period_plans/core/changeloads.h"
#include "period_plans/exchange/planchangeexport.h"

#include "app/tfrmmainform.h"
#include "common/documents/recordstatus.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/ellipsisedit.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

using namespace period_plans;
using namespace plantests;

namespace {

const QString kChangeTemplate = u"Zzmpv.Dbf"_qs;
const QString kChangeWorkFile = u"fZmpv_350021.dbf"_qs;
const QString kEveryCertificate = u"ВСІ довідки"_qs;

// A live change row of unit 350021 under certificate `nom` of `date`, told
// apart from the others by its general-fund sum.
fixtures::Row exportedRow(const QString &nom, const char *date, const char *kekvb, const char *sk, const char *sum,
                          const char *kvk = "350")
{
    return changeRow({{u"BUDGET"_qs, u"9900000000"_qs},
                      {u"SRK"_qs, u"2"_qs},
                      {u"NOM"_qs, nom},
                      {u"DAT"_qs, QString::fromLatin1(date)},
                      {u"KVK"_qs, QString::fromLatin1(kvk)},
                      {u"KPOL"_qs, u"350021"_qs},
                      {u"KPK"_qs, u"3501010"_qs},
                      {u"KEKVB"_qs, QString::fromLatin1(kekvb)},
                      {u"KEKV"_qs, u"2210"_qs},
                      {u"SK"_qs, QString::fromLatin1(sk)},
                      {u"SUTVG"_qs, QString::fromLatin1(sum)}});
}

// Marks the list's certificates of these numbers, of every date or of the
// date given, and confirms the list (unless told otherwise).
documents::CertificateMarker markingNumbers(std::vector<std::pair<QString, QDate>> entries, bool confirmed = true)
{
    return [entries = std::move(entries), confirmed](data::MemTable &list) {
        for (int row = 0; row < list.rowCount(); ++row) {
            for (const auto &[number, date] : entries) {
                if (list.value(row, u"NOM").toString() == number
                    && (!date.isValid() || list.value(row, u"DAT").toDate() == date))
                    documents::setStatus(list, row, u"OP", documents::op::Marked);
            }
        }
        return confirmed;
    };
}

std::vector<std::pair<QString, QDate>> everyDateOf(const QStringList &marked)
{
    std::vector<std::pair<QString, QDate>> entries;
    for (const QString &number : marked)
        entries.emplace_back(number, QDate());
    return entries;
}

// The general-fund sums of the records of a DBF file, as read by
// python3-dbfread.
std::multiset<QString> writtenSums(const QString &path)
{
    const testsupport::DbfRead file = testsupport::readDbf(path);
    qsizetype column = -1;
    for (std::size_t i = 0; i < file.fields.size(); ++i) {
        if (file.fields[i].name == u"SUTVG")
            column = qsizetype(i);
    }
    std::multiset<QString> values;
    for (const QStringList &record : file.records)
        values.insert(record.value(column));
    return values;
}

class PlanChangeExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::FolderBuilder(folder.path())
            .addTable(kChangeTemplate, common::PlanChangeFieldList(), {}, dbf::kLanguageByte866);
        folder.dm().OwnKpol = u"350021"_qs;
    }

    PlanFolder folder;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
    testsupport::TempFolder media;
};

} // namespace

// Each case marks, confirms and saves: the delivered file holds the rows
// written, and no work file is left.
TEST_F(PlanChangeExport, TheMarkedNumbersSelectTheirLiveRowsOfEveryCodeWhateverTheirDates)
{
    std::vector<fixtures::Row> rows = {
        exportedRow(u"7"_qs, "20260301", "2281", "10", "1.00"),
        exportedRow(u"7"_qs, "20260301", "2282", "11", "2.00"),
        exportedRow(u"12"_qs, "20260302", "2281", "10", "3.00"),
        exportedRow(u"1"_qs, "20260303", "2281", "10", "4.00"),
        exportedRow(u"7"_qs, "20260301", "2281", "10", "5.00"), // removed
        exportedRow(u"7"_qs, "20260301", "2281", "10", "6.00", "0"),
        exportedRow(u"Д-5"_qs, "20260304", "2281", "10", "7.00"),
        exportedRow(u"Д-5"_qs, "20260411", "2282", "12", "8.00"),
        exportedRow(u"12'3"_qs, "20260305", "2281", "10", "9.00"),
        exportedRow(u"5%"_qs, "20260306", "2281", "10", "10.00"),
        exportedRow(u"5"_qs, "20260306", "2281", "10", "11.00"),
        exportedRow(u"57"_qs, "20260306", "2281", "10", "12.00"),
        exportedRow(u" 7"_qs, "20260307", "2281", "10", "13.00"),
        exportedRow(u"д-5"_qs, "20260304", "2281", "10", "14.00"),
        exportedRow(u"07"_qs, "20260301", "2281", "10", "15.00"),
        exportedRow(u"M-1"_qs, "20260310", "2281", "10", "16.00"), // a Latin M
    };
    QStringList many;
    for (int i = 1; i <= 20; ++i) {
        many << QStringLiteral("М-%1").arg(i);
        rows.push_back(exportedRow(many.back(), "20260310", "2281", "10", QByteArray::number(100 + i) + ".00"));
    }
    std::multiset<QString> manySums;
    for (int i = 1; i <= 20; ++i)
        manySums.insert(QString::number(100 + i) + u".00"_qs);
    folder.addChangeTable(kChangeTable, rows, {4});
    ASSERT_TRUE(loadChangeRows(folder.dm(), u"2281"_qs, kEveryCertificate, gauge));
    const QByteArray yearTable = testsupport::readFile(folder.file(kChangeTable));

    struct Case {
        const char *name;
        std::vector<std::pair<QString, QDate>> marks;
        std::multiset<QString> written; // the sums of the rows written
    };
    const std::vector<Case> cases = {
        {"two numbers, yearly and monthly rows of every code",
         everyDateOf({u"7"_qs, u"12"_qs}),
         {u"1.00"_qs, u"2.00"_qs, u"3.00"_qs}},
        {"a number that begins another", everyDateOf({u"1"_qs}), {u"4.00"_qs}},
        {"a number after a blank is another", everyDateOf({u" 7"_qs}), {u"13.00"_qs}},
        {"one number of two dates, one of them marked", {{u"Д-5"_qs, QDate(2026, 3, 4)}}, {u"7.00"_qs, u"8.00"_qs}},
        {"numbers that differ only in case, by a leading zero or by a look-alike letter are others",
         everyDateOf({u"д-5"_qs, u"07"_qs, u"M-1"_qs}),
         {u"14.00"_qs, u"15.00"_qs, u"16.00"_qs}},
        {"an apostrophe and a percent sign are characters",
         everyDateOf({u"12'3"_qs, u"5%"_qs}),
         {u"9.00"_qs, u"10.00"_qs}},
        {"twenty certificates", everyDateOf(many), manySums},
    };
    const QString target = media.file(u"Zmpv_350021.dbf"_qs);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        QFile::remove(target);
        chooser.answers = {target};

        acSaveZmpvExecute(folder.dm(), kChangeTable, markingNumbers(c.marks), nullptr);

        EXPECT_EQ(messages.shown.size(), 1) << messages.shown.join(u'|').toStdString();
        EXPECT_EQ(writtenSums(target), c.written);
        EXPECT_FALSE(QFileInfo::exists(folder.table(kChangeWorkFile)));
        EXPECT_TRUE(documents::markedRows(folder.dm().dxMemNDov, u"OP").empty()) << "the marks are cleared";
    }
    EXPECT_EQ(testsupport::readFile(folder.file(kChangeTable)), yearTable) << "the year table is only read";
}

TEST_F(PlanChangeExport, SaysWhatStopsItAndNeverTheDoneMessageWithoutTheCopy)
{
    const QString good = media.file(u"Zmpv_350021.dbf"_qs);
    const QString blocked = folder.file(kChangeTemplate) + u"/Zmpv_350021.dbf"_qs;
    const QString done = u"message: Файл змін до плану використання бюджетних коштів "_qs + good + u" зформовано!"_qs;
    const QString notLoaded = u"message: Потрібно завантажити зміни до плану використання бюджетних коштів !"_qs;
    const QString noneMarked = u"message: Відсутні відмічені довідки для запису на магнітний носій !"_qs;
    const QString failure = u"message: "_qs;
    const QString missing =
        u"message: Файл Zzmpv.Dbf не знайдено!\rПеревірте його існування в папці "_qs + folder.path();
    struct Case {
        const char *name;
        const char *loaded; // the certificate loaded under 2281, none: nothing loaded
        bool confirmed;     // the list
        QStringList marked; // the numbers marked
        QString target;     // the save dialog's answer, empty a cancel
        bool templateMissing;
        QString message; // the start of the one message, empty none
    };
    const std::vector<Case> cases = {
        {"nothing loaded", nullptr, true, {u"7"_qs}, good, false, notLoaded},
        {"a load that found no rows", "99", true, {u"7"_qs}, good, false, notLoaded},
        {"the list closed", "7", false, {u"7"_qs}, good, false, {}},
        {"OK with none marked", "7", true, {}, good, false, noneMarked},
        {"the dialog cancelled", "7", true, {u"7"_qs}, {}, false, {}},
        {"the template missing", "7", true, {u"7"_qs}, good, true, missing},
        {"the final copy failing", "7", true, {u"7"_qs}, blocked, false, failure},
        {"written", "7", true, {u"7"_qs}, good, false, done},
    };
    folder.addChangeTable(kChangeTable,
                          {exportedRow(u"7"_qs, "20260301", "2281", "10", "1.00"),
                           exportedRow(u"8"_qs, "20260302", "2282", "11", "2.00")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        chooser.answers = {c.target};
        QFile::remove(good);
        folder.dm().dxMemZmPv_gg.close();
        if (c.loaded) {
            ASSERT_TRUE(loadChangeRows(folder.dm(), u"2281"_qs, QString::fromLatin1(c.loaded), gauge));
        }
        if (c.templateMissing)
            QFile::rename(folder.file(kChangeTemplate), folder.file(u"away.dbf"_qs));

        acSaveZmpvExecute(folder.dm(), kChangeTable, markingNumbers(everyDateOf(c.marked), c.confirmed), nullptr);

        ASSERT_EQ(messages.shown.size(), c.message.isEmpty() ? 0 : 1) << messages.shown.join(u'|').toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown[0].startsWith(c.message)) << messages.shown[0].toStdString();
            EXPECT_EQ(messages.shown[0].contains(u"зформовано"_qs), c.message == done);
        }
        EXPECT_FALSE(QFileInfo::exists(folder.table(kChangeWorkFile))) << "the work file goes with the export";
        EXPECT_FALSE(QFileInfo::exists(folder.file(kChangeWorkFile)));
        EXPECT_EQ(QFileInfo::exists(good), c.message == done);
        if (c.message == done) {
            EXPECT_EQ(writtenSums(good), std::multiset<QString>{u"1.00"_qs});
        }
        if (c.templateMissing)
            QFile::rename(folder.file(u"away.dbf"_qs), folder.file(kChangeTemplate));
    }
    EXPECT_EQ(chooser.captions.value(0), u"Зберегти документи в файлі DBF "_qs);
    EXPECT_EQ(QFileInfo(chooser.offered.value(0)).fileName(), u"Zmpv_350021.dbf"_qs);
}

// The main window's item opens the register; after a load its export button
// lists the certificates in PickNDovW, where the first is marked and the
// list confirmed; the file saved holds its rows.
TEST_F(PlanChangeExport, TheRegistersButtonMarksInTheListAndSavesTheFile)
{
    folder.addChangeTable(kChangeTable,
                          {exportedRow(u"12"_qs, "20260302", "2281", "10", "3.00"),
                           exportedRow(u"7"_qs, "20260301", "2282", "11", "2.00")});
    const QString target = media.file(u"Zmpv_350021.dbf"_qs);
    chooser.answers = {target};
    app::TfrmMainForm mainForm(folder.dm());
    registerPeriodPlanCommands(testsupport::mainWindowSite(folder.dm(), gauge, mainForm));
    QStringList listed;
    QTimer::singleShot(0, [&] {
        QWidget *reg = QApplication::activeModalWidget();
        ASSERT_NE(reg, nullptr);
        reg->findChild<ui::EllipsisEdit *>(u"cxKekvb"_qs)->setText(u"2281"_qs);
        reg->findChild<QAction *>(u"acExec"_qs)->trigger();
        QTimer::singleShot(0, [&] {
            QWidget *list = QApplication::activeModalWidget();
            ASSERT_NE(list, reg);
            listed = {folder.dm().dxMemNDov.value(0, u"NOM").toString(),
                      folder.dm().dxMemNDov.value(1, u"NOM").toString()};
            folder.dm().dxMemNDov.setCurrentRow(0);
            list->findChild<QAction *>(u"tbSelect"_qs)->trigger();
            list->findChild<QPushButton *>(u"bOK"_qs)->click();
        });
        reg->findChild<QAction *>(u"acSaveZmpv"_qs)->trigger();
        reg->findChild<QAction *>(u"acExit"_qs)->trigger();
    });

    mainForm.findChild<QAction *>(u"N30"_qs)->trigger();

    EXPECT_EQ(listed, (QStringList{u"12"_qs, u"7"_qs}));
    EXPECT_EQ(chooser.offered.size(), 1);
    EXPECT_EQ(writtenSums(target), std::multiset<QString>{u"3.00"_qs}) << "the rows of every code";
    EXPECT_EQ(messages.shown.size(), 1) << messages.shown.join(u'|').toStdString();
}
