/*
 * Removes the current row of a register built over a real table in a temporary folder and checks
 * what is left. A test queues the answer, sets the current row and calls the removal, which
 * decides through callbacks whether the row may go and how its stored record is deleted. The
 * outcome is read in three places: the messages shown, the records in the file and the status
 * column of the rows in memory. The message recorder must exist and hold its answer before the
 * removal runs, since the question is asked inside it.
 */
#include "documentwindows/currentrowremoval.h"

#include "common/documents/recordstatus.h"
#include "common/documents/rowremoval.h"
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "support/dbffixture.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kQuestion = u"Ви бажаєте вилучити запис\r з бази розпоряджень ?"_s;

// A register of two stored rows and a marked one over Rows.dbf, whose
// current row is removed through a documents::RowDeleter by its record
// number, as the registers remove theirs.
struct Register {
    Register()
    {
        testsupport::makeTable(path(), {{u"KVKD"_s, 'N', 1, 0}, {u"NAME"_s, 'C', 10, 0}},
                               {{u"0"_s, u"перший"_s}, {u"0"_s, u"другий"_s}, {u"4"_s, u"третій"_s}});
        connection.open();
        sql::Query load(&connection);
        // The alias puts the record number beside the table's own fields, where the removal reads
        // it back as the delete key. Without it a row in memory could not be tied to its record in
        // the file.
        load.setSql(u"SELECT *, rowid AS RecNo FROM \"Rows.dbf\""_s);
        sql::loadMemTable(load, rows);
    }

    QString path() const { return folder.file(u"Rows.dbf"_s); }

    bool remove()
    {
        const documentwindows::CurrentRowRemoval removal{
            .question = kQuestion,
            .removable = [](const data::MemTable &t,
                            int row) { return documents::statusAt(t, row, u"KVKD") == documents::op::Stored; },
            .removeStored =
                [this](const data::MemTable &t, int row) {
                    // Read here and captured by value below, so the key that is bound does not
                    // depend on the memory table or its current row while the delete runs.
                    const qint64 recNo = t.value(row, u"RecNo").toLongLong();
                    const documents::RowDeleter deleter{
                        .file = u"Rows.dbf"_s,
                        .key = u"rowid = :RecNo"_s,
                        .statusField = u"KVKD"_s,
                        .removedStatus = documents::op::Deleted,
                        .bindKey = [recNo](sql::Query &query) { query.setParameter(u"RecNo", recNo); },
                    };
                    deleter.deleteRows(connection);
                },
            .statusField = u"KVKD"_s,
            .removedStatus = documents::op::Deleted,
        };
        return documentwindows::removeCurrentRow(rows, removal);
    }

    std::vector<int> statuses() const
    {
        std::vector<int> all;
        for (int row = 0; row < rows.rowCount(); ++row)
            all.push_back(documents::statusAt(rows, row, u"KVKD"));
        return all;
    }

    // The order of these members matters: the connection is built from the folder's path, so the
    // folder comes first. Destruction runs in reverse, and the connection is gone before the
    // folder it works in.
    testsupport::TempFolder folder;
    sql::Connection connection{folder.path()};
    data::MemTable rows{u"dxMemRows"_s};
};

TEST(CurrentRowRemoval, AStoredRowAnsweredYesLeavesTheFileAndShowsRemoved)
{
    // `asked` is kept apart from `removed` because an answer of No shows the question and removes
    // nothing, while a marked row is turned down before any question, even with a Yes waiting.
    struct Case {
        const char *name;
        int row;
        bool answer;
        bool removed;
        bool asked;
        std::vector<int> statuses;
    };
    const Case cases[] = {
        {"answered Yes", 1, true, true, true, {0, documents::op::Deleted, documents::op::Marked}},
        {"answered No", 1, false, false, true, {0, 0, documents::op::Marked}},
        {"a marked row asks nothing", 2, true, false, false, {0, 0, documents::op::Marked}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        messages.answers = {c.answer};
        Register reg;
        reg.rows.setCurrentRow(c.row);

        EXPECT_EQ(reg.remove(), c.removed);

        EXPECT_EQ(messages.shown, c.asked ? QStringList{u"question: "_s + kQuestion} : QStringList());
        // The file and the grid are expected to differ after a removal: three live records become
        // two, while the memory table keeps all three rows and the removed one changes its status
        // to Deleted.
        EXPECT_EQ(testsupport::readBack(reg.path()).live.size(), c.removed ? 2u : 3u);
        EXPECT_EQ(reg.statuses(), c.statuses);
    }
}

// The one failure policy of every register: the error is shown, and the file
// and the grid stay as they were.
TEST(CurrentRowRemoval, AFailedDeleteIsShownAndChangesNothing)
{
    testsupport::RecordingMessages messages;
    Register reg;
    const testsupport::ReadBack before = testsupport::readBack(reg.path());
    const std::vector<int> shownBefore = reg.statuses();
    // The hook makes the removal fail at its first step. The text of the exception is what the
    // user must see, after the "error: " the recorder puts before it.
    documents::testhooks::afterRemovalStep = [](int step) {
        if (step == 1)
            throw std::runtime_error("диск недоступний");
    };
    // The hook is global, so it is reset on any way out of the test. Left set, it would make later
    // removals in the same process throw.
    const auto unhook = qScopeGuard([] { documents::testhooks::afterRemovalStep = nullptr; });
    messages.answers = {true};
    reg.rows.setCurrentRow(0);

    EXPECT_FALSE(reg.remove());

    EXPECT_EQ(messages.shown, (QStringList{u"question: "_s + kQuestion, u"error: диск недоступний"_s}));
    const testsupport::ReadBack after = testsupport::readBack(reg.path());
    EXPECT_EQ(after.live, before.live);
    // Checked beside the live records, so a record that was flagged as deleted and then left that
    // way is noticed too.
    EXPECT_TRUE(after.deleted.empty());
    EXPECT_EQ(reg.statuses(), shownBefore);
    EXPECT_EQ(reg.rows.currentRow(), 0);
}

} // namespace
