#include "app/codepages.h"
#include "app/maintenance.h"
#include "app/startup.h"
#include "app/structureupgrade.h"
#include "app/tfrmmainform.h"

#include "common/currentbudget.h"
#include "common/settings.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/inifile.h"
#include "platform/core/jobfolder.h"
#include "platform/core/partialname.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/dbf/record.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace common;
using namespace app;

using fixtures::FolderBuilder;
using fixtures::Row;
using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::TempFolder;

namespace {

const QString kMissingBudget = QStringLiteral("message: В довіднику бюджетів НЕ знайдено збережені в файлі\r\n"
                                              " налаштувань VE2Vuv.ini код бюджета та КВК");

QByteArray iniBytes(const QStringList &lines)
{
    return qz::encode(qz::CodePage::Cp1251, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A program folder made of the test's own tables and settings, completed by
// the demo folder (which keeps what is there).
class ProgramFolder {
public:
    void addNdiTable(const char *name, const dbf::FieldList &layout, const std::vector<Row> &rows)
    {
        builder.addTable(QStringLiteral("NDI/") + QLatin1String(name), layout, rows, dbf::kLanguageByte866);
    }
    void addSettings(const QStringList &dbConnection)
    {
        builder.addFile(QStringLiteral("VE2Vuv.ini"),
                        iniBytes(QStringList{QStringLiteral("[DBConnection]")} + dbConnection));
    }
    // The state budget and two departments of one local budget.
    void addBudgets()
    {
        addNdiTable("Budget.dbf", fixtures::BudgetFieldList(),
                    {{QStringLiteral("9900000000"), QStringLiteral("Державний бюджет України"), QStringLiteral("350"),
                      QStringLiteral("350021"), QStringLiteral("0"), QStringLiteral("Мінфін"), QStringLiteral("ДБ")},
                     {QStringLiteral("2600000000"), QStringLiteral("Бюджет м. Києва"), QStringLiteral("6"),
                      QStringLiteral("60011"), QStringLiteral("0"), QStringLiteral("Освіта"), QStringLiteral("ПКВМБ")},
                     {QStringLiteral("2600000000"), QStringLiteral("Бюджет м. Києва"), QStringLiteral("7"),
                      QStringLiteral("70012"), QStringLiteral("0"), QStringLiteral("Культура"),
                      QStringLiteral("ПКВМБ")}});
    }
    void addEmptyTable(const char *name, const dbf::FieldList &layout)
    {
        builder.addTable(QLatin1String(name), layout, {}, dbf::kLanguageByte866);
    }
    void completeWithDemo() { fixtures::addDemoFolder(builder); }
    QString file(const QString &name) const { return temp.file(name); }
    QString path() const { return temp.path(); }

    std::unique_ptr<Tdm> start(GaugeService *gauge, StartupOptions options = {})
    {
        auto dm = std::make_unique<Tdm>(programFoldersOf(temp.path()));
        options.gauge = gauge;
        RunStartup(*dm, options);
        return dm;
    }

private:
    TempFolder temp;
    FolderBuilder builder{temp.path()};
};

class StartupTest : public ::testing::Test {
protected:
    QString shown() const { return messages.shown.join(QLatin1Char('\n')); }

    ProgramFolder folder;
    RecordingMessages messages;
    RecordingGauge gauge;
};

} // namespace

TEST_F(StartupTest, TheDemoFolderLoadsEveryCacheQuietlyAndChangesNoFile)
{
    folder.completeWithDemo();
    const auto before = testsupport::filesUnder(folder.path());
    // With the maintenance of the program, which nothing asks for.
    StartupOptions options;
    options.maintenance.packDocuments = [](Tdm &data) { PackDocumentsAtStart(data.folders); };
    options.maintenance.packUserDictionaries = [](Tdm &data) { PackUserDictionariesAtStart(data.folders); };
    options.maintenance.copyUserDictionaries = [](Tdm &data) { CopyUserDictionariesAtStart(data.folders); };
    const auto dm = folder.start(&gauge, options);

    EXPECT_TRUE(messages.shown.isEmpty()) << shown().toStdString();
    EXPECT_EQ(gauge.calls,
              (QStringList{QStringLiteral("ShowGauge: Завантаження довідників програми ..."),
                           QStringLiteral("HideGauge")}));
    for (const data::MemTable *cache :
         {&dm->dxMemR_Utrv, &dm->dxMemR_ZPB, &dm->dxMemR_ZPBudg, &dm->dxMemR_ZPP, &dm->tbBudgets, &dm->tbKpkAll,
          &dm->tbKFK, &dm->tbKpkMb, &dm->tbTKpkMB, &dm->tbKvkMb, &dm->dxMemR_KFB, &dm->tbKKDAll, &dm->tbBudMF,
          &dm->dxMemR_ZPF, &dm->dxMemR_ZppMb, &dm->dxMemR_ZPK, &dm->dxMemR_SK})
        EXPECT_GT(cache->rowCount(), 0) << cache->name().toStdString();
    EXPECT_EQ(CurrentBudgetLabel(*dm), QStringLiteral("9900000000-350-Державний бюджет України"));
    EXPECT_EQ(dm->settings.BUDG, QStringLiteral("9900000000-350-ДБ-Державний бюджет України"));
    EXPECT_EQ(dm->settings.BudgetKind, QStringLiteral("ДБ"));
    EXPECT_EQ(dm->OwnKpol, QStringLiteral("350021"));
    EXPECT_TRUE(dm->ADOConnection1.isOpen());
    EXPECT_TRUE(dm->ADOConnection2.isOpen());

    EXPECT_TRUE(before == testsupport::filesUnder(folder.path()));
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("bak")));
}

TEST_F(StartupTest, DictionariesCopiedFromLastYearAreBroughtToTheirLayoutsInTheSameStart)
{
    folder.completeWithDemo();
    TempFolder lastYear;
    fixtures::buildLastYearFolder(lastYear.path());
    qz::IniFile ini(folder.file(QStringLiteral("VE2Vuv.ini")));
    ini.setValue(u"TasksBefore", u"CopyUserDictionariesFromAppFolder", lastYear.path());
    ini.save();

    StartupOptions options;
    options.maintenance.copyUserDictionaries = [](Tdm &data) { CopyUserDictionariesAtStart(data.folders); };
    options.loading.fixCodePages = [this](Tdm &data) { FixCodePages(data, &gauge); };
    options.loading.upgradeStructure = [](Tdm &, const StructureUpgrade &upgrade) {
        UpgradeDbfStructure(upgrade.path, upgrade.fieldList);
        return true;
    };
    folder.start(&gauge, options);

    const QString bnp = qz::resolvePath(folder.path(), QStringLiteral("NDI/BNP.DBF"));
    const dbf::DbfTable table(bnp);
    ASSERT_EQ(table.recordCount(), 3);
    ASSERT_GE(table.fieldIndex(u"NAP1"), 0);
    const dbf::RecordBuffer purpose = table.readRecord(1);
    // As code page 866 holds it: і as Latin i.
    const QString whole =
        qz::decode(qz::CodePage::Cp866,
                   qz::encode(qz::CodePage::Cp866,
                              QStringLiteral("Оплата праці працівників закладу за грудень 2024 року згідно з штатним "
                                             "розписом, включаючи доплати, надбавки та премії, передбачені колективним "
                                             "договором")));
    EXPECT_EQ(purpose.text(table.fieldIndex(u"NAP")).toStdString(), whole.left(140).trimmed().toStdString());
    EXPECT_EQ(purpose.text(table.fieldIndex(u"NAP1")).toStdString(), whole.mid(140, 20).trimmed().toStdString());
    EXPECT_TRUE(QFileInfo::exists(qz::resolvePath(folder.path(), QStringLiteral("NDI/bak/BNP.DBF"))));
    EXPECT_EQ(qz::IniFile(folder.file(QStringLiteral("VE2Vuv.ini")))
                  .value(u"TasksBefore", u"CopyUserDictionariesFromAppFolder")
                  .toStdString(),
              "");
}

TEST_F(StartupTest, TheBudgetOfTheSettingsBecomesTheCurrentBudget)
{
    struct Case {
        const char *name;
        const char *budgLine; // nullptr: no BUDG in the file
        const char *label;
        const char *budg;
        const char *ownKpol;
        QStringList shown;
        bool localClassifiersOpen;
    };
    const QString state = QStringLiteral("9900000000-350-Державний бюджет України");
    const QString stateBudg = QStringLiteral("9900000000-350-ДБ-Державний бюджет України");
    const Case cases[] = {
        {"state budget found", "BUDG=9900000000-350-ДБ-Державний бюджет України", "", "", "350021", {}, false},
        {"local budget found by its code and departmental code",
         "BUDG=2600000000-7-ПКВМБ-Бюджет м. Києва",
         "2600000000-7-Бюджет м. Києва",
         "2600000000-7-ПКВМБ-Бюджет м. Києва",
         "70012",
         {},
         true},
        {"no budget in the settings takes the first row", nullptr, "", "", "350021", {}, false},
        {"a budget not in the dictionary takes the first row",
         "BUDG=2600000000-8-ПКВМБ-Бюджет м. Києва",
         "",
         "",
         "350021",
         {kMissingBudget},
         false},
        {"a departmental part that is no number takes the first row",
         "BUDG=2600000000-сім-ПКВМБ-Бюджет м. Києва",
         "",
         "",
         "350021",
         {kMissingBudget},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        ProgramFolder program;
        program.addBudgets();
        QStringList settings{QStringLiteral("NameR=Установа")};
        if (c.budgLine)
            settings << QString::fromUtf8(c.budgLine);
        program.addSettings(settings);
        program.completeWithDemo();
        const QByteArray ini = testsupport::readFile(program.file(QStringLiteral("VE2Vuv.ini")));

        const auto dm = program.start(nullptr);
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(CurrentBudgetLabel(*dm), *c.label ? QString::fromUtf8(c.label) : state);
        EXPECT_EQ(dm->settings.BUDG, *c.budg ? QString::fromUtf8(c.budg) : stateBudg);
        EXPECT_EQ(dm->OwnKpol, QString::fromUtf8(c.ownKpol));
        EXPECT_EQ(dm->qrSelTPklvkmb.isOpen(), c.localClassifiersOpen);
        EXPECT_EQ(dm->qrSelKVK_MB.isOpen(), c.localClassifiersOpen);
        // The programme codes follow the departmental code of the chosen row.
        EXPECT_TRUE(dm->dxMemR_ZPP.isActive());
        for (int row = 0; row < dm->dxMemR_ZPP.rowCount(); ++row)
            EXPECT_EQ(dm->dxMemR_ZPP.value(row, u"KPK").toLongLong() / 10000,
                      dm->dxMemR_ZPBudg.fieldValue(u"KVK").toLongLong());
        EXPECT_EQ(testsupport::readFile(program.file(QStringLiteral("VE2Vuv.ini"))), ini);
    }
}

TEST_F(StartupTest, ARowWithoutDepartmentalCodeIsPassedOver)
{
    Tdm dm(programFoldersOf(folder.path()));
    dm.dxMemR_ZPBudg.replaceContent(
        {{QStringLiteral("CODE"), data::MemFieldKind::Text, 10},
         {QStringLiteral("NAME"), data::MemFieldKind::Text, 63},
         {QStringLiteral("KVK"), data::MemFieldKind::Integer, 0},
         {QStringLiteral("KPOL"), data::MemFieldKind::Integer, 0},
         {QStringLiteral("VIDB"), data::MemFieldKind::Text, 5}},
        {{QStringLiteral("2600000000"), QStringLiteral("Без відомства"), QVariant(), 1, QStringLiteral("ПКВМБ")},
         {QStringLiteral("2600000000"), QStringLiteral("Бюджет м. Києва"), 6, 60011, QStringLiteral("ПКВМБ")}});
    dm.settings.BUDG = QStringLiteral("2600000000-6-ПКВМБ-Бюджет м. Києва");
    ASSERT_TRUE(ChooseBudgetFromSettings(dm));
    EXPECT_EQ(dm.dxMemR_ZPBudg.currentRow(), 1);
    EXPECT_EQ(dm.OwnKpol, QStringLiteral("60011"));
    // The programme codes are not read: NDI is not connected.
    EXPECT_EQ(messages.shown,
              QStringList{
                  QStringLiteral("message: Файл Pklvid.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI")});
}

TEST_F(StartupTest, AnEmptyBudgetsDictionaryLeavesNoCurrentBudget)
{
    folder.addNdiTable("Budget.dbf", fixtures::BudgetFieldList(), {});
    folder.completeWithDemo();
    const auto dm = folder.start(&gauge);
    EXPECT_TRUE(messages.shown.isEmpty()) << shown().toStdString();
    EXPECT_EQ(CurrentBudgetLabel(*dm), QStringLiteral("Заповніть довідник бюджетів"));
    EXPECT_EQ(dm->dxMemR_ZPP.rowCount(), 0);
    EXPECT_GT(dm->dxMemR_SK.rowCount(), 0);
}

// The budgets dictionary is named by its file in NDI, never by the cache it
// is loaded into, once; no budget is taken from it, the main window shows
// none and the start goes on.
TEST_F(StartupTest, ABudgetsDictionaryWithoutAFieldOfTheBudgetIsRefusedByItsFile)
{
    const Row row = {QStringLiteral("9900000000"), QStringLiteral("Державний бюджет України"),
                     QStringLiteral("350"),        QStringLiteral("350021"),
                     QStringLiteral("0"),          QStringLiteral("Мінфін"),
                     QStringLiteral("ДБ")};
    for (const QStringView field : {u"CODE", u"NAME", u"KVK", u"KPOL", u"VIDB"}) {
        SCOPED_TRACE(field.toString().toStdString());
        messages.shown.clear();
        ProgramFolder program;
        dbf::FieldList layout = fixtures::BudgetFieldList();
        Row values = row;
        const auto at = std::find_if(layout.fields.begin(), layout.fields.end(),
                                     [field](const dbf::FieldDef &def) { return def.name == field; });
        ASSERT_NE(at, layout.fields.end());
        values.erase(values.begin() + (at - layout.fields.begin()));
        layout.fields.erase(at);
        program.addNdiTable("Budget.dbf", layout, {values});
        program.completeWithDemo();
        const QString settingsBudget = ReadSettings(program.file(QStringLiteral("VE2Vuv.ini"))).BUDG;

        const auto dm = program.start(&gauge);
        TfrmMainForm mainForm(*dm);
        mainForm.showCurrentBudget(); // as the program does once the start is over

        EXPECT_EQ(messages.shown,
                  QStringList{QStringLiteral("error: Вибір поточного бюджету:\rУ таблиці %1 немає поля %2")
                                  .arg(QDir::toNativeSeparators(program.file(QStringLiteral("NDI/Budget.dbf"))),
                                       field.toString())});
        EXPECT_EQ(mainForm.findChild<QLabel *>(QStringLiteral("cxBudget"))->text(), QString());
        EXPECT_EQ(dm->settings.BUDG, settingsBudget);
        EXPECT_TRUE(dm->OwnKpol.isEmpty());
        EXPECT_EQ(dm->dxMemR_ZPP.rowCount(), 0);
        EXPECT_GT(dm->dxMemR_SK.rowCount(), 0);
    }
}

TEST_F(StartupTest, ALocalBudgetWithoutItsTypicalCodesSaysSoOnceForEachReader)
{
    folder.addBudgets();
    folder.addSettings({QStringLiteral("BUDG=2600000000-6-ПКВМБ-Бюджет м. Києва")});
    folder.completeWithDemo();
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("NDI/TPKLVKMB.DBF"))));
    const auto dm = folder.start(&gauge);
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral(
                               "message: Файл TPKLVKMB.DBF не знайдено!\rПеревірте його існування в папці ...\\NDI"),
                           QStringLiteral(
                               "message: Файл TPklvkmb.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI")}));
    EXPECT_TRUE(dm->qrSelKVK_MB.isOpen());
    EXPECT_GT(dm->dxMemR_ZPK.rowCount(), 0);
    EXPECT_EQ(gauge.calls.last(), QStringLiteral("HideGauge"));
}

TEST_F(StartupTest, StructureUpgradesTakeTheFilesThereAreAndReportTheFailures)
{
    // Records the captions too.
    struct CaptionedMessages : RecordingMessages {
        void message(const QString &text, const QString &caption) override
        {
            shown << caption + QStringLiteral(": ") + text;
        }
    } captioned;
    folder.addSettings({QStringLiteral("OnYear=2025")});
    folder.addEmptyTable("ZVDB_25.DBF", EstimateRowFieldList());
    folder.addEmptyTable("Zmglp_25.dbf", ChangeRowFieldList());
    folder.completeWithDemo();

    QStringList upgraded;
    StartupOptions options;
    options.loading.upgradeStructure = [&](Tdm &, const StructureUpgrade &upgrade) {
        upgraded
            << QStringLiteral("%1 %2 %3").arg(upgrade.name, QFileInfo(upgrade.path).fileName()).arg(upgrade.codePage);
        if (upgrade.name == QLatin1String("Zmglp_25.dbf"))
            throw qz::Error(QStringLiteral("Файл зайнятий"));
        return upgrade.name != QLatin1String("QZ.DBF");
    };
    const auto dm = folder.start(&gauge, options);

    // The other year tables of 2025 are missing and pass without a word.
    EXPECT_EQ(
        upgraded,
        (QStringList{QStringLiteral("fpo.dbf fpo.dbf 0"), QStringLiteral("URZB.DBF URZB.DBF 0"),
                     QStringLiteral("FINZB.DBF FINZB.DBF 101"), QStringLiteral("QZ.DBF QZ.DBF 101"),
                     QStringLiteral("ORDER.DBF ORDER.DBF 101"), QStringLiteral("BNP.DBF BNP.DBF 101"),
                     QStringLiteral("Zvdb_25.dbf ZVDB_25.DBF 101"), QStringLiteral("Zminv_25.dbf Zminv_25.dbf 101"),
                     QStringLiteral("Zmink_25.dbf Zmink_25.dbf 101"), QStringLiteral("Zminp_25.dbf Zminp_25.dbf 101"),
                     QStringLiteral("Zmglv_25.dbf Zmglv_25.dbf 101"), QStringLiteral("Zmglk_25.dbf Zmglk_25.dbf 101"),
                     QStringLiteral("Zmglp_25.dbf Zmglp_25.dbf 101")}));
    EXPECT_EQ(captioned.shown,
              (QStringList{QStringLiteral("ПОМИЛКА!!!: помилка оновлення структури файлу QZ.DBF"),
                           QStringLiteral("ПОМИЛКА!!!: помилка оновлення структури файлу Zmglp_25.dbf\r"
                                          "Файл зайнятий")}));
    EXPECT_GT(dm->dxMemR_SK.rowCount(), 0);
}

TEST_F(StartupTest, WithoutTheNdiFolderOneMessageSaysSo)
{
    folder.completeWithDemo();
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("NDI"))).removeRecursively());
    QStringList steps;
    bool placed = false;
    StartupOptions options;
    options.onStep = [&](const QString &step) { steps << step; };
    options.loading.bindPlacement = [&](Tdm &) { placed = true; };
    const auto dm = folder.start(&gauge, options);

    ASSERT_EQ(messages.shown.size(), 1) << shown().toStdString();
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("error: Підключення до папки довідників:\r")));
    EXPECT_TRUE(messages.shown[0].contains(QDir::toNativeSeparators(folder.file(QStringLiteral("NDI")))));
    EXPECT_TRUE(steps.filter(QStringLiteral("RefreshMem")).isEmpty());
    EXPECT_TRUE(placed);
    EXPECT_EQ(gauge.calls.last(), QStringLiteral("HideGauge"));
    EXPECT_TRUE(dm->ADOConnection2.isOpen());
}

TEST_F(StartupTest, StepsRunInTheirOrderAndMaintenanceBeforeAnyConnection)
{
    folder.completeWithDemo();
    QStringList steps;
    QStringList openDuringMaintenance;
    StartupOptions options;
    options.onStep = [&](const QString &step) { steps << step; };
    auto maintenance = [&](Tdm &dm) {
        for (const sql::Connection *connection : {&dm.ADOConnection1, &dm.ADOConnection2, &dm.datasetConnection})
            if (connection->isOpen())
                openDuringMaintenance << connection->folder();
    };
    // Packing changes the settings file: the loading reads it again.
    options.maintenance.packDocuments = [&](Tdm &dm) {
        maintenance(dm);
        WriteBudget(dm.IniFileName, QStringLiteral("2600000000-6-ПКВМБ-Бюджет міста Києва"));
    };
    options.maintenance.packUserDictionaries = maintenance;
    options.maintenance.copyUserDictionaries = maintenance;
    options.loading.fixCodePages = [](Tdm &) {};
    options.loading.upgradeStructure = [](Tdm &, const StructureUpgrade &) { return true; };
    options.loading.bindPlacement = [](Tdm &) {};
    const auto dm = folder.start(&gauge, options);

    const QStringList expected = {"ReadSettings",
                                  "RemoveAbandonedJobFolders",
                                  "PackDocumentsAtStart",
                                  "PackUserDictionariesAtStart",
                                  "CopyUserDictionariesAtStart",
                                  "ShowGauge",
                                  "ReadSettings",
                                  "Open ADOConnection1",
                                  "Open ADOConnection2",
                                  "FixCodePages",
                                  "UpgradeDbfStructure",
                                  "RefreshMem dxMemR_Utrv",
                                  "RefreshMem dxMemR_ZPB",
                                  "RefreshMem dxMemR_ZPBudg",
                                  "ChooseBudgetFromSettings",
                                  "RefreshMem tbBudgets",
                                  "RefreshMem tbKpkAll",
                                  "RefreshMem tbKFK",
                                  "RefreshMem tbKpkMb",
                                  "RefreshMem tbTKpkMB",
                                  "RefreshMem tbKvkMb",
                                  "RefreshMem dxMemR_KFB",
                                  "RefreshMem tbKKDAll",
                                  "RefreshMem tbBudMF",
                                  "RefreshMem dxMemR_ZPF",
                                  "RefreshMem dxMemR_ZppMb",
                                  "ReopenLocalClassifiers",
                                  "RefreshMem dxMemR_ZPK",
                                  "RefreshMem dxMemR_SK",
                                  "BindPlacement",
                                  "HideGauge"};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(openDuringMaintenance.isEmpty()) << openDuringMaintenance.join(u' ').toStdString();
    EXPECT_EQ(dm->settings.BudgetVidB, QStringLiteral("ПКВМБ"));
    EXPECT_EQ(dm->settings.BUDG.section(u'-', 0, 1), QStringLiteral("2600000000-6"));
    EXPECT_TRUE(dm->qrSelTPklvkmb.isOpen());
    EXPECT_TRUE(messages.shown.isEmpty()) << shown().toStdString();
}

// A job folder a killed program left goes at the next start; that of a
// program running on the same folder stays with its files.
TEST_F(StartupTest, TheJobFoldersOfKilledProgramsGoAndThoseOfRunningOnesStay)
{
    folder.completeWithDemo();
    const QString abandoned = folder.file(QStringLiteral(".job.partial-Ab12Cd"));
    ASSERT_TRUE(QDir().mkpath(abandoned));
    testsupport::writeFile(qz::partialFolderHold(abandoned), "");
    testsupport::writeFile(qz::joinPath(abandoned, QStringLiteral("ZminrTmp.Dbf")), "rows");
    qz::JobFolder running(folder.path());
    const QString theirs = qz::joinPath(running.path(), QStringLiteral("ZminrTmp.Dbf"));
    testsupport::writeFile(theirs, "rows");

    const auto dm = folder.start(&gauge);

    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_EQ(testsupport::readFile(theirs), QByteArray("rows"));
    EXPECT_TRUE(messages.shown.isEmpty()) << shown().toStdString();
}

TEST_F(StartupTest, AFailedStepIsShownOnceAndTheLoadingGoesOn)
{
    folder.completeWithDemo();
    bool placed = false;
    StartupOptions options;
    options.loading.fixCodePages = [](Tdm &) {
        throw qz::Error(QStringLiteral("Файл Utrv.dbf не вдалося позначити кодовою сторінкою"));
    };
    options.loading.bindPlacement = [&](Tdm &) { placed = true; };
    const auto dm = folder.start(&gauge, options);

    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("error: Встановлення кодових сторінок таблиць:\r"
                                         "Файл Utrv.dbf не вдалося позначити кодовою сторінкою")});
    EXPECT_GT(dm->dxMemR_Utrv.rowCount(), 0);
    EXPECT_GT(dm->dxMemR_SK.rowCount(), 0);
    EXPECT_TRUE(placed);
    EXPECT_EQ(gauge.calls.last(), QStringLiteral("HideGauge"));
}

TEST(ProgramFoldersTest, NdiIsFoundWhateverItsCase)
{
    struct Case {
        const char *name;
        const char *made; // nullptr: no folder
        const char *expected;
    };
    const Case cases[] = {
        {"as named", "NDI", "NDI"},
        {"in other letters", "Ndi", "Ndi"},
        {"missing keeps the name", nullptr, "NDI"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder exe;
        if (c.made) {
            ASSERT_TRUE(QDir(exe.path()).mkdir(QLatin1String(c.made)));
        }
        const ProgramFolders folders = programFoldersOf(exe.path());
        EXPECT_EQ(folders.programDir, exe.path());
        EXPECT_EQ(folders.ndiDir, exe.file(QLatin1String(c.expected)));
    }
}
