/*
 * Writes sample rows to a dBASE file through the exchange writer and compares the result with
 * tables of expected fields kept here. The file is checked in two ways: byte by byte against a
 * header and record assembled from those tables, and through the Python library dbfread as a
 * second reader. Further tests change single values to pin down the conversion rules, the refusal
 * of values that do not fit, the choice of layout for marked rows, and the file names.
 */
#include "distributions/exchange/exchangerows.h"

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/tdm.h"
#include "distributions/exchange/distributionexchange.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "support/dbfbytes.h"
#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using distributions::DistributionLayout;
using distributiontests::allocationRow;
using distributiontests::DrRow;
using distributiontests::ExchangeFolder;
using distributiontests::transferRow;
using distributiontests::with;

// A field of a layout as its table gives it, at its offset in the record,
// and the text the fixture row leaves in it (nullptr: blank).
struct GoldenField {
    const char *name;
    char type;
    int width;
    int decimals;
    // Counted from the start of the record, whose byte 0 is the deletion flag, so the first field
    // is at 1.
    int offset;
    // The text after conversion and without padding, kept as UTF-8.
    const char *value;
};

// The fields both layouts begin with, the fixture rows' values there; NLSK
// and what follows differ.
std::vector<GoldenField> leadingGolden(int nlskWidth, const char *nlsk, const char *mfo, const char *sk)
{
    // The offsets below are written for an NLSK of 19 characters. With the 20 of the transfer
    // layout the shift is 1, so KEKV moves from 240 to 241.
    const int shift = nlskWidth - 19;
    // Some values differ from the fixture row on purpose. KVKD is 0 although the row holds 4, the
    // Ukrainian і is replaced by the Latin i, and S0 is the sum 5.25 + 1.50 = 6.75. DK is left
    // blank for the callers to fill in.
    std::vector<GoldenField> fields = {
        {"KVK", 'N', 3, 0, 1, "350"},
        {"KVKD", 'N', 3, 0, 4, "0"},
        {"DAGL", 'D', 8, 0, 7, "20250301"},
        {"NRGL", 'N', 5, 0, 15, "12"},
        {"UTRV", 'N', 2, 0, 20, "26"},
        {"VTRV", 'N', 2, 0, 22, "5"},
        {"DK", 'N', 4, 0, 24, nullptr},
        {"KOBL", 'N', 2, 0, 28, "1"},
        {"KRAJ", 'N', 2, 0, 30, "2"},
        {"KSEL", 'N', 2, 0, 32, "3"},
        {"KTER", 'N', 6, 0, 34, "44"},
        {"NOB", 'C', 38, 0, 40, "ГУ Iвано-Франкiвськ"},
        {"NRA", 'C', 38, 0, 78, "УДКС Коломия"},
        {"KOKPO", 'C', 14, 0, 116, "14360570"},
        {"KPOL", 'N', 6, 0, 130, "100"},
        {"POLUT", 'C', 38, 0, 136, "Школа i сад"},
        {"NAZB", 'C', 38, 0, 174, "Банк Iнвест"},
        {"MFO", 'N', 9, 0, 212, mfo},
        {"NLSK", 'C', nlskWidth, 0, 221, nlsk},
        {"KEKV", 'N', 4, 0, 240, "2210"},
        {"KEKVD", 'N', 4, 0, 244, "0"},
        {"KFK", 'N', 6, 0, 248, "0"},
        {"KPK", 'N', 7, 0, 254, "3501010"},
        {"KFKD", 'N', 6, 0, 261, "0"},
        {"S0", 'N', 15, 2, 267, "6.75"},
        {"S1", 'N', 15, 2, 282, "5.25"},
        {"S2", 'N', 15, 2, 297, "1.50"},
        {"NAZ", 'C', 200, 0, 312, "Оплата послуг"},
        {"FN", 'C', 25, 0, 512, "Iванов I.I."},
        {"PON", 'C', 30, 0, 537, "Директор"},
        {"FB", 'C', 25, 0, 567, "Петренко"},
        {"POB", 'C', 30, 0, 592, "Головний бухгалтер"},
        {"RIV", 'N', 1, 0, 622, "2"},
        {"SK", 'N', 1, 0, 623, sk},
    };
    for (GoldenField &field : fields) {
        // NLSK starts at 221 in both layouts, so only the fields behind it move.
        if (field.offset > 221)
            field.offset += shift;
    }
    return fields;
}

std::vector<GoldenField> transferGolden()
{
    // No recipient account is expected, and the row's fund 1 appears as 0.
    std::vector<GoldenField> fields = leadingGolden(20, nullptr, "820172", "0");
    // Index 6 is DK in the list above; a field inserted before it would silently shift this.
    fields[6].value = "30";
    // These offsets already include the wider NLSK: SK sits at 624, so NLSA begins at 625. The
    // income code goes to KKD and leaves KOD at 0, and the row's Nlsk goes to MF. The end, 671 +
    // 11 = 682, is the record length.
    fields.insert(fields.end(),
                  {
                      {"NLSA", 'C', 20, 0, 625, "35413001001234"},
                      {"BUDGET", 'C', 10, 0, 645, "9900000000"},
                      {"KOD", 'N', 8, 0, 655, "0"},
                      {"KKD", 'N', 8, 0, 663, "41051000"},
                      {"MF", 'C', 11, 0, 671, "02100000000"},
                  });
    return fields;
}

std::vector<GoldenField> otherGolden()
{
    // Fund 7 of the allocation row is expected as 6.
    std::vector<GoldenField> fields = leadingGolden(19, "26005233566001", "322313", "6");
    fields[6].value = "0";
    // The payer account is an IBAN, so it fills IBANA and leaves NLSA blank; the older recipient
    // account stays in NLSK and leaves IBANK blank. The end is 690 + 29 = 719.
    fields.insert(fields.end(),
                  {
                      {"NLSA", 'C', 19, 0, 624, nullptr},
                      {"BUDGET", 'C', 10, 0, 643, "9900000000"},
                      {"KOD", 'N', 8, 0, 653, "25010100"},
                      {"IBANA", 'C', 29, 0, 661, distributiontests::kPayerIban},
                      {"IBANK", 'C', 29, 0, 690, nullptr},
                  });
    return fields;
}

QByteArray cp1251(const QString &text)
{
    return qz::encode(qz::CodePage::Cp1251, text);
}

// Lays a value out as it stands in the record: numbers are set to the right and other types to the
// left, so NRGL "12" of width 5 becomes three blanks and 12. A field without a value is blank over
// its whole width.
QByteArray fieldBytes(const GoldenField &field)
{
    QByteArray bytes = field.value ? cp1251(QString::fromUtf8(field.value)) : QByteArray();
    const QByteArray pad(field.width - bytes.size(), ' ');
    return field.type == 'N' ? pad + bytes : bytes + pad;
}

// Writes the rows into a new file "x.dbf" of the layout in the folder; its path.
QString writeFile(ExchangeFolder &folder, DistributionLayout layout, const std::vector<DrRow> &rows)
{
    common::Tdm &dm = folder.dm();
    // The rows are added to those already in the folder's table and the loop below writes the
    // whole table, so a test uses a new folder for each file.
    distributiontests::appendRows(dm.dxMemR_DR, rows);
    const QString name = QStringLiteral("x.dbf");
    common::createTable(dm.folders, name, distributions::distributionFieldDefs(layout), 2);
    documents::ExchangeWriter writer(dm.ADOConnection2, distributions::distributionExchangeLayout(layout));
    // Rows are appended one at a time. When one is refused, the exception leaves this loop and the
    // rows written before it remain in the file.
    for (int row = 0; row < dm.dxMemR_DR.rowCount(); ++row)
        writer.append(name, dm.dxMemR_DR, row);
    return folder.file(name);
}

struct GoldenCase {
    const char *name;
    DistributionLayout layout;
    DrRow (*row)();
    std::vector<GoldenField> (*fields)();
    // Stated apart from the field list, so a wrong width in that list is noticed.
    int recordLength;
};

const GoldenCase kGoldenCases[] = {
    {"transfers", DistributionLayout::Transfers, transferRow, transferGolden, 682},
    {"other distributions", DistributionLayout::Others, allocationRow, otherGolden, 719},
};

TEST(DistributionExchange, HeaderAndRecordMatchTheLayoutTables)
{
    // 32 bytes of file header, 32 for each of the 39 fields and one terminator byte: 1281 in all.
    const int headerLength = 32 + 39 * 32 + 1;
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        const QByteArray file = testsupport::readFile(writeFile(folder, c.layout, {c.row()}));
        const std::vector<GoldenField> fields = c.fields();
        ASSERT_EQ(fields.size(), 39u);

        std::vector<testsupport::RawField> descriptors;
        // The single blank is the flag of a record that is not deleted, and it brings the first
        // field to offset 1.
        QByteArray record(1, ' ');
        for (const GoldenField &f : fields) {
            descriptors.push_back({f.name, f.type, f.width, f.decimals});
            // Checks the expectation itself: the bytes gathered so far must end where the table
            // says the next field begins. A slip in the table is reported by field name here, not
            // as a vague difference further down.
            ASSERT_EQ(record.size(), f.offset) << f.name;
            record += fieldBytes(f);
        }
        const QByteArray header = testsupport::dbfHeader(descriptors, 1, dbf::kLanguageByte1251);
        ASSERT_EQ(header.size(), headerLength);
        ASSERT_EQ(record.size(), c.recordLength);

        // The extra byte is the end-of-file mark: 1281 + 682 + 1 = 1964 bytes for transfers and
        // 1281 + 719 + 1 = 2001 for the other layout.
        ASSERT_EQ(file.size(), headerLength + c.recordLength + 1);
        // The header carries the date of the last change, so it is taken out on both sides;
        // otherwise the result would depend on the day of the run.
        EXPECT_EQ(testsupport::firstDifference(testsupport::undatedHeader(file), testsupport::undatedHeader(header)),
                  "");
        EXPECT_EQ(testsupport::firstDifference(file.mid(headerLength, c.recordLength), record), "");
        EXPECT_EQ(file.back(), 0x1A);
    }
}

// What python3-dbfread reads, in the code page the language byte names.
QJsonObject readWithDbfread(const QString &path)
{
    // JSON has no type for dates or decimals, so the script turns them into text. Its output holds
    // the encoding, the field descriptions and the records, which the test takes apart again.
    const char *script = R"(
import datetime, decimal, json, sys
from dbfread import DBF
t = DBF(sys.argv[1], load=True)
def plain(v):
    if isinstance(v, (datetime.date, decimal.Decimal)):
        return str(v)
    return v
print(json.dumps({'encoding': t.encoding,
                  'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
                  'records': [{k: plain(v) for k, v in r.items()} for r in t.records]}))
)";
    return QJsonDocument::fromJson(testsupport::dbfreadOutput(script, path)).object();
}

// Guards against a mistake shared by the writer and the project's own reading code. The same
// expected tables are used, but compared as values rather than bytes, so padding does not matter
// here.
TEST(DistributionExchange, AnIndependentReaderReadsTheSameFieldsAndValues)
{
    for (const GoldenCase &c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        const QJsonObject read = readWithDbfread(writeFile(folder, c.layout, {c.row()}));
        // The reader derives this name from the language byte in the header.
        EXPECT_EQ(read[QStringLiteral("encoding")].toString(), QStringLiteral("cp1251"));
        const QJsonArray fields = read[QStringLiteral("fields")].toArray();
        const QJsonArray records = read[QStringLiteral("records")].toArray();
        const std::vector<GoldenField> golden = c.fields();
        ASSERT_EQ(fields.size(), qsizetype(golden.size()));
        ASSERT_EQ(records.size(), 1);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const GoldenField &f = golden[size_t(i)];
            SCOPED_TRACE(f.name);
            const QJsonArray field = fields[i].toArray();
            EXPECT_EQ(field[0].toString(), QLatin1String(f.name));
            EXPECT_EQ(field[1].toString(), QString(QLatin1Char(f.type)));
            EXPECT_EQ(field[2].toInt(), f.width);
            EXPECT_EQ(field[3].toInt(), f.decimals);
            const QJsonValue value = records[0].toObject()[QLatin1String(f.name)];
            // A blank field may come back as null or as an empty text, and both count as blank.
            if (!f.value) {
                EXPECT_TRUE(value.isNull() || value.toString().isEmpty());
            } else if (f.type == 'D') {
                // The file holds 20250301; the reader makes a date of it, which the script prints
                // with hyphens.
                EXPECT_EQ(value.toString(), QStringLiteral("2025-03-01"));
            } else if (f.type == 'N') {
                // Compared as numbers, because the text form of a number may differ between the
                // reader and the table.
                EXPECT_EQ(value.toDouble(), QString::fromUtf8(f.value).toDouble());
            } else {
                EXPECT_EQ(value.toString(), QString::fromUtf8(f.value));
            }
        }
    }
}

// The bytes of the named fields of the first record of a file.
std::map<QString, QByteArray> fieldsOf(const QString &path, const std::map<QString, QByteArray> &names)
{
    const dbf::DbfTable table(path);
    const dbf::RecordBuffer record = table.readRecord(0);
    std::map<QString, QByteArray> bytes;
    // Only the names are used and the expected bytes are ignored. The result has the same keys as
    // the expectation, so the two maps can be compared directly.
    for (const auto &[name, expected] : names)
        bytes[name] = record.view().raw(table.fieldIndex(name)).toByteArray();
    return bytes;
}

// A text field as it stands in the record, with blanks after it; an empty text gives a blank
// field.
QByteArray left(const QString &text, int width)
{
    const QByteArray bytes = cp1251(text);
    return bytes + QByteArray(width - bytes.size(), ' ');
}

// A numeric field as it stands in the record, with blanks before it: "0" of width 9 is eight
// blanks and 0.
QByteArray right(const char *text, int width)
{
    return QByteArray(width - int(strlen(text)), ' ') + text;
}

// The changes are laid over the sample row of the layout, and only the fields named in the
// expectation are looked at.
struct ValueCase {
    const char *name;
    DistributionLayout layout;
    DrRow changes;
    std::map<QString, QByteArray> expected;
};

// Each case writes a single row and names one rule through the fields it affects, including those
// that must become blank or 0 as a result.
TEST(DistributionExchange, ValuesFollowTheLayoutsRules)
{
    // Each letter takes one byte in code page 1251, so the note fills 120 of the 200 bytes, or 50
    // where it is cut.
    const QString note120 = QString(120, u'п');
    const QString recipientIban = QString::fromLatin1(distributiontests::kRecipientIban);
    // Funds 1 and 7 become 0 and 6, and 3 stays. An IBAN moves to its own field and empties the
    // older one, and for a recipient it also sets MFO to 0. In the last case ў becomes the
    // Cyrillic і while an original і becomes the Latin i, so a letter that was just replaced must
    // not be replaced again.
    const ValueCase cases[] = {
        {"fund 1 is written as 0", DistributionLayout::Others, {{"Sk", 1}}, {{"SK", right("0", 1)}}},
        {"fund 7 is written as 6", DistributionLayout::Transfers, {{"Sk", 7}}, {{"SK", right("6", 1)}}},
        {"fund 3 stays", DistributionLayout::Others, {{"Sk", 3}}, {{"SK", right("3", 1)}}},
        {"an IBAN payer goes into IBANA",
         DistributionLayout::Others,
         {},
         {{"NLSA", left(QString(), 19)}, {"IBANA", left(QString::fromLatin1(distributiontests::kPayerIban), 29)}}},
        {"an older payer account goes into NLSA",
         DistributionLayout::Others,
         {{"Nlsa", QStringLiteral("35413001001234")}},
         {{"NLSA", left(QStringLiteral("35413001001234"), 19)}, {"IBANA", left(QString(), 29)}}},
        {"an IBAN recipient goes into IBANK, without its bank",
         DistributionLayout::Others,
         {{"Nlsk", recipientIban}},
         {{"NLSK", left(QString(), 19)}, {"IBANK", left(recipientIban, 29)}, {"MFO", right("0", 9)}}},
        {"an older recipient account goes into NLSK with its bank",
         DistributionLayout::Others,
         {},
         {{"NLSK", left(QStringLiteral("26005233566001"), 19)},
          {"IBANK", left(QString(), 29)},
          {"MFO", right("322313", 9)}}},
        {"a note of 120 characters is cut to 50 in the other layout",
         DistributionLayout::Others,
         {{"Naz", note120}},
         {{"NAZ", left(note120.left(50), 200)}}},
        {"a note of 120 characters is kept whole for transfers",
         DistributionLayout::Transfers,
         {{"Naz", note120}},
         {{"NAZ", left(note120, 200)}}},
        {"a transfer carries the receiving budget and the income code, no recipient account",
         DistributionLayout::Transfers,
         {},
         {{"MF", left(QStringLiteral("02100000000"), 11)},
          {"KKD", right("41051000", 8)},
          {"KOD", right("0", 8)},
          {"NLSK", left(QString(), 20)},
          {"MFO", right("820172", 9)}}},
        {"S0 is the sum of S1 and S2",
         DistributionLayout::Others,
         {{"S1", QVariant::fromValue(data::Money::parse(u"1000000.10"))},
          {"S2", QVariant::fromValue(data::Money::parse(u"0.05"))}},
         {{"S0", right("1000000.15", 15)}}},
        {"empty texts and codes are blank and 0",
         DistributionLayout::Others,
         {{"Nra", QVariant()}, {"Nazb", QVariant()}, {"Fn", QVariant()}, {"Kpk", QVariant()}, {"Naz", QVariant()}},
         {{"NRA", left(QString(), 38)},
          {"NAZB", left(QString(), 38)},
          {"FN", left(QString(), 25)},
          {"KPK", right("0", 7)},
          {"NAZ", left(QString(), 200)}}},
        {"the recipient's name converts letters as the other texts",
         DistributionLayout::Others,
         {{"Polut", QStringLiteral("Ўжгород ўезд Іван і Їжак Єва")}},
         {{"POLUT", left(QStringLiteral("Іжгород іезд Iван i Їжак Єва"), 38)}}},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        // The base row has to match the layout, as the two kinds of row carry different accounts
        // and income codes.
        const DrRow row = with(c.layout == DistributionLayout::Transfers ? transferRow() : allocationRow(), c.changes);
        EXPECT_EQ(fieldsOf(writeFile(folder, c.layout, {row}), c.expected), c.expected);
    }
}

// Nothing is cut silently in these fields: a value that is too long raises an error that gives the
// row, the distribution and the field.
TEST(DistributionExchange, AValueLongerThanItsFieldIsRefusedNamingTheRow)
{
    struct Case {
        const char *name;
        DistributionLayout layout;
        DrRow changes;
        const char *field;
    };
    // Each value is one character over its field: 39 letters for 38, 7 digits for 6, and 12
    // characters for 11.
    const Case cases[] = {
        {"a recipient name", DistributionLayout::Others, {{"Polut", QString(39, u'ш')}}, "POLUT"},
        {"a territory code", DistributionLayout::Others, {{"Kter", 1234567}}, "KTER"},
        {"a receiving budget", DistributionLayout::Transfers, {{"Nlsk", QStringLiteral("021000000001")}}, "MF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        const DrRow good = c.layout == DistributionLayout::Transfers ? transferRow() : allocationRow();
        try {
            // The good row goes first, so the error must name number 2, its RecId. The 12 in the
            // message is the Nrgl of the sample row.
            writeFile(folder, c.layout, {good, with(good, c.changes)});
            // Reached only if no exception came, which is a failure of the test.
            ADD_FAILURE() << "written";
        } catch (const documents::ExchangeWriteError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Запис № з/п 2 розподілу № 12: ")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.field))) << error.message().toStdString();
        }
        // The first row stays in the file, and the refused one leaves no partial record behind.
        EXPECT_EQ(dbf::DbfTable(folder.file(QStringLiteral("x.dbf"))).recordCount(), 1);
    }
}

// The layout follows from the marked rows: DK 0 and 10 go together into the other layout, 30 goes
// into the transfer layout, and a mixture is refused.
TEST(DistributionExchange, MarkedRowsOfBothLayoutsOrATransferFromAnIbanAreRefused)
{
    struct Case {
        const char *name;
        std::vector<DrRow> rows;
        const char *refusal; // nullptr: accepted
        DistributionLayout layout;
    };
    // In the refused cases the layout is not compared, since the call throws first. The IBAN has
    // 29 characters and the NLSA field of the transfer file takes 20, hence the last refusal.
    const Case cases[] = {
        {"allocations", {allocationRow(), allocationRow()}, nullptr, DistributionLayout::Others},
        {"crediting and allocations",
         {allocationRow(), with(allocationRow(), {{"Dk", 10}})},
         nullptr,
         DistributionLayout::Others},
        {"transfers from an older account", {transferRow(), transferRow()}, nullptr, DistributionLayout::Transfers},
        {"a transfer among allocations",
         {allocationRow(), transferRow()},
         "Серед відмічених записів є записи різних типів розподілу !",
         DistributionLayout::Others},
        {"a transfer from an IBAN",
         {transferRow(), with(transferRow(), {{"Nlsa", QString::fromLatin1(distributiontests::kPayerIban)}})},
         "Запис № з/п 2 розподілу № 12: рахунок UA628201720324110001000012345 у форматі IBAN не вміщується в поле NLSA "
         "файла трансфертів (20 символів). Файл не створено !",
         DistributionLayout::Transfers},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeFolder folder;
        distributiontests::appendRows(folder.dm().dxMemR_DR, c.rows);
        try {
            // Rows are marked by index from 0, while the messages use the numbers from 1, so index
            // 1 is reported as 2.
            EXPECT_EQ(distributions::layoutOfMarkedRows(folder.dm().dxMemR_DR, {0, 1}), c.layout);
            // Fails when a case that should be refused got a layout instead.
            EXPECT_EQ(c.refusal, nullptr);
        } catch (const qz::Error &error) {
            // Stops at an unexpected refusal and shows its text, before the null pointer would be
            // used as the expected message.
            ASSERT_NE(c.refusal, nullptr) << error.message().toStdString();
            EXPECT_EQ(error.message(), QString::fromUtf8(c.refusal));
        }
    }
}

TEST(DistributionExchange, NamesAndTheAccountFolder)
{
    const QString account = QStringLiteral("UA123456789012345678901234567");
    // The blanks around the account must not count. The digits are not simply the last three,
    // which would be 567.
    EXPECT_EQ(distributions::distributionWorkFile(u' ' + account + u' '), QStringLiteral("fvdd456.dbf"));
    // The first argument is the DK value: 30 gives the transfer prefix, 0 the other one.
    EXPECT_EQ(distributions::distributionExportName(30, QStringLiteral("123456")), QStringLiteral("vdt_123456.dbf"));
    EXPECT_EQ(distributions::distributionExportName(0, QStringLiteral("123456")), QStringLiteral("vdd_123456.dbf"));

    struct Case {
        const char *chosen;
        Qt::CaseSensitivity sensitivity;
        const char *target;
    };
    // A file already placed in a folder named after the account stays where it is; otherwise that
    // folder is inserted before the file name. A lower-case folder counts as the account's only
    // when case is ignored, and then keeps its spelling; when case matters, a second folder is
    // added inside it.
    const Case cases[] = {
        {"/out/UA123456789012345678901234567/v.dbf", Qt::CaseSensitive, "/out/UA123456789012345678901234567/v.dbf"},
        {"/out/v.dbf", Qt::CaseSensitive, "/out/UA123456789012345678901234567/v.dbf"},
        {"/out/ua123456789012345678901234567/v.dbf", Qt::CaseInsensitive, "/out/ua123456789012345678901234567/v.dbf"},
        {"/out/ua123456789012345678901234567/v.dbf", Qt::CaseSensitive,
         "/out/ua123456789012345678901234567/UA123456789012345678901234567/v.dbf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(distributions::accountFolderTarget(QString::fromLatin1(c.chosen), account, c.sensitivity),
                  QString::fromLatin1(c.target));
    }
}

} // namespace
