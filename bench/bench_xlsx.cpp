// Filling a report template with 50 000 rows of 20 columns (texts, codes,
// amounts, dates and one formula column) and saving it, against writing the
// same cells, formulas and formats with libxlsxwriter. Both deflate at zlib's
// default level.
//
//     build-NAME/bench/bench_xlsx --benchmark_format=json
//
// The rows are generated once per run; the template and the saved files lie
// in a folder under the temporary folder (QDir::tempPath(), TMPDIR) that is
// removed at exit.
//
// BM_FillTemplateMemory and its baseline report the peak memory a row of
// each, at 10 000 and 50 000 rows, measured in a child process (peakmemory.h).

#include "peakmemory.h"

#include "platform/data/money.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 50000;
constexpr int kColumns = 20;
constexpr int kCaptionRow = 1;
constexpr int kBandRow = 2;

enum class Kind { Text, Integer, Amount, Date, Formula };

struct Column {
    const char *caption;
    Kind kind;
};

// The payment instructions of a register, the last column the amount with
// the earlier payment: G + H.
constexpr std::array<Column, kColumns> kLayout = {{
    {"№ з/п", Kind::Integer},
    {"№ док-та", Kind::Text},
    {"Дата док-та", Kind::Date},
    {"КВК", Kind::Integer},
    {"КПК", Kind::Integer},
    {"КЕКВ", Kind::Integer},
    {"Сума", Kind::Amount},
    {"Поп.оплата", Kind::Amount},
    {"Код отримувача", Kind::Text},
    {"Отримувач", Kind::Text},
    {"Рахунок отримувача", Kind::Text},
    {"Призначення платежу", Kind::Text},
    {"Дата ФЗ", Kind::Date},
    {"№ ФЗ", Kind::Text},
    {"Податок", Kind::Amount},
    {"Утримання", Kind::Amount},
    {"МФО", Kind::Integer},
    {"Бюджет", Kind::Text},
    {"КПОЛ", Kind::Integer},
    {"Разом", Kind::Formula},
}};

const char *numberFormatOf(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return "@";
    case Kind::Integer:
        return "0";
    case Kind::Date:
        return "dd.mm.yyyy";
    default:
        return "#,##0.00";
    }
}

// One generated cell: what the report engine gets from a data set, and the
// same value as libxlsxwriter takes it.
struct Value {
    QString text;
    qint64 integer = 0;
    data::Money amount;
    QDate date;
    std::string utf8;
    double number = 0;
};

struct Generated {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/qz-bench-xlsx-XXXXXX")};
    QString templatePath;
    std::vector<std::array<Value, kColumns - 1>> rows;

    Generated()
    {
        if (!folder.isValid()) {
            std::fprintf(stderr, "bench_xlsx: cannot make a folder under %s\n", qPrintable(QDir::tempPath()));
            std::exit(1);
        }
        templatePath = folder.filePath(QStringLiteral("Bench.xltx"));
        writeTemplate();
        rows.resize(kRows);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns - 1; ++c) {
                Value &value = rows[std::size_t(r)][std::size_t(c)];
                switch (kLayout[std::size_t(c)].kind) {
                case Kind::Text:
                    value.text = textOf(r, c);
                    value.utf8 = value.text.toStdString();
                    break;
                case Kind::Integer:
                    value.integer = 1000 + (qint64(r) * 7919 + c * 104729) % 9000000;
                    value.number = double(value.integer);
                    break;
                case Kind::Amount:
                    value.amount = data::Money::fromUnits((qint64(r) * 982451653 + c) % 10000000000 - 10000);
                    value.number = value.amount.toExactString().toDouble();
                    break;
                case Kind::Date:
                    value.date = QDate(2024, 1, 1).addDays((r + c) % 700);
                    value.number = double(QDate(1899, 12, 30).daysTo(value.date));
                    break;
                case Kind::Formula:
                    break;
                }
            }
        }
    }

    static QString textOf(int r, int c)
    {
        switch (c) {
        case 1:
        case 13:
            return QString::number(r + 1).rightJustified(6, u'0');
        case 8:
            return QString::number(1234567 + r).rightJustified(8, u'0');
        case 9:
            return QStringLiteral("ТОВ \"Постачальник № %1\"").arg(r % 997);
        case 10:
            return QStringLiteral("UA%1").arg(qint64(r) * 131 + 213223130000026007LL);
        case 11:
            return QStringLiteral("Оплата за постачання товарів згідно з договором № %1 від 12.03.2024, без ПДВ")
                .arg(r % 4001);
        default:
            return QStringLiteral("990000000%1").arg(r % 10);
        }
    }

    // The caption row, the band row with a format per column and the formula
    // G + H in the last one, an empty spacer row and the totals under it.
    void writeTemplate() const
    {
        xlsx::Workbook book = xlsx::Workbook::blank();
        xlsx::Sheet sheet = book.sheet(0);
        xlsx::CellStyle caption;
        caption.bold = true;
        caption.border = true;
        caption.wrap = true;
        const int captionStyle = book.addStyle(caption);
        const int totalsRow = kBandRow + 2;
        for (int c = 1; c <= kColumns; ++c) {
            const Column &column = kLayout[std::size_t(c - 1)];
            sheet.setText(xlsx::CellRef(kCaptionRow, c), QString::fromUtf8(column.caption));
            sheet.setStyle(xlsx::CellRef(kCaptionRow, c), captionStyle);
            xlsx::CellStyle band;
            band.border = true;
            band.numberFormat = QString::fromLatin1(numberFormatOf(column.kind));
            sheet.setStyle(xlsx::CellRef(kBandRow, c), book.addStyle(band));
            if (column.kind == Kind::Amount || column.kind == Kind::Formula) {
                const QString letter = xlsx::CellRef::columnName(c);
                sheet.setFormula(xlsx::CellRef(totalsRow, c),
                                 QStringLiteral("SUM(%1%2:%1%3)").arg(letter).arg(kBandRow).arg(kBandRow + 1));
            }
        }
        sheet.setFormula(xlsx::CellRef(kBandRow, kColumns), QStringLiteral("G%1+H%1").arg(kBandRow));
        book.save(templatePath, xlsx::FileKind::Template);
    }
};

const Generated &generated()
{
    static const Generated data;
    return data;
}

// What the report engine does for one sheet: make room under the band, fill
// the band down, write the values of the first `rows` rows by type, save.
void fillTemplate(const Generated &data, int rows, const QString &output)
{
    xlsx::Workbook book = xlsx::Workbook::open(data.templatePath);
    xlsx::Sheet sheet = book.sheet(0);
    const xlsx::CellRange used = sheet.usedRange();
    sheet.moveRows(kBandRow + 1, used.last.row(), rows - 1);
    sheet.fillDown(kBandRow, kBandRow + rows - 1, 1, kColumns);
    for (int r = 0; r < rows; ++r) {
        const int row = kBandRow + r;
        for (int c = 0; c < kColumns - 1; ++c) {
            const Value &value = data.rows[std::size_t(r)][std::size_t(c)];
            const xlsx::CellRef ref(row, c + 1);
            switch (kLayout[std::size_t(c)].kind) {
            case Kind::Text:
                sheet.setText(ref, value.text);
                break;
            case Kind::Integer:
                sheet.setInteger(ref, value.integer);
                break;
            case Kind::Amount:
                sheet.setMoney(ref, value.amount);
                break;
            case Kind::Date:
                sheet.setDate(ref, value.date);
                break;
            case Kind::Formula:
                break;
            }
        }
    }
    book.save(output);
}

// The same cells, formats, formulas and totals written by libxlsxwriter;
// false when it could not save.
bool writeBaseline(const Generated &data, int rows, const std::string &output)
{
    lxw_workbook *book = workbook_new(output.c_str());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *caption = workbook_add_format(book);
    format_set_bold(caption);
    format_set_border(caption, LXW_BORDER_THIN);
    format_set_text_wrap(caption);
    std::array<lxw_format *, kColumns> band{};
    for (int c = 0; c < kColumns; ++c) {
        band[std::size_t(c)] = workbook_add_format(book);
        format_set_border(band[std::size_t(c)], LXW_BORDER_THIN);
        format_set_num_format(band[std::size_t(c)], numberFormatOf(kLayout[std::size_t(c)].kind));
        worksheet_write_string(sheet, kCaptionRow - 1, lxw_col_t(c), kLayout[std::size_t(c)].caption, caption);
    }
    for (int r = 0; r < rows; ++r) {
        const lxw_row_t row = lxw_row_t(kBandRow - 1 + r);
        for (int c = 0; c < kColumns; ++c) {
            lxw_format *format = band[std::size_t(c)];
            const lxw_col_t column = lxw_col_t(c);
            if (kLayout[std::size_t(c)].kind == Kind::Formula) {
                const std::string formula = "=G" + std::to_string(row + 1) + "+H" + std::to_string(row + 1);
                worksheet_write_formula(sheet, row, column, formula.c_str(), format);
                continue;
            }
            const Value &value = data.rows[std::size_t(r)][std::size_t(c)];
            if (kLayout[std::size_t(c)].kind == Kind::Text)
                worksheet_write_string(sheet, row, column, value.utf8.c_str(), format);
            else
                worksheet_write_number(sheet, row, column, value.number, format);
        }
    }
    const lxw_row_t totals = lxw_row_t(kBandRow + rows); // under the spacer row
    for (int c = 0; c < kColumns; ++c) {
        const Kind kind = kLayout[std::size_t(c)].kind;
        if (kind != Kind::Amount && kind != Kind::Formula)
            continue;
        const std::string letter = xlsx::CellRef::columnName(c + 1).toStdString();
        const std::string formula =
            "=SUM(" + letter + std::to_string(kBandRow) + ":" + letter + std::to_string(kBandRow + rows) + ")";
        worksheet_write_formula(sheet, totals, lxw_col_t(c), formula.c_str(), nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

void BM_FillTemplate(benchmark::State &state)
{
    const Generated &data = generated();
    const QString output = data.folder.filePath(QStringLiteral("filled.xlsx"));
    for (auto _ : state)
        fillTemplate(data, kRows, output);
    state.counters["cells"] = double(kRows) * kColumns;
}
BENCHMARK(BM_FillTemplate)->Unit(benchmark::kMillisecond);

void BM_FillTemplateBaseline(benchmark::State &state)
{
    const Generated &data = generated();
    const std::string output = data.folder.filePath(QStringLiteral("baseline.xlsx")).toStdString();
    for (auto _ : state) {
        if (!writeBaseline(data, kRows, output)) {
            state.SkipWithError("libxlsxwriter could not save");
            break;
        }
    }
    state.counters["cells"] = double(kRows) * kColumns;
}
BENCHMARK(BM_FillTemplateBaseline)->Unit(benchmark::kMillisecond);

// The peak memory of filling and saving the first N rows (the argument),
// a row of 20 cells, beyond the generated values; once, in a child process.
void BM_FillTemplateMemory(benchmark::State &state)
{
    const Generated &data = generated();
    const int rows = int(state.range(0));
    const QString output = data.folder.filePath(QStringLiteral("memory.xlsx"));
    MemoryUse use;
    for (auto _ : state)
        use = measureMemory([] {}, [&] { fillTemplate(data, rows, output); });
    state.counters["peak_B_per_row"] = use.peakBytes / rows;
}
BENCHMARK(BM_FillTemplateMemory)->Arg(10000)->Arg(kRows)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillTemplateMemoryBaseline(benchmark::State &state)
{
    const Generated &data = generated();
    const int rows = int(state.range(0));
    const std::string output = data.folder.filePath(QStringLiteral("memory-baseline.xlsx")).toStdString();
    MemoryUse use;
    for (auto _ : state) {
        use = measureMemory([] {},
                            [&] {
                                if (!writeBaseline(data, rows, output))
                                    throw std::runtime_error("libxlsxwriter could not save");
                            });
    }
    state.counters["peak_B_per_row"] = use.peakBytes / rows;
}
BENCHMARK(BM_FillTemplateMemoryBaseline)->Arg(10000)->Arg(kRows)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
