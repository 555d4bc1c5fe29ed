#pragma once

#include <QString>

#include <vector>

namespace fixtures {

class FolderBuilder;

// The report templates the Excel reports are filled from, each described as
// a small table and written as an .xltx through the workbook layer. Every
// sheet is laid out the same way:
//
//     row 1   title (merged over the columns)
//     row 2   "Date": the format text the report fills with the date
//     row 4   column captions, the print titles
//     row 5   the band "Data": one styled cell per column, no merges
//     row 6   empty spacer row
//     row 7   totals: SUM from the band down to the spacer row, so the sums
//             grow with the rows the report moves below the band
//
// and holds the sheet-local names "Data", "Date" and "NN" (the fields of the
// columns, "/"-separated, as a text constant) and the print titles. It
// prints one page wide, landscape when its columns are wider than
// kPortraitWidth characters, portrait otherwise.

// How a band cell shows the value written into it.
enum class CellKind { Text, Integer, Amount, Date };

struct TemplateColumn {
    QString caption;
    QString field;                  // the data set's field; "NIL" leaves the column empty
    double width = 10;              // characters
    CellKind kind = CellKind::Text; // every Amount column is summed in the totals row
};

struct TemplateSheet {
    QString name; // no apostrophes, at most 31 characters
    QString title;
    std::vector<TemplateColumn> columns;
    int bandRows = 1;
    // "NN" as written; empty: the fields of the columns.
    QString columnList;
    // A leading column "№" numbered by the report ("Meta_AutoNum"): its band
    // cell holds the number of the row above plus one.
    bool autoNumber = false;
    // "Meta_Col1Mis": the report leaves out the first word of "NN".
    bool skipFirstField = false;
    // Not empty: a row with this note two rows under the totals, named
    // "Meta_Delete" for the report to remove.
    QString serviceNote;
    // The centre header's format text, for the variable
    // "^PageSetup_CenterHeader".
    QString centerHeader;
};

struct TemplateDescription {
    QString fileName; // "Urzb.xltx"
    std::vector<TemplateSheet> sheets;
};

// The characters of column width an A4 portrait page holds at full scale.
inline constexpr double kPortraitWidth = 90;

// The row of each part of a sheet's layout.
inline constexpr int kTitleRow = 1;
inline constexpr int kDateRow = 2;
inline constexpr int kCaptionRow = 4;
inline constexpr int kBandRow = 5;

// The text of "NN" for the sheet.
QString columnListOf(const TemplateSheet &sheet);

// Writes the template as an .xltx at `path`. Throws qz::Error for a sheet
// name with an apostrophe, a column list over 255 characters or a file that
// cannot be written.
void writeTemplate(const TemplateDescription &description, const QString &path);

// The templates of the registers' Excel reports.
TemplateDescription urzbTemplate();  // documents: legal, financial obligations, payment instructions
TemplateDescription zvdbTemplate();  // schedule, and estimate with monthly plan
TemplateDescription uzvdbTemplate(); // refined estimate
TemplateDescription zminTemplate();  // estimate changes
std::vector<TemplateDescription> reportTemplates();

// A one-sheet template for the engine's tests: "Звіт за період" with a
// numbered column, texts, an amount and a date, a service row for
// "Meta_Delete" and a centre header with "&" and a "%s" placeholder.
TemplateDescription engineTestTemplate();

// The four report templates into the folder; one already there is kept.
void addReportTemplates(FolderBuilder &folder);

} // namespace fixtures
