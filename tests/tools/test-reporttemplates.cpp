/*
 * Checks the Excel templates of the reports in two ways: their descriptions against the data sets
 * they show, and the written files as openpyxl, a reader independent of the program's writer, sees
 * them. A Python script turns the files into JSON, which the tests compare with the same
 * descriptions. The sheet layout they expect is captions in row 4, the data band in row 5, an
 * empty spacer in row 6 and totals in row 7. The last test makes sure that a faulty description
 * gives an exact error and no file.
 */
#include "templates/reporttemplates.h"

#include "fixtures/folderbuilder.h"
#include "support/tempfolder.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/memload.h"
#include "platform/xlsx/cellref.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using fixtures::CellKind;
using fixtures::TemplateDescription;
using testsupport::TempFolder;

namespace {

// The fields a sheet's data set may hold, upper case, with the kind of cell
// their values need.
using KnownFields = QHash<QString, CellKind>;

// Money and floating-point fields both need an amount cell, and a date with a time is shown as a
// date. Kinds not listed here fall back to text.
CellKind cellKindOf(data::MemFieldKind kind)
{
    switch (kind) {
    case data::MemFieldKind::Integer:
        return CellKind::Integer;
    case data::MemFieldKind::Money:
    case data::MemFieldKind::Float:
        return CellKind::Amount;
    case data::MemFieldKind::Date:
    case data::MemFieldKind::DateTime:
        return CellKind::Date;
    default:
        return CellKind::Text;
    }
}

// The working table's own fields, and those of the table a register loads
// into it in their place.
KnownFields knownFields(const data::MemTable &table, const dbf::FieldList &loadedLayout,
                        const QStringList &extraTextFields = {})
{
    // Later inserts replace earlier ones under the same name, so the loaded layout overrides the
    // working table's kind, and an extra text field overrides both.
    KnownFields known;
    for (int f = 0; f < table.fieldCount(); ++f)
        known.insert(table.field(f).name.toUpper(), cellKindOf(table.field(f).kind));
    for (const dbf::FieldDef &field : loadedLayout.fields)
        known.insert(field.name.toUpper(), cellKindOf(sql::memFieldOf(field).kind));
    // These names are not converted, so callers must give them in upper case; the lookup uses
    // upper case and would miss them otherwise.
    for (const QString &field : extraTextFields)
        known.insert(field, CellKind::Text);
    return known;
}

// The names the script below prints for a sheet: name → value.
QHash<QString, QString> namesOf(const QJsonArray &names, int sheet)
{
    QHash<QString, QString> found;
    // An item is a triple of name, sheet index and value. The script gives workbook-wide names the
    // index -1, so they never match a sheet, and a name that should belong to a sheet but was
    // defined for the whole book is seen as absent.
    for (const QJsonValue &item : names) {
        const QJsonArray name = item.toArray();
        if (name[1].toInt() == sheet)
            found.insert(name[0].toString(), name[2].toString());
    }
    return found;
}

// Reads the files given with openpyxl and prints, for each, its content
// type, names and per sheet the print titles, merges, the rows 4 to 7 and
// the page setup: orientation, fit to page, pages wide and tall.
const char *const kReadTemplates = R"(
import json, sys, zipfile, openpyxl
out = {}
for path in sys.argv[1:]:
    with zipfile.ZipFile(path) as z:
        types = z.read("[Content_Types].xml").decode()
    wb = openpyxl.load_workbook(path)
    sheets = []
    for ws in wb.worksheets:
        rows = {}
        for r in range(4, 8):
            rows[str(r)] = [[c.value if c.value is None else str(c.value), c.number_format]
                            for c in ws[r][:ws.max_column]]
        fit = ws.sheet_properties.pageSetUpPr
        sheets.append({"name": ws.title, "titles": ws.print_title_rows,
                       "merges": [str(m) for m in ws.merged_cells.ranges], "rows": rows,
                       "header": ws.oddHeader.center.text,
                       "page": [ws.page_setup.orientation, bool(fit and fit.fitToPage),
                                ws.page_setup.fitToWidth, ws.page_setup.fitToHeight]})
    out[path] = {"template": "spreadsheetml.template.main+xml" in types,
                 "names": [[d.name, -1 if d.localSheetId is None else d.localSheetId, d.attr_text]
                           for d in wb.defined_names.definedName],
                 "sheets": sheets}
print(json.dumps(out))
)";

// Runs the script once for all paths and returns an object keyed by those same path strings. A
// failed start, a run over 60 seconds or a non-zero exit code records a test failure with Python's
// error output and returns an empty object.
QJsonObject readWithOpenpyxl(const QStringList &paths)
{
    QProcess python;
    // Debian's interpreter, which holds python3-openpyxl.
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(kReadTemplates)} + paths);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    // json.dumps escapes non-ASCII letters by default, so Ukrainian names and captions get through
    // whatever the locale of the process is.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

struct Expected {
    const char *file;
    // In the order of the sheets in the file, since the test pairs them by index.
    std::vector<KnownFields> sheets; // the data set of each sheet
};

// The order must be that of reportTemplates(), because the test compares the two lists by
// position. A register with a new template or sheet needs an entry here, or the size checks fail.
std::vector<Expected> expectedTemplates(const common::Tdm &dm)
{
    using namespace common;
    // The three estimate sheets, two in Zvdb.xltx and one in Uzvdb.xltx, load rows of this one
    // layout into different working tables.
    const dbf::FieldList estimate = EstimateRowFieldList();
    return {
        {"Urzb.xltx",
         {knownFields(dm.dxMemR_ZU, UrzbFieldList()), knownFields(dm.dxMemR_ZF, FinzbFieldList()),
          knownFields(dm.dxMemR_ZP, QzFieldList(), {QStringLiteral("NAZ_12")})}},
        {"Zvdb.xltx", {knownFields(dm.dxMemRvdb_gg, estimate), knownFields(dm.dxMemZvdb_gg, estimate)}},
        {"Uzvdb.xltx", {knownFields(dm.dxMemZvdb_gg, estimate)}},
        {"Zmin.xltx", {knownFields(dm.dxMemZminv_gg, ChangeRowFieldList())}},
    };
}

} // namespace

// Guards against a column whose field was renamed or changed its type in the data set. The check
// goes one way only: a field of the data set that no column shows is not an error.
TEST(ReportTemplates, EveryColumnShowsAFieldOfItsDataSetInACellOfItsKind)
{
    TempFolder temp;
    // Only the field definitions of its tables are used; the test loads no rows.
    const common::Tdm dm({temp.path(), temp.file(QStringLiteral("NDI"))});
    const std::vector<Expected> expected = expectedTemplates(dm);
    const std::vector<TemplateDescription> templates = fixtures::reportTemplates();
    // The loops below index both lists with the same counter, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(templates.size(), expected.size());
    for (std::size_t t = 0; t < templates.size(); ++t) {
        const TemplateDescription &description = templates[t];
        SCOPED_TRACE(description.fileName.toStdString());
        EXPECT_EQ(description.fileName, QLatin1String(expected[t].file));
        ASSERT_EQ(description.sheets.size(), expected[t].sheets.size());
        for (std::size_t s = 0; s < description.sheets.size(); ++s) {
            const KnownFields &known = expected[t].sheets[s];
            for (const fixtures::TemplateColumn &column : description.sheets[s].columns) {
                SCOPED_TRACE(column.field.toStdString());
                const auto found = known.find(column.field.toUpper());
                // Must be an ASSERT, since the next line reads through the iterator.
                ASSERT_NE(found, known.end());
                EXPECT_EQ(int(column.kind), int(*found));
            }
        }
    }
}

TEST(ReportTemplates, OpenInAnIndependentReaderWithTheNamesOfTheEngineOnEverySheet)
{
    TempFolder temp;
    fixtures::FolderBuilder folder(temp.path());
    fixtures::addReportTemplates(folder);
    const std::vector<TemplateDescription> templates = fixtures::reportTemplates();
    QStringList paths;
    for (const TemplateDescription &description : templates)
        paths.append(temp.file(description.fileName));
    EXPECT_EQ(folder.written(),
              QStringList({QStringLiteral("Urzb.xltx"), QStringLiteral("Zvdb.xltx"), QStringLiteral("Uzvdb.xltx"),
                           QStringLiteral("Zmin.xltx")}));

    // One Python process reads all the files, which is cheaper than starting the interpreter for
    // each template.
    const QJsonObject read = readWithOpenpyxl(paths);
    for (std::size_t t = 0; t < templates.size(); ++t) {
        const TemplateDescription &description = templates[t];
        SCOPED_TRACE(description.fileName.toStdString());
        const QJsonObject book = read[paths[qsizetype(t)]].toObject();
        EXPECT_TRUE(book[u"template"].toBool());
        const QJsonArray sheets = book[u"sheets"].toArray();
        // Also stops the test when the reader failed and returned an empty object, before sheets
        // are compared by index.
        ASSERT_EQ(sheets.size(), qsizetype(description.sheets.size()));
        for (int s = 0; s < int(sheets.size()); ++s) {
            const fixtures::TemplateSheet &expected = description.sheets[std::size_t(s)];
            const QJsonObject sheet = sheets[s].toObject();
            const QString name = sheet[u"name"].toString();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(name, expected.name);
            // The names below put the sheet name between apostrophes, where an apostrophe of its
            // own would have to be doubled.
            EXPECT_FALSE(name.contains(u'\''));

            // columnName counts from 1, so the number of columns gives the last letter: five
            // columns end at E.
            const QString last = xlsx::CellRef::columnName(int(expected.columns.size()));
            const QHash<QString, QString> names = namesOf(book[u"names"].toArray(), s);
            // The band is exactly one row high and as wide as the columns. Both values go into one
            // arg call, so a percent sign in a sheet name would not be taken for a placeholder.
            EXPECT_EQ(names.value(QStringLiteral("Data")), QStringLiteral("'%1'!$A$5:$%2$5").arg(name, last));
            EXPECT_EQ(names.value(QStringLiteral("Date")), QStringLiteral("'%1'!$A$2").arg(name));
            const QString nn = names.value(QStringLiteral("NN"));
            // The value is a quoted text constant, and Excel allows 255 characters in one; the 2
            // taken off are the quotes.
            EXPECT_LE(nn.size() - 2, 255);
            EXPECT_EQ(nn, u'"' + fixtures::columnListOf(expected) + u'"');
            EXPECT_EQ(sheet[u"titles"].toString(), QStringLiteral("$4:$4"));
            // The last two values are pages wide and tall. A height of 0 leaves the number of
            // pages down open, so a long register is not shrunk to fit one page.
            EXPECT_EQ(sheet[u"page"].toArray(), (QJsonArray{QStringLiteral("landscape"), true, 1, 0}))
                << "the registers' sheets are wider than a portrait page and print one page wide";

            const QJsonObject rows = sheet[u"rows"].toObject();
            // A title merged across row 1, such as A1:F1, passes; one that reached down into the
            // caption or band rows, such as A1:F4, would not.
            for (const QJsonValue &merge : sheet[u"merges"].toArray())
                EXPECT_TRUE(merge.toString().endsWith(u'1')) << merge.toString().toStdString();
            for (const QJsonValue &cell : rows[u"6"].toArray())
                EXPECT_TRUE(cell.toArray()[0].isNull()) << "the spacer row holds a value";
            const QJsonArray band = rows[u"5"].toArray();
            const QJsonArray totals = rows[u"7"].toArray();
            for (std::size_t c = 0; c < expected.columns.size(); ++c) {
                const fixtures::TemplateColumn &column = expected.columns[c];
                SCOPED_TRACE(column.field.toStdString());
                // A cell in the JSON is a pair, with the value at index 0 and the number format at
                // index 1.
                EXPECT_EQ(rows[u"4"].toArray()[qsizetype(c)].toArray()[0].toString(), column.caption);
                const QString format = band[qsizetype(c)].toArray()[1].toString();
                const QString total = totals[qsizetype(c)].toArray()[0].toString();
                const QString letter = xlsx::CellRef::columnName(int(c) + 1);
                if (column.kind == CellKind::Amount) {
                    EXPECT_EQ(format, QStringLiteral("#,##0.00"));
                    // The sum takes in the spacer row as well as the band. Rows inserted between
                    // the two then fall inside the range and are counted, which a sum over the
                    // band row alone would not ensure.
                    EXPECT_EQ(total,
                              QStringLiteral("=SUM(%1%2:%1%3)")
                                  .arg(letter)
                                  .arg(fixtures::kBandRow)
                                  .arg(fixtures::kBandRow + 1));
                } else {
                    // A column that is not an amount may have a label or nothing in the totals
                    // row, but no formula.
                    EXPECT_FALSE(total.startsWith(u'='));
                }
            }
        }
    }
}

// This template has features the registers' tests do not look at: numbered rows, a range marked
// for deletion and a page header. It is written directly with writeTemplate, without a
// FolderBuilder.
TEST(ReportTemplates, TheEngineTestTemplateNumbersItsRowsAndMarksWhatTheReportRemoves)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("Test.xltx"));
    fixtures::writeTemplate(fixtures::engineTestTemplate(), path);

    const QJsonObject book = readWithOpenpyxl({path})[path].toObject();
    const QHash<QString, QString> names = namesOf(book[u"names"].toArray(), 0);
    EXPECT_EQ(names.value(QStringLiteral("Data")), QStringLiteral("'Звіт за період'!$A$5:$E$5"));
    // Four fields for five columns: column A holds the row number and has no field, so EDRPOU,
    // NAME, S and DAT stand in B to E.
    EXPECT_EQ(names.value(QStringLiteral("NN")), QStringLiteral("\"EDRPOU/NAME/S/DAT\""));
    // Row 9 lies outside the rows the script prints, so the marked range is checked through its
    // name alone.
    EXPECT_EQ(names.value(QStringLiteral("Meta_Delete")), QStringLiteral("'Звіт за період'!$A$9:$E$9"));
    EXPECT_TRUE(names.contains(QStringLiteral("Meta_AutoNum")));
    EXPECT_FALSE(names.contains(QStringLiteral("Meta_Col1Mis")));

    const QJsonObject sheet = book[u"sheets"].toArray()[0].toObject();
    EXPECT_EQ(sheet[u"page"].toArray(), (QJsonArray{QStringLiteral("portrait"), true, 1, 0}))
        << "its five columns fit a portrait page";
    // openpyxl gives the section as stored, "&" doubled.
    EXPECT_EQ(sheet[u"header"].toString(), QStringLiteral("Доходи && видатки станом на %s"));
    const QJsonObject rows = sheet[u"rows"].toObject();
    // N() turns text into 0, so the first row, under the caption in A4, gets 1. The same formula
    // one row lower reads A5 and gives 2, so rows copied from the band number themselves.
    EXPECT_EQ(rows[u"5"].toArray()[0].toArray()[0].toString(), QStringLiteral("=N(A4)+1"));
    // Index 3 is column D, which holds the amounts of S.
    EXPECT_EQ(rows[u"7"].toArray()[3].toArray()[0].toString(), QStringLiteral("=SUM(D5:D6)"));
}

TEST(ReportTemplates, ABadDescriptionIsRefusedAndWritesNothing)
{
    struct Case {
        const char *name;
        // Spoils one thing in an otherwise valid description, so the error can have no other
        // cause. The lambdas capture nothing, as a plain function pointer requires.
        void (*spoil)(TemplateDescription &);
        const char16_t *message;
    };
    // The second list is one character over the limit of 255, and the message ends with its actual
    // length, 256.
    const Case cases[] = {
        {"an apostrophe in a sheet name",
         [](TemplateDescription &d) { d.sheets[0].name = QStringLiteral("Зобов'язання"); },
         u"Test.xltx: назва аркуша «Зобов'язання» містить апостроф"},
        {"a column list over 255 characters",
         [](TemplateDescription &d) { d.sheets[0].columnList = QString(256, u'X'); },
         u"Test.xltx: список полів аркуша «Звіт за період» довший за 255 знаків (256)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        TemplateDescription description = fixtures::engineTestTemplate();
        c.spoil(description);
        fixtures::FolderBuilder folder(temp.path());
        try {
            // The error is thrown inside the callback and has to pass through addWrittenFile
            // unchanged, since the whole message is compared and not just a part of it.
            folder.addWrittenFile(description.fileName,
                                  [&](const QString &path) { fixtures::writeTemplate(description, path); });
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &error) {
            EXPECT_EQ(error.message(), QString::fromUtf16(c.message));
        }
        // Looks at the whole temporary folder and not only for Test.xltx, so a file left under
        // another name would be found too.
        EXPECT_TRUE(testsupport::filesUnder(temp.path()).empty());
    }
}
