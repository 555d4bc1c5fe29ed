// A copy of rows from one table into another writes what the statement
// INSERT INTO ... SELECT ... writes: every byte of the target file, or the
// same refusal with the target as it was. Each case runs both into copies of
// one empty target and compares the files.
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/sql/insertselect.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/tablechange.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using dbf::DbfTable;
using dbf::FieldDef;
using testsupport::readFile;
using testsupport::TempFolder;
using namespace Qt::StringLiterals;

namespace {

const std::vector<FieldDef> kSourceFields = {
    {QStringLiteral("T"), 'C', 8, 0},  {QStringLiteral("M"), 'N', 7, 2},  {QStringLiteral("N"), 'N', 6, 0},
    {QStringLiteral("L"), 'N', 18, 2}, {QStringLiteral("D"), 'D', 8, 0},  {QStringLiteral("B"), 'L', 1, 0},
    {QStringLiteral("S"), 'N', 13, 2}, {QStringLiteral("W"), 'N', 16, 0}, {QStringLiteral("U"), 'C', 12, 0},
};
const QString kAllColumns = QStringLiteral("T, M, N, L, D, B, S, W, U");

// Odd and ordinary bytes of each source field; record i takes the i-th of
// every list, the shorter lists from their start again.
const std::vector<QByteArray> kTexts = {
    "Abc     ",
    "\x8a\xa8\xa2   ab",
    "  ab    ",
    "        ",
    QByteArray("A\0B     ", 8),
    QByteArray("AB\0\0\0\0\0\0", 8),
    "\x98\xff\xfe\x80\x7f~ab",
    "12345678",
};
const std::vector<QByteArray> kAmounts = {
    "  12.50", "12.50  ", "  +1.50", "0012.50", "  -0.00", "   12.5", "  1.255", "-1.2549", "       ",
    "*******", "  12a.5", "9999.99", "-999.99", "   .50 ", "   0.05", "  -0.05", "   0.00", "    -12",
};
const std::vector<QByteArray> kWholes = {"    12", "   -12", "    -0", "   012",
                                         "  12.6", "      ", "     0", "*****9"};
const std::vector<QByteArray> kLongs = {"123456789012345.67", "  1234567890123.45", "                  ",
                                        " -1234567890123.45", "0000000000000001.5", "             -0.01",
                                        "   12O456789012.45", "             -0.00", "  12345678901234.5"};
const std::vector<QByteArray> kDates = {"20250301", "        ", "00000000", "20250230",
                                        "2025-3-1", "00010101", "99991231"};
const std::vector<QByteArray> kLogicals = {"T", "F", "Y", "n", "?", " ", "t"};
// Fields of nine to sixteen bytes: a sign, a point or a digit at each end of
// an eight-byte half, a byte one bit away from a digit or next to the
// digits, sixteen digits (past what a double holds exactly).
const std::vector<QByteArray> kSums = {"   1234567.89", "-234567890.12", "1234567890.12",    "0000000001.00",
                                       "  12345678.9 ", "        -0.00", "        1\xb2.50", "  1234 567.89",
                                       "   12:4567.89", "   12/4567.89", "\xa0     1234.56", "             ",
                                       "         0.00", "  -12345678.9", " -123456789.0"};
const std::vector<QByteArray> kWides = {"9007199254740993", " 123456789012345", "-123456789012345",
                                        "               0", "              -0", "        \xb1\xb2    12",
                                        "                ", "   -0000000012  ", "0000000000000012"};
const std::vector<QByteArray> kLongTexts = {"Abcdefghijkl",
                                            "Abcdefgh\x8a   ",
                                            QByteArray("abc\0defghijk", 12),
                                            "            ",
                                            "\x8a\xa8\xa2"
                                            "abcdefghi",
                                            "abcdefghijk\x98"};

class InsertSelectCopies : public ::testing::Test {
protected:
    void SetUp() override { connection.open(); }

    QString file(const QString &name) const { return folder.file(name); }

    // The source: `records` records of the case lists, `deleted` of them
    // marked deleted.
    void makeSource(unsigned char languageByte, int records, const std::vector<int> &deleted = {})
    {
        DbfTable::create(file(QStringLiteral("Source.dbf")), kSourceFields, {.languageByte = languageByte});
        DbfTable table(file(QStringLiteral("Source.dbf")));
        const std::array lists = {&kTexts,    &kAmounts, &kWholes, &kLongs,    &kDates,
                                  &kLogicals, &kSums,    &kWides,  &kLongTexts};
        for (int i = 0; i < records; ++i) {
            dbf::RecordBuffer record = table.blankRecord();
            for (size_t field = 0; field < lists.size(); ++field)
                record.setRaw(int(field), lists[field]->at(size_t(i) % lists[field]->size()));
            table.append(record);
        }
        for (const int index : deleted)
            table.setDeleted(index, true);
    }

    // Both writers into empty targets of `fields`; the two files, or the two
    // refusals with each target's name replaced, must be the same.
    void expectSameOutcome(const std::vector<FieldDef> &fields, unsigned char languageByte, const QString &columns,
                           const QString &condition = QString(),
                           const std::function<void(sql::Query &)> &bind = nullptr)
    {
        const QString viaStatement = file(QStringLiteral("ViaStatement.dbf"));
        const QString viaCopy = file(QStringLiteral("ViaCopy.dbf"));
        for (const QString &target : {viaStatement, viaCopy}) {
            QFile::remove(target);
            DbfTable::create(target, fields, {.languageByte = languageByte});
        }
        const QByteArray empty = readFile(viaCopy);
        const QString statementError = refusal(viaStatement, [&] {
            sql::Query insert(&connection);
            insert.setSql(QStringLiteral("INSERT INTO \"ViaStatement.dbf\" SELECT %1 FROM \"Source.dbf\"%2")
                              .arg(columns, condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition));
            if (bind)
                bind(insert);
            insert.execute();
        });
        const QString copyError = refusal(viaCopy, [&] {
            sql::InsertSelect{.target = QStringLiteral("ViaCopy.dbf"),
                              .columns = columns,
                              .source = QStringLiteral("Source.dbf"),
                              .condition = condition,
                              .bind = bind}
                .run(connection);
        });
        EXPECT_EQ(copyError.toStdString(), statementError.toStdString());
        if (!copyError.isEmpty())
            EXPECT_EQ(testsupport::firstDifference(readFile(viaCopy), empty), "");
        EXPECT_EQ(testsupport::firstDifference(readFile(viaCopy), readFile(viaStatement)), "");
    }

    // What a write refused, the target's name replaced by "<file>"; empty
    // when it wrote.
    static QString refusal(const QString &target, const std::function<void()> &write)
    {
        try {
            write();
        } catch (const sql::SqlError &e) {
            return QString(e.message()).replace(QDir::toNativeSeparators(target), QStringLiteral("<file>"));
        }
        return QString();
    }

    TempFolder folder;
    sql::Connection connection{folder.path()};
};

// Field `name` of the source's layout with another width and decimals.
FieldDef resized(const QString &name, int width, int decimals)
{
    for (FieldDef field : kSourceFields) {
        if (field.name == name) {
            field.width = width;
            field.decimals = decimals;
            return field;
        }
    }
    return {};
}

TEST_F(InsertSelectCopies, EveryFieldIsWrittenAsTheStatementWritesIt)
{
    // The two code pages, each way; the same layout, wider and narrower
    // fields, fewer decimals; the columns in another order.
    for (const unsigned char sourcePage : {dbf::kLanguageByte866, dbf::kLanguageByte1251}) {
        makeSource(sourcePage, 40);
        for (const unsigned char targetPage : {dbf::kLanguageByte866, dbf::kLanguageByte1251}) {
            SCOPED_TRACE(std::to_string(sourcePage) + " into " + std::to_string(targetPage));
            expectSameOutcome(kSourceFields, targetPage, kAllColumns);
            expectSameOutcome({resized(u"T"_s, 10, 0), resized(u"M"_s, 9, 3), resized(u"N"_s, 8, 1),
                               resized(u"L"_s, 20, 2), resized(u"D"_s, 8, 0), resized(u"B"_s, 1, 0)},
                              targetPage, QStringLiteral("t, m, n, l, d, b"));
            expectSameOutcome({resized(u"M"_s, 7, 2), resized(u"T"_s, 8, 0), resized(u"L"_s, 18, 1)}, targetPage,
                              QStringLiteral("n, T, l"));
        }
        QFile::remove(file(QStringLiteral("Source.dbf")));
    }
}

TEST_F(InsertSelectCopies, TheConditionsRowsComeInTheStatementsOrderWithoutRemovedOnes)
{
    makeSource(dbf::kLanguageByte866, 60, {0, 7, 8, 59});
    expectSameOutcome(kSourceFields, dbf::kLanguageByte866, kAllColumns);
    expectSameOutcome(kSourceFields, dbf::kLanguageByte866, kAllColumns, QStringLiteral("N > :paLeast and B"),
                      [](sql::Query &q) { q.setParameter(u"paLeast", 0); });
    expectSameOutcome(kSourceFields, dbf::kLanguageByte866, kAllColumns, QStringLiteral("N > 1000"));
    // Expressions and fields of other types go through the statement.
    expectSameOutcome({{QStringLiteral("S"), 'C', 20, 0}, resized(u"M"_s, 7, 2)}, dbf::kLanguageByte866,
                      QStringLiteral("M, N + 1"));
}

TEST_F(InsertSelectCopies, AValueTheTargetCannotHoldIsRefusedAndNothingIsWritten)
{
    makeSource(dbf::kLanguageByte866, 12);
    expectSameOutcome({resized(u"L"_s, 8, 2)}, dbf::kLanguageByte866, QStringLiteral("L"));
    expectSameOutcome({resized(u"T"_s, 3, 0)}, dbf::kLanguageByte866, QStringLiteral("T"));
    // Past 15 digits the value is the double's, which the same layout cannot hold.
    {
        DbfTable source(file(QStringLiteral("Source.dbf")));
        dbf::RecordBuffer record = source.blankRecord();
        record.setRaw(source.fieldIndex(u"L"), "999999999999999.99");
        source.append(record);
    }
    expectSameOutcome({resized(u"L"_s, 18, 2)}, dbf::kLanguageByte866, QStringLiteral("L"));

    // Inside a change of the target, the failure puts back the whole change.
    DbfTable::create(file(QStringLiteral("Narrow.dbf")), {resized(u"L"_s, 8, 2)}, {});
    const QByteArray before = readFile(file(QStringLiteral("Narrow.dbf")));
    {
        sql::TableChange change(connection, QStringLiteral("Narrow.dbf"));
        connection.execute(QStringLiteral("INSERT INTO \"Narrow.dbf\" (L) VALUES (1)"));
        EXPECT_THROW((sql::InsertSelect{.target = QStringLiteral("Narrow.dbf"),
                                        .columns = QStringLiteral("L"),
                                        .source = QStringLiteral("Source.dbf")}
                          .run(connection)),
                     sql::SqlError);
        EXPECT_THROW(change.commit(), sql::SqlError);
    }
    EXPECT_EQ(testsupport::firstDifference(readFile(file(QStringLiteral("Narrow.dbf"))), before), "");
}

// A value refused on its way from file to file names the source's record it
// came from, which the condition may have made other than the target's count.
TEST_F(InsertSelectCopies, ARefusedValueNamesTheSourcesRecord)
{
    makeSource(dbf::kLanguageByte866, 12);
    DbfTable::create(file(QStringLiteral("Short.dbf")), {resized(u"T"_s, 3, 0)}, {});
    const QByteArray empty = readFile(file(QStringLiteral("Short.dbf")));
    const struct {
        const char *name;
        QString condition;
        qint64 record;
        const char *fault;
    } cases[] = {
        {"every record, the first fitting", {}, 2, "значення «Кив   ab» довше за 3 символів"},
        {"from the eighth on", QStringLiteral("rowid >= 8"), 8, "значення «12345678» довше за 3 символів"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            sql::InsertSelect{.target = QStringLiteral("Short.dbf"),
                              .columns = QStringLiteral("T"),
                              .source = QStringLiteral("Source.dbf"),
                              .condition = c.condition}
                .run(connection);
            ADD_FAILURE() << "written";
        } catch (const sql::CopiedValueError &e) {
            EXPECT_EQ(e.sourceRecord(), c.record);
            EXPECT_EQ(e.field(), u"T"_s);
            EXPECT_EQ(e.fault().toStdString(), c.fault);
            EXPECT_EQ(e.message(),
                      QStringLiteral("Таблиця %1, поле T: %2")
                          .arg(QDir::toNativeSeparators(file(QStringLiteral("Short.dbf"))), e.fault()));
        }
        EXPECT_EQ(testsupport::firstDifference(readFile(file(QStringLiteral("Short.dbf"))), empty), "");
    }
}

} // namespace
