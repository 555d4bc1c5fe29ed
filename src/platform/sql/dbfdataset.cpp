/*
 * Gives a cursor over the records of one DBF file that are not marked deleted, with editing of one
 * record at a time. Opening collects the indexes of those records; the cursor is a place in that
 * list, and a record's bytes are read from the table when a value is asked for. Changes go through
 * a separate record buffer: edit() or append() fills it, setFieldValue() alters it, post() writes
 * it out and cancel() drops it. While the buffer exists, fields are read from it and not from the
 * cursor's record.
 */
#include "platform/sql/dbfdataset.h"

#include "platform/core/filenames.h"
#include "platform/core/variantnumbers.h"

#include "platform/data/money.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace sql {

namespace {

QVariant valueOf(const dbf::RecordRef &record, const dbf::Field &field, int index)
{
    switch (field.type) {
    case 'N':
    case 'F': {
        const auto number = record.number(index);
        if (!number)
            return QVariant();
        // The scale is checked as well as the field: a field declared without decimals may still
        // hold 1.5, mantissa 15 and scale 1, which must not be read as 15.
        if (field.decimals == 0 && number->scale == 0)
            return QVariant(qint64(number->mantissa));
        // Passed on as decimal text, so an amount never goes through a binary double.
        return QVariant::fromValue(data::Money::parse(QString::fromStdString(number->toString())));
    }
    case 'D': {
        const auto date = record.date(index);
        return date ? QVariant(*date) : QVariant();
    }
    case 'L':
        return QVariant(record.logical(index));
    case 'I':
        return QVariant(qint64(record.number(index)->mantissa));
    case 'Y':
    case 'B': {
        const auto number = record.number(index);
        if (!number)
            return QVariant();
        if (field.type == 'B')
            return QVariant(number->toDouble());
        return QVariant::fromValue(data::Money::parse(QString::fromStdString(number->toString())));
    }
    case 'T': {
        const auto dateTime = record.dateTime(index);
        return dateTime ? QVariant(*dateTime) : QVariant();
    }
    default:
        return QVariant(record.text(index));
    }
}

// The kind of the value picks the setter, and the field's type matters only for booleans and
// integers. Null is handled first and blanks the field.
void store(dbf::RecordBuffer &record, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        record.setBlank(index);
        return;
    }
    if (value.metaType() == QMetaType::fromType<data::Money>()) {
        record.setNumber(index, std::string_view(value.value<data::Money>().toExactString().toStdString()));
        return;
    }
    const char type = record.header().fields[size_t(index)].type;
    if (value.metaType().id() == QMetaType::Bool) {
        if (type == 'L')
            record.setLogical(index, value.toBool());
        else
            record.setNumber(index, qint64(value.toBool() ? 1 : 0));
    } else if (const auto integer = qz::integerOf(value)) {
        if (type == 'C')
            record.setText(index, value.toString());
        else
            record.setNumber(index, *integer);
    } else if (const auto number = qz::floatOf(value)) {
        record.setNumber(index, *number);
    } else if (value.metaType().id() == QMetaType::QDate) {
        record.setDate(index, value.toDate());
    } else if (value.metaType().id() == QMetaType::QDateTime) {
        // The time of day is dropped.
        record.setDate(index, value.toDateTime().date());
    } else {
        record.setText(index, value.toString());
    }
}

} // namespace

// `position` runs from 0 to live.size(), the latter meaning the end. `editing` has a meaning only
// while `buffer` is set.
class DbfDataset::Private {
public:
    QString tableName;
    std::optional<dbf::CodePage> codePage;
    std::unique_ptr<dbf::DbfTable> table;
    std::vector<int> live;                   // indexes of the live records
    size_t position = 0;                     // in `live`
    std::optional<dbf::RecordBuffer> buffer; // the record being edited or appended
    int editing = -1;                        // index of the edited record; -1 while appending

    dbf::DbfTable &open() const
    {
        if (!table)
            throw dbf::DbfError(QStringLiteral("Файл %1 не відкрито").arg(qz::nativeName(tableName)));
        return *table;
    }

    // Needs an open table and leaves `position` alone, so the caller must set or clamp it
    // afterwards.
    void readLive()
    {
        live.clear();
        for (auto scan = table->scan(); scan.next();) {
            if (!scan.record().isDeleted())
                live.push_back(scan.index());
        }
    }

    // Goes through open(), so a closed dataset throws here before locate() or fieldValue()
    // dereferences `table`.
    int field(QStringView name) const { return open().fieldIndex(name); }
};

DbfDataset::DbfDataset()
    : d(std::make_unique<Private>())
{
}

DbfDataset::~DbfDataset() = default;

const QString &DbfDataset::tableName() const
{
    return d->tableName;
}

void DbfDataset::setTableName(const QString &path)
{
    close();
    d->tableName = path;
}

std::optional<dbf::CodePage> DbfDataset::codePage() const
{
    return d->codePage;
}

void DbfDataset::setCodePage(std::optional<dbf::CodePage> page)
{
    close();
    d->codePage = page;
}

dbf::CodePage DbfDataset::effectiveCodePage() const
{
    return d->open().codePage();
}

void DbfDataset::open()
{
    // Closing first means that a file that fails to open leaves the dataset closed, not on the old
    // table.
    close();
    d->table = std::make_unique<dbf::DbfTable>(d->tableName, dbf::DbfTable::OpenOptions{d->codePage});
    d->readLive();
    d->position = 0;
}

void DbfDataset::refresh()
{
    if (!d->table)
        return;
    d->table->refresh();
    d->readLive();
    // The place is kept by number, not by record: at position 7 with 5 records left, the cursor
    // lands on 5, the end.
    d->position = std::min(d->position, d->live.size());
}

// An edit not yet posted is lost; the file name and code page stay for the next open().
void DbfDataset::close()
{
    d->buffer.reset();
    d->table.reset();
    d->live.clear();
    d->position = 0;
}

bool DbfDataset::isOpen() const
{
    return d->table != nullptr;
}

const dbf::DbfHeader &DbfDataset::header() const
{
    return d->open().header();
}

int DbfDataset::recordCount() const
{
    return int(d->live.size());
}

void DbfDataset::first()
{
    d->position = 0;
}

void DbfDataset::next()
{
    if (d->position < d->live.size())
        ++d->position;
}

bool DbfDataset::isEof() const
{
    return d->position >= d->live.size();
}

// Searches from the first record wherever the cursor is, and moves the cursor only on a match.
bool DbfDataset::locate(QStringView field, const QVariant &value)
{
    const int index = d->field(field);
    const QString wanted = value.toString();
    for (size_t i = 0; i < d->live.size(); ++i) {
        const dbf::RecordBuffer record = d->table->readRecord(d->live[i]);
        const QVariant here = valueOf(record.view(), d->table->header().fields[size_t(index)], index);
        // Comparing texts too lets the number 5 match "5", and an empty value match a null field.
        if (here == value || here.toString() == wanted) {
            d->position = i;
            return true;
        }
    }
    return false;
}

QVariant DbfDataset::fieldValue(QStringView field) const
{
    const int index = d->field(field);
    const dbf::Field &f = d->table->header().fields[size_t(index)];
    // Checked before the end test, so a record being appended to an empty file can be read.
    if (d->buffer)
        return valueOf(d->buffer->view(), f, index);
    if (isEof())
        return QVariant();
    return valueOf(d->table->readRecord(d->live[d->position]).view(), f, index);
}

void DbfDataset::edit()
{
    dbf::DbfTable &table = d->open();
    if (isEof())
        throw dbf::DbfError(QStringLiteral("У файлі %1 немає поточного запису").arg(qz::nativeName(d->tableName)));
    // Kept apart from the cursor, so post() writes to this record even if the cursor has moved
    // since.
    d->editing = d->live[d->position];
    d->buffer = table.readRecord(d->editing);
}

void DbfDataset::append()
{
    d->editing = -1;
    d->buffer = d->open().blankRecord();
}

void DbfDataset::setFieldValue(QStringView field, const QVariant &value)
{
    if (!d->buffer)
        throw dbf::DbfError(QStringLiteral("Запис файлу %1 не редагується").arg(qz::nativeName(d->tableName)));
    store(*d->buffer, d->field(field), value);
}

void DbfDataset::post()
{
    if (!d->buffer)
        return;
    dbf::DbfTable &table = d->open();
    if (d->editing >= 0) {
        table.update(d->editing, *d->buffer);
    } else {
        const int index = table.append(*d->buffer);
        // The new record joins the list and becomes current without a new scan.
        d->live.push_back(index);
        d->position = d->live.size() - 1;
    }
    // Dropped only after the write, so when that throws the edit is still there to correct or
    // cancel.
    d->buffer.reset();
}

void DbfDataset::cancel()
{
    d->buffer.reset();
}

bool DbfDataset::isEditing() const
{
    return d->buffer.has_value();
}

} // namespace sql
