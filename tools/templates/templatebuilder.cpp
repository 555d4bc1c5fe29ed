/*
 * Turns template descriptions into .xltx workbooks. writeTemplate first checks every sheet, then
 * registers the styles once for the whole book, and then creates and lays out the sheets in order.
 * The position of a sheet in the description is also its index in the workbook, and the defined
 * names are attached by that index. The layout only places texts, styles, formulas and names; the
 * rows of data come later from the report, which finds its way by those names.
 */
#include "templates/reporttemplates.h"

#include "fixtures/folderbuilder.h"
#include "platform/core/error.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook.h"

#include <QStringList>

namespace fixtures {

namespace {

using xlsx::CellRange;
using xlsx::CellRef;
using xlsx::CellStyle;

// A text constant holds at most this many characters in a formula.
constexpr int kMaxConstantLength = 255;
// Characters, the width of the numbered column "№".
constexpr double kAutoNumberWidth = 6;

// The numbers Workbook::addStyle returned, so a set belongs to the one workbook it was made for.
struct Styles {
    int title = 0;
    int date = 0;
    int caption = 0;
    int band[4] = {}; // by CellKind
    int totalLabel = 0;
    int total = 0;
    int note = 0;
};

// The switch has no default, so a compiler can warn when a new kind lacks a format; the empty
// string after it is for values outside the enum.
QString numberFormatOf(CellKind kind)
{
    switch (kind) {
    case CellKind::Text:
        return QStringLiteral("@");
    case CellKind::Integer:
        return QStringLiteral("0");
    case CellKind::Amount:
        return QStringLiteral("#,##0.00");
    case CellKind::Date:
        return QStringLiteral("dd.mm.yyyy");
    }
    return QString();
}

Styles addStyles(xlsx::Workbook &book)
{
    Styles styles;
    CellStyle title;
    title.bold = true;
    title.fontSize = 12;
    title.align = CellStyle::Align::Center;
    styles.title = book.addStyle(title);

    CellStyle italic;
    italic.italic = true;
    styles.date = book.addStyle(italic);
    styles.note = styles.date;

    CellStyle caption;
    caption.bold = true;
    caption.border = true;
    caption.wrap = true;
    caption.align = CellStyle::Align::Center;
    caption.centerVertically = true;
    styles.caption = book.addStyle(caption);

    // The enumerator's value is the index into `band`. A new kind has to be added to this list and
    // needs a longer array in Styles.
    for (const CellKind kind : {CellKind::Text, CellKind::Integer, CellKind::Amount, CellKind::Date}) {
        CellStyle band;
        band.border = true;
        band.numberFormat = numberFormatOf(kind);
        if (kind == CellKind::Date)
            band.align = CellStyle::Align::Center;
        styles.band[int(kind)] = book.addStyle(band);
    }

    CellStyle bold;
    bold.bold = true;
    styles.totalLabel = book.addStyle(bold);
    CellStyle total = bold;
    total.border = true;
    total.numberFormat = numberFormatOf(CellKind::Amount);
    styles.total = book.addStyle(total);
    return styles;
}

// Always puts the name in quotes, which a name with a space needs in a formula: Платіжні
// інструкції becomes 'Платіжні інструкції'. An apostrophe inside is doubled.
QString quotedSheet(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// The box always starts in column A. Sheet "Зміни" with rows 5 to 5 and last column 4 gives
// 'Зміни'!$A$5:$D$5.
QString absoluteBox(const QString &sheet, int firstRow, int lastRow, int lastColumn)
{
    return QStringLiteral("%1!$A$%2:$%3$%4")
        .arg(quotedSheet(sheet))
        .arg(firstRow)
        .arg(CellRef::columnName(lastColumn))
        .arg(lastRow);
}

// layOut relies on these checks: without columns or band rows the last column or row would come
// before the first, and "NN" has to fit into one text constant.
void checkSheet(const TemplateDescription &description, const TemplateSheet &sheet)
{
    if (sheet.name.contains(u'\''))
        throw qz::Error(QStringLiteral("%1: назва аркуша «%2» містить апостроф").arg(description.fileName, sheet.name));
    if (sheet.columns.empty() || sheet.bandRows < 1)
        throw qz::Error(
            QStringLiteral("%1: аркуш «%2» без колонок або без рядків смуги").arg(description.fileName, sheet.name));
    const QString list = columnListOf(sheet);
    if (list.size() > kMaxConstantLength)
        throw qz::Error(QStringLiteral("%1: список полів аркуша «%2» довший за %3 знаків (%4)")
                            .arg(description.fileName, sheet.name)
                            .arg(kMaxConstantLength)
                            .arg(list.size()));
}

// With one band row the band is row 5, the spacer 6 and the totals 7; with two, the band ends in
// row 6 and the spacer and totals move to 7 and 8. The sheet must already exist at `index`.
void layOut(xlsx::Workbook &book, int index, const TemplateSheet &description, const Styles &styles)
{
    xlsx::Sheet sheet = book.sheet(index);
    const int first = description.autoNumber ? 2 : 1; // column of the first field
    const int last = first + int(description.columns.size()) - 1;
    const int bandEnd = kBandRow + description.bandRows - 1;
    const int spacerRow = bandEnd + 1;
    const int totalsRow = spacerRow + 1;

    sheet.setText(CellRef(kTitleRow, 1), description.title);
    sheet.setStyle(CellRef(kTitleRow, 1), styles.title);
    if (last > 1)
        sheet.merge({CellRef(kTitleRow, 1), CellRef(kTitleRow, last)});
    // The "%s" goes into the cell as it is; nothing is substituted here.
    sheet.setText(CellRef(kDateRow, 1), QStringLiteral("Дата формування: %s"));
    sheet.setStyle(CellRef(kDateRow, 1), styles.date);
    sheet.setRowHeight(kCaptionRow, 45);

    if (description.autoNumber) {
        sheet.setColumnWidth(1, kAutoNumberWidth);
        sheet.setText(CellRef(kCaptionRow, 1), QStringLiteral("№"));
        sheet.setStyle(CellRef(kCaptionRow, 1), styles.caption);
        // In the first band row this is N(A4)+1. N() turns the caption "№" into 0, so the count
        // starts at 1, and the same formula one row lower reads A5 and gives 2. Further band rows
        // get only the style.
        sheet.setFormula(CellRef(kBandRow, 1), QStringLiteral("N(A%1)+1").arg(kBandRow - 1));
        for (int row = kBandRow; row <= bandEnd; ++row)
            sheet.setStyle(CellRef(row, 1), styles.band[int(CellKind::Integer)]);
    }
    // The numbered column counts towards the page width too. A total of exactly 90 is still
    // portrait.
    double width = description.autoNumber ? kAutoNumberWidth : 0;
    for (const TemplateColumn &column : description.columns)
        width += column.width;
    sheet.setPrintLayout(
        {width > kPortraitWidth ? xlsx::PrintLayout::Orientation::Landscape : xlsx::PrintLayout::Orientation::Portrait,
         true});

    // "Разом" goes under the first column that is not an amount, as the amount columns need their
    // totals cell for the sum. A sheet of amounts alone gets no label.
    bool labelled = false;
    for (int i = 0; i < int(description.columns.size()); ++i) {
        const TemplateColumn &column = description.columns[std::size_t(i)];
        const int c = first + i;
        sheet.setColumnWidth(c, column.width);
        sheet.setText(CellRef(kCaptionRow, c), column.caption);
        sheet.setStyle(CellRef(kCaptionRow, c), styles.caption);
        for (int row = kBandRow; row <= bandEnd; ++row)
            sheet.setStyle(CellRef(row, c), styles.band[int(column.kind)]);
        // For column D and one band row this is SUM(D5:D6). The empty spacer adds nothing to the
        // sum but keeps the range open to rows inserted above it.
        if (column.kind == CellKind::Amount) {
            const QString name = CellRef::columnName(c);
            sheet.setFormula(CellRef(totalsRow, c),
                             QStringLiteral("SUM(%1%2:%1%3)").arg(name).arg(kBandRow).arg(spacerRow));
            sheet.setStyle(CellRef(totalsRow, c), styles.total);
        } else if (!labelled) {
            sheet.setText(CellRef(totalsRow, c), QStringLiteral("Разом"));
            sheet.setStyle(CellRef(totalsRow, c), styles.totalLabel);
            labelled = true;
        }
    }

    // The names are set per sheet, so every sheet can have its own "Data" and "NN". "Data"
    // includes the numbered column A, but "NN" lists fields without it, so the two differ by one
    // column when autoNumber is set.
    const QString name = description.name;
    book.setName(QStringLiteral("Data"), absoluteBox(name, kBandRow, bandEnd, last), index);
    book.setName(QStringLiteral("NN"), xlsx::Workbook::textConstant(columnListOf(description)), index);
    book.setName(QStringLiteral("Date"), book.rangeFormula({index, {CellRef(kDateRow, 1), CellRef(kDateRow, 1)}}),
                 index);
    // Excel's built-in name for the repeated rows; it takes whole rows, as in 'Зміни'!$4:$4.
    book.setName(QStringLiteral("_xlnm.Print_Titles"),
                 QStringLiteral("%1!$%2:$%2").arg(quotedSheet(name)).arg(kCaptionRow), index);

    const bool meta = !description.serviceNote.isEmpty();
    if (meta) {
        // One row stays empty between the totals and the note: totals in row 7 put the note in row
        // 9.
        const int noteRow = totalsRow + 2;
        sheet.setText(CellRef(noteRow, 1), description.serviceNote);
        sheet.setStyle(CellRef(noteRow, 1), styles.note);
        book.setName(QStringLiteral("Meta_Delete"), absoluteBox(name, noteRow, noteRow, last), index);
    }
    if (description.autoNumber)
        book.setName(QStringLiteral("Meta_AutoNum"), xlsx::Workbook::textConstant(QStringLiteral("1")), index);
    if (description.skipFirstField)
        book.setName(QStringLiteral("Meta_Col1Mis"), xlsx::Workbook::textConstant(QStringLiteral("1")), index);
    if (!description.centerHeader.isEmpty())
        sheet.setCenterHeader(description.centerHeader);
}

} // namespace

// Both checkSheet and layOut take the text from here, so the length checked is that of the text
// stored. Columns EDRPOU, NAME and S give "EDRPOU/NAME/S".
QString columnListOf(const TemplateSheet &sheet)
{
    if (!sheet.columnList.isEmpty())
        return sheet.columnList;
    QStringList fields;
    for (const TemplateColumn &column : sheet.columns)
        fields.append(column.field);
    return fields.join(u'/');
}

void writeTemplate(const TemplateDescription &description, const QString &path)
{
    // All sheets are checked before the workbook is created, so a bad description throws before
    // anything is saved to `path`.
    for (const TemplateSheet &sheet : description.sheets)
        checkSheet(description, sheet);
    xlsx::Workbook book = xlsx::Workbook::blank();
    const Styles styles = addStyles(book);
    for (int i = 0; i < int(description.sheets.size()); ++i) {
        const QString &name = description.sheets[std::size_t(i)].name;
        // The blank workbook already has a sheet 0, which is renamed; the others are appended,
        // which keeps `i` equal to the sheet's index.
        if (i == 0)
            book.renameSheet(0, name);
        else
            book.addSheet(name);
        layOut(book, i, description.sheets[std::size_t(i)], styles);
    }
    book.save(path, xlsx::FileKind::Template);
}

std::vector<TemplateDescription> reportTemplates()
{
    return {urzbTemplate(), zvdbTemplate(), uzvdbTemplate(), zminTemplate()};
}

void addReportTemplates(FolderBuilder &folder)
{
    // The callback refers to a description in the vector that lives until the loop ends, so it
    // must have run by then.
    for (const TemplateDescription &description : reportTemplates())
        folder.addWrittenFile(description.fileName,
                              [&description](const QString &path) { writeTemplate(description, path); });
}

} // namespace fixtures
