/*
 * Checks how the year tables of the period plans come into being in a folder. The expected file is
 * built by hand, from field lists written out here to the header bytes around them, and is
 * compared with what makePlanTable writes from the program's own layouts. Other tests cover a file
 * that already exists, a change of working year, a creation that fails, and the language byte that
 * start-up rewrites. The fixture holds the clock at the date in the expected header, so the byte
 * comparisons do not depend on the day of the run.
 */
#include "period_plans/planfixture.h"

#include "period_plans/core/plantables.h"

#include "app/codepages.h"
#include "common/tablelayouts.h"
#include "common/tdbf.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;
using testsupport::firstDifference;
using testsupport::readFile;

namespace {

struct Field {
    const char *name;
    char type;
    int width;
    int decimals;
};

// The year tables' fields as the layout of the plans gives them.
std::vector<Field> planOfUseFields()
{
    // The order counts, since descriptors are compared byte for byte. The widths of these 14
    // fields add up to 92 and the 12 months add 156, which with the deletion flag gives the record
    // length of 249.
    std::vector<Field> fields = {{"BUDGET", 'C', 10, 0}, {"SRK", 'N', 1, 0},   {"KVK", 'N', 3, 0},
                                 {"KPOL", 'N', 6, 0},    {"UTRV", 'N', 2, 0},  {"VTRV", 'N', 2, 0},
                                 {"KPK", 'N', 7, 0},     {"KFK", 'N', 6, 0},   {"KEKVB", 'N', 4, 0},
                                 {"KEKV", 'N', 4, 0},    {"SK", 'N', 2, 0},    {"SUTVG", 'N', 15, 2},
                                 {"SUTVSG", 'N', 15, 2}, {"SUTVR", 'N', 15, 2}};
    static const char *const months[] = {"SUTV1", "SUTV2", "SUTV3", "SUTV4",  "SUTV5",  "SUTV6",
                                         "SUTV7", "SUTV8", "SUTV9", "SUTV10", "SUTV11", "SUTV12"};
    for (const char *month : months)
        fields.push_back({month, 'N', 13, 2});
    return fields;
}

std::vector<Field> planChangeFields()
{
    std::vector<Field> fields = planOfUseFields();
    // Position 2 puts the certificate's number and date after BUDGET and SRK and before KVK. They
    // add 23 bytes to the record, 249 to 272, and two descriptors to the header, 865 to 929.
    fields.insert(fields.begin() + 2, {{"NOM", 'C', 15, 0}, {"DAT", 'D', 8, 0}});
    return fields;
}

// An empty table of the fields made on 5 March 2026, language byte 0x57.
QByteArray goldenTable(const std::vector<Field> &fields)
{
    // Starts at 1 for the deletion flag that precedes the fields of a DBF record.
    int recordLength = 1;
    for (const Field &field : fields)
        recordLength += field.width;
    // A 32-byte header, 32 bytes per field and the closing 0x0D: for 26 fields 832 + 33 = 865.
    const int headerLength = 32 * int(fields.size()) + 33;
    QByteArray bytes(32, '\0');
    bytes[0] = 0x03;
    // The year is stored as an offset from 1900, so 2026 gives 126; month and day follow. The
    // record count in bytes 4 to 7 stays zero.
    bytes[1] = char(126);
    bytes[2] = 3;
    bytes[3] = 5;
    // Both lengths are stored low byte first: 865 becomes 0x61 and 3, as 3 * 256 + 97 = 865.
    bytes[8] = char(headerLength & 0xFF);
    bytes[9] = char(headerLength >> 8);
    bytes[10] = char(recordLength & 0xFF);
    bytes[11] = char(recordLength >> 8);
    bytes[29] = char(0x57);
    for (const Field &field : fields) {
        QByteArray descriptor(32, '\0');
        // Replaces as many bytes as the name has, so the descriptor keeps its 32 bytes and the
        // rest of the name field stays zero.
        descriptor.replace(0, int(qstrlen(field.name)), field.name);
        descriptor[11] = field.type;
        descriptor[16] = char(field.width);
        descriptor[17] = char(field.decimals);
        bytes += descriptor;
    }
    // The 0x0D ends the descriptors and counts as part of the header; the 0x1A after it marks the
    // end of the file, which is why the file is one byte longer than its header.
    bytes += "\x0d\x1a";
    return bytes;
}

class PlanTables : public ::testing::Test {
protected:
    void SetUp() override { qz::setClockForTesting(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); }
    void TearDown() override { qz::resetClock(); }

    PlanFolder folder;
};

TEST_F(PlanTables, EachTableIsMadeByteForByteAsItsLayoutAndReadsBack)
{
    struct Case {
        const char *name;
        QString table;
        dbf::FieldList layout;
        std::vector<Field> fields;
        int headerLength;
        int recordLength;
    };
    const Case cases[] = {
        {"plan of use", planOfUseTable(folder.dm()), common::PlanOfUseFieldList(), planOfUseFields(), 865, 249},
        {"plan changes", planChangeTable(folder.dm()), common::PlanChangeFieldList(), planChangeFields(), 929, 272},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(makePlanTable(folder.dm(), c.table, c.layout));
        const QByteArray golden = goldenTable(c.fields);
        // The lengths in the case table are written as plain numbers, so a slip in the field lists
        // above is caught before the files are compared.
        ASSERT_EQ(golden.size(), c.headerLength + 1);
        EXPECT_EQ(golden[c.headerLength - 1], '\x0d');
        EXPECT_EQ(firstDifference(readFile(folder.file(c.table)), golden), "");
        const QString goldenPath = folder.file(QStringLiteral("golden.dbf"));
        testsupport::writeFile(goldenPath, golden);
        // The hand-made file is read back as well, which shows that the expected bytes themselves
        // form a readable empty table.
        for (const QString &path : {folder.file(c.table), goldenPath}) {
            const testsupport::ReadBack read = testsupport::readBack(path);
            EXPECT_TRUE(read.live.empty() && read.deleted.empty()) << path.toStdString();
        }
    }
    EXPECT_EQ(planOfUseTable(folder.dm()), u"Pvdb_26.dbf"_qs);
    EXPECT_EQ(planChangeTable(folder.dm()), u"Zmpv_26.dbf"_qs);
}

// The result of makePlanTable tells whether it made the file: true on the first call for a year,
// false when one is there already.
TEST_F(PlanTables, AnExistingFileInAnyCaseIsUsedAsItIsAndAnotherYearGetsItsOwn)
{
    folder.dm().settings.OnYear = QStringLiteral("2025");
    ASSERT_EQ(planOfUseTable(folder.dm()), u"Pvdb_25.dbf"_qs);
    EXPECT_TRUE(makePlanTable(folder.dm(), planOfUseTable(folder.dm()), common::PlanOfUseFieldList()));
    const QByteArray year2025 = readFile(folder.file(u"Pvdb_25.dbf"_qs));
    EXPECT_FALSE(makePlanTable(folder.dm(), planOfUseTable(folder.dm()), common::PlanOfUseFieldList()))
        << "the second opening uses the file";

    // A table spelled in capitals, with other fields than those asked for, is
    // the working year's.
    folder.addYearTable(u"PVDB_27.DBF"_qs, {planRow({{u"KPOL"_qs, u"350021"_qs}})});
    const QByteArray capitals = readFile(folder.file(u"PVDB_27.DBF"_qs));
    folder.dm().settings.OnYear = QStringLiteral("2027");
    // The layout of the changes is passed on purpose for a plan-of-use table. The unchanged bytes
    // show that an existing file is not rebuilt to the fields asked for.
    EXPECT_FALSE(makePlanTable(folder.dm(), planOfUseTable(folder.dm()), common::PlanChangeFieldList()));
    EXPECT_EQ(readFile(folder.file(u"PVDB_27.DBF"_qs)), capitals);
    // Where file names are case-sensitive, a search for the exact spelling would miss the capitals
    // and make a second table for the same year.
    EXPECT_FALSE(QFile::exists(folder.file(u"Pvdb_27.dbf"_qs)));

    folder.dm().settings.OnYear = QStringLiteral("2026");
    EXPECT_TRUE(makePlanTable(folder.dm(), planOfUseTable(folder.dm()), common::PlanOfUseFieldList()));
    EXPECT_EQ(readFile(folder.file(u"Pvdb_25.dbf"_qs)), year2025) << "the other year's table stays";
    EXPECT_TRUE(QFile::exists(folder.file(u"Pvdb_26.dbf"_qs)));
}

TEST_F(PlanTables, AFailureOfTheComponentIsItsErrorAndLeavesNoTable)
{
    // A numeric field of width 0 makes the creation fail; the error must reach the caller with its
    // text, and no file may remain under the table's name.
    const dbf::FieldList zeroWidth{{{"S", 'N', 0, 0}}, {}};
    try {
        makePlanTable(folder.dm(), planOfUseTable(folder.dm()), zeroWidth);
        ADD_FAILURE() << "no error";
    } catch (const common::ED &error) {
        EXPECT_EQ(error.message(), u"AddFieldDefs: Недопустимый размер поля"_qs);
    }
    EXPECT_FALSE(QFile::exists(folder.file(planOfUseTable(folder.dm()))));
}

TEST_F(PlanTables, StartUpMarksANewEmptyTableAsTheProgramsOwn)
{
    ASSERT_TRUE(makePlanTable(folder.dm(), planOfUseTable(folder.dm()), common::PlanOfUseFieldList()));
    ASSERT_EQ(readFile(folder.file(kYearTable)).at(29), char(0x57));

    app::FixCodePages(folder.dm(), nullptr);

    // The expectation differs from the new table in byte 29 alone, so start-up may touch nothing
    // else, the date included.
    QByteArray expected = goldenTable(planOfUseFields());
    expected[29] = char(0x65);
    EXPECT_EQ(firstDifference(readFile(folder.file(kYearTable)), expected), "");
}

} // namespace
