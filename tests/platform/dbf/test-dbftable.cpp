#include "platform/core/clock.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/filelock.h"
#include "platform/dbf/rollbackjournal.h"
#include "support/dbfbytes.h"
#include "support/filesizelimit.h"
#include "support/python.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using dbf::DbfTable;
using dbf::FieldDef;
using testsupport::fromHex;
using testsupport::readFile;
using testsupport::TempFolder;

namespace {

// The legal-obligations table as the program lays it out.
std::vector<FieldDef> urzbFields()
{
    return dbf::parseFieldList(
               QStringLiteral(
                   "CodePg;N;101;0;\r\nOP;N;1;0;\r\nNP;N;9;0;\r\nDATER;D;8;0;\r\nEDRPOUR;C;14;0;\r\nRRAX;C;30;0;\r\n"
                   "KPK;N;7;0;\r\nKPOL;N;6;0;\r\nKVK;N;3;0;\r\nKFK;N;6;0;\r\nKEKV;N;4;0;\r\nDATEDOC;D;8;0;\r\n"
                   "NDOC;C;32;0;\r\nS;N;15;2;\r\nEDRPOUK;C;14;0;\r\nPOLUT;C;38;0;\r\nDATETERM;D;8;0;\r\nSK;N;1;0;\r\n"
                   "NAMER;C;38;0;\r\nSO;N;15;2;\r\nNOTE;C;150;0;\r\nBUDGET;C;10;0;\r\nNREE;N;5;0;\r\n"
                   "DATEPOCH;D;8;0;\r\nOZNTN;C;30;0;\r\n"))
        .fields;
}

class DbfTableTest : public ::testing::Test {
protected:
    void SetUp() override { qz::setClockForTesting(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); }
    void TearDown() override { qz::resetClock(); }
    TempFolder folder;
};

QByteArray padRight(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray padLeft(const QByteArray &text, int width)
{
    return QByteArray(width - text.size(), ' ') + text;
}

} // namespace

TEST_F(DbfTableTest, UrzbLayoutGoldenBytes)
{
    const QString path = folder.file(QStringLiteral("URZB.DBF"));
    DbfTable::create(path, urzbFields(), {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    DbfTable table(path);

    dbf::RecordBuffer row = table.blankRecord();
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    row.setNumber(at(u"OP"), qint64(0));
    row.setNumber(at(u"NP"), qint64(17));
    row.setDate(at(u"DATER"), QDate(2026, 3, 5));
    row.setText(at(u"EDRPOUR"), u"01234567");
    row.setText(at(u"RRAX"), u"UA213223130000026007233566001");
    row.setNumber(at(u"KPK"), qint64(3501010));
    row.setNumber(at(u"KPOL"), qint64(1234));
    row.setNumber(at(u"KVK"), qint64(350));
    row.setNumber(at(u"KEKV"), qint64(2210));
    row.setText(at(u"NDOC"), u"Д-15");
    row.setNumber(at(u"S"), std::string_view("1234.5"));
    row.setText(at(u"POLUT"), u"Київ");
    row.setNumber(at(u"SK"), qint64(1));
    row.setNumber(at(u"SO"), -0.285);
    row.setText(at(u"BUDGET"), u"99");
    table.append(row);
    table.append(table.blankRecord());

    const QByteArray prefix = fromHex("03 7e 03 05  02 00 00 00  21 03 cd 01  00 00 00 00"
                                      "00 00 00 00 00 00 00 00  00 00 00 00 00 65 00 00");
    const QByteArray descriptors =
        fromHex("4f500000000000000000004e0000000001000000000000000000000000000000" // OP
                "4e500000000000000000004e0000000009000000000000000000000000000000" // NP
                "4441544552000000000000440000000008000000000000000000000000000000" // DATER
                "454452504f55520000000043000000000e000000000000000000000000000000" // EDRPOUR
                "525241580000000000000043000000001e000000000000000000000000000000" // RRAX
                "4b504b00000000000000004e0000000007000000000000000000000000000000" // KPK
                "4b504f4c000000000000004e0000000006000000000000000000000000000000" // KPOL
                "4b564b00000000000000004e0000000003000000000000000000000000000000" // KVK
                "4b464b00000000000000004e0000000006000000000000000000000000000000" // KFK
                "4b454b56000000000000004e0000000004000000000000000000000000000000" // KEKV
                "44415445444f4300000000440000000008000000000000000000000000000000" // DATEDOC
                "4e444f4300000000000000430000000020000000000000000000000000000000" // NDOC
                "53000000000000000000004e000000000f020000000000000000000000000000" // S
                "454452504f554b0000000043000000000e000000000000000000000000000000" // EDRPOUK
                "504f4c5554000000000000430000000026000000000000000000000000000000" // POLUT
                "444154455445524d000000440000000008000000000000000000000000000000" // DATETERM
                "534b0000000000000000004e0000000001000000000000000000000000000000" // SK
                "4e414d4552000000000000430000000026000000000000000000000000000000" // NAMER
                "534f0000000000000000004e000000000f020000000000000000000000000000" // SO
                "4e4f544500000000000000430000000096000000000000000000000000000000" // NOTE
                "425544474554000000000043000000000a000000000000000000000000000000" // BUDGET
                "4e524545000000000000004e0000000005000000000000000000000000000000" // NREE
                "44415445504f4348000000440000000008000000000000000000000000000000" // DATEPOCH
                "4f5a4e544e00000000000043000000001e000000000000000000000000000000" // OZNTN
                "0d");
    const QByteArray values = " " + QByteArray("0") + padLeft("17", 9) + "20260305" + padRight("01234567", 14)
        + "UA213223130000026007233566001 " + "3501010" + "  1234" + "350" + "      " + "2210" + "        "
        + padRight(fromHex("84 2d 31 35"), 32) + padLeft("1234.50", 15) + QByteArray(14, ' ')
        + padRight(fromHex("8a a8 f5 a2"), 38) + "        " + "1" + QByteArray(38, ' ') + padLeft("-0.29", 15)
        + QByteArray(150, ' ') + padRight("99", 10) + "     " + "        " + QByteArray(30, ' ');
    const QByteArray blanks(461, ' ');
    const QByteArray expected = prefix + descriptors + values + blanks + "\x1a";

    const QByteArray written = readFile(path);
    ASSERT_EQ(written.size(), 801 + 2 * 461 + 1);
    EXPECT_EQ(written.left(32).toHex(' '), prefix.toHex(' '));
    EXPECT_EQ(written.mid(32, 769).toHex(' '), descriptors.toHex(' '));
    EXPECT_EQ(testsupport::firstDifference(written, expected), "");
}

TEST_F(DbfTableTest, PythonDbfReaderReadsTheSameNamesTypesAndValues)
{
    const QString path = folder.file(QStringLiteral("URZB.DBF"));
    DbfTable::create(path, urzbFields(), {dbf::kLanguageByte866, dbf::HeaderYear::Since1900});
    DbfTable table(path);
    dbf::RecordBuffer row = table.blankRecord();
    row.setNumber(row.fieldIndex(u"NP"), qint64(17));
    row.setDate(row.fieldIndex(u"DATER"), QDate(2026, 3, 5));
    row.setText(row.fieldIndex(u"POLUT"), u"ТОВ «Ріпа» Київ");
    row.setNumber(row.fieldIndex(u"S"), std::string_view("-1234.5"));
    table.append(row);
    table.append(table.blankRecord());

    const char *script = R"(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], load=True)
print(json.dumps({'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
                  'records': [{k: (str(v) if v is not None else None) for k, v in r.items()} for r in t.records]}))
)";
    QProcess python;
    // Debian's interpreter, which holds python3-dbfread.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

    const QJsonArray fields = result[QStringLiteral("fields")].toArray();
    ASSERT_EQ(fields.size(), int(table.header().fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        const dbf::Field &f = table.header().fields[size_t(i)];
        const QJsonArray theirs = fields[i].toArray();
        EXPECT_EQ(theirs[0].toString(), f.name);
        EXPECT_EQ(theirs[1].toString(), QString(QChar::fromLatin1(f.type)));
        EXPECT_EQ(theirs[2].toInt(), f.width);
        EXPECT_EQ(theirs[3].toInt(), f.decimals);
    }
    const QJsonArray records = result[QStringLiteral("records")].toArray();
    ASSERT_EQ(records.size(), 2);
    const QJsonObject first = records[0].toObject();
    EXPECT_EQ(first[QStringLiteral("NP")].toString(), QStringLiteral("17"));
    EXPECT_EQ(first[QStringLiteral("DATER")].toString(), QStringLiteral("2026-03-05"));
    // Code page 866 has no «», І or і: the layer writes ", I and i.
    EXPECT_EQ(first[QStringLiteral("POLUT")].toString(), QStringLiteral("ТОВ \"Рiпа\" Київ"));
    EXPECT_EQ(first[QStringLiteral("S")].toString(), QStringLiteral("-1234.5"));
    const QJsonObject blank = records[1].toObject();
    EXPECT_TRUE(blank[QStringLiteral("DATER")].isNull());
    EXPECT_EQ(blank[QStringLiteral("POLUT")].toString(), QString());
    // Both readers take a blank number as nothing or 0; ours reads 0.
    EXPECT_EQ(table.readRecord(1).number(table.fieldIndex(u"NP")), (dbf::Decimal{0, 0}));
}

TEST_F(DbfTableTest, NumbersAreRoundedHalfAwayFromZeroAndMustFit)
{
    const QString path = folder.file(QStringLiteral("n.dbf"));
    DbfTable::create(
        path, {{QStringLiteral("S"), 'N', 15, 2}, {QStringLiteral("K"), 'N', 4, 0}, {QStringLiteral("W"), 'N', 20, 18}},
        {});
    DbfTable table(path);
    struct Case {
        const char *name;
        int field;
        std::function<void(dbf::RecordBuffer &)> set;
        QByteArray bytes; // empty: refused
    };
    const Case cases[] = {
        {"double 0.285 from its shortest form", 0, [](auto &r) { r.setNumber(0, 0.285); }, "           0.29"},
        {"negative half", 0, [](auto &r) { r.setNumber(0, std::string_view("-0.005")); }, "          -0.01"},
        {"negative that rounds to zero has no sign", 0, [](auto &r) { r.setNumber(0, -0.001); }, "           0.00"},
        {"carry through nines", 0, [](auto &r) { r.setNumber(0, std::string_view("999.995")); }, "        1000.00"},
        {"the widest value", 0, [](auto &r) { r.setNumber(0, std::string_view("999999999999.99")); },
         "999999999999.99"},
        {"one digit too wide", 0, [](auto &r) { r.setNumber(0, std::string_view("9999999999999.99")); }, ""},
        {"rounding makes it too wide", 1, [](auto &r) { r.setNumber(1, 9999.5); }, ""},
        {"integer field", 1, [](auto &r) { r.setNumber(1, qint64(-999)); }, "-999"},
        {"text that is no number", 1, [](auto &r) { r.setText(1, u"12a"); }, ""},
        {"not a finite double", 0, [](auto &r) { r.setNumber(0, std::numeric_limits<double>::infinity()); }, ""},
        // Zeros ending the fraction are not significant; a 19th digit that
        // is would not read back.
        {"a wide field's 2", 2, [](auto &r) { r.setNumber(2, qint64(2)); }, "2.000000000000000000"},
        {"19 significant digits", 2, [](auto &r) { r.setNumber(2, std::string_view("9.123456789012345678")); }, ""},
        {"19 significant digits as text", 2, [](auto &r) { r.setText(2, u"-1.000000000000000001"); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dbf::RecordBuffer row = table.blankRecord();
        const QByteArray before = row.bytes();
        if (c.bytes.isEmpty()) {
            EXPECT_THROW(c.set(row), dbf::DbfError);
            EXPECT_EQ(row.bytes(), before);
            continue;
        }
        c.set(row);
        EXPECT_EQ(row.view().raw(c.field).toByteArray(), c.bytes);
        EXPECT_EQ(row.number(c.field), dbf::Decimal::parse(c.bytes.toStdString())) << "read back";
        EXPECT_TRUE(row.number(c.field)) << "read back";
    }
}

// Amounts from SQL are written from their digits, not their text: every
// width and number of decimals must take the bytes the text gives, and refuse
// what the text refuses.
TEST_F(DbfTableTest, NumbersWriteTheirDigitsAsTheirText)
{
    const QString path = folder.file(QStringLiteral("widths.dbf"));
    std::vector<FieldDef> fields;
    for (int width = 1; width <= 20; ++width) {
        for (int decimals = 0; decimals <= std::max(0, width - 2); ++decimals)
            fields.push_back({QStringLiteral("N%1_%2").arg(width).arg(decimals), 'N', width, decimals});
    }
    DbfTable::create(path, fields, {});
    DbfTable table(path);
    std::mt19937_64 random(46);
    std::vector<dbf::Decimal> values = {{0, 0},
                                        {-1, 3},
                                        {5, 1},
                                        {-5, 1},
                                        {995, 3},
                                        {-995, 3},
                                        {9999, 2},
                                        {-9999, 0},
                                        {1, 18},
                                        {-4, 0},
                                        {999'999'999'999'999'999, 0},
                                        {-999'999'999'999'999'999, 2},
                                        // Past 18 digits: refused unless the 19th is a zero ending the fraction.
                                        {1'000'000'000'000'000'000, 0},
                                        {std::numeric_limits<qint64>::max(), 0},
                                        {std::numeric_limits<qint64>::min(), 0},
                                        {1'234'567'890'123'456'780, 1}};
    for (int i = 0; i < 60; ++i) {
        const qint64 mantissa = qint64(random() % 1'000'000'000'000'000'000ULL >> (random() % 60));
        values.push_back({i % 2 ? -mantissa : mantissa, int(random() % 8)});
    }
    for (int index = 0; index < int(fields.size()); ++index) {
        for (const dbf::Decimal &value : values) {
            SCOPED_TRACE(fields[size_t(index)].name.toStdString() + " " + value.toString());
            dbf::RecordBuffer byDigits = table.blankRecord();
            dbf::RecordBuffer byText = table.blankRecord();
            bool textRefused = false;
            try {
                byText.setNumber(index, std::string_view(value.toString()));
            } catch (const dbf::DbfError &) {
                textRefused = true;
            }
            if (textRefused) {
                EXPECT_THROW(byDigits.setNumber(index, value), dbf::DbfError);
                EXPECT_EQ(byDigits.bytes(), table.blankRecord().bytes());
            } else {
                byDigits.setNumber(index, value);
                EXPECT_EQ(byDigits.bytes(), byText.bytes());
            }
        }
    }
}

// Numbers given as text (as SQL gives amounts bound as text) take the bytes
// of their rounded digits, or are refused with the record unchanged.
TEST_F(DbfTableTest, NumbersFromTextTakeTheirRoundedDigits)
{
    const QString path = folder.file(QStringLiteral("text.dbf"));
    DbfTable::create(path, {{QStringLiteral("S"), 'N', 15, 2}, {QStringLiteral("K"), 'N', 4, 0}}, {});
    DbfTable table(path);
    struct Case {
        const char *name;
        int field;
        const char16_t *text;
        QByteArray bytes; // empty: refused
    };
    const Case cases[] = {
        {"blanks around", 0, u"  12.345 ", "          12.35"},
        {"a plus sign", 0, u"+7", "           7.00"},
        {"negative half away from zero", 0, u"-0.005", "          -0.01"},
        {"negative that rounds to zero has no sign", 0, u"-0.004", "           0.00"},
        {"no integer digits", 0, u".5", "           0.50"},
        {"no fraction digits", 0, u"5.", "           5.00"},
        {"leading zeros", 0, u"007.10", "           7.10"},
        {"all blank", 0, u"   ", "               "},
        {"exponent", 0, u"1e5", ""},
        {"star fill", 0, u"***", ""},
        {"blank inside", 0, u"12 3", ""},
        {"a lone sign", 0, u"-", ""},
        {"rounding makes it too wide", 0, u"999999999999.995", ""},
        {"19 significant digits", 0, u"1234567890.123456789", ""},
        {"integer field", 1, u"-999", "-999"},
        {"integer field rounds down", 1, u"9999.4", "9999"},
        {"integer field rounds past its width", 1, u"9999.5", ""},
        {"integer field negative zero", 1, u"-0.4", "   0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dbf::RecordBuffer row = table.blankRecord();
        const QByteArray before = row.bytes();
        if (c.bytes.isEmpty()) {
            EXPECT_THROW(row.setText(c.field, c.text), dbf::DbfError);
            EXPECT_EQ(row.bytes(), before);
            continue;
        }
        row.setText(c.field, c.text);
        EXPECT_EQ(row.view().raw(c.field).toByteArray(), c.bytes);
    }
}

TEST_F(DbfTableTest, RefusedValueLeavesTheFileAsItWas)
{
    const QString path = folder.file(QStringLiteral("t.dbf"));
    DbfTable::create(path, {{QStringLiteral("NAME"), 'C', 5, 0}, {QStringLiteral("S"), 'N', 6, 2}}, {});
    DbfTable table(path);
    dbf::RecordBuffer row = table.blankRecord();
    row.setText(0, u"abc");
    table.append(row);
    const QByteArray before = readFile(path);

    dbf::RecordBuffer tooLong = table.blankRecord();
    try {
        tooLong.setText(0, u"abcdef");
        table.append(tooLong);
        FAIL() << "no error";
    } catch (const dbf::DbfError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("t.dbf")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAME")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("abcdef")));
    }
    dbf::RecordBuffer tooWide = table.readRecord(0);
    EXPECT_THROW(tooWide.setNumber(1, std::string_view("1000.00")), dbf::DbfError);
    EXPECT_EQ(readFile(path), before);
    // Trailing blanks do not count against the width.
    row.setText(0, u"abcde   ");
    EXPECT_EQ(row.text(0), QStringLiteral("abcde"));
}

TEST_F(DbfTableTest, UpdateWritesOnlyTheGivenFields)
{
    const QString path = folder.file(QStringLiteral("u.dbf"));
    DbfTable::create(
        path, {{QStringLiteral("A"), 'C', 4, 0}, {QStringLiteral("B"), 'N', 5, 1}, {QStringLiteral("C"), 'D', 8, 0}},
        {});
    DbfTable table(path);
    dbf::RecordBuffer row = table.blankRecord();
    row.setText(0, u"x");
    row.setNumber(1, qint64(7));
    table.append(row);
    table.append(row);
    // Bytes another program left that this layer would never write.
    QByteArray bytes = readFile(path);
    const qsizetype record0 = table.header().headerLength;
    bytes[record0 + 2] = '\x01';
    bytes[record0 + 1 + 4 + 5 + 3] = '#';
    testsupport::writeFile(path, bytes);

    dbf::RecordBuffer change = table.readRecord(0);
    change.setNumber(1, std::string_view("12.34"));
    table.update(0, change);

    QByteArray expected = bytes;
    expected.replace(record0 + 1 + 4, 5, " 12.3");
    EXPECT_EQ(testsupport::firstDifference(readFile(path), expected), "");
}

TEST_F(DbfTableTest, DeletedRecordsAreMarkedAndPackDropsThem)
{
    const QString path = folder.file(QStringLiteral("p.dbf"));
    DbfTable::create(path, {{QStringLiteral("ID"), 'N', 3, 0}}, {});
    DbfTable table(path);
    for (int i = 0; i < 5; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        row.setNumber(0, qint64(i));
        table.append(row);
    }
    table.setDeleted(1, true);
    table.setDeleted(3, true);
    EXPECT_TRUE(table.readRecord(1).isDeleted());
    EXPECT_FALSE(table.readRecord(2).isDeleted());

    DbfTable other(path); // an open reader keeps its snapshot until it refreshes
    table.pack();
    EXPECT_EQ(table.recordCount(), 3);
    std::vector<qint64> ids;
    for (auto scan = table.scan(); scan.next();)
        ids.push_back(scan.record().number(0)->mantissa);
    EXPECT_EQ(ids, (std::vector<qint64>{0, 2, 4}));
    EXPECT_EQ(readFile(path).size(), table.header().headerLength + 3 * 4 + 1);

    EXPECT_EQ(other.recordCount(), 5);
    EXPECT_TRUE(other.refresh());
    EXPECT_EQ(other.recordCount(), 3);
    EXPECT_FALSE(other.refresh());
}

TEST_F(DbfTableTest, PackAndCreateRunUnderALockTheCallerHolds)
{
    // The caller's lock is on a descriptor of its own: the table's lock on
    // its descriptor would wait for it for ever.
    struct Held {
        int fd;
        dbf::FileLock lock;
        explicit Held(const QString &path)
            : fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC)),
              lock(dbf::FileLock::tryExclusive(fd, path))
        {
        }
        ~Held() { ::close(fd); }
    };
    const QString path = folder.file(QStringLiteral("p.dbf"));
    const QString other = folder.file(QStringLiteral("other.dbf"));
    const std::vector<FieldDef> fields{{QStringLiteral("ID"), 'N', 3, 0}};
    DbfTable::create(other, fields, {});
    DbfTable::create(path, fields, {});
    {
        DbfTable table(path);
        for (int i = 0; i < 3; ++i)
            table.append(table.blankRecord());
        table.setDeleted(1, true);
    }
    const QByteArray before = readFile(path);

    const Held held(path);
    ASSERT_TRUE(held.lock.isLocked());
    const Held elsewhere(other);
    DbfTable table(path);
    EXPECT_THROW(table.pack(&elsewhere.lock), dbf::DbfError);
    EXPECT_EQ(readFile(path), before);
    table.pack(&held.lock);
    EXPECT_EQ(table.recordCount(), 2);

    // The packed file is a new one, which the old lock no longer covers.
    DbfTable::CreateOptions stale{dbf::kLanguageByte866, dbf::HeaderYear::TwoDigits, &held.lock};
    EXPECT_THROW(DbfTable::create(path, fields, stale), dbf::DbfError);
    EXPECT_EQ(DbfTable(path).recordCount(), 2);
    const Held current(path);
    ASSERT_TRUE(current.lock.isLocked());
    DbfTable::create(path, fields, {dbf::kLanguageByte866, dbf::HeaderYear::TwoDigits, &current.lock});
    EXPECT_EQ(DbfTable(path).recordCount(), 0);
}

TEST_F(DbfTableTest, CreateOverAFileOfAnotherSpellingKeepsItsName)
{
    testsupport::writeFile(folder.file(QStringLiteral("QZ.DBF")), "old");
    DbfTable::create(folder.file(QStringLiteral("Qz.dbf")), {{QStringLiteral("ND"), 'C', 10, 0}}, {});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("QZ.DBF")});
    EXPECT_EQ(DbfTable(folder.file(QStringLiteral("qz.dbf"))).path(), folder.file(QStringLiteral("QZ.DBF")));
}

TEST_F(DbfTableTest, CodePageComesFromTheLanguageByteOrTheFirstRecord)
{
    struct Case {
        const char *name;
        unsigned char languageByte;
        dbf::CodePage written;
        bool withRecord;
        dbf::CodePage read;
    };
    const Case cases[] = {
        {"0x65 is 866", 0x65, dbf::CodePage::Cp866, true, dbf::CodePage::Cp866},
        {"0x26 is 866", 0x26, dbf::CodePage::Cp866, true, dbf::CodePage::Cp866},
        {"0xC9 is 1251", 0xC9, dbf::CodePage::Cp1251, true, dbf::CodePage::Cp1251},
        {"0x57 is 1251", 0x57, dbf::CodePage::Cp1251, true, dbf::CodePage::Cp1251},
        {"0 with 866 text is guessed", 0, dbf::CodePage::Cp866, true, dbf::CodePage::Cp866},
        {"0 with 1251 text is guessed", 0, dbf::CodePage::Cp1251, true, dbf::CodePage::Cp1251},
        {"0 without records is 1251", 0, dbf::CodePage::Cp866, false, dbf::CodePage::Cp1251},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("cp.dbf"));
        DbfTable::create(path, {{QStringLiteral("NAME"), 'C', 20, 0}}, {c.languageByte, dbf::HeaderYear::Since1900});
        if (c.withRecord) {
            DbfTable writer(path, {c.written});
            dbf::RecordBuffer row = writer.blankRecord();
            row.setText(0, u"Житомирська область");
            writer.append(row);
        }
        DbfTable table(path);
        EXPECT_EQ(table.codePage(), c.read);
        if (c.withRecord) {
            EXPECT_EQ(table.readRecord(0).text(0), QStringLiteral("Житомирська область"));
        }
        // A page given at opening wins over the byte.
        EXPECT_EQ(DbfTable(path, {dbf::CodePage::Cp866}).codePage(), dbf::CodePage::Cp866);
    }
}

TEST_F(DbfTableTest, RollbackPutsBackEveryByteOfTheChange)
{
    const QString path = folder.file(QStringLiteral("r.dbf"));
    DbfTable::create(path, {{QStringLiteral("ID"), 'N', 3, 0}, {QStringLiteral("NAME"), 'C', 6, 0}}, {});
    DbfTable table(path);
    for (int i = 0; i < 3; ++i) {
        dbf::RecordBuffer row = table.blankRecord();
        row.setNumber(0, qint64(i));
        row.setText(1, u"ряд");
        table.append(row);
    }
    qz::setClockForTesting(QDateTime(QDate(2027, 1, 2), QTime(9, 0))); // a later day: the date is put back too
    const QByteArray before = readFile(path);

    table.begin();
    dbf::RecordBuffer row = table.readRecord(1);
    row.setText(1, u"інший");
    table.update(1, row);
    table.setDeleted(2, true);
    table.append(row);
    table.append(row);
    EXPECT_EQ(table.recordCount(), 5);
    table.rollback();
    EXPECT_EQ(testsupport::firstDifference(readFile(path), before), "");
    EXPECT_EQ(table.recordCount(), 3);

    table.begin();
    table.append(row);
    table.commit();
    EXPECT_EQ(DbfTable(path).recordCount(), 4);

    {
        DbfTable abandoned(path);
        abandoned.begin();
        abandoned.setDeleted(0, true);
    }
    EXPECT_FALSE(DbfTable(path).readRecord(0).isDeleted());
}

TEST_F(DbfTableTest, RecordsAChangeWritesInPlaceReachTheFileAtItsCommit)
{
    const QString path = folder.file(QStringLiteral("w.dbf"));
    DbfTable::create(path, {{QStringLiteral("ID"), 'N', 3, 0}}, {});
    DbfTable table(path);
    for (qint64 id = 0; id < 3; ++id) {
        dbf::RecordBuffer row = table.blankRecord();
        row.setNumber(0, id);
        table.append(row);
    }
    const QByteArray before = readFile(path);
    const auto scanned = [](const DbfTable &t) {
        QString text;
        for (auto scan = t.scan(); scan.next();)
            text += scan.record().text(0).trimmed() + (scan.record().isDeleted() ? u'*' : u' ');
        return text;
    };

    table.begin();
    dbf::RecordBuffer change = table.readRecord(2);
    change.setNumber(0, qint64(20));
    table.update(2, change);
    table.setDeleted(0, true);
    EXPECT_EQ(scanned(table), QStringLiteral("0*1 20 "));
    EXPECT_EQ(table.readRecord(2).number(0), (dbf::Decimal{20, 0}));
    EXPECT_EQ(readFile(path), before) << "written before the commit";
    EXPECT_EQ(scanned(DbfTable(path)), QStringLiteral("0 1 2 "));
    table.commit();
    EXPECT_EQ(scanned(DbfTable(path)), QStringLiteral("0*1 20 "));
}

namespace {

// Whether the journal of the table the hooks below watch was seen on disk
// during a commit.
QString watchedTable;
bool journalSeen = false;

void lookForJournal()
{
    journalSeen = journalSeen || dbf::RollbackJournal::exists(watchedTable);
}

} // namespace

TEST_F(DbfTableTest, OnlyACommitWritingMoreThanOnePlaceKeepsAJournalAndNoEndedChangeLeavesOne)
{
    struct Case {
        const char *name;
        void (*write)(DbfTable &table);
        bool journaled;    // the commit keeps a journal
        const char *after; // the IDs once committed, deleted ones marked
        bool oneWrite;     // also written without begin(), as a change of its own
    };
    const Case cases[] = {
        {"one record appended", [](DbfTable &t) { t.append(t.blankRecord()); }, false, "1 2 3  ", true},
        {"two records appended",
         [](DbfTable &t) {
             t.append(t.blankRecord());
             t.append(t.blankRecord());
         },
         true, "1 2 3   ", false},
        {"a record deleted", [](DbfTable &t) { t.setDeleted(1, true); }, true, "1 2*3 ", true},
        {"a record updated and one appended",
         [](DbfTable &t) {
             dbf::RecordBuffer row = t.readRecord(0);
             row.setNumber(0, qint64(9));
             t.update(0, row);
             t.append(row);
         },
         true, "9 2 3 9 ", false},
    };
    enum class End { Commit, Rollback, FailedCommit, Abandoned, AloneWithoutBegin };
    const std::pair<End, const char *> ends[] = {{End::Commit, "committed"},
                                                 {End::Rollback, "rolled back"},
                                                 {End::FailedCommit, "commit failed, then rolled back"},
                                                 {End::Abandoned, "abandoned"},
                                                 {End::AloneWithoutBegin, "written without begin()"}};
    const QString path = folder.file(QStringLiteral("j.dbf"));
    watchedTable = path;
    dbf::testhooks::afterJournaledWrite = lookForJournal;
    dbf::testhooks::afterAppendStep = [](int) { lookForJournal(); };
    const auto unhook = qScopeGuard([] {
        dbf::testhooks::afterJournaledWrite = nullptr;
        dbf::testhooks::afterAppendStep = nullptr;
        dbf::testhooks::countWriteError = nullptr;
    });
    const auto ids = [&] {
        QString text;
        const DbfTable table(path);
        for (auto scan = table.scan(); scan.next();)
            text += scan.record().text(0).trimmed() + (scan.record().isDeleted() ? u'*' : u' ');
        return text;
    };
    for (const Case &c : cases) {
        for (const auto &[end, endName] : ends) {
            SCOPED_TRACE(std::string(c.name) + ", " + endName);
            DbfTable::create(path, {{QStringLiteral("ID"), 'N', 1, 0}}, {});
            DbfTable table(path);
            for (qint64 id = 1; id <= 3; ++id) {
                dbf::RecordBuffer row = table.blankRecord();
                row.setNumber(0, id);
                table.append(row);
            }
            const QByteArray before = readFile(path);
            journalSeen = false;
            dbf::testhooks::countWriteError = nullptr;
            if (end == End::FailedCommit)
                dbf::testhooks::countWriteError = [](const QString &) { return ENOSPC; };
            if (end == End::AloneWithoutBegin) {
                if (!c.oneWrite)
                    continue;
                c.write(table);
            } else if (end == End::Abandoned) {
                DbfTable abandoned(path);
                abandoned.begin();
                c.write(abandoned);
            } else {
                table.begin();
                c.write(table);
                if (end == End::Commit)
                    table.commit();
                if (end == End::FailedCommit) {
                    EXPECT_THROW(table.commit(), dbf::DbfError);
                }
                table.rollback();
            }
            const bool committed = end == End::Commit || end == End::AloneWithoutBegin;
            if (committed) {
                EXPECT_EQ(ids(), QString::fromUtf8(c.after));
                EXPECT_EQ(journalSeen, c.journaled);
            } else {
                EXPECT_EQ(testsupport::firstDifference(readFile(path), before), "");
            }
            EXPECT_EQ(testsupport::namesUnder(folder.path()), QStringList{QStringLiteral("j.dbf")});
        }
    }
}

TEST_F(DbfTableTest, RecordsAppendedInAChangeAreCountedOnlyAtCommit)
{
    const QString path = folder.file(QStringLiteral("c.dbf"));
    DbfTable::create(path, {{QStringLiteral("ID"), 'N', 3, 0}}, {});
    DbfTable writer(path);
    DbfTable reader(path);
    writer.begin();
    writer.append(writer.blankRecord());
    writer.append(writer.blankRecord());
    EXPECT_EQ(writer.recordCount(), 2);
    EXPECT_FALSE(writer.readRecord(1).isDeleted());
    reader.refresh();
    EXPECT_EQ(reader.recordCount(), 0);
    writer.commit();
    reader.refresh();
    EXPECT_EQ(reader.recordCount(), 2);
}

TEST_F(DbfTableTest, RecordsAppendedInAChangeStayMarkedDeletedOnDiskUntilCommit)
{
    const QString path = folder.file(QStringLiteral("m.dbf"));
    DbfTable::create(path, {{QStringLiteral("ID"), 'N', 3, 0}}, {});
    DbfTable table(path);
    dbf::RecordBuffer row = table.blankRecord();
    row.setNumber(0, qint64(1));
    table.append(row);
    const qsizetype records = table.header().headerLength;
    auto flagsOnDisk = [&] {
        QByteArray flags;
        const QByteArray bytes = readFile(path);
        for (qsizetype at = records; at < bytes.size() - 1; at += 4)
            flags += bytes[at];
        return flags;
    };
    auto flagsScanned = [&] {
        QByteArray flags;
        for (auto scan = table.scan(); scan.next();)
            flags += scan.record().raw()[0];
        return flags;
    };

    table.begin();
    for (qint64 id = 2; id <= 4; ++id) {
        row.setNumber(0, id);
        table.append(row);
    }
    table.setDeleted(2, true);
    dbf::RecordBuffer change = table.readRecord(3);
    change.setDeleted(true);
    change.setNumber(0, qint64(40));
    table.update(3, change);
    change.setDeleted(false);
    table.update(3, change);
    EXPECT_EQ(flagsScanned(), QByteArray("  * "));
    EXPECT_TRUE(table.readRecord(2).isDeleted());
    EXPECT_EQ(table.readRecord(3).number(0), (dbf::Decimal{40, 0}));
    // Every reader of the file, whether it goes by the count, the length or the
    // end-of-file byte, sees no record of the change live.
    EXPECT_EQ(flagsOnDisk(), QByteArray(" ***"));
    EXPECT_EQ(readFile(path).back(), dbf::kFileEnd);
    EXPECT_EQ(DbfTable(path).recordCount(), 1);

    table.commit();
    EXPECT_EQ(flagsOnDisk(), QByteArray("  * "));
    EXPECT_EQ(flagsScanned(), QByteArray("  * "));
    EXPECT_EQ(DbfTable(path).recordCount(), 4);
    EXPECT_EQ(DbfTable(path).readRecord(3).number(0), (dbf::Decimal{40, 0}));
}

namespace {

// Rows of 207 bytes: a change of a few thousand spans several of the chunks
// (256 KiB) its appends are gathered in before they are written.
std::vector<FieldDef> gatheredFields()
{
    return {{QStringLiteral("ID"), 'N', 6, 0}, {QStringLiteral("NAME"), 'C', 200, 0}};
}

dbf::RecordBuffer gatheredRow(const DbfTable &table, int id)
{
    dbf::RecordBuffer row = table.blankRecord();
    row.setNumber(0, qint64(id));
    row.setText(1, QStringLiteral("запис %1").arg(id));
    return row;
}

} // namespace

TEST_F(DbfTableTest, RecordsAppendedInAChangeReadBackBeforeAndAfterTheyReachTheFile)
{
    constexpr int kRecords = 3000;
    const QString path = folder.file(QStringLiteral("g.dbf"));
    DbfTable::create(path, gatheredFields(), {});
    DbfTable table(path);
    const qint64 whole = table.header().headerLength + qint64(kRecords) * table.header().recordLength + 1;

    table.begin();
    for (int id = 0; id < kRecords; ++id)
        table.append(gatheredRow(table, id));
    ASSERT_LT(QFileInfo(path).size(), whole) << "the last records are to be still gathered";
    dbf::RecordBuffer change = table.readRecord(kRecords - 1);
    change.setText(1, u"новий");
    table.update(kRecords - 1, change);
    table.setDeleted(kRecords - 2, true);
    EXPECT_EQ(table.readRecord(kRecords - 1).text(1), QStringLiteral("новий"));
    EXPECT_TRUE(table.readRecord(kRecords - 2).isDeleted());
    EXPECT_EQ(table.readRecord(kRecords - 3).text(1), QStringLiteral("запис 2997"));
    EXPECT_EQ(table.readRecord(0).text(1), QStringLiteral("запис 0"));

    // A scan reads the file: the change's records are in it first, still
    // uncounted for every other reader.
    int scanned = 0;
    for (auto scan = table.scan(); scan.next(); ++scanned) {
        const dbf::RecordRef record = scan.record();
        ASSERT_EQ(record.number(0), (dbf::Decimal{scan.index(), 0}));
        ASSERT_EQ(record.isDeleted(), scan.index() == kRecords - 2) << scan.index();
    }
    EXPECT_EQ(scanned, kRecords);
    EXPECT_EQ(QFileInfo(path).size(), whole);
    EXPECT_EQ(DbfTable(path).recordCount(), 0);

    table.commit();
    const DbfTable reader(path);
    EXPECT_EQ(reader.recordCount(), kRecords);
    EXPECT_EQ(reader.readRecord(kRecords - 1).text(1), QStringLiteral("новий"));
    EXPECT_TRUE(reader.readRecord(kRecords - 2).isDeleted());
    EXPECT_FALSE(reader.readRecord(kRecords - 3).isDeleted());
    EXPECT_EQ(readFile(path).back(), dbf::kFileEnd);
}

TEST_F(DbfTableTest, AChunkOfAppendsTheDiskRefusesFailsNamingTheFileAndRollbackLeavesItAsItWas)
{
    struct Case {
        const char *name;
        int records;      // appended in the change
        qint64 room;      // bytes the file may grow by
        bool appendFails; // an append writing a full chunk fails, else the commit
    };
    const Case cases[] = {
        {"a full chunk written while appending", 3000, 300 * 1024, true},
        {"the last records written at commit", 1000, 1000, false},
    };
    const QString path = folder.file(QStringLiteral("full.dbf"));
    DbfTable::create(path, gatheredFields(), {});
    DbfTable table(path);
    table.append(gatheredRow(table, -1));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = readFile(path);
        table.begin();
        try {
            const testsupport::FileSizeLimit full(before.size() + c.room);
            for (int id = 0; id < c.records; ++id)
                table.append(gatheredRow(table, id));
            EXPECT_FALSE(c.appendFails) << "every append passed";
            table.commit();
            ADD_FAILURE() << "the commit passed";
        } catch (const dbf::DbfError &e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Не вдалося записати у файл %1:").arg(QDir::toNativeSeparators(path))))
                << e.message().toStdString();
        }
        table.rollback();
        EXPECT_EQ(testsupport::firstDifference(readFile(path), before), "");
        EXPECT_EQ(table.recordCount(), 1);
    }
    // Nothing of the failed changes stays behind: the next one is written whole.
    table.begin();
    for (int id = 0; id < 3000; ++id)
        table.append(gatheredRow(table, id));
    table.commit();
    const DbfTable reader(path);
    EXPECT_EQ(reader.recordCount(), 3001);
    EXPECT_EQ(reader.readRecord(3000).text(1), QStringLiteral("запис 2999"));
}

namespace {

// A table at `path` of one C field of 99 bytes and 2 000 records holding
// `text`.
void makeRepeatedRows(const QString &path, QStringView text)
{
    DbfTable::create(path, {{QStringLiteral("NAME"), 'C', 99, 0}}, {});
    DbfTable table(path);
    table.begin();
    dbf::RecordBuffer row = table.blankRecord();
    row.setText(0, text);
    for (int i = 0; i < 2000; ++i)
        table.append(row);
    table.commit();
}

} // namespace

TEST_F(DbfTableTest, AFileCutShortWhileItIsScannedIsReportedNotFatal)
{
    const QString path = folder.file(QStringLiteral("big.dbf"));
    makeRepeatedRows(path, u"рядок");
    DbfTable table(path);
    auto scan = table.scan();
    ASSERT_TRUE(scan.next());
    EXPECT_EQ(scan.record().text(0), QStringLiteral("рядок"));
    // Another program truncates the file in place.
    ASSERT_TRUE(QFile::resize(path, table.header().headerLength + 10 * 100));
    try {
        QString last;
        while (scan.next())
            last = scan.record().text(0);
        FAIL() << "no error";
    } catch (const dbf::DbfError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("big.dbf"))) << e.message().toStdString();
    }
}

TEST_F(DbfTableTest, ARecordReadByItsNumberAfterAScanIsTheOneInTheFileNow)
{
    const QString path = folder.file(QStringLiteral("read.dbf"));
    makeRepeatedRows(path, u"старий");
    DbfTable table(path);
    for (auto scan = table.scan(); scan.next();) {
    }
    {
        // Another program writes a record in place.
        DbfTable other(path);
        dbf::RecordBuffer change = other.readRecord(1500);
        change.setText(0, u"новий");
        other.update(1500, change);
    }
    EXPECT_EQ(table.readRecord(1500).text(0).trimmed(), QStringLiteral("новий"));
    EXPECT_EQ(table.readRecord(1499).text(0).trimmed(), QStringLiteral("старий"));
    // And then cuts the file short.
    ASSERT_TRUE(QFile::resize(path, table.header().headerLength + 10 * 100));
    try {
        table.readRecord(1500);
        FAIL() << "no error";
    } catch (const dbf::DbfError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("read.dbf"))) << e.message().toStdString();
    }
}

// A Visual FoxPro table with columns that can hold a null: its hidden
// "_NullFlags" field is left out by its own flag, whatever the version byte
// says, and a null reads as its field's blank.
TEST_F(DbfTableTest, AVisualFoxProTableReadsItsNullsAsBlanks)
{
    struct Case {
        const char *name;
        char versionByte; // 0: written by python3-dbf
        int backlink = 263;
    };
    const Case cases[] = {
        {"written by python3-dbf", 0},
        {"written byte by byte", '\x30'},
        {"written byte by byte with the version byte of dBASE III", '\x03'},
        {"written byte by byte with the version byte of dBASE III and no backlink", '\x03', 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool withPythonDbf = c.versionByte == 0;
        const QString path = folder.file(QStringLiteral("vfp%1-%2.dbf").arg(int(c.versionByte)).arg(c.backlink));
        if (withPythonDbf) {
            testsupport::pythonOutput(R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'NAME C(6) null; SUMA N(6,2) null; KOD N(3,0) null', dbf_type='vfp')
t.open(dbf.READ_WRITE)
t.append(('abc', 1.5, 7))
t.append((dbf.Null, dbf.Null, 8))
t.close()
)",
                                      {path});
        } else {
            // NAME and KOD can hold a null (bits 0 and 1), SUMA cannot; the
            // nulls' bytes are not blank. The header ends with the 263 bytes
            // of the backlink where a case has it.
            QByteArray bytes =
                testsupport::dbfBytes({{"NAME", 'C', 6}, {"SUMA", 'N', 6, 2}, {"KOD", 'N', 3}, {"_NullFlags", '0', 1}},
                                      {QByteArray(" abc     1.50  7") + '\0', QByteArray(" xxxxxx  1.50999") + '\x03'},
                                      dbf::kLanguageByte866, c.backlink);
            bytes[0] = c.versionByte;
            for (const int nullable : {0, 2})
                bytes[32 + 32 * nullable + 18] = 0x02;
            bytes[32 + 32 * 3 + 18] = 0x05;
            testsupport::writeFile(path, bytes);
        }
        const DbfTable table(path);
        ASSERT_EQ(table.header().fields.size(), 3u);
        const dbf::RecordBuffer full = table.readRecord(0);
        const dbf::RecordBuffer nulls = table.readRecord(1);
        EXPECT_EQ(full.text(0), QStringLiteral("abc"));
        EXPECT_EQ(full.number(1), (dbf::Decimal{150, 2}));
        EXPECT_EQ(nulls.text(0), QString());
        EXPECT_TRUE(nulls.isBlank(0));
        if (withPythonDbf) {
            EXPECT_EQ(nulls.number(1), (dbf::Decimal{0, 2}));
            EXPECT_EQ(nulls.number(2), (dbf::Decimal{8, 0}));
        } else {
            EXPECT_EQ(nulls.number(1), (dbf::Decimal{150, 2}));
            EXPECT_EQ(nulls.number(2), (dbf::Decimal{0, 0}));
        }
    }
}

// A currency field holds a count of ten-thousandths: every count reads as
// itself, the smallest one too, which has no positive counterpart.
TEST_F(DbfTableTest, ACurrencyFieldReadsEveryCountItHolds)
{
    struct Case {
        qint64 count;
        const char *text;
    };
    const Case cases[] = {
        {std::numeric_limits<qint64>::min(), "-922337203685477.5808"},
        {std::numeric_limits<qint64>::max(), "922337203685477.5807"},
        {-1, "-0.0001"},
        {0, "0.0000"},
    };
    std::vector<QByteArray> records;
    for (const Case &c : cases) {
        QByteArray record(" ");
        for (int i = 0; i < 8; ++i)
            record += char((quint64(c.count) >> (8 * i)) & 0xFF);
        records.push_back(record);
    }
    const QString path = folder.file(QStringLiteral("money.dbf"));
    testsupport::writeFile(path, testsupport::dbfBytes({{"SUMA", 'Y', 8, 4}}, records));
    const DbfTable table(path);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].text);
        const dbf::RecordBuffer record = table.readRecord(i);
        EXPECT_EQ(record.text(0), QLatin1String(cases[i].text));
        EXPECT_EQ(record.number(0), (dbf::Decimal{cases[i].count, 4}));
    }
}

// Field names of other writers with bytes past ASCII are read in the table's
// code page; only blanks around them go.
TEST_F(DbfTableTest, FieldNamesAreReadInTheTablesCodePage)
{
    struct Case {
        const char *name;
        std::vector<testsupport::RawField> fields;
        unsigned char languageByte;
        QStringList names;
    };
    const Case cases[] = {
        {"two names that differ in their last byte (866)",
         {{"SUM\xA0", 'N', 3}, {"SUM\x85", 'N', 3}},
         dbf::kLanguageByte866,
         {QStringLiteral("SUMА"), QStringLiteral("SUMЕ")}},
        {"a Cyrillic name (1251) with blanks around",
         {{" \xd1\xf3\xec\xe0 ", 'N', 3}},
         dbf::kLanguageByte1251,
         {QStringLiteral("СУМА")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("names.dbf"));
        std::vector<QByteArray> records{QByteArray(" ") + QByteArray(3 * int(c.fields.size()), '1')};
        testsupport::writeFile(path, testsupport::dbfBytes(c.fields, records, c.languageByte));
        const DbfTable table(path);
        QStringList names;
        for (const dbf::Field &f : table.header().fields)
            names << f.name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(table.fieldIndex(c.names.last().toLower()), int(c.names.size()) - 1);
    }
}
