/*
 * Checks that saving a working row runs its check, fill and write callbacks and leaves the table
 * as it was when one of them refuses or throws. The first tests use the fixture's callbacks, which
 * can be told to fail, and no file. The last one adds a real DBF file and looks, from inside the
 * callbacks and the message boxes, whether its lock is held. Boxes are recorded with their kind in
 * front, such as "error: ...".
 */
#include "common/documents/recordstatus.h"
#include "common/documents/workingrow.h"

#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/filelock.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"

#include <QFile>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

using namespace documents;
using namespace Qt::StringLiterals;

namespace {

// A working table of one stored row, and a save that writes "new" into it.
class SaveWorkingRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.replaceContent({{"OP", data::MemFieldKind::Integer}, {"ND", data::MemFieldKind::Text}},
                             {{op::Stored, u"1"_s}});
    }

    // The callbacks read refusal and writeFails when they run, so a test only has to set them
    // before it calls saveWorkingRow. An empty refusal lets the save go on.
    WorkingRowSave save(bool isNew)
    {
        return {.table = table,
                .statusField = u"OP"_s,
                .isNew = isNew,
                .check = [this] { return refusal; },
                .fill = [this] { table.setFieldValue(u"ND", u"new"_s); },
                .write =
                    [this] {
                        // Thrown before the count goes up, so written counts only the writes that
                        // succeeded.
                        if (writeFails)
                            throw qz::Error(u"Файл зайнятий"_s);
                        ++written;
                    }};
    }

    QStringList rows() const
    {
        QStringList all;
        for (int row = 0; row < table.rowCount(); ++row)
            all << table.value(row, u"OP").toString() + u':' + table.value(row, u"ND").toString();
        return all;
    }

    testsupport::RecordingMessages messages;
    data::MemTable table{u"rows"_s};
    QString refusal;
    bool writeFails = false;
    int written = 0;
};

TEST_F(SaveWorkingRowTest, AWrittenRowKeepsItsStatusForTheWriter)
{
    // The first save adds a row, which stays current, so the second, as an edit, fills that row
    // again and not "0:1". Its status is still 1 afterwards, and that is what tells the writer how
    // to store it.
    EXPECT_TRUE(saveWorkingRow(save(true)));
    EXPECT_TRUE(saveWorkingRow(save(false)));
    EXPECT_EQ(written, 2);
    EXPECT_EQ(rows(), (QStringList{u"0:1"_s, u"1:new"_s}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SaveWorkingRowTest, ARefusalWritesNothing)
{
    refusal = u"Не вказано номер документа."_s;
    EXPECT_FALSE(saveWorkingRow(save(true)));
    EXPECT_EQ(written, 0);
    EXPECT_EQ(rows(), QStringList{u"0:1"_s});
    EXPECT_EQ(messages.shown, QStringList{u"error: Не вказано номер документа."_s});
}

TEST_F(SaveWorkingRowTest, AFailedWriteLeavesTheWorkingTableAsItWas)
{
    // Both kinds of save have something to undo: the added row must go, and the edited row must
    // get its old "1" back in ND.
    writeFails = true;
    EXPECT_FALSE(saveWorkingRow(save(true)));
    EXPECT_FALSE(saveWorkingRow(save(false)));
    EXPECT_EQ(rows(), QStringList{u"0:1"_s});
    EXPECT_EQ(messages.shown, (QStringList{u"error: Файл зайнятий"_s, u"error: Файл зайнятий"_s}));
}

TEST_F(SaveWorkingRowTest, ACheckThatCannotReadItsTablesIsToldAsTheSaveSays)
{
    // Without a text in unreadable the error's own words show in an error box. With one, that text
    // shows instead, and as a plain message.
    WorkingRowSave ownText = save(true);
    ownText.check = []() -> QString { throw qz::Error(u"Немає файлу URZB.dbf"_s); };
    WorkingRowSave fixedText = ownText;
    fixedText.unreadable = u"Неможливо загрузити файл"_s;

    EXPECT_FALSE(saveWorkingRow(ownText));
    EXPECT_FALSE(saveWorkingRow(fixedText));
    EXPECT_EQ(rows(), QStringList{u"0:1"_s});
    EXPECT_EQ(messages.shown, (QStringList{u"error: Немає файлу URZB.dbf"_s, u"message: Неможливо загрузити файл"_s}));
}

// Whether the file's lock is held: a descriptor of its own cannot take it
// (an open file description's lock excludes another one of this process too).
bool lockHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    // The lock object is a temporary that ends with this statement, so a probe that gets the lock
    // does not keep it.
    const bool held = !dbf::FileLock::tryExclusive(fd, path).isLocked();
    ::close(fd);
    return held;
}

// The boxes, each with whether the table was locked while it showed.
class LockWatchingMessages : public testsupport::RecordingMessages {
public:
    explicit LockWatchingMessages(QString path)
        : m_path(std::move(path))
    {
    }
    void error(const QString &text, const QString &caption) override
    {
        // The text is recorded first and the lock looked at next, once for each box, so
        // lockedAtBox[i] belongs to shown[i].
        RecordingMessages::error(text, caption);
        lockedAtBox.push_back(lockHeld(m_path));
    }
    void message(const QString &text, const QString &caption) override
    {
        RecordingMessages::message(text, caption);
        lockedAtBox.push_back(lockHeld(m_path));
    }
    std::vector<bool> lockedAtBox;

private:
    QString m_path;
};

// A check that reads the document's table: it and the write run under the
// table's lock, which is let go before a refusal or a failure shows; what
// the write stored is kept only when the save ends well.
TEST(SaveWorkingRowUnderLock, TheCheckAndTheWriteHoldTheLockAndNoBoxShowsUnderIt)
{
    // The last member is the number of live records expected in the file afterwards, which is 1
    // only for the save that ends well.
    struct Case {
        const char *name;
        QString refusal;
        bool checkThrows;
        bool writeFails; // after its insert
        QStringList shown;
        size_t stored;
    };
    const Case cases[] = {
        {"stored", {}, false, false, {}, 1},
        {"refused", u"Такий номер вже є."_s, false, false, {u"error: Такий номер вже є."_s}, 0},
        {"unreadable", {}, true, false, {u"error: Немає файлу"_s}, 0},
        {"failed write", {}, false, true, {u"error: Файл зайнятий"_s}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        const QString path = folder.file(u"Doc.dbf"_s);
        dbf::DbfTable::create(path, {{u"ND"_s, 'C', 10, 0}}, {});
        sql::Connection connection(folder.path());
        connection.open();
        LockWatchingMessages messages(path);
        data::MemTable table(u"rows"_s);
        table.replaceContent({{"ND", data::MemFieldKind::Text}}, {});
        std::vector<bool> lockedInSteps;
        const bool saved = saveWorkingRow({
            .table = table,
            .check =
                [&] {
                    // Looked at before the throw or the refusal, so the lock is noted in those
                    // cases too.
                    lockedInSteps.push_back(lockHeld(path));
                    if (c.checkThrows)
                        throw qz::Error(u"Немає файлу"_s);
                    return c.refusal;
                },
            .fill = [&] { table.setFieldValue(u"ND", u"1"_s); },
            .write =
                [&] {
                    sql::Query insert(&connection);
                    insert.setSql(u"INSERT INTO \"Doc.dbf\" (ND) VALUES ('1')"_s);
                    insert.execute();
                    // Looked at after the insert has finished: a lock held only for the statement
                    // would already be gone. The throw that may follow comes when the record has
                    // been inserted, so the save has to take it back.
                    lockedInSteps.push_back(lockHeld(path));
                    if (c.writeFails)
                        throw qz::Error(u"Файл зайнятий"_s);
                },
            .connection = &connection,
            .file = u"Doc.dbf"_s,
            .checkReadsFile = true,
        });
        EXPECT_EQ(saved, c.shown.isEmpty());
        EXPECT_EQ(messages.shown, c.shown);
        // Expects one "not locked" for each box shown, and an empty list where the save succeeds.
        EXPECT_EQ(messages.lockedAtBox, std::vector<bool>(c.shown.size(), false));
        EXPECT_TRUE(std::all_of(lockedInSteps.begin(), lockedInSteps.end(), [](bool held) { return held; }));
        EXPECT_FALSE(lockHeld(path));
        size_t live = 0;
        const dbf::DbfTable file(path);
        // The scan also hands out records flagged as deleted, so these are left out of the count:
        // an insert taken back may leave such a record.
        for (auto scan = file.scan(); scan.next();)
            live += scan.record().isDeleted() ? 0 : 1;
        EXPECT_EQ(live, c.stored);
    }
}

} // namespace
