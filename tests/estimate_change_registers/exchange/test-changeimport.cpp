#include "estimate_change_registers/changefixture.h"
#include "estimate_change_registers/exchange/exchangecases.h"

#include "estimate_change_registers/core/changeexchange.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changetables.h"
#include "estimate_change_registers/exchange/changeimport.h"

#include "fixtures/demofolder.h"

#include "common/documents/recordstatus.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/desktop.h"
#include "support/childprocess.h"
#include "support/dbfbytes.h"
#include "support/recordingfilechooser.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <map>
#include <memory>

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

TEST(ChangeExchangeNames, TheWorkFileTheOfferedNameAndTheBackupFollowTheKind)
{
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
            << "the backup stays";
        for (const QString &work : {u"ChangeImport.dbf"_qs, u"ZminTmp.Dbf"_qs}) {
            EXPECT_FALSE(QFileInfo::exists(folder.file(work))) << work.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folder.dm().workPath(work))) << "the copy and the work table go";
        }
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
        {"a field missing", table(layoutWith(u"SUTV12"_qs, {})), "\rФайл %1: немає поля SUTV12"},
        {"a field of another type", table(layoutWith(u"KEKV"_qs, {"KEKV", 'C', 8, 0})),
         "\rФайл %1: поле KEKV C(8,0) замість N(8,0)"},
        {"an amount of more decimals", table(layoutWith(u"S101"_qs, {"S101", 'N', 15, 3})),
         "\rФайл %1: поле S101 N(15,3) замість N(15,2)"},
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
        const QString reason = QString::fromUtf8(c.reason).arg(folder.file(u"media/Zminv_26.dbf"_qs));
        EXPECT_TRUE(messages.shown[0].startsWith(kLoadFailure + reason)) << messages.shown[0].toStdString();
        EXPECT_FALSE(asked);
        EXPECT_EQ(folder.files(), before) << "no backup, no copy";
        EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), stored);
    }
}

// The import reads the change row's fields by name: a file of another
// program with a column more and its fields in another order gives the rows
// of the change layout's file.
TEST(ChangeImport, AFileWithAnotherFieldOrderAndAColumnMoreIsReadByName)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.addChanges(kYearTable, {});
    dbf::FieldList layout = common::ChangeRowFieldList();
    std::reverse(layout.fields.begin(), layout.fields.end());
    layout.fields.push_back({"EXTRA", 'C', 5, 0});
    fixtures::Row row = exchangeRow(2210, "Д-1", "2026-03-01", "12.50", {{u"SUTV1"_qs, u"2.50"_qs}});
    std::reverse(row.begin(), row.end());
    row.push_back(u"x"_qs);
    ASSERT_TRUE(folder.builder().addTable(u"media/Zminv_26.dbf"_qs, layout, {row}, dbf::kLanguageByte1251));
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());

    EXPECT_TRUE(importChanges(reg, folder.file(u"media/Zminv_26.dbf"_qs), marking({{u"Д-1"_qs, u"2026-03-01"_qs}})));

    EXPECT_EQ(messages.shown, QStringList{kDone});
    EXPECT_EQ(summary(folder.file(kYearTable)), QStringList{u"2210|Д-1|20260301|350|12.50|2.50|Одеса"_qs});
}

// A value the program cannot read is refused naming the file, the record and
// the field, before the backup is taken; a blank amount reads as 0.
TEST(ChangeImport, AValueThatCannotBeReadIsRefusedNamingTheRecordAndTheField)
{
    struct Case {
        const char *name;
        const char *field;
        QByteArray value;
    };
    const Case cases[] = {
        {"stars of an overflowed amount", "SUTVG", "***"},
        {"a hexadecimal amount", "S101", "0x1F"},
        {"a lone minus in a code", "KPK", "-"},
        {"a minus and a point", "SUTV1", "-."},
        {"an infinite amount", "SUTV2", "inf"},
        {"NULs in an amount", "SUTVSG", QByteArray(17, '\0')},
        {"NULs in a code", "KEKV", QByteArray(8, '\0')},
        {"an impossible date", "DAT", "20260231"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        folder.addChanges(kYearTable, {exchangeRow(2210, "Д-1", "2026-03-01", "100.00")});
        const QString path = folder.file(u"media/Zminv_26.dbf"_qs);
        ASSERT_TRUE(folder.builder().addTable(u"media/Zminv_26.dbf"_qs, common::ChangeRowFieldList(),
                                              {exchangeRow(2240, "Д-1", "2026-03-01", "1.00"),
                                               exchangeRow(2250, "Д-1", "2026-03-01", "2.00")},
                                              dbf::kLanguageByte1251));
        testsupport::putFieldBytes(path, 1, QString::fromLatin1(c.field), c.value);
        const QStringList before = folder.files();
        const QByteArray stored = testsupport::readFile(folder.file(kYearTable));
        ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());

        EXPECT_FALSE(importChanges(reg, path, marking({{u"Д-1"_qs, u"2026-03-01"_qs}})));

        ASSERT_EQ(messages.shown.size(), 1);
        const QString named = u"\rФайл %1, запис 2, поле %2: "_qs.arg(path, QString::fromLatin1(c.field));
        EXPECT_TRUE(messages.shown[0].startsWith(kLoadFailure + named)) << messages.shown[0].toStdString();
        EXPECT_EQ(folder.files(), before) << "no backup";
        EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), stored);
    }
}

// The copy of the chosen file is the program's own: a name typed into the
// dialog that the old copy name would have turned into a table of the
// program folder ("ORDEX.dbf" into "ORDER.DBF") leaves every table as it
// was, the list of certificates confirmed or cancelled.
TEST(ChangeImport, NoTableOfTheProgramFolderIsNamedAfterTheChosenFile)
{
    testsupport::RecordingMessages messages;
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    const QByteArray changes = testsupport::readFile(folder.file(u"Зміни 350022/Zminv_350022.dbf"_qs));
    const std::map<QString, QByteArray> before = testsupport::filesUnder(folder.path());
    QStringList chosen;
    QString year;
    for (const auto &[name, bytes] : before) {
        const QString stem = name.section(u'.', 0, 0);
        if (!name.contains(u'/') && stem.endsWith(u'R', Qt::CaseInsensitive))
            chosen << stem.chopped(1) + u"X.dbf"_qs;
        if (name.startsWith(u"Zminv_"_qs) && stem.size() == 8)
            year = u"20"_qs + stem.right(2);
    }
    ASSERT_GT(chosen.size(), 1);
    ASSERT_TRUE(QDir().mkpath(folder.file(u"media"_qs)));
    ASSERT_FALSE(year.isEmpty());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    dm.settings.OnYear = year;
    dm.ADOConnection1.open();
    dm.ADOConnection2.open();
    testsupport::RecordingGauge gauge;
    ChangeRegister reg(dm, gauge, ministryProfile());
    const auto everyCertificate = [](bool confirm) {
        return [confirm](data::MemTable &list) {
            for (int row = 0; row < list.rowCount(); ++row)
                documents::setStatus(list, row, u"OP", documents::op::Marked);
            return confirm;
        };
    };

    for (const QString &name : chosen) {
        for (const bool confirm : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (confirm ? " confirmed" : " cancelled"));
            testsupport::writeFile(folder.file(u"media/"_qs + name), changes);
            importChanges(reg, folder.file(u"media/"_qs + name), everyCertificate(confirm));
        }
    }

    EXPECT_TRUE(messages.shown.contains(kDone));
    std::map<QString, QByteArray> after = testsupport::filesUnder(folder.path());
    for (const QString &written : {reg.changeTable(), changeExchangeNames(reg, dm.OwnKpol, 0).backup})
        EXPECT_TRUE(after.erase(written)) << written.toStdString();
    std::erase_if(after, [](const auto &file) { return file.first.startsWith(u"media/"_qs); });
    std::map<QString, QByteArray> unchanged = before;
    unchanged.erase(reg.changeTable());
    for (const auto &[name, bytes] : unchanged) {
        const auto found = after.find(name);
        EXPECT_TRUE(found != after.end() && found->second == bytes) << name.toStdString() << " changed or gone";
    }
    EXPECT_EQ(after.size(), unchanged.size()) << "no file added";
}

// Two programs importing at once, each its own file: the change table
// holds the rows of both, each program told the data was added. Two units'
// files, and two files of one name from two folders.
TEST(ChangeImport, TwoProgramsImportingAtOnceAddTheRowsOfBoth)
{
    constexpr int kRows = 200;
    struct Case {
        const char *name;
        QString first, second;
    };
    const Case cases[] = {
        {"two units' files", u"media/Zminv_350021.dbf"_qs, u"media/Zminv_350022.dbf"_qs},
        {"files of one name from two folders", u"a/Zminv_350021.dbf"_qs, u"b/Zminv_350021.dbf"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChangeFolder folder;
        folder.addChanges(kYearTable, {});
        QStringList expected;
        const std::pair<QString, const char *> files[] = {{c.first, "Д-1"}, {c.second, "Д-2"}};
        for (const auto &[file, nom] : files) {
            std::vector<fixtures::Row> rows;
            for (int kekv = 2000; kekv < 2000 + kRows; ++kekv) {
                rows.push_back(exchangeRow(kekv, nom, "2026-03-01", "1.00"));
                expected << u"%1|%2|20260301|350|1.00|0.00|Одеса"_qs.arg(kekv).arg(QString::fromUtf8(nom));
            }
            ASSERT_TRUE(folder.builder().addTable(file, common::ChangeRowFieldList(), rows, dbf::kLanguageByte1251));
        }
        testsupport::Pipe gate;
        std::vector<std::unique_ptr<testsupport::Child>> programs;
        for (const auto &entry : files) {
            programs.push_back(std::make_unique<testsupport::Child>("import", [&folder, &gate, &entry] {
                const auto &[file, nom] = entry;
                if (!gate.receive())
                    return testsupport::kChildPipeFailed;
                const std::unique_ptr<common::Tdm> dm = folder.openModule();
                testsupport::RecordingMessages messages;
                testsupport::RecordingGauge gauge;
                ChangeRegister reg(*dm, gauge, ministryProfile());
                importChanges(reg, folder.file(file), marking({{QString::fromUtf8(nom), u"2026-03-01"_qs}}));
                if (messages.shown == QStringList{kDone})
                    return 0;
                fprintf(stderr, "%s\n", qPrintable(messages.shown.join(u'|')));
                return 1;
            }));
        }
        for (std::size_t i = 0; i < programs.size(); ++i)
            ASSERT_TRUE(gate.send(0));
        for (const auto &program : programs)
            EXPECT_TRUE(testsupport::exitedNormally(program->wait()));

        QStringList stored = summary(folder.file(kYearTable));
        stored.sort();
        expected.sort();
        EXPECT_EQ(stored, expected);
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

TEST(ChangeImport, TheDialogListsTheKindsFilesFromTheFolderUsedLastInTheRun)
{
    ChangeFolder folder;
    testsupport::RecordingFileChooser chooser;
    chooser.answers = {folder.file(u"media/Zmglk_350021.dbf"_qs)};
    ChangeRegister reg(folder.dm(), folder.gauge, mainUnitProfile());
    reg.setKind(2);
    QDir().mkpath(folder.file(u"media"_qs));
    QDir().mkpath(folder.file(u"exported"_qs));
    ui::rememberExportFolder(folder.file(u"exported"_qs)); // an export went there
    const auto forget = qScopeGuard([] { ui::rememberExportFolder(QString()); });

    EXPECT_EQ(chooseChangeFile(nullptr, reg), folder.file(u"media/Zmglk_350021.dbf"_qs));
    EXPECT_EQ(chooseChangeFile(nullptr, reg), QString()) << "cancelled";

    EXPECT_EQ(chooser.captions.value(0), u"Файл змін кошторису та помісячного плану в форматі Dbf"_qs);
    EXPECT_EQ(chooser.filters.value(0), u"Файл бази даних (Zmglk_*.dbf)"_qs);
    EXPECT_EQ(chooser.folders.value(0), folder.file(u"exported"_qs));
    EXPECT_EQ(chooser.folders.value(1), folder.file(u"media"_qs));
    EXPECT_EQ(ui::exportFolder(), folder.file(u"media"_qs)) << "where the next export starts too";
}

// A value of the chosen file that the change table's field cannot hold is
// refused naming the file, its record, the field and the value as the file
// holds it, never a work file of the program.
TEST(ChangeImport, AValueWiderThanItsFieldIsRefusedNamingTheRecordOfTheChosenFile)
{
    struct Case {
        const char *name;
        dbf::FieldDef field; // as the file holds it
        QString value;
        const char *reason;
    };
    const Case cases[] = {
        {"a certificate number of 17 characters",
         {"NOM", 'C', 20, 0},
         u"Д-123456789012345"_qs,
         "рядок 2: значення «Д-123456789012345» не вміщується в поле NOM C(15,0)"},
        {"an amount of 19 characters",
         {"SUTVG", 'N', 20, 2},
         u"1000000000000000.00"_qs,
         "рядок 2: значення «1000000000000000.00» не вміщується в поле SUTVG N(17,2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        ChangeFolder folder;
        folder.addChanges(kYearTable, {exchangeRow(2210, "Д-1", "2026-03-01", "100.00")});
        const QString path = folder.file(u"media/Zminv_26.dbf"_qs);
        const QString nom = c.field.name == u"NOM"_qs ? c.value : u"Д-1"_qs;
        ASSERT_TRUE(
            folder.builder().addTable(u"media/Zminv_26.dbf"_qs, layoutWith(c.field.name, c.field),
                                      {exchangeRow(2240, "Д-1", "2026-03-01", "1.00"),
                                       exchangeRow(2250, "Д-1", "2026-03-01", "2.00", {{c.field.name, c.value}})},
                                      dbf::kLanguageByte1251));
        const QByteArray stored = testsupport::readFile(folder.file(kYearTable));
        testsupport::writeFile(folder.file(u"Zminv_26.bak"_qs), "the last import's backup");
        ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());

        EXPECT_FALSE(importChanges(reg, path, marking({{u"Д-1"_qs, u"2026-03-01"_qs}, {nom, u"2026-03-01"_qs}})));

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0], kLoadFailure + u"\rФайл %1:\r"_qs.arg(path) + QString::fromUtf8(c.reason));
        EXPECT_FALSE(messages.shown[0].contains(u".job."_qs));
        EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), stored);
        EXPECT_EQ(testsupport::readFile(folder.file(u"Zminv_26.bak"_qs)), QByteArray("the last import's backup"));
    }
}

// A file whose marked certificates hold only removed rows brings nothing:
// the year table and the last import's backup stay as they were.
TEST(ChangeImport, AFileOfRemovedRowsOnlyKeepsTheLastBackup)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    folder.addChanges(kYearTable, {exchangeRow(2210, "Д-1", "2026-03-01", "100.00")});
    ASSERT_TRUE(folder.builder().addTable(u"media/Zminv_26.dbf"_qs, common::ChangeRowFieldList(),
                                          {exchangeRow(2240, "Д-1", "2026-03-01", "1.00", {{u"KVK"_qs, u"0"_qs}})},
                                          dbf::kLanguageByte1251));
    const QByteArray stored = testsupport::readFile(folder.file(kYearTable));
    testsupport::writeFile(folder.file(u"Zminv_26.bak"_qs), "the last import's backup");
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());

    EXPECT_FALSE(importChanges(reg, folder.file(u"media/Zminv_26.dbf"_qs), marking({{u"Д-1"_qs, u"2026-03-01"_qs}})));

    EXPECT_EQ(messages.shown, QStringList{u"message: Дані на магнітному носії відсутні !"_qs});
    EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), stored);
    EXPECT_EQ(testsupport::readFile(folder.file(u"Zminv_26.bak"_qs)), QByteArray("the last import's backup"));
}
