/*
 * Drives TExcelReport and the functions around it from a template built in code to the saved
 * workbook. The usual path sets the template, chooses a sheet, gives it a table, calls Build and
 * then Finish, after which the recording opener knows the saved path. Workbooks are read back with
 * openpyxl for types, formulas and names, or through LibreOffice where calculated results matter.
 * Problems met during a build are collected by RecordingLog and compared as whole lists, so an
 * unexpected warning fails a test too. The fixed clock makes the time in the file names
 * predictable.
 */
#include "common/tdm.h"
#include "excel_reports/excelreportrunner.h"
#include "excel_reports/reportoutput.h"
#include "excel_reports/texcelreport.h"
#include "excel_reports/warnmanager.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/connection.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook.h"
#include "support/dbffixture.h"
#include "support/recordingmessages.h"
#include "support/recordingopener.h"
#include "support/tempfolder.h"
#include "workbookreaders.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace excel_reports;
using data::MemField;
using data::MemFieldKind;
using data::Money;
using testsupport::TempFolder;

namespace {

// Records every message; stops the build as the log does for a message the
// operation cannot go on after.
class RecordingLog : public IWarnManager {
public:
    // Keeps the entry before it may throw, so that a test can still see the message that stopped
    // the build.
    bool Add(int kind, WarnMgrNtf_Rez_E flags, const QString &context, const QString &text, int stage) override
    {
        // Context and text go in through one call of arg, so a "%5" inside the context is not
        // taken for the place of the text.
        entries << QStringLiteral("%1/%2/%3: %4 | %5").arg(stage).arg(kind).arg(int(flags)).arg(context, text);
        // Both conditions count: the build is stopped when wmnrContinueAbort is set and
        // wmnrAbortExit is not.
        if ((flags & wmnrContinueAbort) && !(flags & wmnrAbortExit))
            throw SilentAbort();
        return false;
    }
    bool IsEmpty() const override { return entries.isEmpty(); }
    void ShowFinalList() override { ++finalLists; }
    TWarnManagerNotif &Notifier() override { return notifier; }

    QStringList entries; // "stage/kind/flags: context | text"
    int finalLists = 0;
    TWarnManagerNotif notifier;
};

// The name is read as UTF-8, so names in Cyrillic work as well as those of the DBF files.
QString inFolder(const QString &folder, const char *name)
{
    return folder + QLatin1Char('/') + QString::fromUtf8(name);
}

// A cell of a template: text, or a formula when it starts with "=".
void put(xlsx::Sheet &sheet, const char *ref, const QString &value)
{
    // The sheet stores a formula without its "=", which is cut off here. A text that begins with
    // "=" can therefore not be written through this function.
    const xlsx::CellRef cell = xlsx::CellRef::fromString(QString::fromLatin1(ref));
    if (value.startsWith(QLatin1Char('=')))
        sheet.setFormula(cell, value.mid(1));
    else
        sheet.setText(cell, value);
}

// The band template: a heading, a band named "Data" of `bandRows` rows from
// row 2, columns B and C, beside a row number formula in A; an empty spacer
// row, the totals of C, and a control formula in E1 that only a
// recalculation fills.
xlsx::Workbook bandTemplate(int bandRows)
{
    xlsx::Workbook book = xlsx::Workbook::blank();
    book.renameSheet(0, QStringLiteral("Звіт"));
    xlsx::Sheet sheet = book.sheet(0);
    put(sheet, "A1", QStringLiteral("№"));
    put(sheet, "B1", QStringLiteral("Назва"));
    put(sheet, "C1", QStringLiteral("Сума"));
    put(sheet, "E1", QStringLiteral("=2*21"));
    // One style object serves twice: `framed` is registered before the number format is set, so
    // the second style has the border and the format, the first just the border.
    xlsx::CellStyle look;
    look.border = true;
    const int framed = book.addStyle(look);
    look.numberFormat = QStringLiteral("0.00");
    const int money = book.addStyle(look);
    for (int row = 2; row < 2 + bandRows; ++row) {
        // Each number is the one above plus 1, so a row filled down needs the same formula moved
        // by one row.
        sheet.setFormula(xlsx::CellRef(row, 1), QStringLiteral("A%1+1").arg(row - 1));
        sheet.setStyle(xlsx::CellRef(row, 2), framed);
        sheet.setStyle(xlsx::CellRef(row, 3), money);
    }
    // One spacer row lies between the band and the totals: a 1-row band takes row 2, row 3 is
    // empty and the totals stand in row 4. The sum includes the spacer row, so rows added to the
    // band still fall inside its range.
    const int totals = 2 + bandRows + 1;
    sheet.setText(xlsx::CellRef(totals, 2), QStringLiteral("Разом"));
    sheet.setFormula(xlsx::CellRef(totals, 3), QStringLiteral("SUM(C2:C%1)").arg(totals - 1));
    book.setName(QStringLiteral("Data"), QStringLiteral("'Звіт'!$B$2:$C$%1").arg(1 + bandRows), 0);
    return book;
}

// Records of two fields, NAZ and SUMA = n × 1.25.
void fillAmounts(data::MemTable &table, int records)
{
    // 12500 units are 1.25, so record 5 holds 6.25. With 0 records the table still gets its two
    // fields, and no rows.
    std::vector<std::vector<QVariant>> rows;
    for (int n = 1; n <= records; ++n)
        rows.push_back({QStringLiteral("Рядок %1").arg(n), QVariant::fromValue(Money::fromUnits(n * 12500))});
    table.replaceContent({{QStringLiteral("NAZ"), MemFieldKind::Text}, {QStringLiteral("SUMA"), MemFieldKind::Money}},
                         std::move(rows));
}

// The log is shared with the reports made from it, so its entries can still be read after a report
// is destroyed. They also pile up within one test unless it clears them.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { qz::setClockForTesting(QDateTime(QDate(2026, 3, 5), QTime(9, 30))); }
    void TearDown() override { qz::resetClock(); }

    QString saveTemplate(const xlsx::Workbook &book, const QString &name)
    {
        const QString path = folder.file(name + QStringLiteral(".xltx"));
        book.save(path, xlsx::FileKind::Template);
        // The file is saved as .xltx but the path returned ends in .xlt, so each test that uses it
        // also relies on the report finding the newer format under the old name.
        return folder.file(name + QStringLiteral(".xlt"));
    }

    // Fills sheet 1 of the template from the table and hands the workbook
    // back; the path of the file handed back.
    QString fill(const QString &templatePath, data::MemTable *table,
                 const std::function<void(TExcelReport &)> &set = {})
    {
        // The opener remembers all files of the test, so the count before the run is needed to
        // tell whether this run handed over a file.
        const size_t before = opener.asked.size();
        {
            // The inner block ends the report before the result is looked at, so whatever its
            // destructor does is included.
            TExcelReport report(log);
            if (set)
                set(report);
            report.SetTemplate(templatePath);
            report.Options = 266;
            // The sheet is chosen before the table is given, because the table belongs to the
            // sheet chosen at that moment. Another test repeats these calls for a second sheet of
            // the same report.
            report.SetSheet(1);
            report.SetDataSet(table);
            report.Build();
            report.Options = 0;
            report.Finish(false);
        }
        // No file and more than one file both give an empty path; just one handed over is a
        // success.
        if (opener.asked.size() != before + 1)
            return QString();
        return opener.asked.back().toLocalFile();
    }

    // A sheet that is not there gives an empty object, in which `cell` finds empty cells, so a
    // wrong sheet name shows up as missing values.
    QJsonObject sheetOf(const QString &path, const QString &sheet = QStringLiteral("Звіт"))
    {
        return testsupport::readWithOpenpyxl({path})[path]
            .toObject()[QStringLiteral("sheets")]
            .toObject()[sheet]
            .toObject();
    }

    static QString cell(const QJsonObject &sheet, const char *ref)
    {
        const QJsonArray entry = sheet[QStringLiteral("cells")].toObject()[QString::fromLatin1(ref)].toArray();
        return entry.isEmpty() ? QString() : entry[0].toString() + QLatin1Char(':') + entry[1].toString();
    }

    TempFolder folder;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    testsupport::RecordingMessages messages;
    testsupport::RecordingOpener opener;
};

} // namespace

TEST_F(ReportTest, BandsMakeRoomFillDownAndTakeTheRecords)
{
    struct Case {
        const char *name;
        int bandRows;
        int records;
        // Cells of the saved sheet, "ref=type:value" ("ref=" for empty).
        std::vector<const char *> cells;
        const char *data; // "Data" afterwards
    };
    // Record n stands in row n + 1. Five records in a 1-row band need 4 more rows, so the totals
    // go from row 4 to 8 and their sum grows to C7. A 3-row band with 2 records keeps its unused
    // row 4 with the formula, yet "Data" shrinks to rows 2 and 3. For 9000 records, C4002 holds
    // record 4001: 4001 × 1.25 = 5001.25.
    const std::vector<Case> cases = {
        {"1-row band, 5 records: the totals move down by 4",
         1,
         5,
         {"A2=f:=A1+1", "A6=f:=A5+1", "B2=s:Рядок 1", "C6=n:6.25", "B6=s:Рядок 5", "A7=", "B8=s:Разом",
          "C8=f:=SUM(C2:C7)"},
         "'Звіт'!$B$2:$C$6"},
        {"3-row band, 2 records: nothing moves",
         3,
         2,
         {"B3=s:Рядок 2", "C3=n:2.5", "A4=f:=A3+1", "B4=", "B6=s:Разом", "C6=f:=SUM(C2:C5)"},
         "'Звіт'!$B$2:$C$3"},
        {"no records: the band stays as it was",
         1,
         0,
         {"A2=f:=A1+1", "B2=", "B4=s:Разом", "C4=f:=SUM(C2:C3)"},
         "'Звіт'!$B$2:$C$2"},
        {"9 000 records: every row of the band, around 2 000 and 4 000 too",
         1,
         9000,
         {"B1999=s:Рядок 1998", "A2000=f:=A1999+1", "B2000=s:Рядок 1999", "C2002=n:2501.25", "A2001=f:=A2000+1",
          "B3999=s:Рядок 3998", "A4000=f:=A3999+1", "B4001=s:Рядок 4000", "C4002=n:5001.25", "B9001=s:Рядок 9000",
          "C9000=n:11248.75", "A9002=", "B9003=s:Разом", "C9003=f:=SUM(C2:C9002)"},
         "'Звіт'!$B$2:$C$9001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data::MemTable table(QStringLiteral("dxMem"));
        fillAmounts(table, c.records);
        // Leaves the table in the middle, so the checks fail if filling starts at the current row
        // and not at the first.
        if (c.records > 2)
            table.setCurrentRow(2);
        const QString path = fill(saveTemplate(bandTemplate(c.bandRows), QStringLiteral("Band")), &table);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(log->entries, QStringList());
        EXPECT_EQ(table.currentRow(), c.records > 0 ? 0 : -1) << "the table ends on its first row";
        const QJsonObject book = testsupport::readWithOpenpyxl({path})[path].toObject();
        const QJsonObject sheet = book[QStringLiteral("sheets")].toObject()[QStringLiteral("Звіт")].toObject();
        for (const char *expected : c.cells) {
            const QString text = QString::fromUtf8(expected);
            // Splits at the first "=", since a formula has one of its own: "A2=f:=A1+1" gives "A2"
            // and "f:=A1+1". "A7=" leaves an empty text, which is what an empty cell reads as.
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            EXPECT_EQ(cell(sheet, text.left(equals).toLatin1().constData()), text.mid(equals + 1)) << expected;
        }
        QString data;
        for (const QJsonValue &name : book[QStringLiteral("names")].toArray()) {
            if (name.toArray()[0].toString() == QLatin1String("Data"))
                data = name.toArray()[2].toString();
        }
        EXPECT_EQ(data, QString::fromUtf8(c.data));
    }
}

TEST_F(ReportTest, NumbersAndTotalsAreRecalculatedFromTheData)
{
    // Rows numbered by the template's formula from the 1 written, totals
    // under a spacer row, a service row deleted through "Meta_Delete".
    xlsx::Workbook book = bandTemplate(1);
    xlsx::Sheet sheet = book.sheet(0);
    put(sheet, "A5", QStringLiteral("Кінець"));
    put(sheet, "A6", QStringLiteral("службовий рядок"));
    // Replaces the range of bandTemplate, so that the band now begins at column A, where the
    // numbers go.
    book.setName(QStringLiteral("Data"), QStringLiteral("'Звіт'!$A$2:$C$2"), 0);
    // The row lies below the band, so it moves down as records are added, and the right row must
    // still be the one deleted.
    book.setName(QStringLiteral("Meta_Delete"), QStringLiteral("'Звіт'!$A$6:$C$6"), 0);
    book.setName(QStringLiteral("Meta_AutoNum"), xlsx::Workbook::textConstant(QStringLiteral("1")), 0);
    const QString templatePath = saveTemplate(book, QStringLiteral("AutoNum"));

    // A small and a large count run through the same template, so numbering and totals are checked
    // for a long band as well.
    const int counts[] = {5, 9000};
    QStringList paths;
    for (int records : counts) {
        data::MemTable table(QStringLiteral("dxMem"));
        fillAmounts(table, records);
        paths << fill(templatePath, &table);
        ASSERT_FALSE(paths.back().isEmpty());
    }
    // The clock stands still, so both files would have the same name; the second gets a number
    // instead of replacing the first.
    EXPECT_EQ(QFileInfo(paths[1]).fileName(), QStringLiteral("AutoNum 2026-03-05 09-30-00 (2).xlsx"));
    EXPECT_EQ(log->entries, QStringList());

    const testsupport::CsvSheets csv = testsupport::convertWithLibreOffice(paths, folder.file(QStringLiteral("csv")));
    for (int i = 0; i < 2; ++i) {
        const int records = counts[i];
        SCOPED_TRACE(records);
        const auto file = csv.find(paths[i]);
        ASSERT_NE(file, csv.end());
        ASSERT_EQ(file->second.size(), 1u);
        const QList<QStringList> &rows = file->second.begin()->second;
        // Needed before the direct indexing: a heading, the records, the spacer, the totals and
        // the closing row make records + 4 rows.
        ASSERT_GE(rows.size(), records + 4);
        EXPECT_EQ(rows[0].value(4), QStringLiteral("42")) << "the control formula is calculated";
        double sum = 0;
        bool numbered = true;
        for (int n = 1; n <= records; ++n) {
            // Gathers the outcome in one flag, so that a fault in the numbering gives one failure
            // and not up to 9000.
            numbered = numbered && rows[n].value(0) == QString::number(n);
            sum += rows[n].value(2).toDouble();
        }
        EXPECT_TRUE(numbered);
        // For 5 records 1.25 × 5 × 6 / 2 = 18.75. Adding up the rows first proves that all records
        // arrived; the total of the sheet is then held against the same sum.
        EXPECT_DOUBLE_EQ(sum, 1.25 * records * (records + 1) / 2);
        // Counted from 0, the heading is row 0, the records are rows 1 to n, the spacer is n + 1
        // and the totals are n + 2.
        EXPECT_EQ(rows[records + 2].value(1), QStringLiteral("Разом"));
        EXPECT_DOUBLE_EQ(rows[records + 2].value(2).toDouble(), sum);
        EXPECT_EQ(rows[records + 3].value(0), QStringLiteral("Кінець"));
        // The deleted row was the last one, so the CSV may simply end before this index; that
        // counts as empty as well.
        EXPECT_EQ(rows.size() > records + 4 ? rows[records + 4].value(0) : QString(), QString())
            << "the service row is gone";
    }
}

TEST_F(ReportTest, ValuesKeepTheirTypesAndNamesAreRedefinedPerSheet)
{
    xlsx::Workbook book = xlsx::Workbook::blank();
    book.renameSheet(0, QStringLiteral("Перший"));
    book.addSheet(QStringLiteral("Другий"));
    xlsx::Sheet first = book.sheet(0);
    put(first, "A4", QStringLiteral("Дата: %s"));
    first.setCenterHeader(QStringLiteral("Звіт за %s & інше"));
    first.setCenterFooter(QStringLiteral("Виконавець: %s"));
    book.setName(QStringLiteral("Data"), QStringLiteral("'Перший'!$A$2:$J$2"), 0);
    // The list sets which field goes to which column, from A on. " f " still finds the field F, so
    // blanks and case do not count. NIL leaves a blank in column C without a warning. XYZ is not
    // in the table and the part behind the last slash is empty: both give a blank and a warning,
    // the latter as field 10.
    book.setName(QStringLiteral("NN"),
                 xlsx::Workbook::textConstant(QStringLiteral("KOD/ f /NIL/INT/SUMA/DBL/DAT/NULV/XYZ/")), 0);
    book.setName(QStringLiteral("Date"), QStringLiteral("'Перший'!$A$4"), 0);
    book.setName(QStringLiteral("Data"), QStringLiteral("'Другий'!$A$2:$C$2"), 1);
    book.setName(QStringLiteral("Meta_Delete"), QStringLiteral("'Другий'!$E$10"), 1);
    // With this mark the first field of the table is left out: column A of the second sheet gets
    // the field A and not ID.
    book.setName(QStringLiteral("Meta_Col1Mis"), xlsx::Workbook::textConstant(QStringLiteral("1")), 1);
    const QString templatePath = saveTemplate(book, QStringLiteral("Types"));

    data::MemTable types(QStringLiteral("dxMemTypes"));
    // One field per type, chosen to show silent conversions: digits with a leading zero, a text
    // that looks like a formula, an amount with four decimals and a null.
    types.replaceContent({{QStringLiteral("KOD"), MemFieldKind::Text},
                          {QStringLiteral("F"), MemFieldKind::Text},
                          {QStringLiteral("INT"), MemFieldKind::Integer},
                          {QStringLiteral("SUMA"), MemFieldKind::Money},
                          {QStringLiteral("DBL"), MemFieldKind::Float},
                          {QStringLiteral("DAT"), MemFieldKind::Date},
                          {QStringLiteral("NULV"), MemFieldKind::Text}},
                         {{QStringLiteral("01234567"), QStringLiteral("=1+1"), 42,
                           QVariant::fromValue(Money::parse(u"1234.5678")), 0.1, QDate(2026, 3, 5), QVariant()}});
    data::MemTable four(QStringLiteral("dxMemFour"));
    four.replaceContent({{QStringLiteral("ID"), MemFieldKind::Integer},
                         {QStringLiteral("A"), MemFieldKind::Text},
                         {QStringLiteral("B"), MemFieldKind::Text},
                         {QStringLiteral("C"), MemFieldKind::Integer}},
                        {{1, QStringLiteral("а1"), QStringLiteral("б1"), 11},
                         {2, QStringLiteral("а2"), QStringLiteral("б2"), 22}});

    {
        TExcelReport report(log);
        report.SetTemplate(templatePath);
        // The name is given in lower case while the template has "Date", so the two must match
        // without regard to case.
        report.SetVar(QStringLiteral("date"), {QStringLiteral("5 березня")});
        report.SetVar(ReservedNameText(ReservedName::CenterHeader), {QStringLiteral("березень")});
        report.SetVar(ReservedNameText(ReservedName::CenterFooter), {QStringLiteral("Петренко")});
        // "Data" marks the band, so a variable of that name must not be written over the records;
        // cell A2 below shows that it was not.
        report.SetVar(QStringLiteral("Data"), {QStringLiteral("ignored")});
        report.Options = 266;
        report.SetSheet(1);
        report.SetDataSet(&types);
        report.Build();
        report.SetSheet(2);
        report.SetDataSet(&four);
        report.Build();
        report.Options = 0;
        report.Finish(false);
        // Checked while the report still exists, so the count covers two builds and one Finish but
        // nothing its destructor may add.
        EXPECT_EQ(log->finalLists, 3);
    }
    EXPECT_EQ(log->entries,
              (QStringList{QStringLiteral("9/1/0:  | Список полів NN: поле відсутнє:XYZ"),
                           QStringLiteral("9/1/0:  | Список полів NN: поле #10 пусте")}));
    ASSERT_EQ(opener.asked.size(), 1u);
    const QString path = opener.asked[0].toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder.file(QStringLiteral("Звіти")));

    const QJsonObject saved = testsupport::readWithOpenpyxl({path})[path].toObject();
    const QJsonObject sheets = saved[QStringLiteral("sheets")].toObject();
    const QJsonObject one = sheets[QStringLiteral("Перший")].toObject();
    // H2 and I2 differ on purpose: a null of an existing field leaves the cell empty, while a
    // missing field writes a blank.
    const std::pair<const char *, const char *> cells[] = {
        {"A2", "s:01234567"},
        {"B2", "s:=1+1"},
        {"C2", "s: "},
        {"D2", "n:42"},
        {"E2", "n:1234.5678"},
        {"F2", "n:0.1"},
        {"G2", "d:2026-03-05"},
        {"H2", ""},
        {"I2", "s: "},
        {"J2", "s: "},
        {"A4", "s:Дата: 5 березня"},
    };
    for (const auto &[ref, expected] : cells)
        EXPECT_EQ(cell(one, ref), QString::fromUtf8(expected)) << ref;
    // The percent sign in the template takes the variable, and the literal "&" comes back doubled,
    // as headers store it.
    EXPECT_EQ(one[QStringLiteral("header")].toString(), QStringLiteral("Звіт за березень && інше"));
    EXPECT_EQ(one[QStringLiteral("footer")].toString(), QStringLiteral("Виконавець: Петренко"));
    const QJsonObject two = sheets[QStringLiteral("Другий")].toObject();
    // Three columns receive data and D2 stays empty, although the new "Data" range of this sheet,
    // checked below, is four columns wide like the table.
    for (const auto &[ref, expected] :
         {std::pair{"A2", "s:а1"}, {"B2", "s:б1"}, {"C2", "n:11"}, {"C3", "n:22"}, {"D2", ""}})
        EXPECT_EQ(cell(two, ref), QString::fromUtf8(expected)) << ref;

    QStringList names;
    for (const QJsonValue &name : saved[QStringLiteral("names")].toArray()) {
        const QJsonArray entry = name.toArray();
        // The value of PRINT_DATE is masked, so the list below proves that the name is there and
        // not what it holds.
        const QString value =
            entry[0].toString() == QLatin1String("PRINT_DATE") ? QStringLiteral("…") : entry[2].toString();
        if (entry[0].toString() != QLatin1String("REP_CREATOR") && entry[0].toString() != QLatin1String("EXCEL_VER"))
            names << QStringLiteral("%1@%2=%3").arg(entry[0].toString()).arg(entry[1].toInt()).arg(value);
    }
    names.sort();
    // An index of -1 marks names of the whole workbook. The list is complete but for the two names
    // skipped above, so NN and the Meta names must be gone from the saved file. "Data" of the
    // first sheet spans A to G, as wide as the 7 fields and not the 10 listed columns.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Data@0='Перший'!$A$2:$G$2"), QStringLiteral("Data@1='Другий'!$A$2:$D$3"),
                           QStringLiteral("Date@0='Перший'!$A$4"),
                           QStringLiteral("PRINTER@-1=\"Ларимена (QZ): звіт за шаблоном\""),
                           QStringLiteral("PRINT_DATE@-1=…")}));
}

TEST_F(ReportTest, MissingTemplateGivesAWarningAndABlankWorkbook)
{
    data::MemTable table(QStringLiteral("dxMem"));
    fillAmounts(table, 2);
    const QString missing = folder.file(QStringLiteral("Urzb.xlt"));
    const QString path = fill(missing, &table);
    // The warning does not stop the build: the records still go to a blank workbook, from A1 on
    // and without a heading, and the file takes its name from the template asked for.
    EXPECT_EQ(log->entries, QStringList{QStringLiteral("0/1/0:  | Файл шаблону не знайдено\r\n") + missing});
    EXPECT_EQ(path, folder.file(QStringLiteral("Звіти/Urzb 2026-03-05 09-30-00.xlsx")));
    const QJsonObject sheet = sheetOf(path, QStringLiteral("Аркуш1"));
    EXPECT_EQ(cell(sheet, "A1"), QStringLiteral("s:Рядок 1"));
    EXPECT_EQ(cell(sheet, "B2"), QStringLiteral("n:2.5"));
}

TEST_F(ReportTest, StoredQueryRunsAsOneReadingStatementOnAFolder)
{
    const QString data = folder.file(QStringLiteral("dani"));
    QDir().mkpath(data);
    testsupport::makeTable(inFolder(data, "Rsk.dbf"),
                           {{QStringLiteral("NAZ"), 'C', 20, 0}, {QStringLiteral("SUMA"), 'N', 10, 2}},
                           {{"Перший", "1.50"}, {"Другий", "2.25"}});
    // The bytes of the table are kept to prove at the end that no case wrote to it, the refused
    // statements included.
    const QByteArray before = testsupport::readFile(inFolder(data, "Rsk.dbf"));
    struct Case {
        const char *name;
        const char *query;
        QString connStr;
        QString message; // the log's entry; empty: none, and the rows written
    };
    const QString tail = QStringLiteral("\r\n. File = \r\n") + folder.file(QStringLiteral("Query.xlt"));
    // A refusal has to come with its full message, and the table must stay unread. The INSERT case
    // has none of the other forbidden words to lean on, and the last case fails on the folder
    // before any statement runs.
    const Case cases[] = {
        {"a select runs", "SELECT NAZ, SUMA FROM \"Rsk.dbf\" ORDER BY SUMA", data, QString()},
        {"a forbidden word is refused", "SELECT * FROM \"Rsk.dbf\"; update \"Rsk.dbf\" set SUMA = 0", data,
         QStringLiteral("11/1/1: Query!Звіт | Неприпустимий оператор: UPDATE") + tail},
        {"a writing statement is refused by its first word", "INSERT INTO \"Rsk.dbf\" (NAZ) VALUES ('x')", data,
         QStringLiteral("11/1/1: Query!Звіт | Неприпустимий оператор: INSERT") + tail},
        {"a connection text that is no folder", "SELECT NAZ FROM \"Rsk.dbf\"",
         QStringLiteral("Provider=VFPOLEDB.1;Data Source=dani"),
         QStringLiteral("4/0/1: Query!Звіт | Папку Provider=VFPOLEDB.1;Data Source=dani не знайдено")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the whole test, so entries of the case before would otherwise be
        // compared again.
        log->entries.clear();
        xlsx::Workbook book = xlsx::Workbook::blank();
        book.renameSheet(0, QStringLiteral("Звіт"));
        book.setName(QStringLiteral("Data"), QStringLiteral("'Звіт'!$A$2:$B$2"), 0);
        book.setName(QStringLiteral("Meta_Query"), xlsx::Workbook::textConstant(QString::fromUtf8(c.query)), 0);
        book.setName(QStringLiteral("Meta_ConnStr"), xlsx::Workbook::textConstant(c.connStr), 0);
        // With no table given, the report has to turn to the query stored in the template. `fill`
        // catches nothing, so a build stopped by the log must end inside Build.
        const QString path = fill(saveTemplate(book, QStringLiteral("Query")), nullptr);
        EXPECT_EQ(log->entries, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        const QJsonObject sheet = sheetOf(path);
        // Sorted by SUMA, the row with 1.50 comes first and fills row 2, and the one with 2.25
        // fills row 3. In the refused cases both cells must be empty.
        EXPECT_EQ(cell(sheet, "A3"), c.message.isEmpty() ? QStringLiteral("s:Другий") : QString());
        EXPECT_EQ(cell(sheet, "B2"), c.message.isEmpty() ? QStringLiteral("n:1.5") : QString());
    }
    EXPECT_EQ(testsupport::readFile(inFolder(data, "Rsk.dbf")), before);
}

TEST_F(ReportTest, ReportFilesNeverReplaceOneAnotherInTheReportsFolder)
{
    QDir().mkpath(folder.file(QStringLiteral("звіти")));
    const QString reports = ReportsFolder(folder.path());
    // ReportsFolder returns the existing folder in its own spelling, so no second one appears
    // beside it on a file system that tells case apart.
    EXPECT_EQ(reports, folder.file(QStringLiteral("звіти"))) << "the folder there in another case is taken";
    testsupport::writeFile(inFolder(reports, "Zvdb 2026-03-05 09-30-00.xlsx"), "x");
    testsupport::writeFile(inFolder(reports, "Zvdb 2026-03-05 09-30-00 (2).xlsx"), "x");
    // The plain name and number 2 are taken, which leaves 3. Asking for a path does not use it up:
    // HandOverWorkbook below gets the same one.
    EXPECT_EQ(NewReportFilePath(reports, QStringLiteral("Zvdb")),
              inFolder(reports, "Zvdb 2026-03-05 09-30-00 (3).xlsx"));

    // Makes the opener report failure. The workbook must be saved all the same, and the user is
    // told where it is.
    opener.opens = false;
    const QString saved = HandOverWorkbook(xlsx::Workbook::blank(), reports, QStringLiteral("Zvdb"));
    EXPECT_EQ(saved, inFolder(reports, "Zvdb 2026-03-05 09-30-00 (3).xlsx"));
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("message: Звіт збережено у файлі ") + QDir::toNativeSeparators(saved)
                          + QStringLiteral(", але немає програми, щоб його відкрити")});
}

TEST_F(ReportTest, RunnerFillsTheSheetsOrShowsWhatFailedWhilePreparing)
{
    saveTemplate(bandTemplate(1), QStringLiteral("Runner"));
    data::MemTable table(QStringLiteral("dxMemR_ZU"));
    fillAmounts(table, 3);
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(QStringLiteral("NDI"))});

    RunExcelReport(dm, nullptr, QStringLiteral("Звіт на одному листі"), QStringLiteral("Runner.xlt"), {{1, &table}});
    EXPECT_EQ(messages.shown, QStringList());
    ASSERT_EQ(opener.asked.size(), 1u);
    const QString path = opener.asked[0].toLocalFile();
    EXPECT_EQ(path, folder.file(QStringLiteral("Звіти/Runner 2026-03-05 09-30-00.xlsx")));
    // Row 4 holds the third record: 3 × 1.25 = 3.75.
    EXPECT_EQ(cell(sheetOf(path), "C4"), QStringLiteral("n:3.75"));

    // Two folders that differ only in case, neither spelled as asked: which
    // is the reports folder cannot be told.
    ASSERT_TRUE(QDir().rename(folder.file(QStringLiteral("Звіти")), folder.file(QStringLiteral("звіти"))));
    QDir().mkpath(folder.file(QStringLiteral("ЗВІТИ")));
    RunExcelReport(dm, nullptr, QStringLiteral("Звіт на одному листі"), QStringLiteral("Runner.xlt"), {{1, &table}});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("error: "))) << messages.shown[0].toStdString();
    // The count is still that of the first run, so the failed one opened nothing.
    EXPECT_EQ(opener.asked.size(), 1u);
}

TEST_F(ReportTest, WithoutASheetNumberEverySheetIsFilledFromItsOwnQuery)
{
    const QString data = folder.file(QStringLiteral("dani"));
    QDir().mkpath(data);
    testsupport::makeTable(inFolder(data, "Rsk.dbf"), {{QStringLiteral("NAZ"), 'C', 20, 0}},
                           {{"Перший"}, {"Другий"}, {"Шостий"}});
    xlsx::Workbook book = xlsx::Workbook::blank();
    book.renameSheet(0, QStringLiteral("Два"));
    book.addSheet(QStringLiteral("Один"));
    book.addSheet(QStringLiteral("Жодного"));
    // A null entry leaves its sheet with a "Data" range but without a query.
    const char *queries[] = {"SELECT NAZ FROM \"Rsk.dbf\" WHERE NAZ <> 'Шостий' ORDER BY NAZ",
                             "SELECT NAZ FROM \"Rsk.dbf\" WHERE NAZ = 'Шостий'", nullptr};
    for (int sheet = 0; sheet < 3; ++sheet) {
        book.setName(QStringLiteral("Data"), book.rangeFormula({sheet, {xlsx::CellRef(2, 1), xlsx::CellRef(2, 1)}}),
                     sheet);
        if (!queries[sheet])
            continue;
        book.setName(QStringLiteral("Meta_Query"), xlsx::Workbook::textConstant(QString::fromUtf8(queries[sheet])),
                     sheet);
        book.setName(QStringLiteral("Meta_ConnStr"), xlsx::Workbook::textConstant(data), sheet);
    }
    const QString templatePath = saveTemplate(book, QStringLiteral("All"));
    {
        // Neither a sheet nor a table is set, so Build has to go through the sheets itself and
        // take each one's stored query. Finish is not called either; the workbook must be handed
        // over all the same, and once for all sheets.
        TExcelReport report(log);
        report.SetTemplate(templatePath);
        report.Build();
    }
    EXPECT_EQ(log->entries, QStringList());
    ASSERT_EQ(opener.asked.size(), 1u) << "handed back as the build ends";
    const QString path = opener.asked[0].toLocalFile();
    const QJsonObject sheets =
        testsupport::readWithOpenpyxl({path})[path].toObject()[QStringLiteral("sheets")].toObject();
    // The first query leaves two names, sorted by the alphabet, so "Перший" comes second and lands
    // in row 3.
    EXPECT_EQ(cell(sheets[QStringLiteral("Два")].toObject(), "A3"), QStringLiteral("s:Перший"));
    EXPECT_EQ(cell(sheets[QStringLiteral("Один")].toObject(), "A2"), QStringLiteral("s:Шостий"));
    // The sheet without a query stays empty and, as the empty log above shows, this is not
    // reported as a problem.
    EXPECT_EQ(cell(sheets[QStringLiteral("Жодного")].toObject(), "A2"), QString());
}
