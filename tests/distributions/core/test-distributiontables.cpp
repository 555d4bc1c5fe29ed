/*
 * Moves distributions between the archive VddArh.dbf and the working table Vdd.dbf and checks the
 * rows, the numbers and the bytes left on disk. Opening for edit empties the working table, copies
 * the archived rows in and loads them into dxMemR_DR; saving carries the rows of Vdd.dbf back
 * under a number. Saves are also refused, made to throw and killed midway, to show that the
 * archive never ends up half changed. Each test builds its own folder, but the test hooks belong
 * to the whole process.
 */
#include "distributions/distributionfixture.h"

#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "distributions/core/distributiontables.h"
#include "distributions/core/workingtable.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/rollbackjournal.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "support/childprocess.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using distributiontests::ArchivedRow;
using distributiontests::DistributionFolder;

// Reads the field row by row in table order, so comparing the result checks order as well as
// values. A null or non-numeric value comes out as 0.
std::vector<qint64> integers(const data::MemTable &table, const char *field)
{
    std::vector<qint64> values;
    for (int row = 0; row < table.rowCount(); ++row)
        values.push_back(table.value(row, QString::fromLatin1(field)).toLongLong());
    return values;
}

// Puts the archived rows of the number into the working table, as Edit does.
void openForEdit(DistributionFolder &folder, qint64 number)
{
    // take() has to empty the working table before the copy, or rows of an earlier call would be
    // loaded too: the field order test calls this twice and still expects one row. Loading comes
    // last because it reads what the copy stored.
    distributions::WorkingTable(folder.dm()).take();
    distributions::copyArchivedRows(folder.dm(), number);
    distributions::loadWorkingRows(folder.dm());
}

TEST(DistributionTables, TheListAndTheNextNumberFollowTheArchive)
{
    struct Case {
        const char *name;
        std::vector<ArchivedRow> archive;
        // Zero-based positions in archive: {1} in the last case marks number 9, so the highest
        // live number is 2 and the next is 3.
        std::vector<int> deleted;
        std::vector<qint64> numbers; // the list, the latest date first
        std::vector<qint64> sums;    // of S0, in kopecks
        qint64 next;
    };
    // In the second case 10.50 and 2.25 of number 3 make 12.75, or 1275 kopecks, and number 5
    // comes first for its later date. The next number is one above the highest live one, 5 giving
    // 6.
    const Case cases[] = {
        {"an empty archive lists nothing and proposes 1", {}, {}, {}, {}, 1},
        {"rows of a number make one line with their sum",
         {{.nrgl = 3, .dagl = "20250301", .s0 = "10.50"},
          {.nrgl = 3, .dagl = "20250301", .s0 = "2.25"},
          {.nrgl = 5, .dagl = "20250410", .s0 = "1.00"}},
         {},
         {5, 3},
         {100, 1275},
         6},
        {"deleted rows count nowhere",
         {{.nrgl = 2, .dagl = "20250301"}, {.nrgl = 9, .dagl = "20250302"}},
         {1},
         {2},
         {1000},
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DistributionFolder folder(c.archive, c.deleted);
        data::MemTable list(QStringLiteral("list"));
        distributions::loadDistributionList(folder.dm(), list);
        EXPECT_EQ(integers(list, "Nrgl"), c.numbers);
        std::vector<qint64> sums;
        // Money units are hundredths of a kopeck: 12.75 is 127500 units, and dividing by 100 gives
        // 1275.
        for (int row = 0; row < list.rowCount(); ++row)
            sums.push_back(documents::moneyOf(list.value(row, u"S0")).units() / 100);
        EXPECT_EQ(sums, c.sums);
        EXPECT_EQ(distributions::nextDistributionNumber(folder.dm()), c.next);
    }
}

TEST(DistributionTables, EditLoadsTheActiveRowsOfItsNumberNumberedWithTheirRecords)
{
    DistributionFolder folder(
        {{.nrgl = 4, .kpol = 1}, {.nrgl = 5, .kpol = 2}, {.nrgl = 4, .kpol = 3, .kvkd = 3}, {.nrgl = 4, .kpol = 4}});
    openForEdit(folder, 4);
    const data::MemTable &rows = folder.dm().dxMemR_DR;
    // The third row has number 4 as well but KVKD 3, so it is left out. RecId and RecNo still run
    // 1, 2: skipped rows leave no gap.
    EXPECT_EQ(integers(rows, "Kpol"), (std::vector<qint64>{1, 4}));
    EXPECT_EQ(integers(rows, "RecId"), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(integers(rows, "RecNo"), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(rows.fieldIndex(u"RecId"), 0);
}

TEST(DistributionTables, SaveReplacesTheEditedNumberAndRefusesAnotherArchivedOne)
{
    struct Case {
        const char *name;
        qint64 opened;   // the archived number put into the working table; 0: none
        qint64 edited;   // 0 for a new distribution
        qint64 renumber; // the number the rows and the header get
        bool refused;
        std::vector<int> archive; // NRGL of the live archived rows afterwards
    };
    // The archive starts as 1, 2, 1. An accepted save removes the rows of the edited number and
    // adds the working rows at the end: without its 1s the archive is 2, then 1, 1 or 7, 7 follow.
    // With edited 0 nothing is removed, and the one row copied from number 2 is added as 8.
    const Case cases[] = {
        {"an edited distribution replaces its rows", 1, 1, 1, false, {2, 1, 1}},
        {"renumbered in the parameters it moves to the new number", 1, 1, 7, false, {2, 7, 7}},
        {"renumbered onto another saved distribution it is refused", 1, 1, 2, true, {1, 2, 1}},
        {"a new one under a free number is added", 2, 0, 8, false, {1, 2, 1, 8}},
        {"a new one under an archived number is refused", 2, 0, 1, true, {1, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DistributionFolder folder({{.nrgl = 1, .kpol = 1}, {.nrgl = 2, .kpol = 2}, {.nrgl = 1, .kpol = 3}});
        openForEdit(folder, c.opened);
        // Renumbers the stored rows, not dxMemR_DR, because the save takes its rows from Vdd.dbf;
        // the header's number is passed separately.
        sql::Query renumber(&folder.dm().ADOConnection2);
        renumber.setSql(QStringLiteral(R"(UPDATE "Vdd.dbf" SET NRGL = :NRGL)"));
        renumber.setParameter(u"NRGL", c.renumber);
        renumber.execute();
        const QByteArray before = testsupport::readFile(folder.file(QStringLiteral("VddArh.dbf")));

        bool refused = false;
        try {
            distributions::archiveWorkingRows(folder.dm(), c.edited, c.renumber);
        } catch (const distributions::ArchivedNumberError &error) {
            refused = true;
            EXPECT_TRUE(error.message().contains(QString::number(c.renumber)));
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(folder.archivedNumbers(), c.archive);
        if (c.refused) {
            EXPECT_EQ(testsupport::readFile(folder.file(QStringLiteral("VddArh.dbf"))), before);
        }
    }
}

TEST(DistributionTables, AFailedSaveLeavesTheArchiveByteForByte)
{
    DistributionFolder folder({{.nrgl = 1, .kpol = 1}, {.nrgl = 2, .kpol = 2}, {.nrgl = 1, .kpol = 3}});
    openForEdit(folder, 1);
    const QByteArray before = testsupport::readFile(folder.file(QStringLiteral("VddArh.dbf")));
    // Throws once the old rows of number 1 are removed, so the file can match only if that removal
    // does not survive.
    distributions::testhooks::afterArchivedRowsRemoved = [] { throw std::runtime_error("disk gone"); };
    EXPECT_THROW(distributions::archiveWorkingRows(folder.dm(), 1, 1), std::runtime_error);
    // Left set, the hook would make the save below and those of later tests throw.
    distributions::testhooks::afterArchivedRowsRemoved = nullptr;
    EXPECT_EQ(testsupport::readFile(folder.file(QStringLiteral("VddArh.dbf"))), before);

    distributions::archiveWorkingRows(folder.dm(), 1, 1); // and the archive still takes the save
    EXPECT_EQ(folder.archivedNumbers(), (std::vector<int>{2, 1, 1}));
}

// A re-save killed after it removed the archived rows and after each write of
// its commit: the next open finds the archive's rows as they were before the
// save or as it left them, and no journal.
TEST(DistributionTables, AResaveKilledAtEachStepLeavesTheOldRowsOrTheNew)
{
    constexpr int kSaved = 106;
    testsupport::nameExitCode(kSaved, "finished the save without being killed");
    DistributionFolder folder({{.nrgl = 1, .kpol = 1}, {.nrgl = 2, .kpol = 2}, {.nrgl = 1, .kpol = 3}});
    openForEdit(folder, 1);
    // KPOL 1 and 3 become 11 and 13, so new rows differ from old ones in content and not just in
    // position.
    folder.dm().ADOConnection2.execute(QStringLiteral("UPDATE \"Vdd.dbf\" SET KPOL = KPOL + 10"));
    const QString archive = folder.file(QStringLiteral("VddArh.dbf"));
    const QByteArray before = testsupport::readFile(archive);
    const std::vector<QStringList> old = testsupport::readDbf(archive).records;

    std::vector<std::vector<QStringList>> afterKills;
    // Cut 1 kills after the removal, later cuts after successive writes of the commit. The number
    // of writes is not assumed: the first cut beyond the last step lets the child finish, and its
    // exit code ends the loop.
    for (int cut = 1;; ++cut) {
        SCOPED_TRACE("killed at step " + std::to_string(cut));
        testsupport::Child saver("killed save", [&] {
            common::Tdm dm(
                common::ProgramFolders{folder.file(QStringLiteral(".")), folder.file(QStringLiteral("NDI"))});
            dm.ADOConnection2.open();
            testsupport::armKill(cut);
            // Both hooks share one countdown, so the removal and the writes are numbered in one
            // sequence. They are set in the child's memory only and need no clearing here.
            distributions::testhooks::afterArchivedRowsRemoved = testsupport::countDownToKill;
            dbf::testhooks::afterJournaledWrite = testsupport::countDownToKill;
            distributions::archiveWorkingRows(dm, 1, 1);
            return kSaved;
        });
        const int status = saver.wait();
        if (status == W_EXITCODE(kSaved, 0))
            break;
        // A child that ended in some other way at every cut would keep the loop running for ever.
        ASSERT_TRUE(testsupport::killedBySigkill(status)) << testsupport::describeStatus(status);
        // Opening the table settles what a leftover journal asks for, so it must precede the read
        // and the journal check.
        const dbf::DbfTable opened(archive);
        afterKills.push_back(testsupport::readDbf(archive).records);
        EXPECT_FALSE(QFileInfo::exists(dbf::RollbackJournal::pathOf(archive)));
        // Gives every cut the same starting archive. The run that finishes breaks out earlier, so
        // its result is still there to be read as saved.
        testsupport::writeFile(archive, before);
    }
    const std::vector<QStringList> saved = testsupport::readDbf(archive).records;
    ASSERT_EQ(saved.size(), 3U);
    ASSERT_NE(saved, old);
    ASSERT_GE(afterKills.size(), 3U) << "killed after the removal and at the commit's journal and writes";
    // The first cut falls before the commit, so the old rows must return; the last falls when no
    // journal is left to undo the save. Cuts between may give either set, but never a mixture.
    EXPECT_EQ(afterKills.front(), old) << "killed after the removal";
    EXPECT_EQ(afterKills.back(), saved) << "killed after the journal was removed";
    for (size_t cut = 0; cut < afterKills.size(); ++cut)
        EXPECT_TRUE(afterKills[cut] == old || afterKills[cut] == saved) << "step " << cut + 1;
}

TEST(DistributionTables, AnArchiveOfAnotherFieldOrderTakesAndGivesRowsByName)
{
    // Only the archive is reversed; Vdd.dbf keeps the usual order, so copying by position would
    // put values into wrong fields in both directions.
    const dbf::FieldList reversed = distributiontests::reversedLayout();
    DistributionFolder folder({{.nrgl = 1, .kpol = 11, .s0 = "5.00"}, {.nrgl = 2, .kpol = 22, .s0 = "7.00"}}, {},
                              &reversed);
    openForEdit(folder, 2);
    EXPECT_EQ(integers(folder.dm().dxMemR_DR, "Kpol"), std::vector<qint64>{22});

    distributions::archiveWorkingRows(folder.dm(), 2, 2);
    openForEdit(folder, 2);
    const data::MemTable &rows = folder.dm().dxMemR_DR;
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, u"Kpol").toLongLong(), 22);
    EXPECT_EQ(rows.value(0, u"S0").value<data::Money>(), data::Money::parse(u"7"));
    EXPECT_EQ(rows.value(0, u"Polut").toString(), QStringLiteral("Отримувач 22"));
}

TEST(DistributionTables, AMissingTemplateIsNamedAndTheWorkingTableStays)
{
    DistributionFolder folder;
    QFile::remove(folder.file(QStringLiteral("Zvdd.Dbf")));
    const QByteArray before = testsupport::readFile(folder.file(QStringLiteral("Vdd.dbf")));
    try {
        distributions::WorkingTable(folder.dm()).take();
        FAIL() << "reset without a template";
    } catch (const qz::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Zvdd.Dbf"))) << error.message().toStdString();
    }
    EXPECT_EQ(testsupport::readFile(folder.file(QStringLiteral("Vdd.dbf"))), before);
}

} // namespace
