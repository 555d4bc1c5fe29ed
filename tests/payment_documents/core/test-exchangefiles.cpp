/*
 * Writes exchange DBF files for the three document kinds and checks them byte by byte against
 * hand-written field tables. The tests share writeFile, which fills a working table from fixture
 * rows, creates x.dbf and appends the rows through ExchangeWriter. The result is compared as raw
 * header and record bytes, as single fields after a change to the fixture row, and as the values
 * two other readers see. File names, export folder names and the refusal of values wider than
 * their field are covered too. Each case that writes a file gets its own ExchangeFolder, so the
 * same file name can be used again.
 */
#include "payment_documents/exchangefixture.h"

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/tablelayouts.h"
#include "payment_documents/core/exchangefiles.h"
#include "platform/core/codepage.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "support/dbfbytes.h"
#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using exchangetest::ExchangeFolder;
using exchangetest::Row;
using payment_documents::ExchangeKind;
using payment_documents::InstructionVariant;

// A field of an exchange file as the tables of the file's description give
// it, and the text the fixture row leaves in it (nullptr: a text not filled;
// a number not filled holds 0).
struct GoldenField {
    const char *name;
    char type;
    // Width in bytes of code page 1251, where a letter takes one byte. For a number it takes in
    // the point and the decimals: 17 with 2 decimals leaves 14 places before the point.
    int width;
    int decimals;
    // Counted from the start of the record. Byte 0 is the deletion flag, so the first field stands
    // at 1, and each next offset is the one before plus its width: KPOL at 2 is 6 wide, hence
    // NDOCU at 8.
    int offset;
    const char *value;
};

// Both accounts are 29 characters long. They fill a field of 29 to its end, and leave one blank in
// the RRAX of legal obligations, which is 30 wide.
const char *const kPayer = "UA213223130000026007233566001";
const char *const kPayee = "UA903052992990004149123456789";

// The order is the order in the file. The letter i in texts such as NAMER and NAZ is Latin, the
// result of the conversion on writing, while ADDTLINF keeps its Cyrillic І; retyping either breaks
// the comparison. ND is a text field, so its leading blanks belong to the value: eight blanks and
// 15 make up the width of 10.
const std::vector<GoldenField> kInstructionGolden = {
    {"OP", 'N', 1, 0, 1, "0"},
    {"KPOL", 'N', 6, 0, 2, "1234"},
    {"NDOCU", 'C', 32, 0, 8, "ЮЗ-7"},
    {"DATEDOCU", 'D', 8, 0, 40, "20240201"},
    {"NDOC", 'C', 32, 0, 48, "ФЗ-12"},
    {"DATEDOC", 'D', 8, 0, 80, "20240220"},
    {"ND", 'C', 10, 0, 88, "        15"},
    {"DA", 'D', 8, 0, 98, "20240305"},
    {"KOKPOR", 'C', 35, 0, 106, "02141234"},
    {"NAMER", 'C', 140, 0, 141, "Лiцей №1"},
    {"IBANA", 'C', 29, 0, 281, kPayer},
    {"UID_A", 'C', 35, 0, 310, "UA1"},
    {"UNAM_A", 'C', 140, 0, 345, "Платник"},
    {"KOKPO", 'C', 35, 0, 485, "87654321"},
    {"POLUT", 'C', 140, 0, 520, "ТОВ Свiт"},
    {"NAZB", 'C', 38, 0, 660, "АТ Ощадбанк"},
    {"IBANK", 'C', 29, 0, 698, kPayee},
    {"UID_B", 'C', 35, 0, 727, "UB1"},
    {"UNAM_B", 'C', 140, 0, 762, "Отримувач"},
    {"S", 'N', 17, 2, 902, "1500.50"},
    {"NAZ", 'C', 140, 0, 919, "Оплата за папiр"},
    {"NAZ1", 'C', 140, 0, 1059, "згiдно з рахунком"},
    {"NAZ2", 'C', 140, 0, 1199, "№ 5 вiд 01.03.2024"},
    {"KVK", 'N', 3, 0, 1339, "123"},
    {"KPK", 'N', 7, 0, 1342, "1234567"},
    {"KEKV", 'N', 4, 0, 1349, "2240"},
    {"SK", 'N', 1, 0, 1353, "2"},
    {"PRM1", 'C', 15, 0, 1354, "ДР-1"},
    {"PRM2", 'C', 1, 0, 1369, "1"},
    {"ADMZNE", 'C', 35, 0, 1370, "ADM"},
    {"REFNB", 'C', 140, 0, 1405, "REF"},
    {"TP", 'C', 35, 0, 1545, "TP1"},
    {"CTGY", 'C', 140, 0, 1580, "CTG"},
    {"CTGYDTLS", 'C', 29, 0, 1720, "CTD"},
    {"CERTID", 'C', 35, 0, 1749, "CRT"},
    {"TAXAMT", 'N', 17, 2, 1784, "125.50"},
    {"ADDTLINF", 'C', 140, 0, 1801, "Інфо"},
    {"NPD", 'C', 10, 0, 1941, nullptr},
    {"NREE", 'N', 4, 0, 1951, "0"},
    {"DATERZ", 'D', 8, 0, 1955, "20240304"},
    {"NPRZ", 'N', 9, 0, 1963, "0"},
    {"S1", 'N', 17, 2, 1972, "0.00"},
    {"NPRZ1", 'N', 9, 0, 1989, "0"},
    {"KEKV1", 'N', 4, 0, 1998, "0"},
    {"S2", 'N', 17, 2, 2002, "0.00"},
    {"NPRZ2", 'N', 9, 0, 2019, "0"},
    {"KEKV2", 'N', 4, 0, 2028, "0"},
    {"S3", 'N', 17, 2, 2032, "0.00"},
    {"NPRZ3", 'N', 9, 0, 2049, "0"},
    {"KEKV3", 'N', 4, 0, 2058, "0"},
    {"S4", 'N', 17, 2, 2062, "0.00"},
    {"NLSA", 'C', 19, 0, 2079, nullptr},
    {"RRAX", 'C', 12, 0, 2098, nullptr},
    {"MFOP", 'N', 9, 0, 2110, "0"},
    {"KV", 'N', 1, 0, 2119, "0"},
    {"KOBL", 'N', 2, 0, 2120, "0"},
    {"KRAJ", 'N', 2, 0, 2122, "0"},
    {"KSEL", 'N', 2, 0, 2124, "0"},
    {"KFK", 'N', 6, 0, 2126, "0"},
    {"PRM", 'C', 1, 0, 2132, nullptr},
    {"MFO", 'N', 9, 0, 2133, "0"},
    {"NLSK", 'C', 19, 0, 2142, nullptr},
    {"SKD", 'N', 2, 0, 2161, "0"},
    {"VZK", 'N', 2, 0, 2163, "6"},
    {"KEKD", 'N', 8, 0, 2165, "0"},
};

// The payee account is an IBAN here, so it stands in IBANK, NLSK stays empty and MFOK is 0. KFK is
// 0 because the file is written for the budget kind ДБ. NOTE is a date in this file.
const std::vector<GoldenField> kFinancialGolden = {
    {"OP", 'N', 1, 0, 1, "0"},
    {"NP", 'N', 9, 0, 2, "5"},
    {"DATER", 'D', 8, 0, 11, "20240305"},
    {"EDRPOUR", 'C', 14, 0, 19, "02141234"},
    {"RRAX", 'C', 29, 0, 33, kPayer},
    {"KPK", 'N', 7, 0, 62, "1234567"},
    {"KPOL", 'N', 6, 0, 69, "1234"},
    {"KVK", 'N', 3, 0, 75, "123"},
    {"KFK", 'N', 6, 0, 78, "0"},
    {"KEKV", 'N', 4, 0, 84, "2240"},
    {"DATEDOC", 'D', 8, 0, 88, "20240110"},
    {"NDOC", 'C', 32, 0, 96, "ЮЗ-7"},
    {"DATEDOCF", 'D', 8, 0, 128, "20240220"},
    {"NDOCF", 'C', 32, 0, 136, "ФЗ-12"},
    {"S", 'N', 15, 2, 168, "2000.00"},
    {"EDRPOUK", 'C', 14, 0, 183, "87654321"},
    {"POLUT", 'C', 38, 0, 197, "ТОВ Свiт"},
    {"NAZB", 'C', 38, 0, 235, "АТ Ощадбанк"},
    {"MFOK", 'N', 9, 0, 273, "0"},
    {"NLSK", 'C', 19, 0, 282, ""},
    {"SK", 'N', 1, 0, 301, "2"},
    {"DATERZ", 'D', 8, 0, 302, "20240304"},
    {"NPRZ", 'N', 9, 0, 310, "8"},
    {"NAMER", 'C', 38, 0, 319, "Лiцей №1"},
    {"SO", 'N', 15, 2, 357, "100.25"},
    {"BUDGET", 'C', 10, 0, 372, "0250000000"},
    {"NREE", 'N', 5, 0, 382, "3"},
    {"NOTE", 'D', 8, 0, 387, "20240430"},
    {"FLAGS", 'C', 10, 0, 395, "10"},
    {"IBANK", 'C', 29, 0, 405, kPayee},
};

// Unlike in the financial file, NOTE is a text of 150 and RRAX is one byte wider, so the offsets
// of the two tables part after RRAX.
const std::vector<GoldenField> kLegalGolden = {
    {"OP", 'N', 1, 0, 1, "0"},
    {"NP", 'N', 9, 0, 2, "2"},
    {"DATER", 'D', 8, 0, 11, "20240305"},
    {"EDRPOUR", 'C', 14, 0, 19, "02141234"},
    {"RRAX", 'C', 30, 0, 33, kPayer},
    {"KPK", 'N', 7, 0, 63, "1234567"},
    {"KPOL", 'N', 6, 0, 70, "1234"},
    {"KVK", 'N', 3, 0, 76, "123"},
    {"KFK", 'N', 6, 0, 79, "0"},
    {"KEKV", 'N', 4, 0, 85, "2240"},
    {"DATEDOC", 'D', 8, 0, 89, "20240110"},
    {"NDOC", 'C', 32, 0, 97, "ЮЗ-7"},
    {"S", 'N', 15, 2, 129, "5000.00"},
    {"EDRPOUK", 'C', 14, 0, 144, "87654321"},
    {"POLUT", 'C', 38, 0, 158, "ТОВ Свiт"},
    {"DATETERM", 'D', 8, 0, 196, "20241231"},
    {"SK", 'N', 1, 0, 204, "2"},
    {"NAMER", 'C', 38, 0, 205, "Лiцей №1"},
    {"SO", 'N', 15, 2, 243, "0.00"},
    {"NOTE", 'C', 150, 0, 258, "Поставка i монтаж"},
    {"BUDGET", 'C', 10, 0, 408, "0250000000"},
    {"NREE", 'N', 5, 0, 418, "1"},
    {"DATEPOCH", 'D', 8, 0, 423, "20240115"},
    {"OZNTN", 'C', 30, 0, 431, "Відкриті торги"},
};

QByteArray cp1251(const char *utf8)
{
    // The literals are UTF-8, where a Cyrillic letter takes two bytes. Encoding first makes the
    // size of the result comparable with a field width.
    return qz::encode(qz::CodePage::Cp1251, QString::fromUtf8(utf8));
}

// The bytes a field holds: C left-aligned, N right-aligned, blanks when not filled.
QByteArray fieldBytes(const GoldenField &field)
{
    // A null text and an empty one both give a blank field; the tables use either.
    QByteArray bytes = field.value ? cp1251(field.value) : QByteArray();
    // For S of an instruction, 17 wide, 1500.50 takes 7 bytes and gets 10 blanks in front. A text
    // longer than its field gets no padding and is not cut, so the offset check of the next field
    // would stop the test.
    const QByteArray pad(field.width - bytes.size(), ' ');
    return field.type == 'N' ? pad + bytes : bytes + pad;
}

// The reference points into the data module of the test folder, so it holds only as long as that
// folder lives.
data::MemTable &tableOf(common::Tdm &dm, ExchangeKind kind)
{
    // There is no default label, so a compiler can warn when a kind is added and not handled.
    // Instructions leave the switch and take the return below it.
    switch (kind) {
    case ExchangeKind::Financial:
        return dm.dxMemR_ZF;
    case ExchangeKind::Legal:
        return dm.dxMemR_ZU;
    case ExchangeKind::Instructions:
        break;
    }
    return dm.dxMemR_ZP;
}

// The fields of the working table the rows are loaded into, not those of the exchange file. It
// must choose by kind in step with tableOf, since writeFile uses the two together.
dbf::FieldList documentLayout(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::Financial:
        return common::FinzbFieldList();
    case ExchangeKind::Legal:
        return common::UrzbFieldList();
    case ExchangeKind::Instructions:
        break;
    }
    return common::QzFieldList();
}

// Writes the rows into a new exchange file "x.dbf" of the program folder; its path.
QString writeFile(ExchangeFolder &folder, ExchangeKind kind, const std::vector<Row> &rows,
                  const QString &budgetVidB = QStringLiteral("ДБ"))
{
    common::Tdm &dm = folder.dm();
    data::MemTable &table = tableOf(dm, kind);
    // The working table comes first: the writer takes its values from there, row by row.
    exchangetest::fillWorkingTable(table, documentLayout(kind), rows);
    const QString name = QStringLiteral("x.dbf");
    // The empty file is created before the first append. When a row is refused, a readable file
    // without that record is left behind, and the width test counts on it.
    common::createTable(dm.folders, name, payment_documents::ExchangeFieldList(kind).fields, 2);
    // The budget kind is handed to the layout, not to the rows. It decides which of the codes KPK
    // and KFK reach the file, so the same fixture row can give different bytes.
    documents::ExchangeWriter writer(dm.ADOConnection2, payment_documents::exchangeLayout(kind, budgetVidB));
    for (int row = 0; row < table.rowCount(); ++row)
        writer.append(name, table, row);
    return folder.programDir() + QStringLiteral("/x.dbf");
}

// One document kind with its fixture and its expected bytes; shared by the tests that go through
// all kinds.
struct GoldenCase {
    const char *name;
    ExchangeKind kind;
    // A function, not a ready row, so each test builds a fresh one.
    Row (*row)();
    const std::vector<GoldenField> *fields;
    // 32 bytes of header, 32 for each field and one closing byte.
    int headerLength;
    // The deletion flag and all field widths, which is also the offset of the last field plus its
    // width.
    int recordLength;
};

// Instructions have 65 fields: 32 + 65 * 32 + 1 = 2113, and the last one, KEKD, ends at 2165 + 8 =
// 2173. The lengths are written out so that a field lost from both the program and the golden
// table is still noticed.
const GoldenCase kGoldenCases[] = {
    {"instructions", ExchangeKind::Instructions, exchangetest::instructionRow, &kInstructionGolden, 2113, 2173},
    {"financial obligations", ExchangeKind::Financial, exchangetest::financialRow, &kFinancialGolden, 993, 434},
    {"legal obligations", ExchangeKind::Legal, exchangetest::legalRow, &kLegalGolden, 801, 461},
};

TEST(ExchangeFiles, HeaderAndRecordMatchTheDescribedBytes)
{
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        const QByteArray file = testsupport::readFile(writeFile(folder, c.kind, {c.row()}));
        const std::vector<GoldenField> &fields = *c.fields;

        std::vector<testsupport::RawField> descriptors;
        // The record starts with the deletion flag; a blank marks a record in use.
        QByteArray record(1, ' ');
        for (const GoldenField &f : fields) {
            descriptors.push_back({f.name, f.type, f.width, f.decimals});
            // Checked before the field is added, when the size of the record so far is the offset
            // of the field. It stops at the first field whose predecessors do not add up, which a
            // comparison of whole records would show less clearly.
            ASSERT_EQ(record.size(), f.offset) << f.name;
            record += fieldBytes(f);
        }
        // The expected header is built from the golden descriptors for one record, with the
        // language byte of code page 1251, and without the layouts of the program.
        const QByteArray header = testsupport::dbfHeader(descriptors, 1, dbf::kLanguageByte1251);
        ASSERT_EQ(header.size(), c.headerLength);
        ASSERT_EQ(record.size(), c.recordLength);

        // One byte more than header and record: the end mark checked below.
        ASSERT_EQ(file.size(), c.headerLength + c.recordLength + 1);
        // Bytes 1 to 3 of a DBF header hold the date of the last change as year, month and day. It
        // differs from day to day, so it is checked here and left out of the header comparison.
        const QDate today = QDate::currentDate();
        EXPECT_EQ(int(quint8(file[1])), today.year() % 100);
        EXPECT_EQ(int(file[2]), today.month());
        EXPECT_EQ(int(file[3]), today.day());
        // firstDifference gives an empty text when the bytes are equal; otherwise the text it
        // gives appears in the failure.
        EXPECT_EQ(testsupport::firstDifference(testsupport::undatedHeader(file), testsupport::undatedHeader(header)),
                  "");
        EXPECT_EQ(testsupport::firstDifference(file.mid(c.headerLength, c.recordLength), record), "");
        // 0x1A is the end-of-file mark of the DBF format.
        EXPECT_EQ(file.back(), 0x1A);
    }
}

TEST(ExchangeFiles, AnIndependentReaderReadsEveryNumberAsANumber)
{
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        // This reader gives JSON values, so the type of a value shows as well as its content.
        const QJsonArray records = testsupport::readValues(writeFile(folder, c.kind, {c.row()}));
        ASSERT_EQ(records.size(), 1);
        const QJsonObject record = records[0].toObject();
        for (const GoldenField &f : *c.fields) {
            if (f.type != 'N')
                continue;
            const QJsonValue value = record[QLatin1String(f.name)];
            EXPECT_TRUE(value.isDouble()) << f.name << " reads as " << value.toVariant().toString().toStdString();
            EXPECT_EQ(value.toDouble(), QByteArray(f.value).toDouble()) << f.name;
        }
    }
}

// The bytes of the named fields of the first record of a file.
std::map<QString, QByteArray> fieldsOf(const QString &path, const QStringList &names)
{
    // Reads record 0, so the file must hold at least one. The bytes are taken raw, since decoded
    // values would hide the padding and the alignment.
    const dbf::DbfTable table(path);
    const dbf::RecordBuffer record = table.readRecord(0);
    // The map owns its bytes; the record buffer they come from ends with this function.
    std::map<QString, QByteArray> bytes;
    for (const QString &name : names)
        bytes[name] = record.view().raw(table.fieldIndex(name)).toByteArray();
    return bytes;
}

// The bytes of a text field, with the text at the left. The width must not be less than the
// encoded text.
QByteArray left(const char *utf8, int width)
{
    QByteArray bytes = cp1251(utf8);
    return bytes + QByteArray(width - bytes.size(), ' ');
}

// The bytes of a number field. The length is taken from the unencoded text, so this is for digits
// and the point, where a character is one byte.
QByteArray right(const char *text, int width)
{
    return QByteArray(width - int(strlen(text)), ' ') + text;
}

// One rule for filling fields: a fixture row with some changes, and the fields in which the rule
// shows.
struct FillCase {
    const char *name;
    ExchangeKind kind;
    // Laid over the fixture row of the kind; an empty QVariant stands for a field not filled. No
    // changes means that the fixture row shows the rule as it is.
    Row changes;
    const char *budgetVidB;
    // Whole field widths, padding included. Fields not named here are not checked by the case.
    std::map<QString, QByteArray> expected;
};

TEST(ExchangeFiles, FieldsAreFilledByTheFileRules)
{
    const QByteArray noDate(8, ' ');
    const FillCase cases[] = {
        {"an instruction of fund 0 carries no obligation numbers",
         ExchangeKind::Instructions,
         {{"SK", qint64(0)}},
         "ДБ",
         {{"NDOC", left("", 32)}, {"NDOCU", left("", 32)}}},
        {"an instruction of kind 5 carries the marker",
         ExchangeKind::Instructions,
         {{"VZK", qint64(5)}},
         "ДБ",
         {{"NDOC", left("mt", 32)}, {"NDOCU", left("mt", 32)}}},
        {"another instruction carries its own numbers, an empty one empty",
         ExchangeKind::Instructions,
         {{"NDOC", QVariant()}},
         "ДБ",
         {{"NDOC", left("", 32)}, {"NDOCU", left("ЮЗ-7", 32)}}},
        {"a zero tax amount is not filled: 0",
         ExchangeKind::Instructions,
         {{"TAXAMT", QVariant::fromValue(data::Money())}},
         "ДБ",
         {{"TAXAMT", right("0.00", 17)}}},
        {"an empty number is 0 with its decimals",
         ExchangeKind::Financial,
         {{"SO", QVariant()}, {"NPRZ", QVariant()}},
         "ДБ",
         {{"SO", right("0.00", 15)}, {"NPRZ", right("0", 9)}}},
        {"a tax amount is written with two decimals",
         ExchangeKind::Instructions,
         {},
         "ДБ",
         {{"TAXAMT", right("125.50", 17)}}},
        {"only the marked fields convert letters; outside 1251 is ?",
         ExchangeKind::Instructions,
         {{"NAMER", QStringLiteral("Ўжгород Іван Їжак Єва Ґанок")},
          {"UNAM_A", QStringLiteral("Ўжгород Іван")},
          {"NAZ", QStringLiteral("Ціна 中")}},
         "ДБ",
         {{"NAMER", left("Іжгород Iван Їжак Єва Ґанок", 140)},
          {"UNAM_A", left("Ўжгород Іван", 140)},
          {"NAZ", left("Цiна ?", 140)}}},
        {"an empty entry date is blank",
         ExchangeKind::Instructions,
         {{"DATERZ", QVariant()}},
         "ДБ",
         {{"DATERZ", noDate}}},
        {"an IBAN payee account goes into IBANK",
         ExchangeKind::Financial,
         {},
         "ДБ",
         {{"IBANK", left(kPayee, 29)}, {"NLSK", left("", 19)}, {"MFOK", right("0", 9)}}},
        {"an older payee account goes into NLSK with its bank",
         ExchangeKind::Financial,
         {{"NLSK", QStringLiteral("35421001001234")}},
         "ДБ",
         {{"IBANK", left("", 29)}, {"NLSK", left("35421001001234", 19)}, {"MFOK", right("300465", 9)}}},
        {"empty flags are written as 00",
         ExchangeKind::Financial,
         {{"FLAGS", QVariant()}},
         "ДБ",
         {{"FLAGS", left("00", 10)}}},
        {"an empty due date is blank, never 1899",
         ExchangeKind::Financial,
         {{"NOTE", QVariant()}, {"DATERZ", QVariant()}},
         "ДБ",
         {{"NOTE", noDate}, {"DATERZ", noDate}}},
        {"kind ТКВМБ keeps the functional code only",
         ExchangeKind::Financial,
         {},
         "ТКВМБ",
         {{"KPK", right("0", 7)}, {"KFK", right("10116", 6)}}},
        {"kind ПКВМБ keeps both codes",
         ExchangeKind::Legal,
         {},
         "ПКВМБ",
         {{"KPK", right("1234567", 7)}, {"KFK", right("10116", 6)}}},
        {"the legal note converts letters",
         ExchangeKind::Legal,
         {{"NOTE", QStringLiteral("Ўмови і строки")}},
         "ДБ",
         {{"NOTE", left("Імови i строки", 150)}}},
    };
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        Row row = c.kind == ExchangeKind::Instructions ? exchangetest::instructionRow()
            : c.kind == ExchangeKind::Financial        ? exchangetest::financialRow()
                                                       : exchangetest::legalRow();
        const QString path =
            writeFile(folder, c.kind, {exchangetest::with(row, c.changes)}, QString::fromUtf8(c.budgetVidB));
        // Only the expected fields are read back, so the names come from the keys of the map.
        QStringList names;
        for (const auto &[name, bytes] : c.expected)
            names << name;
        const auto actual = fieldsOf(path, names);
        for (const auto &[name, bytes] : c.expected)
            EXPECT_EQ(actual.at(name), bytes) << name.toStdString();
    }
}

// Names are built from the kind, the variant, the code and the date, without touching a disk.
TEST(ExchangeFiles, NamesAndFolders)
{
    using payment_documents::ExchangeFileName;
    const QDate date(2024, 3, 5);
    struct NameCase {
        ExchangeKind kind;
        InstructionVariant variant;
        // Filled with zeros to six digits and not cut when longer: 1234 gives 001234, 1234567
        // stays. The day, month and year follow, so 5 March 2024 ends the name with 05032024.
        const char *kpol;
        const char *expected;
    } const cases[] = {
        {ExchangeKind::Instructions, InstructionVariant::Payments, "1234", "Fp00123405032024.dbf"},
        {ExchangeKind::Instructions, InstructionVariant::Payments, "1234567", "Fp123456705032024.dbf"},
        {ExchangeKind::Instructions, InstructionVariant::RemainderSent, "1234", "Fp_zal_P_00123405032024.dbf"},
        {ExchangeKind::Instructions, InstructionVariant::RemainderReceived, "1234", "Fp_zal_O_00123405032024.dbf"},
        {ExchangeKind::Financial, InstructionVariant::Payments, "77", "Ff00007705032024.dbf"},
        {ExchangeKind::Legal, InstructionVariant::Payments, "77", "Fu00007705032024.dbf"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(ExchangeFileName(c.kind, c.variant, QLatin1String(c.kpol), date), QLatin1String(c.expected));

    // The blanks around the account must not reach the name. The 223 in it matches the digits that
    // follow UA213, and the last letter tells financial (f) from legal (u).
    const QString account = QStringLiteral(" UA213223130000026007233566001 ");
    EXPECT_EQ(payment_documents::ObligationWorkingName(ExchangeKind::Financial, account), u"f223f.dbf");
    EXPECT_EQ(payment_documents::ObligationWorkingName(ExchangeKind::Legal, account), u"f223u.dbf");

    // Two dates go in: the date of the documents and the moment of the export. The time runs to
    // milliseconds, each part with its leading zeros, so 9:05:07 and 45 ms gives 090507045.
    const QString suffix =
        payment_documents::ExportFolderSuffix(date, QDateTime(QDate(2024, 3, 6), QTime(9, 5, 7, 45)));
    EXPECT_EQ(suffix, u"_20240305_20240306_090507045");
    // The folder is given with a slash at its end, and the path must not double it.
    EXPECT_EQ(payment_documents::ExportFolderPath(QStringLiteral("/media/usb/"), QStringLiteral("UA21"), suffix),
              u"/media/usb/UA21_20240305_20240306_090507045");
}

TEST(ExchangeFiles, AValueWiderThanItsFieldIsRefusedNamingTheDocumentAndField)
{
    // Each value is one character over its field: 39 letters for 38, 7 digits for 6, and 15 for
    // 14.
    struct TooWide {
        const char *name;
        ExchangeKind kind;
        Row changes;
        // The start of the message. Obligations are named by their own number and that of their
        // register, instructions by their number alone, so the user can find the document.
        const char *document;
        const char *field;
    } const cases[] = {
        {"a long payer name",
         ExchangeKind::Financial,
         {{"NAMER", QString(39, u'Ш')}},
         "Фінансове зобов\"язання № 5 реєстру № 3",
         "NAMER"},
        {"a long fund-manager code",
         ExchangeKind::Instructions,
         {{"KPOL", qint64(1234567)}},
         "Платіжна інструкція № 15",
         "KPOL"},
        {"a long creditor code",
         ExchangeKind::Legal,
         {{"EDRPOUK", QString(15, u'1')}},
         "Юридичне зобов\"язання № 2 реєстру № 1",
         "EDRPOUK"},
    };
    for (const TooWide &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        Row row = c.kind == ExchangeKind::Instructions ? exchangetest::instructionRow()
            : c.kind == ExchangeKind::Financial        ? exchangetest::financialRow()
                                                       : exchangetest::legalRow();
        try {
            writeFile(folder, c.kind, {exchangetest::with(row, c.changes)});
            // Reached when nothing was thrown. ADD_FAILURE does not throw, so the check of the
            // record count below still runs.
            ADD_FAILURE() << "written";
        } catch (const documents::ExchangeWriteError &error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.document))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.field))) << error.message().toStdString();
        }
        // The refused row must leave nothing behind, not even a cut or half-written record.
        EXPECT_EQ(dbf::DbfTable(folder.programDir() + QStringLiteral("/x.dbf")).recordCount(), 0);
    }
}

// What python3-dbfread reads from a file: the fields and the records.
QJsonObject readWithDbfread(const QString &path)
{
    // JSON has no dates or decimals, so the script turns them into text: a date arrives as
    // 2024-03-05. Each field becomes a list of name, type, length and decimals, in the order of
    // the file. Needs Python with dbfread on the machine.
    const char *script = R"(
import datetime, decimal, json, sys
from dbfread import DBF
t = DBF(sys.argv[1], encoding='cp1251', load=True)
def plain(v):
    if isinstance(v, (datetime.date, decimal.Decimal)):
        return str(v)
    return v
print(json.dumps({'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
                  'records': [{k: plain(v) for k, v in r.items()} for r in t.records]}))
)";
    // Output that is not JSON gives an empty object, and the count of fields in the test then
    // fails.
    return QJsonDocument::fromJson(testsupport::dbfreadOutput(script, path)).object();
}

TEST(ExchangeFiles, AnIndependentReaderReadsTheSameFieldsAndValues)
{
    // The two lengths are 0 because this test does not look at them.
    const GoldenCase cases[] = {
        {"instructions", ExchangeKind::Instructions, exchangetest::instructionRow, &kInstructionGolden, 0, 0},
        {"financial obligations", ExchangeKind::Financial, exchangetest::financialRow, &kFinancialGolden, 0, 0},
        {"legal obligations", ExchangeKind::Legal, exchangetest::legalRow, &kLegalGolden, 0, 0},
    };
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        // Two equal records are written and the second is checked below. Its place depends on the
        // record length in the header, so a wrong length would show as shifted values.
        const QJsonObject read = readWithDbfread(writeFile(folder, c.kind, {c.row(), c.row()}));
        const QJsonArray fields = read[QStringLiteral("fields")].toArray();
        const QJsonArray records = read[QStringLiteral("records")].toArray();
        ASSERT_EQ(fields.size(), qsizetype(c.fields->size()));
        ASSERT_EQ(records.size(), 2);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Fields are paired by position, so a change of order fails as well as a change of
            // name.
            const GoldenField &f = c.fields->at(size_t(i));
            SCOPED_TRACE(f.name);
            const QJsonArray field = fields[i].toArray();
            EXPECT_EQ(field[0].toString(), QLatin1String(f.name));
            EXPECT_EQ(field[1].toString(), QString(QLatin1Char(f.type)));
            EXPECT_EQ(field[2].toInt(), f.width);
            EXPECT_EQ(field[3].toInt(), f.decimals);
            const QJsonValue value = records[1].toObject()[QLatin1String(f.name)];
            // A blank field may come back as null or as an empty text, depending on its type; both
            // count as not filled.
            if (!f.value || !*f.value) {
                EXPECT_TRUE(value.isNull() || value.toString().isEmpty());
            } else if (f.type == 'D') {
                // The golden date 20240305 is cut into 2024, 03 and 05 and joined with hyphens,
                // the way the script prints a date.
                const QString text = QString::fromUtf8(f.value);
                EXPECT_EQ(value.toString(), text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6));
            } else if (f.type == 'N') {
                // Compared as numbers, since 1500.50 loses its last zero on the way through JSON.
                EXPECT_EQ(value.toDouble(), QString::fromUtf8(f.value).toDouble());
            } else {
                EXPECT_EQ(value.toString(), QString::fromUtf8(f.value));
            }
        }
    }
}

} // namespace
