#include "app/archives.h"
#include "app/maintenance.h"
#include "common/programfolders.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/inifile.h"
#include "platform/dbf/dbftable.h"
#include "support/dbffixture.h"
#include "support/heldlock.h"
#include "support/printers.h"
#include "support/recordinglockwaits.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"
#include "tablelockwait.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace common;
using namespace app;

using testsupport::cp1251;
using testsupport::HeldByAnotherProgram;
using testsupport::makeTable;
using testsupport::readFile;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::u8;
using testsupport::writeFile;

namespace {

const std::vector<dbf::FieldDef> kMaintenanceFields{{QStringLiteral("ID"), 'N', 3, 0},
                                                    {QStringLiteral("NAME"), 'C', 12, 0}};

// A table of five records; those of `deleted` are marked deleted.
void makeRecords(const QString &path, std::initializer_list<int> deleted)
{
    makeTable(
        path, kMaintenanceFields,
        {{"1", u8("перший")}, {"2", u8("другий")}, {"3", u8("третій")}, {"4", u8("четвертий")}, {"5", u8("п'ятий")}});
    dbf::DbfTable table(path);
    for (int index : deleted)
        table.setDeleted(index, true);
}

// What packing leaves of a table's bytes: the header as it was but for the
// record count, the records not deleted as they were, the end-of-file byte.
QByteArray packedBytes(const QByteArray &bytes)
{
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    QByteArray packed = bytes.left(headerLength);
    qint32 count = 0;
    for (int at = headerLength; at + recordLength <= bytes.size(); at += recordLength) {
        if (bytes[at] != '*') {
            packed += bytes.mid(at, recordLength);
            ++count;
        }
    }
    for (int i = 0; i < 4; ++i)
        packed[4 + i] = char(count >> (8 * i));
    return packed + '\x1A';
}

// The step and the file name at which testhooks::beforeStep fails.
struct Injected {
    const char *step = nullptr;
    QString fileName;
} injected;

void throwAt(const char *step, const QString &path)
{
    if (injected.step && qstrcmp(step, injected.step) == 0 && QFileInfo(path).fileName() == injected.fileName)
        throw qz::Error(QStringLiteral("injected failure at ") + QLatin1String(step));
}

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qz::setClockForTesting(QDateTime(QDate(2025, 11, 3), QTime(9, 15, 30, 250)));
        useFolder(temp.path());
        testhooks::beforeStep = throwAt;
    }
    void TearDown() override
    {
        testhooks::beforeStep = nullptr;
        injected = {};
        qz::resetClock();
    }

    // A program folder of its own (for one case of a table) with its NDI.
    void useFolder(const QString &path)
    {
        root = path;
        QDir().mkpath(file(QStringLiteral("NDI")));
        folders = {root, file(QStringLiteral("NDI"))};
    }
    QString file(const QString &relative) const { return root + u'/' + relative; }
    QString file(const char *relative) const { return file(QString::fromUtf8(relative)); }

    void writeIni(const char *tasks) const
    {
        writeFile(file("VE2Vuv.ini"), cp1251("[DBConnection]\r\nOnYear=2025\r\n[TasksBefore]\r\n") + cp1251(tasks));
    }
    QString task(const char *key) const
    {
        return qz::IniFile(file("VE2Vuv.ini"))
            .value(u"TasksBefore", QString::fromLatin1(key), QStringLiteral("(none)"));
    }
    QString archive(const char *stamp = "20251103_091530250") const
    {
        return file(QStringLiteral("ARCHIVE/") + QLatin1String(stamp));
    }

    // The bytes of every file of the program folder, by relative path.
    std::map<QString, QByteArray> snapshot() const { return testsupport::filesUnder(root); }

    TempFolder temp;
    QString root;
    ProgramFolders folders;
    RecordingMessages messages;
};

} // namespace

TEST_F(MaintenanceTest, PackingAtStartArchivesFirstThenDropsTheDeletedRecords)
{
    struct Case {
        const char *name;
        const char *tasks;
        std::function<void(const ProgramFolders &)> run;
        const char *key;
        std::vector<const char *> packed;   // tables with deleted records
        std::vector<const char *> archived; // archived as well, not packed
        const char *archiveText;
        const char *doneText;
    };
    const Case cases[] = {
        {"documents",
         "PackingDBs= 1 \r\n",
         PackDocumentsAtStart,
         "PackingDBs",
         {"ORDER.DBF", "vdd.dbf", "Qz.dbf", "Zvdb_25.dbf", "ZMPV_25.DBF", "Pvdb_25.dbf"},
         {"VddArh.dbf", "VE2Vuv.ini"},
         "Базу документів та файл налаштувань збережено в архів \r",
         "Бази документів стиснуто успішно !"},
        {"user dictionaries",
         "PackingUserDictionaries=1\r\n",
         PackUserDictionariesAtStart,
         "PackingUserDictionaries",
         {"FPO.DBF", "NDI/Otrim.dbf", "NDI/rsk.dbf", "NDI/BNP.DBF"},
         {"NDI/Pklvidmb.dbf"},
         "Довідники користувача збережено в архів \r",
         "Бази довідників стиснуто успішно !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useFolder(temp.file(QString::fromLatin1(c.name)));
        messages.shown.clear();
        writeIni(c.tasks);
        for (const char *name : c.packed)
            makeRecords(file(name), {1, 3});
        for (const char *name : c.archived) {
            if (!QFileInfo::exists(file(name)))
                makeRecords(file(name), {0});
        }
        makeRecords(file("Zvdb_24.dbf"), {0}); // not of the working year
        const auto before = snapshot();

        c.run(folders);

        EXPECT_EQ(messages.shown,
                  QStringList({QStringLiteral("message: ") + u8(c.archiveText) + archive(),
                               QStringLiteral("message: ") + u8(c.doneText)}));
        EXPECT_EQ(task(c.key), QStringLiteral("0"));
        std::vector<const char *> archived = c.packed;
        archived.insert(archived.end(), c.archived.begin(), c.archived.end());
        for (const char *name : archived) {
            SCOPED_TRACE(name);
            EXPECT_EQ(readFile(archive() + u'/' + QFileInfo(file(name)).fileName()),
                      before.at(QString::fromLatin1(name)));
        }
        EXPECT_EQ(QDir(archive()).entryList(QDir::Files).size(), qsizetype(archived.size()));
        for (const char *name : c.packed) {
            SCOPED_TRACE(name);
            EXPECT_EQ(testsupport::firstDifference(readFile(file(name)),
                                                   packedBytes(before.at(QString::fromLatin1(name)))),
                      "");
            EXPECT_EQ(dbf::DbfTable(file(name)).recordCount(), 3);
        }
        EXPECT_EQ(readFile(file("Zvdb_24.dbf")), before.at(QStringLiteral("Zvdb_24.dbf")));

        // Done once: the next start leaves everything as it is.
        const auto after = snapshot();
        messages.shown.clear();
        c.run(folders);
        EXPECT_EQ(messages.shown, QStringList());
        EXPECT_EQ(snapshot(), after);
    }
}

TEST_F(MaintenanceTest, PackingListsEachTableItCouldNotPackOneALineWithWhy)
{
    writeIni("PackingDBs=1\r\n");
    for (const char *name : {"Order.dbf", "Vdd.dbf", "QZ.DBF", "Pvdb_25.dbf", "Zmglk_25.dbf"})
        makeRecords(file(name), {2});
    const auto before = snapshot();
    injected = {"pack", QStringLiteral("Zmglk_25.dbf")};
    const testsupport::RecordingLockWaits waits;
    {
        const ShortTableLockWait quick;
        const HeldByAnotherProgram editing(file("Vdd.dbf"), testsupport::Hold::Editing);
        const HeldByAnotherProgram changing(file("Pvdb_25.dbf"));
        PackDocumentsAtStart(folders);
    }
    const auto native = [this](const char *name) { return QDir::toNativeSeparators(file(name)); };
    EXPECT_EQ(messages.shown.value(1).toStdString(),
              u8("message: Під час стискання виникли помилки з наступними базами:\r"
                 "- база розподілів Vdd.dbf: Файл %1 відкрито для редагування в іншій програмі; \r\n"
                 "- база змін зведеного кошторису та помісячного плану за довідками ГРК Zmglk_25.dbf: "
                 "injected failure at pack; \r\n"
                 "- база планів використання бюджетних коштів Pvdb_25.dbf: Файл %2 зайнятий іншою програмою")
                  .arg(native("Vdd.dbf"), native("Pvdb_25.dbf"))
                  .toStdString());
    EXPECT_EQ(waits.starts, 1) << "only the table being changed is waited for";
    for (const char *name : {"Vdd.dbf", "Pvdb_25.dbf", "Zmglk_25.dbf"})
        EXPECT_EQ(readFile(file(name)), before.at(QString::fromLatin1(name))) << name;
    for (const char *name : {"Order.dbf", "QZ.DBF"})
        EXPECT_EQ(dbf::DbfTable(file(name)).recordCount(), 4) << name;
    EXPECT_EQ(task("PackingDBs"), QStringLiteral("0"));
}

TEST_F(MaintenanceTest, PackingWaitsForAnotherProgramsChangeOfATableAndPacksItThen)
{
    writeIni("PackingDBs=1\r\n");
    makeRecords(file("Vdd.dbf"), {2});
    const QByteArray before = readFile(file("Vdd.dbf"));
    HeldByAnotherProgram changing(file("Vdd.dbf"));
    testsupport::RecordingLockWaits waits;
    waits.onWaiting = [&] { changing.release(); };
    PackDocumentsAtStart(folders);
    EXPECT_EQ(messages.shown.value(1), u8("message: Бази документів стиснуто успішно !"));
    EXPECT_EQ(waits.starts, 1);
    EXPECT_EQ(testsupport::firstDifference(readFile(file("Vdd.dbf")), packedBytes(before)), "");
}

TEST_F(MaintenanceTest, AFailedArchivePacksNothing)
{
    struct Case {
        const char *name;
        std::function<void()> breakArchive;
        const char *shown; // the archive's error
    };
    const Case cases[] = {
        {"a file where the archive folder should be", [this] { writeFile(file("ARCHIVE"), "not a folder"); },
         "Помилка утворення каталогу: %1/ARCHIVE/20251103_091530250"},
        {"a copy into the archive that fails",
         [] {
             injected = {"archive", QStringLiteral("Vdd.dbf")};
         },
         "injected failure at archive"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useFolder(temp.file(QString::fromLatin1(c.name)));
        messages.shown.clear();
        writeIni("PackingDBs=1\r\n");
        makeRecords(file("Order.dbf"), {0});
        makeRecords(file("Vdd.dbf"), {0});
        c.breakArchive();
        const auto before = snapshot();
        PackDocumentsAtStart(folders);
        EXPECT_EQ(messages.shown,
                  QStringList({QStringLiteral("message: ") + u8(c.shown).arg(root),
                               u8("message: Бази документів НЕ стиснуто, бо їх не вдалося зберегти в архів.")}));
        for (const char *name : {"Order.dbf", "Vdd.dbf"})
            EXPECT_EQ(readFile(file(name)), before.at(QString::fromLatin1(name))) << name;
        EXPECT_EQ(task("PackingDBs"), QStringLiteral("0"));
    }
}

TEST_F(MaintenanceTest, ArchivesOfOneMomentGoToFoldersOfTheirOwn)
{
    writeIni("");
    makeRecords(file("NDI/Otrim.dbf"), {});
    EXPECT_EQ(ArchiveUserDictionaries(folders, false), archive());
    EXPECT_EQ(ArchiveUserDictionaries(folders, false), archive("20251103_091530251"));
    EXPECT_EQ(messages.shown, QStringList());
}

TEST_F(MaintenanceTest, SchedulingWritesTheRequestAndAsksForARestart)
{
    writeFile(file("VE2Vuv.ini"), cp1251("[DBConnection]\r\nNameR=Школа\r\n"));
    EXPECT_TRUE(SchedulePackDocuments(folders));
    EXPECT_TRUE(SchedulePackUserDictionaries(folders));
    EXPECT_EQ(readFile(file("VE2Vuv.ini")),
              cp1251(
                  "[DBConnection]\r\nNameR=Школа\r\n[TasksBefore]\r\nPackingDBs=1\r\nPackingUserDictionaries=1\r\n"));
    const QString restart = u8("message: Стискання буде виконано під час наступного запуску програму.\r\n"
                               "Перезапустіть програму !!!");
    EXPECT_EQ(messages.shown, QStringList({restart, restart}));
}

TEST_F(MaintenanceTest, LastYearsFolderMustBeAnotherOneWithTheEightDictionaries)
{
    writeIni("");
    const QString last = temp.file(QStringLiteral("last year"));
    QDir().mkpath(last + QStringLiteral("/ndi"));
    for (const char *name : {"FPO.DBF", "ndi/accdiskr.dbf", "ndi/AccDistr.dbf", "ndi/Accounts.dbf", "ndi/BNP.DBF",
                             "ndi/Budget.dbf", "ndi/Otrim.dbf"})
        makeRecords(last + u'/' + QLatin1String(name), {});
    QFile::link(root, temp.file(QStringLiteral("link")));

    const QString missing = u8("message: Вказана папка НЕ містить якийсь з наступних файлів:\r\n"
                               "fpo.dbf, NDI\\AccDisKr.dbf, NDI\\AccDistr.dbf, NDI\\Accounts.dbf\r\n"
                               "NDI\\BNP.dbf, NDI\\Budget.dbf, NDI\\Otrim.dbf, NDI\\Pklvidmb.dbf");
    const QString own = u8("message: Ви намагаєтесь скопіювати довідники від цієї ж програми !!!");
    struct Case {
        const char *name;
        QString chosen;
        QString shown;
    };
    const Case cases[] = {
        {"cancelled", QString(), QString()},
        {"own folder", root, own},
        {"own folder with a trailing slash", root + u'/', own},
        {"own folder through a link", temp.file(QStringLiteral("link")), own},
        {"without NDI/Pklvidmb.dbf", last, missing},
    };
    const QByteArray settings = readFile(file("VE2Vuv.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        QString caption;
        EXPECT_FALSE(ScheduleCopyUserDictionariesFromAppFolder(folders, [&](const QString &text) {
            caption = text;
            return c.chosen;
        }));
        EXPECT_EQ(caption, u8("Виберіть папку програми минулого року"));
        EXPECT_EQ(messages.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        EXPECT_EQ(readFile(file("VE2Vuv.ini")), settings);
    }

    makeRecords(last + QStringLiteral("/NDI/PKLVIDMB.DBF"), {});
    messages.shown.clear();
    EXPECT_TRUE(ScheduleCopyUserDictionariesFromAppFolder(folders, [&](const QString &) { return last; }));
    EXPECT_EQ(task("CopyUserDictionariesFromAppFolder"), last);
    EXPECT_EQ(messages.shown,
              QStringList{u8("message: Отримання довідників з папки ") + last
                          + u8("\r\nуспішно ініційовано. Необхідно перезапустити програму !!!")});
}

TEST_F(MaintenanceTest, CopyingAtStartArchivesAndReplacesTheDictionariesInTheirSpelling)
{
    const QString last = temp.file(QStringLiteral("last"));
    QDir().mkpath(last + QStringLiteral("/NDI"));
    const char *const sources[] = {"Fpo.dbf",     "NDI/AccDisKr.dbf", "NDI/ACCDISTR.DBF", "NDI/Accounts.dbf",
                                   "NDI/BNP.DBF", "NDI/Budget.dbf",   "NDI/otrim.dbf",    "NDI/Pklvidmb.dbf"};
    for (const char *name : sources)
        makeRecords(last + u'/' + QLatin1String(name), {});
    useFolder(temp.file(QStringLiteral("program")));
    writeFile(file("VE2Vuv.ini"),
              cp1251("[TasksBefore]\r\nCopyUserDictionariesFromAppFolder=") + last.toUtf8() + "\r\n");
    makeRecords(file("FPO.DBF"), {0});
    makeRecords(file("NDI/Bnp.dbf"), {0});
    makeRecords(file("NDI/Otrim.dbf"), {0});
    makeRecords(file("NDI/Budget.dbf"), {0});
    const auto before = snapshot();
    injected = {"copy", QStringLiteral("Budget.dbf")};
    {
        const ShortTableLockWait quick;
        const HeldByAnotherProgram busy(file("NDI/Otrim.dbf"));
        CopyUserDictionariesAtStart(folders);
    }
    EXPECT_EQ(messages.shown,
              QStringList({u8("message: Довідники користувача збережено в архів \r") + archive(),
                           u8("message: Під час спроби копіювання довідників користувача з папки програми ") + last
                               + u8("\r\nсталися помилки:\r\nне скопійовано Budget.dbf\r\nне скопійовано Otrim.dbf")}));
    for (const char *name : {"FPO.DBF", "Bnp.dbf", "Otrim.dbf", "Budget.dbf"})
        EXPECT_TRUE(QFileInfo::exists(archive() + u'/' + QLatin1String(name))) << name;
    EXPECT_EQ(readFile(file("FPO.DBF")), readFile(last + QStringLiteral("/Fpo.dbf")));
    EXPECT_EQ(readFile(file("NDI/Bnp.dbf")), readFile(last + QStringLiteral("/NDI/BNP.DBF")));
    EXPECT_EQ(readFile(file("NDI/AccDistr.dbf")), readFile(last + QStringLiteral("/NDI/ACCDISTR.DBF")));
    for (const char *name : {"NDI/Otrim.dbf", "NDI/Budget.dbf"})
        EXPECT_EQ(readFile(file(name)), before.at(QString::fromLatin1(name))) << name;
    EXPECT_EQ(QDir(file("NDI")).entryList(QDir::Files).size(), 7);
    EXPECT_EQ(task("CopyUserDictionariesFromAppFolder"), QString());

    messages.shown.clear();
    const auto after = snapshot();
    CopyUserDictionariesAtStart(folders);
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(snapshot(), after);
}
