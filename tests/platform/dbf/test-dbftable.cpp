#include "platform/core/clock.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using dbf::DbfTable;
using dbf::FieldDef;
using testsupport::fromHex;
using testsupport::readFile;
using testsupport::TempFolder;

namespace {

// The legal-obligations table as the program lays it out.
std::vector<FieldDef> urzbFields()
{
    return dbf::parseFieldList(QStringLiteral(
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
    const QByteArray descriptors = fromHex(
        "4f500000000000000000004e0000000001000000000000000000000000000000"  // OP
        "4e500000000000000000004e0000000009000000000000000000000000000000"  // NP
        "4441544552000000000000440000000008000000000000000000000000000000"  // DATER
        "454452504f55520000000043000000000e000000000000000000000000000000"  // EDRPOUR
        "525241580000000000000043000000001e000000000000000000000000000000"  // RRAX
        "4b504b00000000000000004e0000000007000000000000000000000000000000"  // KPK
        "4b504f4c000000000000004e0000000006000000000000000000000000000000"  // KPOL
        "4b564b00000000000000004e0000000003000000000000000000000000000000"  // KVK
        "4b464b00000000000000004e0000000006000000000000000000000000000000"  // KFK
        "4b454b56000000000000004e0000000004000000000000000000000000000000"  // KEKV
        "44415445444f4300000000440000000008000000000000000000000000000000"  // DATEDOC
        "4e444f4300000000000000430000000020000000000000000000000000000000"  // NDOC
        "53000000000000000000004e000000000f020000000000000000000000000000"  // S
        "454452504f554b0000000043000000000e000000000000000000000000000000"  // EDRPOUK
        "504f4c5554000000000000430000000026000000000000000000000000000000"  // POLUT
        "444154455445524d000000440000000008000000000000000000000000000000"  // DATETERM
        "534b0000000000000000004e0000000001000000000000000000000000000000"  // SK
        "4e414d4552000000000000430000000026000000000000000000000000000000"  // NAMER
        "534f0000000000000000004e000000000f020000000000000000000000000000"  // SO
        "4e4f544500000000000000430000000096000000000000000000000000000000"  // NOTE
        "425544474554000000000043000000000a000000000000000000000000000000"  // BUDGET
        "4e524545000000000000004e0000000005000000000000000000000000000000"  // NREE
        "44415445504f4348000000440000000008000000000000000000000000000000"  // DATEPOCH
        "4f5a4e544e00000000000043000000001e000000000000000000000000000000"  // OZNTN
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
