#include "estimate_change_registers/changefixture.h"
#include "estimate_change_registers/exchange/exchangecases.h"

#include "estimate_change_registers/core/changeexchange.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changetables.h"
#include "estimate_change_registers/exchange/changeimport.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordingfilechooser.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

const QString kYearTable = u"Zminv_26.dbf"_qs;
const QString kLoadFailure = u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs;
const QString kDone = u"message: Дані з магнітного носія дописано в БД змін кошторису !"_qs;

// The change row's layout with one field replaced (or left out, `by` unnamed).
dbf::FieldList layoutWith(const QString &name, dbf::FieldDef by)
{
    dbf::FieldList layout = common::ChangeRowFieldList();
    for (auto field = layout.fields.begin(); field != layout.fields.end(); ++field) {
        if (field->name != name)
            continue;
        if (by.name.isEmpty())
            layout.fields.erase(field);
        else
            *field = by;
        break;
    }
    return layout;
}

} // namespace

TEST(ChangeExchangeNames, TheImportCopyFollowsTheChosenNameAndTheBackupTheKind)
{
    const std::pair<const char *, const char *> copies[] = {
        {"/media/usb/Zminv_25.dbf", "Zminv_2R.dbf"},
        {"/media/usb/Zmglv_350021.DBF", "Zmglv_35002R.dbf"},
        {"/media/usb/Zminv_25.old.dbf", "Zminv_2R.dbf"},
        {"/media/usb/Zminv_25", "R.dbf"},
        {"/media/usb/.dbf", "R.dbf"},
        {"/media/usb/a.dbf", "R.dbf"},
    };
    for (const auto &[chosen, copy] : copies)
        EXPECT_EQ(importCopyName(QString::fromUtf8(chosen)), QString::fromUtf8(copy)) << chosen;

    struct Case {
        const ChangeProfile &profile;
        int kind;
        const char *work, *exported, *backup;
    };
    const Case cases[] = {
        {ministryProfile(), 1, "fZmnv_350021.dbf", "Zminv_777.dbf", "Zminv_26.bak"},
        {ministryProfile(), 3, "fZmnp_350021.dbf", "Zminp_777.dbf", "Zminp_26.bak"},
        {mainUnitProfile(), 1, "fZmgv_350021.dbf", "Zmglv_777.dbf", "Zmglv_26.bak"},
        {mainUnitProfile(), 2, "fZmgk_350021.dbf", "Zmglk_777.dbf", "Zmglk_26.bak"},
    };
    ChangeFolder folder;
    for (const Case &c : cases) {
        ChangeRegister reg(folder.dm(), folder.gauge, c.profile);
        reg.setKind(c.kind);
        const ChangeExchangeNames names = changeExchangeNames(reg, u"350021"_qs, 777);
        EXPECT_EQ(names.workFile, QString::fromLatin1(c.work));
        EXPECT_EQ(names.exportName, QString::fromLatin1(c.exported));
        EXPECT_EQ(names.backup, QString::fromLatin1(c.backup));
    }
}

TEST(ChangeImport, MergesTheMarkedCertificatesRowsIntoTheLiveRows)
{
    const char *d1 = "2026-03-01";
    struct Case {
        const char *name;
        std::vector<fixtures::Row> stored;
        std::vector<fixtures::Row> file;
        std::vector<std::pair<QString, QString>> marks;
        QStringList expected; // the year table's live rows afterwards
    };
    const Case cases[] = {
        {"a new key is added with every field",
         {exchangeRow(2210, "Д-1", d1, "100.00")},
         {exchangeRow(2250, "Д-1", d1, "7.00", {{u"SUTV1"_qs, u"7.00"_qs}, {u"BUDGET"_qs, u"Інший"_qs}})},
         {{u"Д-1"_qs, u"2026-03-01"_qs}},
         {u"2210|Д-1|20260301|350|100.00||Одеса"_qs, u"2250|Д-1|20260301|350|7.00|7.00|Iнший"_qs}},
        {"a matching live row gets only its amounts",
         {exchangeRow(2210, "Д-1", "2026-02-01", "100.00")},
         {exchangeRow(2210, "Д-1", d1, "200.00",
                      {{u"SUTV1"_qs, u"50.00"_qs}, {u"BUDGET"_qs, u"Інший"_qs}, {u"KVK"_qs, u"351"_qs}})},
         {{u"Д-1"_qs, u"2026-03-01"_qs}},
         {u"2210|Д-1|20260201|350|200.00|50.00|Одеса"_qs}},
        {"a file row of KVK 0 is skipped",
         {exchangeRow(2210, "Д-1", d1, "100.00")},
         {exchangeRow(2210, "Д-1", d1, "0.00", {{u"KVK"_qs, u"0"_qs}}), exchangeRow(2240, "Д-1", d1, "3.00")},
         {{u"Д-1"_qs, u"2026-03-01"_qs}},
         {u"2210|Д-1|20260301|350|100.00||Одеса"_qs, u"2240|Д-1|20260301|350|3.00|0.00|Одеса"_qs}},
        {"a stored removed row is not matched",
         {exchangeRow(2210, "Д-1", d1, "5.00", {{u"KVK"_qs, u"0"_qs}})},
         {exchangeRow(2210, "Д-1", d1, "9.00")},
         {{u"Д-1"_qs, u"2026-03-01"_qs}},
         {u"2210|Д-1|20260301|0|5.00||Одеса"_qs, u"2210|Д-1|20260301|350|9.00|0.00|Одеса"_qs}},
        {"a number with a quote is only a character",
         {exchangeRow(2210, "12'3", d1, "1.00")},
         {exchangeRow(2210, "12'3", d1, "4.00"), exchangeRow(2250, "12'3", d1, "6.00")},
         {{u"12'3"_qs, u"2026-03-01"_qs}},
         {u"2210|12'3|20260301|350|4.00|0.00|Одеса"_qs, u"2250|12'3|20260301|350|6.00|0.00|Одеса"_qs}},
        {"of two certificates of one number only the marked date's rows come",
         {},
         {exchangeRow(2210, "Д-1", d1, "1.00"), exchangeRow(2250, "Д-1", "2026-04-01", "2.00")},
         {{u"Д-1"_qs, u"2026-04-01"_qs}},
         {u"2250|Д-1|20260401|350|2.00|0.00|Одеса"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        folder.addChanges(kYearTable, c.stored);
        ASSERT_TRUE(folder.builder().addTable(u"media/Zminv_26.dbf"_qs, common::ChangeRowFieldList(), c.file,
                                              dbf::kLanguageByte1251));
        ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());

        EXPECT_TRUE(importChanges(reg, folder.file(u"media/Zminv_26.dbf"_qs), marking(c.marks)));

        EXPECT_EQ(messages.shown, QStringList{kDone});
        EXPECT_EQ(summary(folder.file(kYearTable)).join(u'\n').toStdString(), c.expected.join(u'\n').toStdString());
        EXPECT_EQ(folder.files().filter(u"Zminv_2"_qs), (QStringList{u"Zminv_26.bak"_qs, kYearTable}))
            << "the copy and the work table go, the backup stays";
        EXPECT_FALSE(QFileInfo::exists(folder.file(u"ZminTmp.Dbf"_qs)));
    }
}

TEST(ChangeImport, AFileThatIsNoChangeFileIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        std::function<void(fixtures::FolderBuilder &, const QString &)> make;
        const char *reason;
    };
    const auto table = [](const dbf::FieldList &layout) {
        return [layout](fixtures::FolderBuilder &builder, const QString &name) {
            fixtures::Row row = exchangeRow(2210, "Д-1", "2026-03-01", "1.00");
            row.resize(layout.fields.size());
            builder.addTable(name, layout, {row}, dbf::kLanguageByte1251);
        };
    };
    const Case cases[] = {
        {"a text file",
         [](fixtures::FolderBuilder &builder, const QString &name) { builder.addFile(name, "not a table\n"); }, ""},
        {"a truncated table",
         [](fixtures::FolderBuilder &builder, const QString &name) {
             builder.addTable(name, common::ChangeRowFieldList(), {exchangeRow(2210, "Д-1", "2026-03-01", "1.00")},
                              dbf::kLanguageByte1251);
             const QString path = builder.root() + u'/' + name;
             testsupport::writeFile(path, testsupport::readFile(path).chopped(100));
         },
         "\r"},
        {"a field missing", table(layoutWith(u"SUTV12"_qs, {})), "\rнемає поля SUTV12"},
        {"a longer number field", table(layoutWith(u"NOM"_qs, {"NOM", 'C', 20, 0})),
         "\rполя файлу не збігаються з полями файлу змін (ширина, порядок або зайві поля)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        folder.addChanges(kYearTable, {exchangeRow(2210, "Д-1", "2026-03-01", "100.00")});
        c.make(folder.builder(), u"media/Zminv_26.dbf"_qs);
        const QStringList before = folder.files();
        const QByteArray stored = testsupport::readFile(folder.file(kYearTable));
        ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
        bool asked = false;

        EXPECT_FALSE(importChanges(reg, folder.file(u"media/Zminv_26.dbf"_qs), [&asked](data::MemTable &) {
            asked = true;
            return true;
        }));

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].startsWith(kLoadFailure + QString::fromUtf8(c.reason)))
            << messages.shown[0].toStdString();
        EXPECT_FALSE(asked);
        EXPECT_EQ(folder.files(), before) << "no backup, no copy";
        EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), stored);
    }
}

// The third of five rows holds an amount the year table (of an older, narrower
// layout) cannot: the rows before it are put back with it.
TEST(ChangeImport, AFailureAtTheThirdOfFiveRowsLeavesTheYearTableAsItWas)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.builder().addTable(kYearTable, layoutWith(u"S101"_qs, {"S101", 'N', 8, 2}),
                              {exchangeRow(2210, "Д-1", "2026-03-01", "100.00")}, dbf::kLanguageByte866);
    const QByteArray before = testsupport::readFile(folder.file(kYearTable));
    std::vector<fixtures::Row> rows;
    for (const int kekv : {2210, 2240, 2250, 2260, 2270})
        rows.push_back(exchangeRow(kekv, "Д-1", "2026-03-01", kekv == 2250 ? "123456789.00" : "1.00"));
    folder.builder().addTable(u"media/Zminv_26.dbf"_qs, common::ChangeRowFieldList(), rows, dbf::kLanguageByte1251);
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());

    EXPECT_FALSE(importChanges(reg, folder.file(u"media/Zminv_26.dbf"_qs), marking({{u"Д-1"_qs, u"2026-03-01"_qs}})));

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(kLoadFailure + u'\r')) << messages.shown[0].toStdString();
    EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), before);
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"Zminv_26.bak"_qs))) << "the backup is still taken";
}

TEST(ChangeImport, TheDialogListsTheKindsFilesFromTheRemovableDisksThenTheLastFolder)
{
    ChangeFolder folder;
    testsupport::RecordingFileChooser chooser;
    chooser.answers = {folder.file(u"media/Zmglk_350021.dbf"_qs)};
    ChangeRegister reg(folder.dm(), folder.gauge, mainUnitProfile());
    reg.setKind(2);
    QDir().mkpath(folder.file(u"media"_qs));
    QString lastFolder;

    EXPECT_EQ(chooseChangeFile(nullptr, reg, lastFolder), folder.file(u"media/Zmglk_350021.dbf"_qs));
    EXPECT_EQ(chooseChangeFile(nullptr, reg, lastFolder), QString()) << "cancelled";

    EXPECT_EQ(chooser.captions.value(0), u"Файл змін кошторису та помісячного плану в форматі Dbf"_qs);
    EXPECT_EQ(chooser.filters.value(0), u"Файл бази даних (Zmglk_*.dbf)"_qs);
    EXPECT_NE(chooser.folders.value(0), folder.file(u"media"_qs));
    EXPECT_EQ(chooser.folders.value(1), folder.file(u"media"_qs));
    EXPECT_EQ(lastFolder, folder.file(u"media"_qs));
}
