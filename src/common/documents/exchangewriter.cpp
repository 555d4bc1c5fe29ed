#include "common/documents/exchangewriter.h"

#include "common/documents/exchangerow.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "platform/core/variantnumbers.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/record.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/rowwriter.h"
#include "platform/sql/tablechange.h"

#include <QDate>

#include <algorithm>
#include <cstring>
#include <optional>

namespace documents {

ExchangeSource ExchangeSource::copy(const char *field, const char *column)
{
    return {field, column ? column : field};
}

ExchangeSource ExchangeSource::trimmedCopy(const char *field, const char *column)
{
    return {field, column ? column : field, true};
}

ExchangeSource ExchangeSource::sum(const char *field, const char *column, const char *added)
{
    ExchangeSource source = copy(field, column);
    source.added = added;
    return source;
}

ExchangeSource ExchangeSource::mappedCopy(const char *field, qint64 (*mapped)(qint64), const char *column)
{
    ExchangeSource source = copy(field, column);
    source.mapped = mapped;
    return source;
}

ExchangeSource ExchangeSource::computed(const char *field, std::function<QVariant(const ExchangeRow &row)> compute)
{
    return {field, nullptr, false, std::move(compute)};
}

ExchangeSource ExchangeSource::constant(const char *field, const QVariant &value)
{
    return {field, nullptr, false, {}, value};
}

ExchangeSource ExchangeSource::onlyWhen(ExchangeCondition condition) const
{
    ExchangeSource source = *this;
    source.when = condition;
    return source;
}

ExchangeSource ExchangeSource::cutTo(int characters) const
{
    ExchangeSource source = *this;
    source.length = characters;
    return source;
}

namespace {

bool isNumber(char type)
{
    return type == 'N' || type == 'F';
}

// Whether two cells hold one value. A text is compared by its characters:
// most texts of a row differ in their length or stand as they were.
bool sameCell(const data::MemCell &a, const data::MemCell &b)
{
    const qsizetype length = a.text.size();
    return a.kind == b.kind && a.null == b.null && a.word == b.word && b.text.size() == length
        && (length == 0 || a.text.data() == b.text.data()
            || std::memcmp(a.text.data(), b.text.data(), size_t(length) * sizeof(QChar)) == 0);
}

// One field a write fills, matched to the working table once: the source
// (none for a number no source names, written as 0), the file's field and
// the table's.
struct FieldStep {
    // How the value is found, from the source: a copy of the row's cell as
    // it stands, the others as ExchangeSource describes them.
    enum class Kind { Copy, Constant, Computed, Sum, Mapped };

    const ExchangeSource *source = nullptr;
    QString name;         // of the file's field
    char type = 'C';      // of the file's field
    bool letters = false; // through ToOemLetters
    int column = -1;      // of the table, for a copy; -1 when it has none
    int whenColumn = -1;  // of the table, for the condition of a copy
    int addedColumn = -1; // of the table, for the second amount of a sum
    int field = -1;       // of the file, found at the first record
    int copiedCell = -1;  // of the cells read from a row, for `column`; -1 none
    int testedCell = -1;  // for `whenColumn`
    int addedCell = -1;   // for `addedColumn`
    Kind kind = Kind::Copy;
    bool conditional = false; // a copy, a sum or a mapped copy taken only when its test holds
    // A constant's value as a cell; nothing for one only the row writer's
    // binding stores.
    std::optional<data::MemCell> fixed{};
    // The value the record's field holds from the row before: the same value
    // is not laid out again. Its text views the working table, which a write
    // does not change, or `kept`, the computed value it came from.
    std::optional<data::MemCell> last{};
    QVariant kept{};
    // The tested cell of the row before and whether the condition held for it.
    std::optional<data::MemCell> lastTested{};
    bool held = false;

    bool holds(const data::MemCell &cell) const { return last && sameCell(*last, cell); }
};

// A computed value as the cell of a table would hold it; nothing for a kind
// only the row writer's binding stores.
std::optional<data::MemCell> cellOfValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return data::MemCell{};
    if (value.metaType() == QMetaType::fromType<QString>())
        return data::MemCell{data::MemFieldKind::Text, false, 0, *static_cast<const QString *>(value.constData())};
    if (const auto integer = qz::integerOf(value))
        return data::MemCell{data::MemFieldKind::Integer, false, *integer};
    if (value.metaType() == QMetaType::fromType<data::Money>())
        return data::MemCell{data::MemFieldKind::Money, false,
                             static_cast<const data::Money *>(value.constData())->units()};
    if (value.metaType() == QMetaType::fromType<QDate>())
        return data::MemCell{data::MemFieldKind::Date, false,
                             static_cast<const QDate *>(value.constData())->toJulianDay()};
    return std::nullopt;
}

// Whether a text holds no half of a surrogate pair alone: most hold no
// surrogate at all, found in one pass without a branch a character.
bool validUtf16(QStringView text)
{
    const char16_t *const chars = text.utf16();
    bool surrogate = false;
    for (qsizetype i = 0; i < text.size(); ++i)
        surrogate |= (chars[i] & 0xF800) == 0xD800;
    return !surrogate || text.isValidUtf16();
}

bool named(const ExchangeField &field, const char *name)
{
    return field.def.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

FieldStep::Kind kindOf(const ExchangeSource &source)
{
    if (source.fixed)
        return FieldStep::Kind::Constant;
    if (source.compute)
        return FieldStep::Kind::Computed;
    if (source.added)
        return FieldStep::Kind::Sum;
    return source.mapped ? FieldStep::Kind::Mapped : FieldStep::Kind::Copy;
}

// The fields of a write in the order they are written: the sources, then the
// numbers no source names.
std::vector<FieldStep> stepsOf(const ExchangeLayout &layout, const data::MemTable &table)
{
    std::vector<FieldStep> steps;
    for (const ExchangeSource &source : layout.sources) {
        FieldStep step{&source, QString::fromLatin1(source.field)};
        step.kind = kindOf(source);
        step.conditional = source.when.has_value();
        if (source.fixed)
            step.fixed = cellOfValue(*source.fixed);
        for (const ExchangeField &field : layout.fields) {
            if (named(field, source.field)) {
                step.type = field.def.type;
                step.letters = field.convertLetters;
            }
        }
        if (source.column)
            step.column = table.fieldIndex(QString::fromLatin1(source.column));
        if (source.when)
            step.whenColumn = table.fieldIndex(QString::fromLatin1(source.when->column));
        if (source.added)
            step.addedColumn = table.fieldIndex(QString::fromLatin1(source.added));
        steps.push_back(step);
    }
    for (const ExchangeField &field : layout.fields) {
        const bool unnamed = std::none_of(layout.sources.begin(), layout.sources.end(),
                                          [&](const ExchangeSource &source) { return named(field, source.field); });
        if (unnamed && isNumber(field.def.type))
            steps.push_back({nullptr, field.def.name, field.def.type});
    }
    return steps;
}

// The columns of the table a row's cells are read from, each once however
// many steps copy or test it, the steps told where their cells come.
std::vector<int> readColumns(std::vector<FieldStep> &steps)
{
    std::vector<int> columns;
    const auto at = [&columns](int column) {
        if (column < 0)
            return -1;
        const auto read = std::find(columns.begin(), columns.end(), column);
        if (read != columns.end())
            return int(read - columns.begin());
        columns.push_back(column);
        return int(columns.size()) - 1;
    };
    for (FieldStep &step : steps) {
        step.copiedCell = at(step.column);
        step.testedCell = at(step.whenColumn);
        step.addedCell = at(step.addedColumn);
    }
    return columns;
}

// An amount as moneyOf() takes it: a null as 0; nothing for a cell of
// another kind.
std::optional<data::Money> amountOf(const data::MemCell &cell)
{
    if (cell.null)
        return data::Money();
    if (cell.kind != data::MemFieldKind::Money)
        return std::nullopt;
    return data::Money::fromUnits(cell.word);
}

} // namespace

class ExchangeWriter::Private {
public:
    Private(sql::Connection &connection, ExchangeLayout layout)
        : connection(connection),
          layout(std::move(layout))
    {
    }

    // The fields of the row writer, bound as they are (a text through the
    // letter routine where the layout says), one a step.
    sql::RowFields rowFields(const std::vector<FieldStep> &steps) const
    {
        sql::RowFields fields;
        for (const FieldStep &step : steps) {
            fields.push_back({step.name, sql::Query::ParameterType::Auto, QVariant(),
                              step.letters ? common::ToOemLetters : sql::RowField::TextConversion()});
        }
        return fields;
    }

    // The value of a step for the row, as a QVariant: a null number as 0.
    QVariant valueOf(const FieldStep &step, const ExchangeRow &row) const
    {
        QVariant value;
        if (!step.source)
            value = qint64(0);
        else if (step.source->fixed)
            value = *step.source->fixed;
        else if (step.source->compute)
            value = step.source->compute(row);
        else if (step.source->when && !step.source->when->holds(row.text(step.source->when->column).trimmed()))
            value = step.type == 'C' ? QVariant(QString()) : QVariant();
        else if (step.source->added)
            value = QVariant::fromValue(moneyOf(row.raw(step.source->column)) + moneyOf(row.raw(step.source->added)));
        else if (step.source->mapped)
            value = step.source->mapped(row.integer(step.source->column));
        else if (isNumber(step.type))
            value = row.number(step.source->column);
        else if (step.type == 'D')
            value = row.date(step.source->column);
        else {
            const QString text = row.text(step.source->column);
            value = copiedText(*step.source, text).toString();
        }
        if (isNumber(step.type) && value.isNull())
            value = qint64(0);
        return value;
    }

    // A copy's text as its source takes it: trimmed, cut.
    static QStringView copiedText(const ExchangeSource &source, QStringView text)
    {
        if (source.trimmed)
            text = text.trimmed();
        return source.length > 0 ? text.left(source.length) : text;
    }

    // Lays a text into its field; false for a text its kind or its
    // characters keep from going straight in.
    bool layOutText(dbf::RecordBuffer &record, const FieldStep &step, const data::MemCell &cell)
    {
        if (cell.kind == data::MemFieldKind::Integer) {
            const QString number = cell.null ? QString() : QString::number(cell.word);
            record.setText(step.field,
                           step.source && step.source->length > 0 ? number.left(step.source->length) : number);
            return true;
        }
        if (cell.kind != data::MemFieldKind::Text)
            return false;
        QStringView text = step.source ? copiedText(*step.source, cell.text) : cell.text;
        if (step.letters) {
            common::ToOemLettersInto(text, converted);
            text = converted;
        }
        if (!validUtf16(text))
            return false;
        record.setText(step.field, text);
        return true;
    }

    // Lays a value into its field as the row writer stores its QVariant
    // (a null number as 0); false, with the record to be laid out again, for
    // a value that does not go straight in.
    bool layOutCell(dbf::RecordBuffer &record, const FieldStep &step, const data::MemCell &cell)
    {
        if (isNumber(step.type)) {
            if (cell.null) {
                record.setNumber(step.field, qint64(0));
                return true;
            }
            if (cell.kind == data::MemFieldKind::Integer) {
                record.setNumber(step.field, cell.word);
                return true;
            }
            if (cell.kind != data::MemFieldKind::Money)
                return false;
            // The amount in ten-thousandths, rounded to the field as its
            // exact text would be (past 18 digits that text does not parse:
            // left to the binding).
            constexpr qint64 kLongest = 999'999'999'999'999'999;
            if (cell.word > kLongest || cell.word < -kLongest)
                return false;
            record.setNumber(step.field, dbf::Decimal{cell.word, 4});
            return true;
        }
        if (step.type == 'D') {
            if (cell.null) {
                record.setBlank(step.field);
                return true;
            }
            if (cell.kind != data::MemFieldKind::Date)
                return false;
            const QDate date = QDate::fromJulianDay(cell.word);
            record.setDate(step.field, date.isValid() && date.year() >= 0 && date.year() <= 9999 ? date : QDate());
            return true;
        }
        if (step.type != 'C')
            return false;
        return layOutText(record, step, cell);
    }

    // Lays row `row` into the record field by field; false when a value
    // needs the row writer's own binding.
    bool layOut(dbf::RecordBuffer &record, std::vector<FieldStep> &steps, const data::MemTable &table, int row)
    {
        table.cells(row, columns, cells.data());
        for (FieldStep &step : steps) {
            const data::MemCell *const cell = cellOf(step, table, row);
            if (cell && step.holds(*cell))
                continue;
            if (!cell || !layOutCell(record, step, *cell)) {
                forgetLast(steps);
                return false;
            }
            keep(step, *cell);
        }
        return true;
    }

    // Keeps the value laid out in the step's field; a computed one with the
    // text its cell views.
    void keep(FieldStep &step, const data::MemCell &cell)
    {
        if (step.kind != FieldStep::Kind::Computed) {
            step.last = cell;
            return;
        }
        std::swap(step.kept, computed);
        step.last = cellOfValue(step.kept);
    }

    // The value of a step for the row as a cell: one of the cells read, or
    // `derived` (a computed one viewing `computed`); null for a value only
    // the row writer's binding stores.
    const data::MemCell *cellOf(FieldStep &step, const data::MemTable &table, int row)
    {
        switch (step.kind) {
        case FieldStep::Kind::Constant:
            return step.fixed ? &*step.fixed : nullptr;
        case FieldStep::Kind::Computed:
            computed = step.source->compute(ExchangeRow(table, row, indexes));
            return derive(cellOfValue(computed));
        default:
            break;
        }
        if (step.conditional && !conditionHolds(step, cellAt(step.testedCell), table, row))
            return derive(data::MemCell{});
        const data::MemCell &copied = cellAt(step.copiedCell);
        if (step.kind == FieldStep::Kind::Sum) {
            const std::optional<data::Money> first = amountOf(copied);
            const std::optional<data::Money> second = amountOf(cellAt(step.addedCell));
            if (!first || !second)
                return nullptr;
            return derive(data::MemCell{data::MemFieldKind::Money, false, (*first + *second).units()});
        }
        if (step.kind == FieldStep::Kind::Mapped) {
            if (!copied.null && copied.kind != data::MemFieldKind::Integer)
                return nullptr;
            return derive(
                data::MemCell{data::MemFieldKind::Integer, false, step.source->mapped(copied.null ? 0 : copied.word)});
        }
        return &copied;
    }

    const data::MemCell *derive(const std::optional<data::MemCell> &cell)
    {
        if (!cell)
            return nullptr;
        derived = *cell;
        return &derived;
    }

    // A cell read from the row; a null for none.
    const data::MemCell &cellAt(int at) const
    {
        static const data::MemCell kNone{};
        return at < 0 ? kNone : cells[size_t(at)];
    }

    // Whether the condition of a step's copy holds for the row, tested again
    // only for another value than the row before's; a condition on a field
    // that is not a text is read through its text.
    static bool conditionHolds(FieldStep &step, const data::MemCell &cell, const data::MemTable &table, int row)
    {
        if (step.lastTested && sameCell(*step.lastTested, cell))
            return step.held;
        const ExchangeCondition &when = *step.source->when;
        step.held = cell.kind == data::MemFieldKind::Text
            ? when.holds(cell.text.trimmed())
            : when.holds(table.value(row, step.whenColumn).toString().trimmed());
        step.lastTested = cell;
        return step.held;
    }

    // After a record laid out otherwise, every field is laid out anew.
    static void forgetLast(std::vector<FieldStep> &steps)
    {
        for (FieldStep &step : steps)
            step.last.reset();
    }

    sql::Connection &connection;
    ExchangeLayout layout;
    ExchangeFieldIndexes indexes; // of the columns the computed values read
    QString converted;            // the last text through the letter routine
    std::vector<int> columns;     // read from each row
    std::vector<data::MemCell> cells;
    QVariant computed;     // the last value a source computed
    data::MemCell derived; // the last value a source made of the row's cells
};

ExchangeWriter::ExchangeWriter(sql::Connection &connection, ExchangeLayout layout)
    : d(std::make_unique<Private>(connection, std::move(layout)))
{
}

ExchangeWriter::~ExchangeWriter() = default;

void ExchangeWriter::write(const QString &fileName, const data::MemTable &table, const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    int row = rows.front();
    try {
        // The rows go straight into the records of one change of the file:
        // its lock is taken once and its header written once, at the commit.
        sql::TableChange change(d->connection, fileName);
        std::vector<FieldStep> steps = stepsOf(d->layout, table);
        d->columns = readColumns(steps);
        d->cells.resize(d->columns.size());
        const sql::RowWriter writer(change, d->rowFields(steps));
        // Made once: a function of this size is allocated where it is made.
        const std::function<bool(dbf::RecordBuffer &)> layOut = [&](dbf::RecordBuffer &record) {
            if (!steps.empty() && steps.front().field < 0) {
                for (FieldStep &step : steps)
                    step.field = record.fieldIndex(step.name);
            }
            return d->layOut(record, steps, table, row);
        };
        for (int next : rows) {
            row = next;
            const auto laidOut = writer.appendLaidOut(layOut);
            if (!laidOut) {
                const ExchangeRow values(table, row, d->indexes);
                writer.append([&](size_t i) { return d->valueOf(steps[i], values); });
            }
        }
        row = -1;
        change.commit();
    } catch (const dbf::FieldValueError &error) {
        // The file is the program's work file, which the user never sees:
        // the row's document is named in its place.
        throw ExchangeWriteError(
            QStringLiteral("%1: поле %2: %3").arg(d->layout.documentName(table, row), error.field(), error.fault()));
    } catch (const qz::Error &error) {
        if (row < 0)
            throw ExchangeWriteError(error.message());
        throw ExchangeWriteError(d->layout.documentName(table, row) + QStringLiteral(": ") + error.message());
    }
}

void ExchangeWriter::append(const QString &fileName, const data::MemTable &table, int row)
{
    write(fileName, table, {row});
}

} // namespace documents
