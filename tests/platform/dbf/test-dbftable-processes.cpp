// Several processes writing one table: writers killed between the steps of an
// append or at random, two appenders at once, and appenders beside a process
// that deletes and packs. Children are forked, use only the DBF layer, never
// run assertions and report through their exit code and pipes. After a kill
// python3-dbfread, which goes by the end-of-file byte and the file's length
// rather than the count, must read the same live records as this layer.

#include "platform/core/replacementfile.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/filelock.h"
#include "platform/dbf/rollbackjournal.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using dbf::DbfTable;
using testsupport::Child;
using testsupport::describeStatus;
using testsupport::exitedNormally;
using testsupport::kChildPipeFailed;
using testsupport::kChildThrew;
using testsupport::killedBySigkill;
using testsupport::Pipe;
using testsupport::TempFolder;

namespace {

// Exit codes of a child of these tests, besides the harness's own.
constexpr int kLockBusy = 103;       // tryExclusive gave an unlocked FileLock
constexpr int kAppendFinished = 104; // the append returned instead of being killed at its step
constexpr int kPackFinished = 105;   // the pack returned instead of being killed before its rename

const bool kExitCodesNamed = [] {
    testsupport::nameExitCode(kLockBusy, "found the file locked");
    testsupport::nameExitCode(kAppendFinished, "finished its append without stopping at the step");
    testsupport::nameExitCode(kPackFinished, "finished its pack without stopping before the rename");
    return true;
}();

enum Column { kId, kWriter, kSeq, kText };

std::vector<dbf::FieldDef> testFields()
{
    return {{QStringLiteral("ID"), 'N', 9, 0},
            {QStringLiteral("WRITER"), 'N', 1, 0},
            {QStringLiteral("SEQ"), 'N', 6, 0},
            {QStringLiteral("TEXT"), 'C', 20, 0}};
}

// A record is named by who wrote it and its number in that writer's sequence;
// ID and TEXT repeat both, so a torn or misplaced record does not read back
// as a valid one.
struct Key {
    int writer = 0;
    int seq = 0;
    friend bool operator==(const Key &, const Key &) = default;
};

std::string toString(Key key)
{
    return std::to_string(key.writer) + "/" + std::to_string(key.seq);
}

qint64 idOf(Key key)
{
    return qint64(key.writer) * 1000000 + key.seq;
}

QString textOf(Key key)
{
    return QStringLiteral("Щоденник Ї %1/%2").arg(key.writer).arg(key.seq);
}

dbf::RecordBuffer rowOf(const DbfTable &table, Key key)
{
    dbf::RecordBuffer row = table.blankRecord();
    row.setNumber(kId, idOf(key));
    row.setNumber(kWriter, qint64(key.writer));
    row.setNumber(kSeq, qint64(key.seq));
    row.setText(kText, textOf(key));
    return row;
}

QString createTable(const TempFolder &folder, const QString &name)
{
    const QString path = folder.file(name);
    DbfTable::create(path, testFields(), {});
    return path;
}

void appendRows(const QString &path, int writer, int from, int to)
{
    DbfTable table(path);
    for (int seq = from; seq < to; ++seq)
        table.append(rowOf(table, {writer, seq}));
}

// The key of a live, intact record; nothing (and `problem` says why) otherwise.
std::optional<Key> keyOf(const dbf::RecordRef &record, std::string &problem)
{
    const auto id = record.number(kId);
    const auto writer = record.number(kWriter);
    const auto seq = record.number(kSeq);
    std::optional<Key> key;
    if (writer && seq && writer->scale == 0 && seq->scale == 0)
        key = Key{int(writer->mantissa), int(seq->mantissa)};
    if (record.raw().isEmpty() || record.raw()[0] != dbf::kLiveFlag)
        problem = "the deletion flag is not blank";
    else if (!key)
        problem = "WRITER or SEQ holds no number";
    else if (!id || *id != dbf::Decimal{idOf(*key), 0})
        problem = "ID does not match WRITER and SEQ";
    else if (record.text(kText) != textOf(*key))
        problem =
            "TEXT reads \"" + record.text(kText).toStdString() + "\" instead of \"" + textOf(*key).toStdString() + "\"";
    else
        return key;
    problem += " (bytes: " + record.raw().toByteArray().toHex(' ').toStdString() + ")";
    return std::nullopt;
}

// The keys of the live records of a table as a newly opened reader sees
// them; `problem` is empty when it opens and every record in it is deleted or
// live and intact.
struct TableRead {
    std::vector<Key> keys;
    int deleted = 0;
    std::string problem;
};

TableRead readTable(const QString &path)
{
    TableRead read;
    try {
        const DbfTable table(path);
        int bad = 0;
        for (auto scan = table.scan(); scan.next();) {
            std::string problem;
            if (scan.record().isDeleted()) {
                ++read.deleted;
            } else if (const auto key = keyOf(scan.record(), problem)) {
                read.keys.push_back(*key);
            } else if (++bad <= 3) {
                read.problem += "record #" + std::to_string(scan.index()) + ": " + problem + "; ";
            }
        }
        if (bad > 0)
            read.problem += std::to_string(bad) + " of " + std::to_string(table.recordCount()) + " records broken";
    } catch (const std::exception &e) {
        read.problem = std::string("cannot read the table: ") + e.what();
    }
    return read;
}

// The keys of the records python3-dbfread takes for live, read as raw bytes
// so that a torn value shows rather than stopping it.
TableRead readWithDbfread(const QString &path)
{
    const char *script = R"(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], raw=True)
print(json.dumps([[r[n].decode('cp866') for n in ('ID', 'WRITER', 'SEQ', 'TEXT')] for r in t]))
)";
    TableRead read;
    QProcess python;
    // Debian's interpreter, which holds python3-dbfread.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        read.problem = "python3-dbfread failed: " + python.readAllStandardError().toStdString();
        return read;
    }
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const auto &value : rows) {
        const QJsonArray row = value.toArray();
        bool idOk = false;
        bool writerOk = false;
        bool seqOk = false;
        const qint64 id = row[kId].toString().trimmed().toLongLong(&idOk);
        const Key key{row[kWriter].toString().trimmed().toInt(&writerOk), row[kSeq].toString().trimmed().toInt(&seqOk)};
        if (idOk && writerOk && seqOk && id == idOf(key) && row[kText].toString().trimmed() == textOf(key)) {
            read.keys.push_back(key);
        } else {
            read.problem += "python3-dbfread reads a broken record: "
                + QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString() + "; ";
        }
    }
    return read;
}

// "" when `actual` is `expected`, else where they part.
std::string firstMismatch(const std::vector<Key> &actual, const std::vector<Key> &expected)
{
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end())
        return {};
    std::string text = "the table holds " + std::to_string(actual.size()) + " records, expected "
        + std::to_string(expected.size()) + "; first difference at record #" + std::to_string(a - actual.begin())
        + ": ";
    text += a == actual.end() ? "missing" : "holds " + toString(*a);
    text += e == expected.end() ? ", expected none" : ", expected " + toString(*e);
    return text;
}

// "" when every record of `writer` is there once and in its order, and they
// are exactly `seqs`.
std::string writerProblem(const std::vector<Key> &keys, int writer, const std::vector<int> &seqs)
{
    std::vector<int> found;
    for (const Key &key : keys) {
        if (key.writer == writer)
            found.push_back(key.seq);
    }
    const auto [f, s] = std::mismatch(found.begin(), found.end(), seqs.begin(), seqs.end());
    if (f == found.end() && s == seqs.end())
        return {};
    std::string text = "writer " + std::to_string(writer) + " has " + std::to_string(found.size())
        + " records, expected " + std::to_string(seqs.size()) + "; its record #" + std::to_string(f - found.begin());
    text += f == found.end() ? " is missing" : " has SEQ " + std::to_string(*f);
    text += s == seqs.end() ? ", expected none" : ", expected SEQ " + std::to_string(*s);
    return text;
}

std::vector<int> sequence(int from, int to)
{
    std::vector<int> seqs;
    for (int seq = from; seq < to; ++seq)
        seqs.push_back(seq);
    return seqs;
}

// The table as this layer reads it, with a problem added when python3-dbfread
// reads other live records.
TableRead readByBoth(const QString &path)
{
    TableRead read = readTable(path);
    const TableRead theirs = readWithDbfread(path);
    if (!theirs.problem.empty())
        read.problem += theirs.problem;
    else if (const std::string mismatch = firstMismatch(theirs.keys, read.keys); !mismatch.empty())
        read.problem += "python3-dbfread reads other records than this layer: " + mismatch;
    return read;
}

// "" when the file is exactly its header, its counted records and the
// end-of-file byte.
std::string shapeProblem(const QString &path)
{
    const QByteArray bytes = testsupport::readFile(path);
    if (bytes.size() < 32)
        return "the file has " + std::to_string(bytes.size()) + " bytes";
    const qint64 records = dbf::readInt32(bytes.constData() + 4);
    const qint64 headerLength = dbf::readUInt16(bytes.constData() + 8);
    const qint64 expected = headerLength + records * dbf::readUInt16(bytes.constData() + 10) + 1;
    if (bytes.size() != expected)
        return "the file has " + std::to_string(bytes.size()) + " bytes; its header and " + std::to_string(records)
            + " records need " + std::to_string(expected) + " with the end byte";
    if (bytes.back() != dbf::kFileEnd)
        return "the last byte is not 0x1A";
    return {};
}

// Success for an empty problem text; its text, undamaged, otherwise.
::testing::AssertionResult noProblem(const std::string &problem)
{
    if (problem.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}

int crashAtStep = 0;
int crashCountdown = 0; // times the step is still to be reached, the crash included

void crashAtChosenStep(int step)
{
    if (step == crashAtStep && --crashCountdown == 0)
        ::raise(SIGKILL);
}

// A killed writer's reports: 2 × unit when the count taking in the unit's
// records is written, 2 × unit + 1 when its appends (and commit) returned.
const Pipe *reportPipe = nullptr;
int unitInFlight = 0;

void reportCounted(int step)
{
    if (step == 2 && !reportPipe->send(2 * unitInFlight))
        ::_exit(kChildPipeFailed);
}

// Blocks a child until the parent lets all children go at once.
bool waitForStart(const Pipe &gate)
{
    return gate.receive().has_value();
}

} // namespace

TEST(DbfTableProcesses, WriterKilledAtEachAppendStepLeavesNoUnacknowledgedRecordLive)
{
    struct Case {
        const char *name;
        int records;    // appended by the killed writer; more than one in a change of their own
        int step;       // the append step the writer is killed after
        int occurrence; // the how-many-th time that step is reached
        bool live;      // the killed writer's records are live afterwards
        int deleted;    // records this layer counts that are marked deleted afterwards
    };
    const Case cases[] = {
        {"one append killed after writing its record marked deleted", 1, 1, 1, false, 0},
        {"one append killed after the count", 1, 2, 1, false, 1},
        {"one append killed after giving the record its flag", 1, 3, 1, true, 0},
        {"three appends in a change killed after the second record", 3, 1, 2, false, 0},
        {"three appends in a change killed after the third record, before commit", 3, 1, 3, false, 0},
        // The journal of the commit puts the count back, and the flags.
        {"three appends in a change killed after the commit's count", 3, 2, 1, false, 0},
        {"three appends in a change killed after the commit gave the flags", 3, 3, 1, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const QString path = createTable(folder, QStringLiteral("CRASH.DBF"));
        appendRows(path, 0, 0, 5);
        std::vector<Key> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
        // Opened before the crash: its next append must count the records again under the lock.
        DbfTable survivor(path);

        Child writer("killed writer", [&] {
            DbfTable table(path);
            crashAtStep = c.step;
            crashCountdown = c.occurrence;
            dbf::testhooks::afterAppendStep = crashAtChosenStep;
            if (c.records > 1)
                table.begin();
            for (int seq = 0; seq < c.records; ++seq)
                table.append(rowOf(table, {1, seq}));
            table.commit();
            return kAppendFinished;
        });
        ASSERT_TRUE(killedBySigkill(writer.wait()));

        for (int seq = 0; c.live && seq < c.records; ++seq)
            expected.push_back({1, seq});
        TableRead read = readByBoth(path);
        EXPECT_TRUE(noProblem(read.problem));
        EXPECT_TRUE(noProblem(firstMismatch(read.keys, expected)));
        EXPECT_EQ(read.deleted, c.deleted);

        const Key next{0, 5};
        EXPECT_NO_THROW(survivor.append(rowOf(survivor, next)));
        expected.push_back(next);
        read = readByBoth(path);
        EXPECT_TRUE(noProblem(read.problem));
        EXPECT_TRUE(noProblem(firstMismatch(read.keys, expected)));
        EXPECT_TRUE(noProblem(shapeProblem(path)));

        EXPECT_NO_THROW(survivor.pack());
        read = readByBoth(path);
        EXPECT_TRUE(noProblem(read.problem));
        EXPECT_TRUE(noProblem(firstMismatch(read.keys, expected)));
        EXPECT_EQ(read.deleted, 0);
        EXPECT_TRUE(noProblem(shapeProblem(path)));
    }
}

// A change that deletes, updates and appends, killed after each write of its
// commit: whoever next opens the table, refreshes a table opened before or
// takes the file's lock finds it exactly as it was before the change, or,
// once the journal is gone, as the change left it. The change runs once as it
// is and once after a scan (the records it writes are then taken from the
// scan's mapping of the file for the journal).
TEST(DbfTableProcesses, AChangeKilledAtEachWriteOfItsCommitIsPutBackWholeAtTheNextOpen)
{
    const TempFolder folder;
    const QString path = createTable(folder, QStringLiteral("CUT.DBF"));
    appendRows(path, 0, 0, 6);
    const QByteArray before = testsupport::readFile(path);
    const std::vector<Key> old = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    const std::vector<Key> changed = {{0, 0}, {0, 2}, {0, 3}, {2, 4}, {0, 5}, {1, 0}, {1, 1}};
    const QString journal = dbf::RollbackJournal::pathOf(path);

    for (const bool scanned : {false, true}) {
        SCOPED_TRACE(scanned ? "after a scan" : "without a scan");
        testsupport::writeFile(path, before);
        for (int cut = 1;; ++cut) {
            SCOPED_TRACE("killed after write " + std::to_string(cut));
            DbfTable survivor(path);
            Child writer("killed writer", [&] {
                DbfTable table(path);
                testsupport::armKill(cut);
                dbf::testhooks::afterJournaledWrite = testsupport::countDownToKill;
                table.begin();
                if (scanned) {
                    for (auto scan = table.scan(); scan.next();) {
                    }
                }
                table.setDeleted(1, true);
                table.update(4, rowOf(table, {2, 4}));
                table.append(rowOf(table, {1, 0}));
                table.append(rowOf(table, {1, 1}));
                table.commit();
                return kAppendFinished;
            });
            const int status = writer.wait();
            if (status == W_EXITCODE(kAppendFinished, 0)) {
                EXPECT_EQ(cut, 8) << "the commit writes the journal, two runs of records, the count and the flags, "
                                     "syncs the table and removes the journal";
                break;
            }
            ASSERT_TRUE(killedBySigkill(status));
            const bool journalLeft = QFileInfo::exists(journal);
            if (journalLeft)
                EXPECT_NE(testsupport::readFile(path), before) << "the kill left the change half-way";
            switch (cut % 3) {
            case 0: {
                const DbfTable opened(path);
                break;
            }
            case 1:
                survivor.refresh();
                break;
            default: {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
                ASSERT_GE(fd, 0) << strerror(errno);
                EXPECT_TRUE(dbf::FileLock::tryExclusive(fd, path).isLocked());
                ::close(fd);
            }
            }
            EXPECT_FALSE(QFileInfo::exists(journal));
            const TableRead read = readByBoth(path);
            EXPECT_TRUE(noProblem(read.problem));
            if (journalLeft) {
                EXPECT_EQ(testsupport::firstDifference(testsupport::readFile(path), before), "");
                EXPECT_TRUE(noProblem(firstMismatch(read.keys, old)));
            } else {
                EXPECT_TRUE(noProblem(firstMismatch(read.keys, changed)));
                EXPECT_EQ(read.deleted, 1);
                testsupport::writeFile(path, before);
            }
        }
        EXPECT_TRUE(noProblem(firstMismatch(readByBoth(path).keys, changed)));
        EXPECT_EQ(testsupport::namesUnder(folder.path()), QStringList{QStringLiteral("CUT.DBF")});
    }
}

TEST(DbfTableProcesses, APackKilledBeforeItsRenameLeavesTheOldTableAndTheNextPackClearsUp)
{
    const TempFolder folder;
    const QString path = createTable(folder, QStringLiteral("PACK.DBF"));
    appendRows(path, 0, 0, 5);
    {
        DbfTable table(path);
        table.setDeleted(1, true);
        table.setDeleted(3, true);
    }
    const std::vector<Key> live = {{0, 0}, {0, 2}, {0, 4}};
    const auto entries = [&] {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    Child packer("killed packer", [&] {
        testsupport::armKill(1);
        qz::testhooks::beforeReplacing = [](const QString &) { testsupport::countDownToKill(); };
        DbfTable(path).pack();
        return kPackFinished;
    });
    ASSERT_TRUE(killedBySigkill(packer.wait()));
    TableRead read = readByBoth(path);
    EXPECT_TRUE(noProblem(read.problem));
    EXPECT_TRUE(noProblem(firstMismatch(read.keys, live)));
    EXPECT_EQ(read.deleted, 2);
    ASSERT_EQ(entries().size(), 2) << "the packed copy is left beside the table";

    DbfTable(path).pack();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("PACK.DBF")});
    read = readByBoth(path);
    EXPECT_TRUE(noProblem(read.problem));
    EXPECT_TRUE(noProblem(firstMismatch(read.keys, live)));
    EXPECT_EQ(read.deleted, 0);
    EXPECT_TRUE(noProblem(shapeProblem(path)));
}

// One test a case, so that the two run side by side.
struct RandomKillCase {
    const char *name;
    int perUnit; // records a unit appends; more than one in a change of their own
};

class WriterKilledAtRandom : public ::testing::TestWithParam<RandomKillCase> { };

TEST_P(WriterKilledAtRandom, LeavesEveryAcknowledgedRecordAndNoOtherLive)
{
    const RandomKillCase &c = GetParam();
    const TempFolder folder;
    const QString path = createTable(folder, QStringLiteral("RANDOM.DBF"));
    DbfTable survivor(path);
    std::vector<Key> expected;
    std::mt19937 random(20260305);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int firstUnit = 0;

    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Pipe reports;
        Child writer("killed writer", [&] {
            DbfTable table(path);
            reportPipe = &reports;
            dbf::testhooks::afterAppendStep = reportCounted;
            for (int unit = firstUnit;; ++unit) {
                unitInFlight = unit;
                if (c.perUnit > 1)
                    table.begin();
                for (int i = 0; i < c.perUnit; ++i)
                    table.append(rowOf(table, {1, unit * c.perUnit + i}));
                table.commit();
                if (!reports.send(2 * unit + 1))
                    return kChildPipeFailed;
            }
        });
        reports.closeWrite();
        // The kill should land inside the loop, not before the table is open.
        const std::optional<int> firstReport = reports.receive();
        if (!firstReport) {
            ADD_FAILURE() << "the writer " << describeStatus(writer.wait()) << " before its first append";
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        writer.kill();
        ASSERT_TRUE(killedBySigkill(writer.wait()));

        std::vector<int> acknowledged;
        std::vector<int> counted;
        std::vector<int> all = reports.receiveAll();
        all.insert(all.begin(), *firstReport);
        for (int report : all)
            (report % 2 == 1 ? acknowledged : counted).push_back(report / 2);
        ASSERT_EQ(acknowledged, sequence(firstUnit, firstUnit + int(acknowledged.size())));
        auto addUnit = [&](int unit) {
            for (int i = 0; i < c.perUnit; ++i)
                expected.push_back({1, unit * c.perUnit + i});
        };
        for (int unit : acknowledged)
            addUnit(unit);

        // The unit cut short: its records all live, and only when the
        // count taking them in was written, or none of them.
        const int unacknowledged = firstUnit + int(acknowledged.size());
        const TableRead read = readByBoth(path);
        ASSERT_TRUE(noProblem(read.problem));
        if (read.keys.size() > expected.size()) {
            ASSERT_NE(std::find(counted.begin(), counted.end(), unacknowledged), counted.end())
                << "a record is live before the count that takes it in";
            addUnit(unacknowledged);
        }
        ASSERT_TRUE(noProblem(firstMismatch(read.keys, expected)))
            << acknowledged.size() << " units acknowledged in this round";
        firstUnit = unacknowledged + 1;

        const Key next{0, round};
        ASSERT_NO_THROW(survivor.append(rowOf(survivor, next)));
        expected.push_back(next);
        const TableRead after = readByBoth(path);
        ASSERT_TRUE(noProblem(after.problem));
        ASSERT_TRUE(noProblem(firstMismatch(after.keys, expected)));
        ASSERT_TRUE(noProblem(shapeProblem(path)));

        ASSERT_NO_THROW(survivor.pack());
        const TableRead packed = readByBoth(path);
        ASSERT_TRUE(noProblem(packed.problem));
        ASSERT_TRUE(noProblem(firstMismatch(packed.keys, expected)));
        ASSERT_EQ(packed.deleted, 0);
        ASSERT_TRUE(noProblem(shapeProblem(path)));
    }
}

INSTANTIATE_TEST_SUITE_P(DbfTableProcesses, WriterKilledAtRandom,
                         ::testing::Values(RandomKillCase{"SingleAppends", 1},
                                           RandomKillCase{"ChangesOfThreeAppends", 3}),
                         [](const ::testing::TestParamInfo<RandomKillCase> &info) { return info.param.name; });

TEST(DbfTableProcesses, TwoAppendersLoseAndRepeatNoRecord)
{
    constexpr int kRecords = 1000;
    struct Case {
        const char *name;
        bool openPerRecord;
    };
    const Case cases[] = {
        {"each writer keeps its table open", false},
        {"each writer opens the table for every record", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const QString path = createTable(folder, QStringLiteral("PAIR.DBF"));
        Pipe gate;
        auto appender = [&](int writer) {
            return [&, writer] {
                if (!waitForStart(gate))
                    return kChildPipeFailed;
                if (!c.openPerRecord) {
                    appendRows(path, writer, 0, kRecords);
                    return 0;
                }
                for (int seq = 0; seq < kRecords; ++seq)
                    appendRows(path, writer, seq, seq + 1);
                return 0;
            };
        };
        Child first("writer 1", appender(1));
        Child second("writer 2", appender(2));
        ASSERT_TRUE(gate.send(0) && gate.send(0));
        EXPECT_TRUE(exitedNormally(first.wait())) << "writer 1";
        EXPECT_TRUE(exitedNormally(second.wait())) << "writer 2";

        const TableRead read = readTable(path);
        EXPECT_TRUE(noProblem(read.problem));
        EXPECT_EQ(read.deleted, 0);
        EXPECT_EQ(read.keys.size(), size_t(2 * kRecords));
        EXPECT_TRUE(noProblem(writerProblem(read.keys, 1, sequence(0, kRecords))));
        EXPECT_TRUE(noProblem(writerProblem(read.keys, 2, sequence(0, kRecords))));
        EXPECT_TRUE(noProblem(shapeProblem(path)));
    }
}

TEST(DbfTableProcesses, PacksBetweenAppendsLoseAndRepeatNoRecord)
{
    constexpr int kRecords = 1000;
    constexpr int kPackerRecords = 50;
    constexpr int kPacker = 3;
    const TempFolder folder;
    const QString path = createTable(folder, QStringLiteral("PACK.DBF"));
    appendRows(path, kPacker, 0, kPackerRecords);

    Pipe gate;
    Pipe appendersDone;
    Pipe deletedSeqs;
    auto appender = [&](int writer) {
        return [&, writer] {
            if (!waitForStart(gate))
                return kChildPipeFailed;
            appendRows(path, writer, 0, kRecords);
            return 0;
        };
    };
    // Deletes a few of its own records and packs, over and over, at least
    // once and until the appenders are done; reports every SEQ it deleted.
    Child packer("packer", [&] {
        if (!waitForStart(gate))
            return kChildPipeFailed;
        DbfTable table(path);
        do {
            table.refresh();
            int deleted = 0;
            for (auto scan = table.scan(); scan.next() && deleted < 2;) {
                const dbf::RecordRef record = scan.record();
                if (record.isDeleted() || record.number(kWriter) != dbf::Decimal{kPacker, 0})
                    continue;
                table.setDeleted(scan.index(), true);
                if (!deletedSeqs.send(int(record.number(kSeq)->mantissa)))
                    return kChildPipeFailed;
                ++deleted;
            }
            table.pack();
            // Leaves the appenders room between packs.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (!appendersDone.ready());
        return 0;
    });
    Child first("writer 1", appender(1));
    Child second("writer 2", appender(2));
    deletedSeqs.closeWrite();
    ASSERT_TRUE(gate.send(0) && gate.send(0) && gate.send(0));
    EXPECT_TRUE(exitedNormally(first.wait())) << "writer 1";
    EXPECT_TRUE(exitedNormally(second.wait())) << "writer 2";
    ASSERT_TRUE(appendersDone.send(0));
    EXPECT_TRUE(exitedNormally(packer.wait())) << "the packer";

    std::vector<int> deleted = deletedSeqs.receiveAll();
    std::sort(deleted.begin(), deleted.end());
    const std::vector<int> all = sequence(0, kPackerRecords);
    std::vector<int> kept;
    std::set_difference(all.begin(), all.end(), deleted.begin(), deleted.end(), std::back_inserter(kept));
    EXPECT_FALSE(deleted.empty());

    const TableRead read = readTable(path);
    EXPECT_TRUE(noProblem(read.problem));
    EXPECT_EQ(read.deleted, 0);
    EXPECT_TRUE(noProblem(writerProblem(read.keys, 1, sequence(0, kRecords))));
    EXPECT_TRUE(noProblem(writerProblem(read.keys, 2, sequence(0, kRecords))));
    EXPECT_TRUE(noProblem(writerProblem(read.keys, kPacker, kept)));
    EXPECT_EQ(read.keys.size(), size_t(2 * kRecords) + kept.size());
    EXPECT_TRUE(noProblem(shapeProblem(path)));
}

TEST(DbfTableProcesses, LockOutlivesOtherHandlesOfTheFileInTheSameProcess)
{
    const TempFolder folder;
    const QString path = createTable(folder, QStringLiteral("LOCK.DBF"));
    const QByteArray name = QFile::encodeName(path);

    // A child's own descriptor of the file: 0 when it takes the lock.
    auto otherProcessTries = [&] {
        Child child("locker", [&] {
            const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                throw dbf::DbfError(QStringLiteral("cannot open ") + path);
            return dbf::FileLock::tryExclusive(fd, path).isLocked() ? 0 : kLockBusy;
        });
        return child.wait();
    };

    struct Case {
        const char *name;
        void (*handleComesAndGoes)(const QString &path, int lockedFd);
        bool closesLockedFd;
    };
    const Case cases[] = {
        {"another descriptor of the file opened and closed",
         [](const QString &path, int) {
             const int other = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
             ASSERT_GE(other, 0) << strerror(errno);
             ::close(other);
         },
         false},
        {"a second table over the file opened and destroyed",
         [](const QString &path, int) {
             const DbfTable second(path);
             EXPECT_EQ(second.recordCount(), 0);
         },
         false},
        {"the descriptor the lock was taken on closed", [](const QString &, int lockedFd) { ::close(lockedFd); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0) << strerror(errno);
        dbf::FileLock lock = dbf::FileLock::exclusive(fd, path);
        ASSERT_TRUE(lock.isLocked());
        c.handleComesAndGoes(path, fd);
        EXPECT_EQ(describeStatus(otherProcessTries()), describeStatus(W_EXITCODE(kLockBusy, 0)));

        lock.reset();
        EXPECT_TRUE(exitedNormally(otherProcessTries())) << "after the lock was released";
        if (!c.closesLockedFd)
            ::close(fd);
    }
}
