/*
 * Runs the document search over three small tables filled from one list of documents and checks
 * which of them come back. Each document carries its name in NAMER, so the same expected names
 * serve legal obligations, financial obligations and payment instructions. SearchFolder writes the
 * tables and opens the data module, a test adjusts the criteria of march(), and the search leaves
 * its rows in the working table of the sheet and returns a line with count and sum.
 * RunDocumentSearch is tested for failures, where the gauge, the message and the untouched earlier
 * result matter. The last test repeats a search on the demo folder.
 */
#include "payment_documents/search/documentsearch.h"

#include "common/settings.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/clock.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using payment_documents::SearchCriteria;
using payment_documents::SearchSheet;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kBank = u"820172"_s;    // MFOA of the settings
const QString kCentral = u"899998"_s; // MFOCA

// An IBAN at the bank whose account begins with `digits`.
QString iban(const QString &bank, const QString &digits)
{
    // The account part is filled up to 19 characters with fives, so "0343" becomes 0343 and
    // fifteen fives. Empty digits give fives only, an account that belongs to neither of the
    // groups 0343 and 0355.
    return u"UA12"_s + bank + digits.leftJustified(19, u'5');
}

// A document as the three tables hold it, named by its NAMER.
struct Document {
    QString name;
    QString date; // YYYYMMDD
    QString payer;
    QString number;
    QString amount;
    // The defaults from here on describe document a, so an entry of the list names only the points
    // in which it differs.
    QString op = u"0"_s;
    QString fund = u"1"_s;
    QString payeeAccount = u"UA99300001000000000000000001"_s;
    QString payeeBank = u"300001"_s;
    QString payeeCode = u"11111111"_s;
    QString request = u"R1"_s;
    QString economicCode = u"2210"_s;
};

// In March 2024, fund 1, at the institution's accounts: a, b (status 3)
// and c; then documents never found with the period and fund of the cases.
const std::vector<Document> &documents()
{
    // The six entries after c repeat document a except for one point each: the deletion mark, the
    // fund, the month, the bank, the digit group, or the central bank with 0343. A search that
    // drops one of these conditions therefore finds one name too many. At the institution's own
    // bank both 0343 and 0355 are found; at the central bank 0355 is found and 0343 is not.
    static const std::vector<Document> all{
        {.name = u"a"_s,
         .date = u"20240305"_s,
         .payer = iban(kBank, u"0343"_s),
         .number = u"12"_s,
         .amount = u"150.25"_s},
        {.name = u"b"_s,
         .date = u"20240320"_s,
         .payer = iban(kBank, u"0355"_s),
         .number = u"7"_s,
         .amount = u"99.99"_s,
         .op = u"3"_s,
         .payeeAccount = u"UA99300002000000000000000002"_s,
         .payeeBank = u"300002"_s,
         .payeeCode = u"22222222"_s,
         .request = QString(),
         .economicCode = u"2240"_s},
        {.name = u"c"_s,
         .date = u"20240331"_s,
         .payer = iban(kCentral, u"0355"_s),
         .number = u"13"_s,
         .amount = u"150.2"_s},
        {.name = u"marked deleted"_s,
         .date = u"20240305"_s,
         .payer = iban(kBank, u"0343"_s),
         .number = u"12"_s,
         .amount = u"150.25"_s},
        {.name = u"fund 2"_s,
         .date = u"20240305"_s,
         .payer = iban(kBank, u"0343"_s),
         .number = u"12"_s,
         .amount = u"150.25"_s,
         .fund = u"2"_s},
        {.name = u"April"_s,
         .date = u"20240401"_s,
         .payer = iban(kBank, u"0343"_s),
         .number = u"12"_s,
         .amount = u"150.25"_s},
        {.name = u"another bank"_s,
         .date = u"20240305"_s,
         .payer = iban(u"300001"_s, u"0343"_s),
         .number = u"12"_s,
         .amount = u"150.25"_s},
        {.name = u"no digit group"_s,
         .date = u"20240305"_s,
         .payer = iban(kBank, QString()),
         .number = u"12"_s,
         .amount = u"150.25"_s},
        {.name = u"central bank, 0343"_s,
         .date = u"20240305"_s,
         .payer = iban(kCentral, u"0343"_s),
         .number = u"12"_s,
         .amount = u"150.25"_s},
    };
    return all;
}
// The position in documents() of the entry named "marked deleted". It has to follow when entries
// are inserted before it, or another document gets the mark.
constexpr int kMarkedDeleted = 3;

// The fields of one table each part of a document goes into.
using FieldMap = std::map<QString, QString Document::*>;

// Writes every document as one row of a table. The cells follow the order of the layout, since a
// row has no field names, and a field that the map does not mention stays blank.
void addTable(fixtures::FolderBuilder &folder, const QString &file, const dbf::FieldList &layout,
              const FieldMap &fields, bool rightAlignedNumber)
{
    std::vector<fixtures::Row> rows;
    for (const Document &document : documents()) {
        fixtures::Row row;
        for (const dbf::FieldDef &field : layout.fields) {
            const auto part = fields.find(field.name);
            QString value = part == fields.end() ? QString() : document.*part->second;
            // Set outside the map, so every table whose layout has the field identifies its rows
            // the same way.
            if (field.name == u"NAMER")
                value = document.name;
            // Payment instructions store their number right-aligned: "12" is written behind blanks
            // up to the field width. This is what the cases with typed numbers rely on.
            if (rightAlignedNumber && field.name == u"ND")
                value = value.rightJustified(field.width);
            row.push_back(value);
        }
        rows.push_back(row);
    }
    folder.addTable(file, layout, rows, dbf::kLanguageByte866, {kMarkedDeleted});
}

// A program folder holding the three document tables, and the data module
// over it with the program folder's connection open.
class SearchFolder {
public:
    SearchFolder()
    {
        fixtures::FolderBuilder folder(m_folder.path());
        // Field names differ between the tables while the document parts stay the same: the payer
        // is RRAX here and NLSA on instructions, the date DATER here and DA there.
        const FieldMap obligation{{u"OP"_s, &Document::op},
                                  {u"DATER"_s, &Document::date},
                                  {u"SK"_s, &Document::fund},
                                  {u"RRAX"_s, &Document::payer},
                                  {u"NDOC"_s, &Document::number},
                                  {u"S"_s, &Document::amount},
                                  {u"EDRPOUK"_s, &Document::payeeCode},
                                  {u"KEKV"_s, &Document::economicCode}};
        // Financial obligations add the payee's account and bank. Legal obligations get neither,
        // which is why a search by them does not narrow that sheet.
        FieldMap financial = obligation;
        financial.insert({{u"NLSK"_s, &Document::payeeAccount}, {u"MFOK"_s, &Document::payeeBank}});
        // KEKV is filled here too, although the search does not use the economic code on
        // instructions; the case for it expects all three documents in spite of the differing
        // codes.
        const FieldMap instruction{
            {u"OP"_s, &Document::op},         {u"DA"_s, &Document::date},          {u"SK"_s, &Document::fund},
            {u"NLSA"_s, &Document::payer},    {u"ND"_s, &Document::number},        {u"NPD"_s, &Document::request},
            {u"S"_s, &Document::amount},      {u"KOKPO"_s, &Document::payeeCode},  {u"NLSK"_s, &Document::payeeAccount},
            {u"MFO"_s, &Document::payeeBank}, {u"KEKV"_s, &Document::economicCode}};
        addTable(folder, u"URZB.DBF"_s, common::UrzbFieldList(), obligation, false);
        addTable(folder, u"FINZB.DBF"_s, common::FinzbFieldList(), financial, false);
        addTable(folder, u"QZ.DBF"_s, common::QzFieldList(), instruction, true);
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(u"NDI"_s)});
        // Both bank codes must be in place before a search, since they decide which payer accounts
        // belong to the institution.
        dm->settings.MFOA = kBank;
        dm->settings.MFOCA = kCentral;
        dm->ADOConnection2.open();
    }

    QString file(const QString &name) const { return m_folder.file(name); }

    // Declared before dm, so it is destroyed after it: the data module is gone before the folder
    // that holds its tables.
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> dm;
};

// The last day belongs to the period, as document c of 31 March is found. The fund is given with
// its name behind the digit, while other cases pass the digit alone; both forms work.
SearchCriteria march()
{
    return {.first = QDate(2024, 3, 1), .last = QDate(2024, 3, 31), .fund = u"1-Загальний фонд"_s};
}

// Names come in the order of the rows, so comparing the list also checks the order of the result.
QStringList names(const data::MemTable &table)
{
    QStringList found;
    for (int row = 0; row < table.rowCount(); ++row)
        found << table.value(row, u"NAMER").toString();
    return found;
}

struct Sheet {
    SearchSheet sheet;
    const char *name;
    data::MemTable common::Tdm::*table;
};
// The order must match the expected lists of the first test, which are picked by the same index.
const Sheet kSheets[] = {
    {SearchSheet::LegalObligations, "legal obligations", &common::Tdm::dxMemR_ZU},
    {SearchSheet::FinancialObligations, "financial obligations", &common::Tdm::dxMemR_ZF},
    {SearchSheet::PaymentInstructions, "payment instructions", &common::Tdm::dxMemR_ZP},
};

const QStringList kAll{u"a"_s, u"b"_s, u"c"_s};

TEST(DocumentSearch, FindsByEachCriterionOnTheTablesThatHaveIt)
{
    struct Case {
        const char *name;
        std::function<void(SearchCriteria &)> set;
        QStringList legal, financial, instructions; // found on each sheet
        QString line{};                             // the result line when checked
    };
    // The full line adds up a, b and c: 150.25 + 99.99 + 150.2 = 400.44. A criterion on a column
    // that a sheet does not search leaves its result whole, hence kAll beside a single name.
    // Amounts match exactly: 150.2 finds c and not the 150.25 of a.
    const Case cases[] = {
        {"period and fund alone find every status, the deletion mark excepted", [](SearchCriteria &) {}, kAll, kAll,
         kAll, u"Кількість документів- 3 на суму- 400.44"_s},
        {"another fund", [](SearchCriteria &c) { c.fund = u"2"_s; }, {u"fund 2"_s}, {u"fund 2"_s}, {u"fund 2"_s}},
        {"another period",
         [](SearchCriteria &c) {
             c.first = QDate(2024, 4, 1);
             c.last = QDate(2024, 4, 30);
         },
         {u"April"_s},
         {u"April"_s},
         {u"April"_s}},
        {"payer account as typed",
         [](SearchCriteria &c) { c.payerAccount = iban(kCentral, u"0355"_s); },
         {u"c"_s},
         {u"c"_s},
         {u"c"_s}},
        {"payee account, none on legal obligations",
         [](SearchCriteria &c) { c.payeeAccount = u"UA99300002000000000000000002"_s; },
         kAll,
         {u"b"_s},
         {u"b"_s}},
        {"payee bank, none on legal obligations",
         [](SearchCriteria &c) { c.payeeBank = u"300002"_s; },
         kAll,
         {u"b"_s},
         {u"b"_s}},
        {"payee code", [](SearchCriteria &c) { c.payeeCode = u"22222222"_s; }, {u"b"_s}, {u"b"_s}, {u"b"_s}},
        {"number typed without the blanks of a right-aligned one",
         [](SearchCriteria &c) { c.number = u"12"_s; },
         {u"a"_s},
         {u"a"_s},
         {u"a"_s}},
        {"number typed with blanks", [](SearchCriteria &c) { c.number = u" 7 "_s; }, {u"b"_s}, {u"b"_s}, {u"b"_s}},
        {"request number on instructions alone",
         [](SearchCriteria &c) { c.requestNumber = u"R1"_s; },
         kAll,
         kAll,
         {u"a"_s, u"c"_s}},
        {"amount with cents, exactly", [](SearchCriteria &c) { c.amount = u"150.25"_s; }, {u"a"_s}, {u"a"_s}, {u"a"_s}},
        {"amount of one decimal", [](SearchCriteria &c) { c.amount = u"150.2"_s; }, {u"c"_s}, {u"c"_s}, {u"c"_s}},
        {"amount of 0 is no criterion", [](SearchCriteria &c) { c.amount = u"0.00"_s; }, kAll, kAll, kAll},
        {"economic code, none on instructions",
         [](SearchCriteria &c) { c.economicCode = u"2240"_s; },
         {u"b"_s},
         {u"b"_s},
         kAll},
        {"criteria together",
         [](SearchCriteria &c) {
             c.number = u"12"_s;
             c.payeeCode = u"11111111"_s;
             c.amount = u"150.25"_s;
         },
         {u"a"_s},
         {u"a"_s},
         {u"a"_s}},
        {"nothing found",
         [](SearchCriteria &c) { c.number = u"999"_s; },
         {},
         {},
         {},
         u"Кількість документів- 0 на суму- 0"_s},
    };
    // One folder serves all the cases, because a search replaces the rows of its working table.
    // The criteria are made afresh each time, so no case inherits a setting from the one before.
    SearchFolder folder;
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        SearchCriteria criteria = march();
        test.set(criteria);
        const QStringList expected[] = {test.legal, test.financial, test.instructions};
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(kSheets[s].name);
            const QString line = payment_documents::SearchDocuments(*folder.dm, kSheets[s].sheet, criteria);
            EXPECT_EQ(names(*folder.dm.*kSheets[s].table), expected[s]);
            // Cases without an expected line leave it empty, and the returned text is then not
            // compared.
            if (!test.line.isEmpty()) {
                EXPECT_EQ(line, test.line);
            }
        }
    }
}

TEST(DocumentSearch, TheWorkingTableTakesTheColumnsOfTheTable)
{
    SearchFolder folder;
    // Only the instruction sheet is searched, so that the last expectation can show the table of
    // legal obligations still empty.
    payment_documents::SearchDocuments(*folder.dm, SearchSheet::PaymentInstructions, march());
    const data::MemTable &table = folder.dm->dxMemR_ZP;
    EXPECT_EQ(table.fieldCount(), int(common::QzFieldList().fields.size()));
    EXPECT_EQ(table.currentRow(), 0);
    // Row 1 is document b. Its status comes back as a number and not as the text it was written
    // from.
    EXPECT_EQ(table.value(1, u"OP"), QVariant(qint64(3)));
    // The number keeps its leading blanks in the result, although the search accepts it typed
    // without them.
    EXPECT_EQ(table.value(0, u"ND"), QVariant(u"        12"_s));
    EXPECT_EQ(folder.dm->dxMemR_ZU.rowCount(), 0) << "the other working tables stay as they were";
}

TEST(DocumentSearch, AFailureIsShownBehindAHiddenGaugeAndChangesNothing)
{
    struct Case {
        const char *name;
        // Takes the folder as well as the criteria, because one case fails through a missing file
        // and not through a typed value.
        std::function<void(SearchCriteria &, SearchFolder &)> spoil;
    };
    const Case cases[] = {
        {"a fund that does not begin with a digit", [](SearchCriteria &c, SearchFolder &) { c.fund = u"Ф1"_s; }},
        {"an empty fund", [](SearchCriteria &c, SearchFolder &) { c.fund.clear(); }},
        {"an amount that is not a number", [](SearchCriteria &c, SearchFolder &) { c.amount = u"12,5"_s; }},
        {"a bank code that is not a number", [](SearchCriteria &c, SearchFolder &) { c.payeeBank = u"3000O1"_s; }},
        {"an economic code that is not a number",
         [](SearchCriteria &c, SearchFolder &) { c.economicCode = u"22.1"_s; }},
        {"a table that cannot be read",
         [](SearchCriteria &, SearchFolder &f) { ASSERT_TRUE(QFile::remove(f.file(u"FINZB.DBF"_s))); }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case needs its own folder, since the last one deletes a table that the first search
        // has to read.
        SearchFolder folder;
        testsupport::RecordingGauge gauge;
        testsupport::RecordingMessages messages;
        // A search that succeeds comes first and fills the working table with a, b and c. Without
        // it there would be no earlier result to find unchanged at the end.
        ASSERT_TRUE(
            payment_documents::RunDocumentSearch(*folder.dm, gauge, SearchSheet::FinancialObligations, march()));
        SearchCriteria criteria = march();
        // On its own this narrows the result to document a, so a search that went through in spite
        // of the spoiled value would change the table and be noticed.
        criteria.number = u"12"_s;
        test.spoil(criteria, folder);
        // Drops the calls of the first search; the list below must hold those of the failing one
        // alone.
        gauge.calls.clear();

        EXPECT_FALSE(
            payment_documents::RunDocumentSearch(*folder.dm, gauge, SearchSheet::FinancialObligations, criteria));
        EXPECT_EQ(messages.shown, QStringList{u"message: Неможливо загрузити файл \rпомилкова структура"_s});
        // The gauge is hidden after a failure too, so exactly one show and one hide are expected.
        EXPECT_EQ(gauge.calls,
                  (QStringList{u"ShowGauge: Виконується завантаження фінансових зобов\"язань"_s, u"HideGauge"_s}));
        EXPECT_EQ(names(folder.dm->dxMemR_ZF), kAll) << "the working table keeps the earlier search";
    }
}

TEST(DocumentSearch, FindsAndCountsTheDemoInstructionOfStatus3)
{
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)});
    // The bank codes come from the demo folder's settings file here, where SearchFolder sets them
    // by hand.
    dm.settings = common::ReadSettings(dm.IniFileName);
    dm.ADOConnection2.open();
    const QDate today = qz::today();
    // The period runs from the first of the current month to today.
    const SearchCriteria month{.first = QDate(today.year(), today.month(), 1), .last = today, .fund = u"1"_s};

    const QString line = payment_documents::SearchDocuments(dm, SearchSheet::PaymentInstructions, month);
    const data::MemTable &found = dm.dxMemR_ZP;
    // Counts the rows with status 3: the search must return such a document and not filter it out
    // by its status.
    int deleted = 0;
    for (int row = 0; row < found.rowCount(); ++row)
        deleted += found.value(row, u"OP") == QVariant(qint64(3)) ? 1 : 0;
    EXPECT_EQ(deleted, 1);
    // Only the start of the line is compared. The count must agree with the rows in the working
    // table, while the sum is left to the demo data.
    EXPECT_TRUE(line.startsWith(u"Кількість документів- %1 на суму- "_s.arg(found.rowCount()))) << line.toStdString();
}

} // namespace
