/*
 * Drives the clearing window TfrmClear through its check boxes and OK button and compares the
 * table files byte by byte before and after. Each test starts with small tables in a temporary
 * folder, a fixed clock and a hook that can make a chosen step fail. After a Yes the window writes
 * an archive folder, then backs up and empties each checked table on its own, so one table's
 * failure does not stop the others. The messages shown are recorded, and the answers to questions
 * are queued before the click that asks them.
 */
#include "app/archives.h"
#include "app/tfrmclear.h"
#include "common/programfolders.h"
#include "common/tablelayouts.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/dbf/dbftable.h"
#include "support/dbffixture.h"
#include "support/heldlock.h"
#include "support/printers.h"
#include "support/recordinglockwaits.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"
#include "tablelockwait.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <map>
#include <memory>

#include <gtest/gtest.h>

using namespace common;
using namespace app;

using testsupport::HeldByAnotherProgram;
using testsupport::makeTable;
using testsupport::readFile;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::u8;
using testsupport::writeFile;

namespace {

// Zvdd.Dbf and Vdd.dbf are built with the same fields, so the bytes of the empty one can replace
// the full one.
const std::vector<dbf::FieldDef> kVddFields{{QStringLiteral("KOD"), 'N', 4, 0}, {QStringLiteral("NAME"), 'C', 20, 0}};

// The step and the file name at which testhooks::beforeStep fails.
struct InjectedClearFailure {
    // A null step turns the injection off, which is the state between tests.
    const char *step = nullptr;
    QString fileName;
} clearFailure;

void throwAtClearStep(const char *step, const QString &path)
{
    // Step and file name must both match, the name in its exact letter case: {"backup", "QZ.dbf"}
    // fails the backup of that table and lets the others through.
    if (clearFailure.step && qstrcmp(step, clearFailure.step) == 0
        && QFileInfo(path).fileName() == clearFailure.fileName)
        throw qz::Error(QStringLiteral("injected failure at ") + QLatin1String(step));
}

// A table of a layout with two records, its header dated in `year` style.
void makeDocuments(const QString &path, const dbf::FieldList &layout, dbf::HeaderYear year)
{
    dbf::DbfTable::create(path, layout.fields, {dbf::kLanguageByte866, year});
    dbf::DbfTable table(path);
    table.append(table.blankRecord());
    table.append(table.blankRecord());
}

class ClearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The archive folder is named after this moment: 2025-11-03 09:15:30.250 becomes
        // 20251103_091530250, the name archive() expects.
        qz::setClockForTesting(QDateTime(QDate(2025, 11, 3), QTime(9, 15, 30, 250)));
        testhooks::beforeStep = throwAtClearStep;
        folders = {folder.path(), folder.file(QStringLiteral("NDI"))};
        // Zvdd.Dbf has no rows; clearing Vdd.dbf is expected to leave exactly these bytes.
        makeTable(folder.file(QStringLiteral("Zvdd.Dbf")), kVddFields, {}, dbf::kLanguageByte1251);
        makeTable(folder.file(QStringLiteral("Vdd.dbf")), kVddFields, {{"1", "one"}, {"2", "two"}},
                  dbf::kLanguageByte1251);
        makeDocuments(folder.file(QStringLiteral("Urzb.DBF")), UrzbFieldList(), dbf::HeaderYear::TwoDigits);
        makeDocuments(folder.file(QStringLiteral("FINZB.DBF")), FinzbFieldList(), dbf::HeaderYear::Since1900);
        makeDocuments(folder.file(QStringLiteral("QZ.dbf")), QzFieldList(), dbf::HeaderYear::Since1900);
        makeDocuments(folder.file(QStringLiteral("Order.dbf")), OrderFieldList(), dbf::HeaderYear::Since1900);
        window = std::make_unique<TfrmClear>(folders);
    }
    // The hook, the injected failure and the clock are global, so they are put back or they would
    // reach later tests in the same process.
    void TearDown() override
    {
        testhooks::beforeStep = nullptr;
        clearFailure = {};
        qz::resetClock();
    }

    // Only ticks boxes; those ticked by an earlier call stay ticked.
    void check(std::initializer_list<const char *> boxes)
    {
        for (const char *name : boxes)
            window->findChild<QCheckBox *>(QLatin1String(name))->setChecked(true);
    }
    void clickOk() { window->findChild<QPushButton *>(QStringLiteral("bOk"))->click(); }

    // Maps each file directly in the folder to its bytes. Names keep their spelling on disk, so a
    // renamed table shows up as a difference, but subfolders such as ARCHIVE are not seen.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> files;
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
            files[name] = readFile(folder.file(name));
        return files;
    }
    QString archive() const { return folder.file(QStringLiteral("ARCHIVE/20251103_091530250")); }

    // Declared first so that it is destroyed last, after the window that works on its files.
    TempFolder folder;
    ProgramFolders folders;
    RecordingMessages messages;
    std::unique_ptr<TfrmClear> window;
};

const char *const kQuestion = "question: Ви дійсно бажаєте очистити відмічені бази документів?";

} // namespace

TEST_F(ClearTest, ClearingOnlyVddKeepsItsRowsInVddBak)
{
    const auto before = snapshot();
    check({"cbVdd"});
    messages.answers = {true};
    clickOk();
    EXPECT_EQ(messages.shown,
              QStringList({u8(kQuestion), u8("message: Бази документів \rVDD.dbf \rочищено від записів!")}));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("VDD.Bak"))), before.at(QStringLiteral("Vdd.dbf")));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Vdd.dbf"))), before.at(QStringLiteral("Zvdd.Dbf")));
    EXPECT_EQ(readFile(archive() + QStringLiteral("/Vdd.dbf")), before.at(QStringLiteral("Vdd.dbf")));
    auto after = snapshot();
    // With the two expected files taken out, the rest must match exactly, which also catches a
    // leftover work file.
    for (const char *changed : {"Vdd.dbf", "VDD.Bak"})
        after.erase(QString::fromLatin1(changed));
    auto unchanged = before;
    unchanged.erase(QStringLiteral("Vdd.dbf"));
    EXPECT_EQ(after, unchanged);
}

TEST_F(ClearTest, ATableClearedFromItsLayoutKeepsItsSpellingAndHeaderDateStyle)
{
    const auto before = snapshot();
    check({"cbUrzb", "cbQz"});
    messages.answers = {true};
    clickOk();
    // value(1) gives an empty string when no second message came, so the test fails here instead
    // of reading past the list.
    EXPECT_EQ(messages.shown.value(1), u8("message: Бази документів \rURZB.dbf \rQZ.dbf \rочищено від записів!"));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("URZB.Bak"))), before.at(QStringLiteral("Urzb.DBF")));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Qz.Bak"))), before.at(QStringLiteral("QZ.dbf")));
    struct Case {
        const char *name;
        dbf::FieldList layout;
        dbf::HeaderYear year;
    };
    const Case cases[] = {{"Urzb.DBF", UrzbFieldList(), dbf::HeaderYear::TwoDigits},
                          {"QZ.dbf", QzFieldList(), dbf::HeaderYear::Since1900}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const dbf::DbfTable table(folder.file(QLatin1String(c.name)));
        EXPECT_EQ(table.recordCount(), 0);
        EXPECT_EQ(table.header().yearStyle(), c.year);
        // Byte 29 of a DBF header holds the language driver; the layout tables are made with 866,
        // unlike the 1251 of Vdd.dbf.
        EXPECT_EQ(quint8(readFile(table.path())[29]), dbf::kLanguageByte866);
        EXPECT_EQ(table.header().fields.size(), c.layout.fields.size());
    }
    // On a file system that tells letter cases apart, writing under an upper-case name would leave
    // a second table beside Urzb.DBF.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("URZB.DBF"))));
}

// Three tables fail in three ways: Urzb.DBF stays locked past a shortened wait, QZ.dbf meets the
// injected error, and a folder blocks the backup of Vdd.dbf. FINZB.DBF, checked with them, is
// still cleared.
TEST_F(ClearTest, ATableWhoseBackupOrClearingFailsIsLeftAsItWasAndListed)
{
    QDir(folder.path()).mkdir(QStringLiteral("VDD.Bak")); // a folder where the backup should go
    clearFailure = {"backup", QStringLiteral("QZ.dbf")};
    const auto before = snapshot();
    {
        // The inner block ends the lock and the short wait before the files are read and the
        // second round starts.
        const ShortTableLockWait quick;
        const HeldByAnotherProgram busy(folder.file(QStringLiteral("Urzb.DBF")));
        check({"cbUrzb", "cbFinzb", "cbQz", "cbVdd"});
        messages.answers = {true};
        clickOk();
    }
    // The question, the list of cleared tables and the list of failed ones.
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[1], u8("message: Бази документів \rFINZB.dbf \rочищено від записів!"));
    const QStringList failures = messages.shown[2].split(QStringLiteral("\r\n"));
    ASSERT_EQ(failures.size(), 4) << messages.shown[2].toStdString();
    EXPECT_EQ(failures[0], u8("message: Бази документів НЕ очищено:"));
    EXPECT_TRUE(failures[1].startsWith(QStringLiteral("URZB.dbf: "))) << failures[1].toStdString();
    EXPECT_TRUE(failures[2].startsWith(QStringLiteral("QZ.dbf: injected failure at backup")));
    EXPECT_TRUE(failures[3].startsWith(QStringLiteral("VDD.dbf: "))) << failures[3].toStdString();
    for (const char *name : {"Urzb.DBF", "QZ.dbf", "Vdd.dbf"}) {
        EXPECT_EQ(readFile(folder.file(QLatin1String(name))), before.at(QString::fromLatin1(name))) << name;
        EXPECT_NO_THROW(dbf::DbfTable(folder.file(QLatin1String(name)))) << name;
    }
    EXPECT_EQ(dbf::DbfTable(folder.file(QStringLiteral("FINZB.DBF"))).recordCount(), 0);

    // A failure after the backup leaves the table as it was too.
    messages.shown.clear();
    clearFailure = {"clear", QStringLiteral("Order.dbf")};
    window->findChild<QCheckBox *>(QStringLiteral("cbOrder"))->setChecked(true);
    // check() cannot untick, so the boxes of the first round are cleared here; otherwise those
    // tables would be processed again.
    for (const char *name : {"cbUrzb", "cbFinzb", "cbQz", "cbVdd"})
        window->findChild<QCheckBox *>(QLatin1String(name))->setChecked(false);
    messages.answers = {true};
    clickOk();
    EXPECT_EQ(messages.shown.value(1),
              u8("message: Бази документів НЕ очищено:\r\nORDER.dbf: injected failure at clear"));
    // The first snapshot still serves, because Order.dbf was not checked in the first round.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Order.dbf"))), before.at(QStringLiteral("Order.dbf")));
}

TEST_F(ClearTest, ATableOpenForEditingElsewhereIsRefusedAtOnceAfterTheArchive)
{
    const auto before = snapshot();
    const HeldByAnotherProgram editing(folder.file(QStringLiteral("Vdd.dbf")), testsupport::Hold::Editing);
    const testsupport::RecordingLockWaits waits;
    check({"cbQz", "cbVdd"});
    messages.answers = {true};
    clickOk();
    EXPECT_EQ(messages.shown,
              QStringList({u8(kQuestion), u8("message: Бази документів \rQZ.dbf \rочищено від записів!"),
                           u8("message: Бази документів НЕ очищено:\r\nVDD.dbf: Файл %1 відкрито для редагування в "
                              "іншій програмі")
                               .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("Vdd.dbf"))))}));
    EXPECT_EQ(waits.starts, 0) << "the table held for editing was waited for";
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Vdd.dbf"))), before.at(QStringLiteral("Vdd.dbf")));
    // The refusal comes before the backup step, so no VDD.Bak appears, while the archive written
    // earlier does hold the table.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("VDD.Bak"))));
    EXPECT_EQ(readFile(archive() + QStringLiteral("/Vdd.dbf")), before.at(QStringLiteral("Vdd.dbf")));
}

TEST_F(ClearTest, NothingIsClearedUnlessTablesAreCheckedAndTheAnswerIsYes)
{
    const auto before = snapshot();
    clickOk();
    EXPECT_EQ(messages.shown, QStringList());
    check({"cbQz", "cbOrder", "cbVddArh"});
    clickOk(); // answered No
    EXPECT_EQ(messages.shown, QStringList{u8(kQuestion)});
    EXPECT_EQ(snapshot(), before);
    // snapshot() lists files only, so the archive folder needs its own check.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("ARCHIVE"))));

    // A failed archive clears nothing.
    writeFile(folder.file(QStringLiteral("ARCHIVE")), "not a folder");
    messages.shown.clear();
    messages.answers = {true};
    clickOk();
    EXPECT_EQ(messages.shown.value(1),
              u8("message: Помилка утворення каталогу: ") + archive() + u8("\r\nБази документів НЕ очищено."));
    auto after = snapshot();
    after.erase(QStringLiteral("ARCHIVE"));
    EXPECT_EQ(after, before);
}
