/*
 * Writes the fixture templates to a temporary program folder, fills them through RunExcelReport
 * and reads the saved workbooks back with outside programs. valueOf supplies the data and
 * expectedCell states how openpyxl must show the same record, so the two have to change together.
 * The first test compares cells, names, headers and page setup as openpyxl reads them, and totals
 * and row numbers as LibreOffice recalculates them. The second prints the register workbook to PDF
 * and checks its pages. The clock is fixed for each test, since the date text depends on it.
 */
#include "common/tdm.h"
#include "excel_reports/excelreportrunner.h"
#include "excel_reports/routines.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/xlsx/cellref.h"
#include "support/poppler.h"
#include "support/recordingmessages.h"
#include "support/recordingopener.h"
#include "support/tempfolder.h"
#include "templates/reporttemplates.h"
#include "workbookreaders.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using data::MemField;
using data::MemFieldKind;
using data::Money;
using fixtures::CellKind;
using fixtures::TemplateDescription;
using fixtures::TemplateSheet;

namespace {

// Other code leans on this being 3: the expected "Data" range ends at a literal row 7 (band row 5
// plus 3 records less 1), and texts and dates get their leading zero from a fixed "0", which suits
// one digit.
constexpr int kRecords = 3;

// Gives the table field the type that matches the value valueOf makes for the same kind.
MemFieldKind fieldKindOf(CellKind kind)
{
    switch (kind) {
    case CellKind::Text:
        return MemFieldKind::Text;
    case CellKind::Integer:
        return MemFieldKind::Integer;
    case CellKind::Amount:
        return MemFieldKind::Money;
    case CellKind::Date:
        return MemFieldKind::Date;
    }
    // Reached for a value outside the enumeration; the switch has no default.
    return MemFieldKind::Text;
}

// Record `n` (from 1): texts of digits with a leading zero, n × 10, n ×
// 1000.25, the n-th of January.
QVariant valueOf(CellKind kind, int n)
{
    switch (kind) {
    case CellKind::Text:
        return QStringLiteral("0%1").arg(n);
    case CellKind::Integer:
        return n * 10;
    case CellKind::Amount:
        // Money counts in ten-thousandths here: 1000.25 is 10002500 units, so record 2 gets
        // 20005000 units, which is 2000.50.
        return QVariant::fromValue(Money::fromUnits(n * 10002500));
    case CellKind::Date:
        return QDate(2026, 1, n);
    }
    return {};
}

// The rows of one template sheet, a field for each of its columns.
std::unique_ptr<data::MemTable> fixtureData(const TemplateSheet &sheet)
{
    // Fields and rows are both built by walking sheet.columns in order, which keeps value i of a
    // row under field i.
    auto table = std::make_unique<data::MemTable>(QStringLiteral("dxMem"));
    std::vector<MemField> fields;
    for (const fixtures::TemplateColumn &column : sheet.columns)
        fields.push_back({column.field, fieldKindOf(column.kind)});
    std::vector<std::vector<QVariant>> rows;
    for (int n = 1; n <= kRecords; ++n) {
        std::vector<QVariant> row;
        for (const fixtures::TemplateColumn &column : sheet.columns)
            row.push_back(valueOf(column.kind, n));
        rows.push_back(std::move(row));
    }
    table->replaceContent(std::move(fields), std::move(rows));
    return table;
}

// openpyxl's "type:value" of the cell; "" for an empty one.
QString cellOf(const QJsonObject &sheet, int row, int column)
{
    // Row and column count from 1, so (5, 1) looks up "A5". A missing sheet or cell turns into an
    // empty array on the way and ends as an empty string, not as an error.
    const QString ref = xlsx::CellRef(row, column).toString();
    const QJsonArray entry = sheet[QStringLiteral("cells")].toObject()[ref].toArray();
    return entry.isEmpty() ? QString() : entry[0].toString() + QLatin1Char(':') + entry[1].toString();
}

// The counterpart of valueOf. The "s:" before "01" proves that a text of digits was stored as
// text, since a number would have lost its zero. The amounts 1000.25, 2000.5 and 3000.75 have at
// most six significant digits, so the default number conversion writes them in full.
QString expectedCell(CellKind kind, int n)
{
    switch (kind) {
    case CellKind::Text:
        return QStringLiteral("s:0%1").arg(n);
    case CellKind::Integer:
        return QStringLiteral("n:%1").arg(n * 10);
    case CellKind::Amount:
        return QStringLiteral("n:%1").arg(n * 1000.25);
    case CellKind::Date:
        return QStringLiteral("d:2026-01-0%1").arg(n);
    }
    return {};
}

// The names of the saved file local to sheet `index`, sorted, but for the
// print settings.
QStringList localNames(const QJsonObject &book, int index)
{
    // An entry is an array of name, sheet index and formula. Sorting makes the result independent
    // of the order in which the names are stored.
    QStringList names;
    for (const QJsonValue &name : book[QStringLiteral("names")].toArray()) {
        const QString text = name.toArray()[0].toString();
        if (name.toArray()[1].toInt() == index && !text.startsWith(QLatin1String("_xlnm.")))
            names << text + QLatin1Char('=') + name.toArray()[2].toString();
    }
    names.sort();
    return names;
}

// Finds the rows by the end of their key, "-" and the sheet name. The pointer leads into `csv`,
// which must outlive it; null means that the file or the sheet was not converted.
const QList<QStringList> *csvSheet(const testsupport::CsvSheets &csv, const QString &path, const QString &sheet)
{
    const auto file = csv.find(path);
    if (file == csv.end())
        return nullptr;
    for (const auto &[key, rows] : file->second) {
        if (key.endsWith(QLatin1Char('-') + sheet))
            return &rows;
    }
    return nullptr;
}

// The members are built in the order declared: `dm` takes its paths from `folder`, so `folder` has
// to stand before it.
class ReportTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { qz::setClockForTesting(QDateTime(QDate(2026, 3, 5), QTime(9, 30))); }
    void TearDown() override { qz::resetClock(); }

    // Fills every sheet of the template, written into the program folder,
    // through the runner; the path of the workbook handed back.
    QString fill(const TemplateDescription &description)
    {
        fixtures::writeTemplate(description, folder.file(description.fileName));
        // The report sheets hold bare pointers to the tables, so this vector must keep the tables
        // alive until the runner returns. Its growth moves the owning pointers, not the tables
        // themselves.
        std::vector<std::unique_ptr<data::MemTable>> tables;
        std::vector<excel_reports::ExcelReportSheet> sheets;
        for (const TemplateSheet &sheet : description.sheets) {
            tables.push_back(fixtureData(sheet));
            // Sheet numbers count from 1: the size before the push is 0 for the first sheet, which
            // gives 1.
            sheets.push_back({int(sheets.size()) + 1, tables.back().get()});
        }
        const QString xlt = description.fileName.chopped(1); // "Urzb.xlt", as the registers name it
        excel_reports::RunExcelReport(dm, nullptr, QStringLiteral("Звіт"), xlt, sheets);
        // One test may call this repeatedly, so the last file asked for belongs to this call. An
        // empty path tells the caller that nothing was handed over.
        return opener.asked.empty() ? QString() : opener.asked.back().toLocalFile();
    }

    testsupport::TempFolder folder;
    common::Tdm dm{common::ProgramFolders{folder.path(), folder.file(QStringLiteral("NDI"))}};
    testsupport::RecordingMessages messages;
    testsupport::RecordingOpener opener;
};

} // namespace

// Each register template and the engine's test template, filled from
// fixture data, as openpyxl reads it and as LibreOffice recalculates it.
TEST_F(ReportTemplatesTest, FilledTemplatesReadTheSameInBothReaders)
{
    // `descriptions` and `paths` are filled in step and later read with the same index. All
    // workbooks are saved first, so that each outside reader is started with the whole list at
    // once.
    std::vector<TemplateDescription> descriptions = fixtures::reportTemplates();
    descriptions.push_back(fixtures::engineTestTemplate());
    QStringList paths;
    for (const TemplateDescription &description : descriptions) {
        paths << fill(description);
        // Stops the test here, because the readers below need a real file for each path.
        ASSERT_FALSE(paths.back().isEmpty()) << description.fileName.toStdString();
    }
    EXPECT_EQ(messages.shown, QStringList());
    const QJsonObject books = testsupport::readWithOpenpyxl(paths);
    const testsupport::CsvSheets csv = testsupport::convertWithLibreOffice(paths, folder.file(QStringLiteral("csv")));

    const QString dateText = QStringLiteral("Дата формування: ") + excel_reports::DateInWords(QDate(2026, 3, 5));
    for (size_t t = 0; t < descriptions.size(); ++t) {
        const TemplateDescription &description = descriptions[t];
        const QJsonObject book = books[paths[t]].toObject();
        for (int s = 0; s < int(description.sheets.size()); ++s) {
            const TemplateSheet &sheet = description.sheets[s];
            SCOPED_TRACE((description.fileName + QLatin1Char('/') + sheet.name).toStdString());
            const QJsonObject read = book[QStringLiteral("sheets")].toObject()[sheet.name].toObject();
            // A numbered sheet keeps column A for the row numbers, so its data begin in column B.
            const int first = sheet.autoNumber ? 2 : 1;
            // With the band at row 5 and 3 records, the records take rows 5 to 7, row 8 is the
            // spacer and the totals stand in row 9.
            const int totalsRow = fixtures::kBandRow + kRecords + 1;

            EXPECT_EQ(cellOf(read, fixtures::kDateRow, 1), QStringLiteral("s:") + dateText);
            for (int n = 1; n <= kRecords; ++n) {
                for (int c = 0; c < int(sheet.columns.size()); ++c)
                    EXPECT_EQ(cellOf(read, fixtures::kBandRow + n - 1, first + c),
                              expectedCell(sheet.columns[c].kind, n))
                        << "record " << n << ", column " << c;
            }
            // "Data" covers as many columns as the data have fields, from the
            // band's first column, even where the numbers push the data right.
            const QString lastColumn = xlsx::CellRef::columnName(int(sheet.columns.size()));
            // The whole list is compared, so a further sheet-local name left in the saved file,
            // other than print settings, fails here. "Data" sorts before "Date".
            EXPECT_EQ(localNames(book, s),
                      (QStringList{QStringLiteral("Data='%1'!$A$5:$%2$7").arg(sheet.name, lastColumn),
                                   QStringLiteral("Date='%1'!$A$2").arg(sheet.name)}));

            const QList<QStringList> *rows = csvSheet(csv, paths[t], sheet.name);
            ASSERT_NE(rows, nullptr);
            // The rows are indexed directly below, so a short sheet must stop the test before
            // that.
            ASSERT_GE(rows->size(), totalsRow);
            for (int c = 0; c < int(sheet.columns.size()); ++c) {
                if (sheet.columns[c].kind != CellKind::Amount)
                    continue;
                double sum = 0;
                // CSV rows and columns count from 0: record n stands in sheet row kBandRow + n -
                // 1, which is list index kBandRow + n - 2.
                for (int n = 1; n <= kRecords; ++n)
                    sum += (*rows)[fixtures::kBandRow + n - 2].value(first + c - 1).toDouble();
                // 1000.25 × (1 + 2 + 3) = 6001.5. This ties the sum to the fixture data first; the
                // next check then compares the template's own total with it.
                EXPECT_DOUBLE_EQ(sum, 1000.25 * kRecords * (kRecords + 1) / 2);
                EXPECT_DOUBLE_EQ((*rows)[totalsRow - 1].value(first + c - 1).toDouble(), sum) << "column " << c;
            }
            if (sheet.autoNumber) {
                for (int n = 1; n <= kRecords; ++n)
                    EXPECT_EQ((*rows)[fixtures::kBandRow + n - 2].value(0), QString::number(n));
            }
            if (!sheet.serviceNote.isEmpty()) {
                for (const QStringList &row : *rows)
                    EXPECT_FALSE(row.contains(sheet.serviceNote)) << "the service row is gone";
            }
            // In a stored header "&" begins a control code, so a literal one has to be written
            // doubled.
            QString storedHeader = sheet.centerHeader;
            storedHeader.replace(QLatin1Char('&'), QStringLiteral("&&"));
            EXPECT_EQ(read[QStringLiteral("header")].toString(), storedHeader) << "no header variable was given";
            const QString orientation =
                description.fileName == u"Test.xltx" ? QStringLiteral("portrait") : QStringLiteral("landscape");
            EXPECT_EQ(read[QStringLiteral("page")].toArray(), (QJsonArray{orientation, true, 1, 0}))
                << "the page setup of the template";
        }
    }
}

// The register workbook, filled, prints each sheet on its own A4 landscape
// page, its title whole, as LibreOffice prints it.
TEST_F(ReportTemplatesTest, TheFilledRegisterWorkbookPrintsEachSheetOnePageWide)
{
    const QString path = fill(fixtures::urzbTemplate());
    ASSERT_FALSE(path.isEmpty());
    const QString pdf = testsupport::printWithLibreOffice(path, folder.file(QStringLiteral("pdf")));
    // Asking for pages up to 9 makes pdfinfo list a size per page, with its number, which the
    // pattern below relies on. Since 9 is above the 3 pages expected, a fourth page would show up
    // too.
    const QString info =
        testsupport::runPoppler(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("9"), pdf});
    // The multiline option lets ^ and $ match at each line of the output, not just at its two
    // ends.
    static const QRegularExpression size(QStringLiteral("^Page +\\d+ size: *(.*)$"),
                                         QRegularExpression::MultilineOption);
    QStringList sizes;
    for (auto match = size.globalMatch(info); match.hasNext();)
        sizes << match.next().captured(1).trimmed();
    // Exactly three sizes for three sheets, so a sheet that runs over to a second page fails. The
    // width is above the height, which is landscape.
    EXPECT_EQ(sizes, QStringList(3, QStringLiteral("841.89 x 595.304 pts (A4)"))) << info.toStdString();
    // The final "-" sends the text to standard output. A title that was cut or broken over lines
    // would not be found whole in it.
    const QString text =
        testsupport::runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const TemplateSheet &sheet : fixtures::urzbTemplate().sheets)
        EXPECT_TRUE(text.contains(sheet.title)) << sheet.title.toStdString();
}
