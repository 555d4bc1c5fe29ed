/*
 * Hands finished workbooks to two outside programs and turns what they report into Qt values for
 * the tests. Each run is a child process with a time limit, and its end and exit code are checked
 * with EXPECT, so a failed run marks the test as failed while the caller still gets a result.
 * Python receives its script on the command line and answers in JSON; LibreOffice writes files
 * into a folder, which are then parsed as CSV or handed back as a PDF path.
 */
#include "workbookreaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Run with -c, so sys.argv[1:] starts at the first workbook. Only the final print may write to
// standard output, since the whole of it is parsed as JSON. A name bound to no sheet gets -1
// because 0 is the first sheet's index. Dates are cut to ten characters, so "2024-03-05T00:00:00"
// becomes "2024-03-05".
constexpr const char *kDump = R"(
import json, sys
import openpyxl
out = {}
for path in sys.argv[1:]:
    wb = openpyxl.load_workbook(path)
    names = []
    for dn in wb.defined_names.definedName:
        names.append([dn.name, -1 if dn.localSheetId is None else int(dn.localSheetId), dn.attr_text])
    sheets = {}
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                value = c.value
                if hasattr(value, 'isoformat'):
                    value = value.isoformat()[:10]
                cells[c.coordinate] = [c.data_type, str(value), c.number_format]
        fit = ws.sheet_properties.pageSetUpPr
        sheets[ws.title] = {'cells': cells, 'header': ws.oddHeader.center.text or '',
                            'footer': ws.oddFooter.center.text or '',
                            'page': [ws.page_setup.orientation, bool(fit and fit.fitToPage),
                                     ws.page_setup.fitToWidth, ws.page_setup.fitToHeight]}
    out[path] = {'names': names, 'sheets': sheets}
print(json.dumps(out))
)";

// Walks the text once, with `quoted` telling whether commas and line breaks are content or
// separators. The line a,"b ""c"", d" gives two fields: a and b "c", d. A file that cannot be
// opened gives no rows, just as an empty one does.
QList<QStringList> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or its first half would
            // end the field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // Takes in a last line without a line break; after a closing line break both are empty and no
    // blank row is added.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace

// Output that is not complete JSON, as after a time-out, gives an empty object.
QJsonObject readWithOpenpyxl(const QStringList &paths)
{
    QProcess python;
    // Debian's interpreter, which holds python3-openpyxl.
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(kDump)} + paths);
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

namespace {

// Converts the files into `outFolder` with the filter, in one run of
// LibreOffice with a profile of its own, so that runs beside each other do
// not meet.
void runLibreOffice(const QString &filter, const QStringList &paths, const QString &outFolder)
{
    QDir().mkpath(outFolder);
    QProcess office;
    QStringList arguments{QStringLiteral("-env:UserInstallation=")
                              + QUrl::fromLocalFile(outFolder + QStringLiteral("/profile")).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"),
                          filter,
                          QStringLiteral("--outdir"),
                          outFolder};
    office.start(QStringLiteral("soffice"), arguments + paths);
    EXPECT_TRUE(office.waitForFinished(300000));
    EXPECT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
}

} // namespace

CsvSheets convertWithLibreOffice(const QStringList &paths, const QString &outFolder)
{
    // UTF-8, comma, quote, every sheet into its own file "<base>-<sheet>.csv".
    runLibreOffice(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                   paths, outFolder);
    CsvSheets sheets;
    for (const QString &path : paths) {
        const QString base = QFileInfo(path).completeBaseName();
        // Files are matched to a workbook by name alone, so base names converted into one folder
        // must differ, and none may start with another plus a dash: "a-*.csv" also matches
        // "a-b-Sheet.csv". A workbook without output gets no entry.
        for (const QFileInfo &csv : QDir(outFolder).entryInfoList({base + QStringLiteral("-*.csv")}, QDir::Files))
            sheets[path][csv.completeBaseName()] = readCsv(csv.absoluteFilePath());
    }
    return sheets;
}

QString printWithLibreOffice(const QString &path, const QString &outFolder)
{
    runLibreOffice(QStringLiteral("pdf"), {path}, outFolder);
    // The path is put together from the name, without looking whether the file is there.
    return outFolder + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".pdf");
}

} // namespace testsupport
