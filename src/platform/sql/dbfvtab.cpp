/*
** A virtual table over one DBF file, through the DBF layer.
**
**     CREATE VIRTUAL TABLE temp."Rsk.dbf" USING dbf('/folder/Rsk.dbf');
**     CREATE VIRTUAL TABLE temp.tbSrc USING dbf('/folder/ZdbriT.dbf', 866);
**
** Arguments: the path of the file; optionally the code page of its text
** (866 or 1251; by default the one its header names or its first record
** shows). Columns are the file's fields in their order, typed as
** declaredType() says (see dbfcolumns.h):
**
**     SELECT Sk, Nsk FROM "Rsk.dbf" WHERE Sk = 1 ORDER BY Nsk;
**     INSERT INTO "Rsk.dbf" (Sk, Nsk) VALUES (7, 'Інші');  -- other fields blank
**     UPDATE "Rsk.dbf" SET Nsk = 'Загальний' WHERE Sk = 1; -- writes Nsk only
**     DELETE FROM "Rsk.dbf" WHERE Sk = 7;                  -- sets the deletion flag
**
** The rowid is the record number (from 1). Deleted records are hidden. Values
** read: C right-trimmed text, N and F INTEGER without decimals and REAL with
** them (blank 0, a field holding no number NULL), D 'YYYY-MM-DD' or NULL, L 0/1;
** the binary fields of other writers I INTEGER, Y and B REAL, T
** 'YYYY-MM-DD hh:mm:ss' or NULL (written only as NULL, which empties them).
** Values written: NULL and '' give blanks; numbers are rounded to the field's
** decimals; a value that does not fit its field is an error naming the file,
** the field and the value, and the statement leaves the file as it was.
** Records a statement appends are counted in the header when it ends; when
** that write fails for one file, every file the statement wrote is put back
** as it was and the statement fails naming that file. A statement run while
** the table is in a change of several statements (sql::TableChange) joins
** that change: its records are counted when the change commits, and when it
** fails the whole change is put back and ended. A table is compared with
** its file (DbfTable::refresh()) once a statement run: the first walk of the
** run reads what another program wrote before it, and the walks after it,
** one a row in a correlated look-up, read the file as that one found it.
** Equalities on fields are answered from an index of the values of all of
** them from their second look-up in a run on (DbfKeyLookups), whatever the
** order of their terms, so that a correlated look-up by key reads the
** records of its key alone. A C field equals a number as SQLite decides, as
** a text or as a number ("05", " 5" and "5.0" equal 5 where the number is a
** column's, a cast's or a subquery's), an N field a text that reads as its
** number ('0350021' equals 350021), and the rowid a real or a text that
** reads as its number (2.0, '2'). QZ_IN_LIST (textlist.h) on a C field is
** the module's own constraint, checked on the records exactly, which SQLite
** then does not test again:
**
**     SELECT rowid FROM "Zmpv_26.dbf" WHERE QZ_IN_LIST(Nom, '["7","12"]');
*/
#include "platform/sql/dbfvtab.h"

#include "platform/core/codepage.h"
#include "platform/core/filenames.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/dbfkeyindex.h"
#include "platform/sql/numericreading.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/textlist.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sql {

namespace {

// The module on one database handle: the connection's list of attached
// tables and the statement runs begun on the handle, counted as SQLite
// starts each (SQLITE_TRACE_STMT).
struct DbfModule {
    DbfVtabRegistry *registry;
    quint64 runs = 1; // from 1: a table compared in no run holds 0
};

// One table: the file and the registry it is listed in.
struct DbfVtab {
    sqlite3_vtab base;                    // must come first
    std::unique_ptr<dbf::DbfTable> table; // the file
    QString name;                         // SQL name, lower case, for the registry
    DbfModule *module;                    // the module it was made by
    quint64 refreshedRun = 0;             // the run whose first walk compared it with its file; 0 none
    bool joined = false;                  // the running statement joined a change begun before it
    DbfKeyLookups lookups;                // the key indexes of the run going on
};

// Plans of xBestIndex, in idxNum:
//   0                 full scan
//   1                 rowid = argv[0]
//   2 | column << 8   column = argv[0], and each column listed in idxStr
//                     equal to the next argv, the columns in the order of the
//                     fields whatever the order of the terms: checked on the
//                     record's bytes before SQLite tests the row again (omit
//                     is never set, so the pre-checks only have to keep every
//                     row SQLite would take: a C field against a number is
//                     kept when it reads as the number too); from the run's
//                     second look-up of the same fields on, only the records
//                     the key index of all of them gives for the values are
//                     read; an IN list on a C field SQLite lists first ("i"
//                     after colUsed in idxStr) comes in argv[0] whole and is
//                     checked on the records the other fields' key gives, or
//                     on every record when there are none (TextList); so is
//                     the list of QZ_IN_LIST on a C field ("t" instead, its
//                     value in argv[0]), which takes the place of an IN list
//                     and is checked exactly: its omit is set
//   4 | column << 8   a range on an N, F or D column, checked the same way:
//     | 16 [| 32]     a lower bound is argv[0] (32: it is exclusive, ">")
//     | 64 [| 128]    an upper bound is the next argv (128: exclusive, "<")
//   | 8               the walk goes from the last record back to the first:
//                     the statement's only order is rowid descending, which
//                     the walk gives (so "ORDER BY rowid DESC LIMIT 1" reads
//                     the last records alone)
// Every plan but the rowid one passes in idxStr the columns the statement
// reads (colUsed, in hex), so that a scan can fetch their bytes early, then
// the columns of the further equalities (",column" each).
constexpr int kPlanRowid = 1;
constexpr int kPlanEquality = 2;
constexpr int kPlanRange = 4;
constexpr int kPlanBackwards = 8;
constexpr int kRangeLow = 16;
constexpr int kRangeLowStrict = 32;
constexpr int kRangeHigh = 64;
constexpr int kRangeHighStrict = 128;

// The constraint op of QZ_IN_LIST(column, list) (dbfvtabFindFunction()).
constexpr int kInListConstraint = SQLITE_INDEX_CONSTRAINT_FUNCTION;

// One end of a range on an N, F or D field: a number, or an ISO date text.
struct Bound {
    double number = 0;
    QByteArray date; // empty for a number
    bool strict = false;
};

// An IN list on a C field: the field, without the padding on its right,
// holds one of `values`, each the bytes that read as a text of the list, or
// reads as a number near one of `numbers`, the list's numbers (SQLite keeps
// a list's values as numbers only where it compares them as numbers). Keeps
// every record SQLite takes where each byte of the code page reads as a
// character of its own (bytesOfCharacters()); with no numbers, exactly the
// records whose text is one of the list's.
struct TextList {
    int column = 0;
    std::vector<QByteArray> values; // sorted
    std::vector<double> numbers;    // sorted

    bool holds(const dbf::RecordRef &record) const
    {
        const QByteArrayView field = trimmed(record.raw(column));
        const auto found =
            std::lower_bound(values.begin(), values.end(), field, [](const QByteArray &value, QByteArrayView bytes) {
                return QByteArrayView(value).compare(bytes) < 0;
            });
        if (found != values.end() && QByteArrayView(*found) == field)
            return true;
        const std::optional<double> reading = numbers.empty() ? std::nullopt : numericReading(field);
        if (!reading)
            return false;
        const NumberNear near(*reading);
        const auto number = std::lower_bound(numbers.begin(), numbers.end(), near.low);
        return number != numbers.end() && near.holds(*number);
    }
};

// One walk over the records.
struct DbfCursor {
    sqlite3_vtab_cursor base;                     // must come first
    std::optional<dbf::DbfTable::Scanner> scan;   // records present when the walk began
    bool atEnd = true;                            // the scan has passed its last record
    std::optional<dbf::RecordBuffer> single;      // the record of a rowid look-up
    int singleIndex = 0;                          // its index
    bool singleDone = true;                       // the rowid look-up has been read
    bool backwards = false;                       // a walk back: `single` is the record stood on
    std::vector<Equality> equalities;             // the equality pre-checks, texts first
    std::optional<TextList> list;                 // the IN list checked exactly
    bool nothing = false;                         // an equality can match no row
    bool byKey = false;                           // a walk of the records of a key
    std::vector<int> keyed;                       // its records left to read, the next last
    std::vector<std::pair<int, int>> used;        // byte ranges [first, last] of the fields read
    std::shared_ptr<const dbf::DbfHeader> header; // the fields, as the walk began
    dbf::RecordRef current{QByteArrayView(), nullptr, dbf::CodePage::Cp866}; // the record stood on
    FieldResults results;                                                    // makes the values of the record's fields
    int rangeColumn = -1;                                                    // field of the range pre-check, or -1
    std::optional<Bound> low;                                                // the range's lower bound
    std::optional<Bound> high;                                               // the range's upper bound
};

DbfVtab *vtabOf(sqlite3_vtab_cursor *cursor)
{
    return reinterpret_cast<DbfVtab *>(cursor->pVtab);
}

// Reports an error of ours through zErrMsg.
int fail(sqlite3_vtab *vtab, const QString &message, int code = SQLITE_ERROR)
{
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
    return code;
}

// Runs a method body, turning every exception into an SQLite error.
template <typename Body>
int guarded(sqlite3_vtab *vtab, Body body)
{
    try {
        return body();
    } catch (const qz::Error &e) {
        return fail(vtab, e.message());
    } catch (const std::bad_alloc &) {
        return SQLITE_NOMEM;
    } catch (const std::exception &e) {
        return fail(vtab, QString::fromUtf8(e.what()));
    }
}

// Orders bytes as QByteArrayView::compare() does, without its call.
inline int compareBytes(const char *a, qsizetype aSize, const QByteArray &b)
{
    const int order = memcmp(a, b.constData(), size_t(std::min(aSize, b.size())));
    if (order != 0)
        return order;
    return aSize < b.size() ? -1 : aSize > b.size() ? 1 : 0;
}

// Asks for the bytes of the fields a statement reads before it reads them,
// so that their cache misses overlap instead of coming one by one. Inlined
// always: GCC takes a function that only prefetches for one without effects
// and drops the calls.
[[gnu::always_inline]] inline void prefetchUsed(const DbfCursor *c, const char *record)
{
    for (const auto &[first, last] : c->used) {
        for (int at = first; at < last; at += 64)
            __builtin_prefetch(record + at);
        __builtin_prefetch(record + last);
    }
}

// The byte ranges of the fields in a colUsed mask (bit 63: every field from
// the 64th on), ranges less than a cache line apart joined.
std::vector<std::pair<int, int>> usedRanges(const dbf::DbfHeader &header, quint64 mask)
{
    std::vector<std::pair<int, int>> ranges;
    for (size_t i = 0; i < header.fields.size(); ++i) {
        if ((mask & (quint64(1) << std::min<size_t>(i, 63))) == 0)
            continue;
        const dbf::Field &field = header.fields[i];
        ranges.emplace_back(field.offset, field.offset + field.width - 1);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto &range : ranges) {
        if (!joined.empty() && range.first <= joined.back().second + 64)
            joined.back().second = std::max(joined.back().second, range.second);
        else
            joined.push_back(range);
    }
    return joined;
}

// True when a value whose order against each bound is given lies in the range.
template <typename Order>
bool within(const DbfCursor *c, Order order)
{
    if (c->low) {
        const int o = order(*c->low);
        if (o < 0 || (o == 0 && c->low->strict))
            return false;
    }
    if (c->high) {
        const int o = order(*c->high);
        if (o > 0 || (o == 0 && c->high->strict))
            return false;
    }
    return true;
}

// Orders a whole number against a real as SQLite does: exactly, where
// beyond 2^53 the double nearest the number may equal a bound the number
// itself passes.
int compareWholeWithReal(qint64 whole, double real)
{
    if (real < -9223372036854775808.0)
        return 1;
    if (real >= 9223372036854775808.0)
        return -1;
    const auto truncated = qint64(real);
    if (whole != truncated)
        return whole < truncated ? -1 : 1;
    const double back = double(whole);
    return back < real ? -1 : back > real ? 1 : 0;
}

// True when the record's value may lie in the cursor's range; a field that
// holds no value (NULL) is in no range.
bool passesRange(const DbfCursor *c, const dbf::RecordRef &record)
{
    const int column = c->rangeColumn;
    const bool dates = (c->low ? c->low : c->high)->date.size() > 0;
    if (dates) {
        // The text is compared first: most records fall outside the range, and
        // checking that the date exists costs more.
        const QByteArrayView raw = record.raw(column);
        if (raw.size() != 8)
            return false;
        const auto iso = isoDateOf(raw);
        return within(c, [&iso](const Bound &bound) { return compareBytes(iso.data(), 10, bound.date); })
            && holdsDate(raw);
    }
    const auto number = record.number(column);
    if (!number)
        return false;
    // SQLite reads a whole number of a field without decimals as an INTEGER,
    // which it orders against a real bound exactly.
    if (number->scale == 0 && c->header->fields[size_t(column)].decimals == 0) {
        const qint64 whole = number->mantissa;
        return within(c, [whole](const Bound &bound) { return compareWholeWithReal(whole, bound.number); });
    }
    const double value = number->toDouble();
    return within(c, [value](const Bound &bound) { return value < bound.number ? -1 : value > bound.number ? 1 : 0; });
}

// The readings of a C field that may equal a number whose text is `text`:
// SQLite compares them as numbers or as texts, and a text that is the
// number's reads as a number of its own (0.1 + 0.2 as "0.3").
std::vector<NumberNear> numbersNear(double number, QByteArrayView text)
{
    std::vector<NumberNear> numbers{NumberNear(number)};
    const std::optional<double> reading = numericReading(text);
    if (reading && !numbers.front().holds(*reading))
        numbers.emplace_back(*reading);
    return numbers;
}

// True when a C field's bytes read as one of the numbers.
bool readsAsOneOf(QByteArrayView raw, const std::vector<NumberNear> &numbers)
{
    const std::optional<double> reading = numericReading(trimmed(raw));
    return reading
        && std::any_of(numbers.begin(), numbers.end(), [&](const NumberNear &near) { return near.holds(*reading); });
}

// True when the record's field may equal the value.
inline bool passesEquality(const Equality &equality, const dbf::RecordRef &record)
{
    if (equality.whole) {
        const auto number = record.number(equality.column);
        return !number || number->scale != 0 || number->mantissa == equality.integer;
    }
    // The field begins with the value and only padding follows: most
    // records differ in the first bytes, so the padding is seldom read.
    const QByteArrayView raw = record.raw(equality.column);
    const qsizetype size = equality.bytes.size();
    if (raw.size() >= size && memcmp(raw.data(), equality.bytes.constData(), size_t(size)) == 0
        && trimmed(raw.sliced(size)).isEmpty())
        return true;
    return !equality.numbers.empty() && readsAsOneOf(raw, equality.numbers);
}

// True when the record may satisfy the cursor's equalities and range.
bool passesPreCheck(const DbfCursor *c, const dbf::RecordRef &record)
{
    if (c->rangeColumn >= 0 && !passesRange(c, record))
        return false;
    if (c->list && !c->list->holds(record))
        return false;
    for (const Equality &equality : c->equalities) {
        if (!passesEquality(equality, record))
            return false;
    }
    return true;
}

// Moves a scan to the next live record that passes the pre-check.
void advance(DbfCursor *c)
{
    // How many records ahead the bytes the pre-check reads are asked for.
    constexpr int kAhead = 4;
    int checked = c->list ? c->list->column : c->rangeColumn;
    if (checked < 0 && !c->equalities.empty())
        checked = c->equalities.front().column;
    const std::uintptr_t checkedOffset = checked >= 0 ? std::uintptr_t(c->header->fields[size_t(checked)].offset) : 0;
    while (c->scan->next()) {
        const dbf::RecordRef record = c->scan->record();
        const QByteArrayView bytes = record.raw();
        // Records follow one another in the scan's memory; a prefetch of an
        // address past its end is a no-op (it never faults), so no bound check.
        const std::uintptr_t ahead =
            reinterpret_cast<std::uintptr_t>(bytes.data()) + kAhead * std::uintptr_t(bytes.size());
        __builtin_prefetch(reinterpret_cast<const void *>(ahead));
        __builtin_prefetch(reinterpret_cast<const void *>(ahead + checkedOffset));
        if (!record.isDeleted() && passesPreCheck(c, record)) {
            prefetchUsed(c, bytes.data());
            c->current = record;
            return;
        }
    }
    c->atEnd = true;
}

// Reads record c->singleIndex of a walk record by record; true, with the
// cursor on it, when it is live and passes the pre-check.
bool settleOn(DbfCursor *c, const dbf::DbfTable &table)
{
    c->single = table.readRecord(c->singleIndex);
    if (c->single->isDeleted() || !passesPreCheck(c, c->single->view()))
        return false;
    c->current = c->single->view();
    return true;
}

void endSingleWalk(DbfCursor *c)
{
    c->single.reset();
    c->singleDone = true;
}

// Moves a walk back to the previous live record that passes the pre-check,
// or to its end.
void stepBack(DbfCursor *c, const dbf::DbfTable &table)
{
    while (--c->singleIndex >= 0) {
        if (settleOn(c, table))
            return;
    }
    endSingleWalk(c);
}

// Moves a walk by key to the next of its records that is live and passes
// the pre-check, or to its end.
void stepKeyed(DbfCursor *c, const dbf::DbfTable &table)
{
    while (!c->keyed.empty()) {
        c->singleIndex = c->keyed.back();
        c->keyed.pop_back();
        if (settleOn(c, table))
            return;
    }
    endSingleWalk(c);
}

// Takes the records a key index of every field with an equality pre-check
// gives for their values, when the run has one; false when the walk is to
// read every record.
bool takeKeyedRecords(DbfCursor *c, DbfVtab *vtab)
{
    KeyFields fields;
    for (const Equality &equality : c->equalities)
        fields.columns.push_back(equality.column);
    std::sort(fields.columns.begin(), fields.columns.end());
    fields.columns.erase(std::unique(fields.columns.begin(), fields.columns.end()), fields.columns.end());
    if (fields.columns.empty())
        return false;
    // A field is keyed as the first of its equalities compares it, as
    // DbfKeyIndex::recordsOf() takes it.
    for (const int column : fields.columns) {
        const auto first = std::find_if(c->equalities.begin(), c->equalities.end(),
                                        [column](const Equality &e) { return e.column == column; });
        fields.byNumber.push_back(!first->numbers.empty());
    }
    const DbfKeyIndex *index = vtab->lookups.indexFor(*vtab->table, fields, vtab->module->runs);
    if (!index)
        return false;
    index->recordsOf(c->equalities, c->keyed);
    if (!c->backwards)
        std::reverse(c->keyed.begin(), c->keyed.end());
    return true;
}

QString schemaOf(const dbf::DbfHeader &header)
{
    QString schema = QStringLiteral("CREATE TABLE x(");
    for (size_t i = 0; i < header.fields.size(); ++i) {
        const dbf::Field &f = header.fields[i];
        if (i > 0)
            schema += QStringLiteral(", ");
        schema += QLatin1Char('"') + f.name + QStringLiteral("\" ") + declaredType(f);
    }
    return schema + QLatin1Char(')');
}

int dbfvtabConnect(sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **out, char **error)
{
    *out = nullptr;
    try {
        if (argc < 4 || argc > 5)
            throw qz::Error(QStringLiteral("dbf: очікується шлях до файлу і, можливо, кодова сторінка"));
        QString path = QString::fromUtf8(argv[3]).trimmed();
        if (path.size() >= 2 && (path.front() == QLatin1Char('\'') || path.front() == QLatin1Char('"')))
            path = path.mid(1, path.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        dbf::DbfTable::OpenOptions options;
        if (argc == 5) {
            options.codePage = dbf::codePageOfNumber(QString::fromUtf8(argv[4]).trimmed().toInt());
            if (!options.codePage)
                throw qz::Error(QStringLiteral("dbf: невідома кодова сторінка %1").arg(QString::fromUtf8(argv[4])));
        }
        auto vtab = std::make_unique<DbfVtab>();
        memset(&vtab->base, 0, sizeof vtab->base);
        vtab->table = std::make_unique<dbf::DbfTable>(path, options);
        vtab->module = static_cast<DbfModule *>(aux);
        vtab->name = registryKey(QString::fromUtf8(argv[2]));
        const int rc = sqlite3_declare_vtab(db, schemaOf(vtab->table->header()).toUtf8().constData());
        if (rc != SQLITE_OK) {
            *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
            return rc;
        }
        (*vtab->module->registry)[vtab->name] = vtab->table.get();
        *out = &vtab.release()->base;
        return SQLITE_OK;
    } catch (const qz::Error &e) {
        *error = sqlite3_mprintf("%s", e.message().toUtf8().constData());
        return SQLITE_ERROR;
    } catch (const std::bad_alloc &) {
        return SQLITE_NOMEM;
    } catch (const std::exception &e) {
        *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}

int dbfvtabDisconnect(sqlite3_vtab *base)
{
    auto *vtab = reinterpret_cast<DbfVtab *>(base);
    DbfVtabRegistry &registry = *vtab->module->registry;
    const auto it = registry.find(vtab->name);
    if (it != registry.end() && it->second == vtab->table.get())
        registry.erase(it);
    delete vtab;
    return SQLITE_OK;
}

// A range (>, >=, <, <=) on one N, F or D field, its bounds in argv[0] and [1].
void planRange(const dbf::DbfHeader &header, sqlite3_index_info *info, double records)
{
    int column = -1;
    int low = -1;
    int high = -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        const bool isLow = constraint.op == SQLITE_INDEX_CONSTRAINT_GT || constraint.op == SQLITE_INDEX_CONSTRAINT_GE;
        const bool isHigh = constraint.op == SQLITE_INDEX_CONSTRAINT_LT || constraint.op == SQLITE_INDEX_CONSTRAINT_LE;
        if (!constraint.usable || constraint.iColumn < 0 || (!isLow && !isHigh))
            continue;
        if (column >= 0 && constraint.iColumn != column)
            continue;
        const char type = header.fields.at(size_t(constraint.iColumn)).type;
        if (type != 'N' && type != 'F' && type != 'D')
            continue;
        const char *collation = sqlite3_vtab_collation(info, i);
        if (type == 'D' && collation && sqlite3_stricmp(collation, "BINARY") != 0)
            continue;
        column = constraint.iColumn;
        if (isLow && low < 0)
            low = i;
        if (isHigh && high < 0)
            high = i;
    }
    if (column < 0)
        return;
    int plan = kPlanRange | (column << 8);
    int argv = 0;
    if (low >= 0) {
        info->aConstraintUsage[low].argvIndex = ++argv;
        plan |= kRangeLow | (info->aConstraint[low].op == SQLITE_INDEX_CONSTRAINT_GT ? kRangeLowStrict : 0);
    }
    if (high >= 0) {
        info->aConstraintUsage[high].argvIndex = ++argv;
        plan |= kRangeHigh | (info->aConstraint[high].op == SQLITE_INDEX_CONSTRAINT_LT ? kRangeHighStrict : 0);
    }
    info->idxNum = plan;
    info->estimatedCost = records * 5;
    info->estimatedRows = sqlite3_int64(records / 4) + 1;
}

// A bound of a range plan; nothing when SQLite's own comparison must decide
// (a value of another type), and `nothing` set for NULL, which no row passes.
std::optional<Bound> boundOf(sqlite3_value *value, char type, bool strict, bool *nothing, bool *usable)
{
    const int valueType = sqlite3_value_type(value);
    if (valueType == SQLITE_NULL) {
        *nothing = true;
        return std::nullopt;
    }
    Bound bound;
    bound.strict = strict;
    if (type == 'D') {
        if (valueType != SQLITE_TEXT) {
            *usable = false;
            return std::nullopt;
        }
        bound.date = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        if (bound.date.isEmpty()) {
            *usable = false;
            return std::nullopt;
        }
        return bound;
    }
    if (valueType == SQLITE_FLOAT) {
        bound.number = sqlite3_value_double(value);
    } else if (valueType == SQLITE_INTEGER && std::llabs(sqlite3_value_int64(value)) < (qint64(1) << 53)) {
        bound.number = double(sqlite3_value_int64(value));
    } else {
        *usable = false;
        return std::nullopt;
    }
    return bound;
}

// True when constraint `i`, an equality on a field, can be checked on the
// record's bytes.
bool checkableEquality(const dbf::DbfHeader &header, sqlite3_index_info *info, int i)
{
    const dbf::Field &field = header.fields.at(size_t(info->aConstraint[i].iColumn));
    const char *collation = sqlite3_vtab_collation(info, i);
    const bool exactCollation =
        !collation || sqlite3_stricmp(collation, "BINARY") == 0 || sqlite3_stricmp(collation, "UKR") == 0;
    return (field.type == 'C' && exactCollation) || ((field.type == 'N' || field.type == 'F') && field.decimals == 0);
}

// The byte that reads as each character of a code page; nothing when two
// bytes read alike or one reads as a character SQLite's UTF-8 decoding may
// make of bytes that are no UTF-8 (U+FFFD, U+FEFF), where only SQLite's own
// comparison can tell which rows a text takes.
const std::optional<QHash<char16_t, char>> &bytesOfCharacters(dbf::CodePage page)
{
    static const auto build = [](dbf::CodePage p) -> std::optional<QHash<char16_t, char>> {
        QHash<char16_t, char> bytes;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const char16_t character = qz::decode(p, QByteArrayView(&byte, 1)).at(0).unicode();
            if (bytes.contains(character) || character == 0xFFFD || character == 0xFEFF)
                return std::nullopt;
            bytes.insert(character, byte);
        }
        return bytes;
    };
    static const std::optional<QHash<char16_t, char>> cp866 = build(dbf::CodePage::Cp866);
    static const std::optional<QHash<char16_t, char>> cp1251 = build(dbf::CodePage::Cp1251);
    return page == dbf::CodePage::Cp866 ? cp866 : cp1251;
}

// True when constraint `i`, an IN list on a C field, can be checked exactly
// on the records' bytes with all its values at once.
bool exactTextList(const dbf::DbfTable &table, sqlite3_index_info *info, int i)
{
    return table.header().fields.at(size_t(info->aConstraint[i].iColumn)).type == 'C'
        && bytesOfCharacters(table.codePage()) && sqlite3_vtab_in(info, i, -1);
}

// The bytes of a C field that reads as `text`; nothing when no field reads
// so. A text with padding on its right is such bytes too, and matches no
// field (TextList compares fields without their padding).
std::optional<QByteArray> fieldBytesOf(const QString &text, const QHash<char16_t, char> &bytesOf)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const auto byte = bytesOf.constFind(character.unicode());
        if (byte == bytesOf.cend())
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

// The bytes of a C field that reads as the text `value` when SQLite compares
// the two, under either collation an equality is checked in; nothing when no
// field reads so.
std::optional<QByteArray> fieldBytesOf(sqlite3_value *value, const QHash<char16_t, char> &bytesOf)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL || type == SQLITE_BLOB)
        return std::nullopt;
    const QByteArrayView utf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    // Bytes that are no UTF-8 decode to U+FFFD, which no byte reads as.
    return fieldBytesOf(QString::fromUtf8(utf8), bytesOf);
}

// The constraint of QZ_IN_LIST on a C field, which the records' bytes answer
// exactly where each byte of the code page reads as a character of its own;
// -1 when there is none.
int ownedTextList(const dbf::DbfTable &table, const sqlite3_index_info *info)
{
    if (!bytesOfCharacters(table.codePage()))
        return -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (constraint.usable && constraint.op == kInListConstraint && constraint.iColumn >= 0
            && table.header().fields.at(size_t(constraint.iColumn)).type == 'C')
            return i;
    }
    return -1;
}

// The IN list of `column` from its values in `list`; a list no field can
// match leaves `nothing` set.
int takeTextList(DbfCursor *c, const dbf::DbfTable &table, int column, sqlite3_value *list)
{
    TextList texts{.column = column, .values = {}, .numbers = {}};
    const QHash<char16_t, char> &bytesOf = *bytesOfCharacters(table.codePage());
    sqlite3_value *value = nullptr;
    int rc = sqlite3_vtab_in_first(list, &value);
    for (; rc == SQLITE_OK && value; rc = sqlite3_vtab_in_next(list, &value)) {
        const int type = sqlite3_value_type(value);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            texts.numbers.push_back(sqlite3_value_double(value));
        else if (auto bytes = fieldBytesOf(value, bytesOf))
            texts.values.push_back(std::move(*bytes));
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        return rc;
    std::sort(texts.values.begin(), texts.values.end());
    std::sort(texts.numbers.begin(), texts.numbers.end());
    c->nothing = c->nothing || (texts.values.empty() && texts.numbers.empty());
    c->list = std::move(texts);
    return SQLITE_OK;
}

// The list of QZ_IN_LIST on `column` from its value; throws SqlError for a
// value that is no list, as the function does.
void takeOwnedList(DbfCursor *c, const dbf::DbfTable &table, int column, sqlite3_value *list)
{
    const std::optional<QStringList> texts = textsOfList(list);
    if (!texts)
        throw SqlError(notATextListMessage());
    TextList owned{.column = column, .values = {}, .numbers = {}};
    const QHash<char16_t, char> &bytesOf = *bytesOfCharacters(table.codePage());
    for (const QString &text : *texts) {
        if (auto bytes = fieldBytesOf(text, bytesOf))
            owned.values.push_back(std::move(*bytes));
    }
    std::sort(owned.values.begin(), owned.values.end());
    c->nothing = c->nothing || owned.values.empty();
    c->list = std::move(owned);
}

int dbfvtabBestIndex(sqlite3_vtab *base, sqlite3_index_info *info)
{
    auto *vtab = reinterpret_cast<DbfVtab *>(base);
    const dbf::DbfHeader &header = vtab->table->header();
    const double records = std::max(1, header.recordCount);
    info->idxNum = 0;
    info->estimatedCost = records * 10;
    info->estimatedRows = sqlite3_int64(records);
    // The equalities checked on the records: the list of QZ_IN_LIST or else
    // the first SQLite lists, then each other one but an IN list, which
    // SQLite is left to test (taken, it would run the walk once for each of
    // its values).
    const int owned = ownedTextList(*vtab->table, info);
    std::vector<int> taken;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (!constraint.usable || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (constraint.iColumn < 0) {
            // The record alone is read; SQLite tests the rest.
            info->idxNum = kPlanRowid;
            info->aConstraintUsage[i].argvIndex = 1;
            info->estimatedCost = 1;
            info->estimatedRows = 1;
            info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
            return SQLITE_OK;
        }
        if (checkableEquality(header, info, i)
            && ((taken.empty() && owned < 0) || (i < 32 && !sqlite3_vtab_in(info, i, -1))))
            taken.push_back(i);
    }
    if (owned >= 0)
        taken.insert(taken.begin(), owned);
    QByteArray further;    // ",column" of each equality after the first
    const char *list = ""; // the first is an IN list of texts ("i") or the list of QZ_IN_LIST ("t")
    if (!taken.empty()) {
        if (owned >= 0)
            list = "t";
        else if (exactTextList(*vtab->table, info, taken.front()))
            list = "i";
        // The rest in the order of their fields, however SQLite lists them,
        // so that the plan and the key index are the same for any order of
        // the terms.
        const auto byField = [info](int a, int b) {
            return info->aConstraint[a].iColumn < info->aConstraint[b].iColumn;
        };
        std::stable_sort(taken.begin() + (*list ? 1 : 0), taken.end(), byField);
        info->idxNum = kPlanEquality | (info->aConstraint[taken.front()].iColumn << 8);
        std::vector<int> fields;
        for (size_t k = 0; k < taken.size(); ++k) {
            const int column = info->aConstraint[taken[k]].iColumn;
            info->aConstraintUsage[taken[k]].argvIndex = int(k) + 1;
            if (k > 0)
                further += ',' + QByteArray::number(column);
            if (std::find(fields.begin(), fields.end(), column) == fields.end())
                fields.push_back(column);
        }
        // SQLite tests the list again, though a list of texts is checked
        // exactly: xBestIndex sees a list of values, which SQLite compares
        // with the field as texts, and a subquery alike, whose numbers it
        // compares as numbers or finds equal to no text by their column's
        // affinity, and these are checked on the records only near enough
        // to keep every row SQLite takes. The list of QZ_IN_LIST has one
        // meaning, which the check answers exactly.
        if (*list == 'i')
            sqlite3_vtab_in(info, taken.front(), 1);
        else if (*list == 't')
            info->aConstraintUsage[owned].omit = 1;
        // Read from the run's key index of the fields but for its first
        // look-up, a list checked on the records of the others' key; each
        // field is taken to keep a tenth of the records.
        info->estimatedCost = std::log2(records) + 1;
        info->estimatedRows = sqlite3_int64(records / std::pow(10.0, double(fields.size()))) + 1;
    }
    if (info->idxNum == 0)
        planRange(header, info, records);
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn < 0 && info->aOrderBy[0].desc) {
        info->idxNum |= kPlanBackwards;
        info->orderByConsumed = 1;
    }
    info->idxStr =
        sqlite3_mprintf("%llx%s%s", static_cast<unsigned long long>(info->colUsed), list, further.constData());
    info->needToFreeIdxStr = 1;
    return SQLITE_OK;
}

int dbfvtabOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *cursor = new (std::nothrow) DbfCursor();
    if (!cursor)
        return SQLITE_NOMEM;
    memset(&cursor->base, 0, sizeof cursor->base);
    *out = &cursor->base;
    return SQLITE_OK;
}

int dbfvtabClose(sqlite3_vtab_cursor *cursor)
{
    delete reinterpret_cast<DbfCursor *>(cursor);
    return SQLITE_OK;
}

// The columns of an equality plan: the first, then those listed in idxStr.
std::vector<int> equalityColumns(int first, const char *idxStr)
{
    std::vector<int> columns{first};
    for (const char *at = idxStr ? std::strchr(idxStr, ',') : nullptr; at; at = std::strchr(at + 1, ','))
        columns.push_back(std::atoi(at + 1));
    return columns;
}

// The record number SQLite takes `value` for: an integer, or a real or a
// text that reads as a whole number (2.0, '2', ' 2.0'); nothing for any
// other value.
std::optional<qint64> rowidOf(sqlite3_value *value)
{
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_INTEGER)
        return sqlite3_value_int64(value);
    if (type != SQLITE_FLOAT)
        return std::nullopt;
    // Beyond 2^53 no real is a record's number.
    const double number = sqlite3_value_double(value);
    if (std::fabs(number) > double(qint64(1) << 53) || std::trunc(number) != number)
        return std::nullopt;
    return qint64(number);
}

// The integer a real is, when it is a whole number of 64 bits.
std::optional<qint64> wholeOf(double real)
{
    if (std::trunc(real) != real || real < -9223372036854775808.0 || real >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(real);
}

// The integer a field without decimals may hold to equal `value`. SQLite
// compares an integer with a real exactly, and a text as the number it reads
// it as, which a copy of the value read the same way gives (a text of no
// number stays a text); a text of no number and a blob equal no number.
std::optional<qint64> integerEqualTo(sqlite3_value *value)
{
    const std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)> number(sqlite3_value_dup(value),
                                                                               sqlite3_value_free);
    if (!number)
        throw std::bad_alloc();
    switch (sqlite3_value_numeric_type(number.get())) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(number.get());
    case SQLITE_FLOAT:
        return wholeOf(sqlite3_value_double(number.get()));
    default:
        return std::nullopt;
    }
}

// Adds the pre-check of `column` equal to `value`; a NULL matches no row.
void addEquality(DbfCursor *c, const dbf::DbfTable &table, int column, sqlite3_value *value)
{
    const dbf::Field &field = table.header().fields.at(size_t(column));
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        c->nothing = true;
    } else if (field.type == 'C') {
        Equality equality{column, trimmed(dbf::encode(table.codePage(), textOf(value))).toByteArray(), {}, false, {}};
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            equality.numbers = numbersNear(sqlite3_value_double(value), equality.bytes);
        c->equalities.push_back(std::move(equality));
    } else {
        c->equalities.push_back({column, {}, {}, true, integerEqualTo(value)});
    }
}

int dbfvtabFilter(sqlite3_vtab_cursor *base, int idxNum, const char *idxStr, int argc, sqlite3_value **argv)
{
    auto *c = reinterpret_cast<DbfCursor *>(base);
    DbfVtab *vtab = vtabOf(base);
    c->backwards = (idxNum & kPlanBackwards) != 0;
    idxNum &= ~kPlanBackwards;
    return guarded(&vtab->base, [&] {
        dbf::DbfTable &table = *vtab->table;
        c->scan.reset();
        c->single.reset();
        c->equalities.clear();
        c->list.reset();
        c->nothing = false;
        c->byKey = false;
        c->keyed.clear();
        c->rangeColumn = -1;
        c->low.reset();
        c->high.reset();
        c->used.clear();
        // Only a statement's first walk asks the disk: a correlated look-up
        // walks the table once for each row of its statement.
        if (!table.inTransaction() && vtab->refreshedRun != vtab->module->runs) {
            table.refresh();
            vtab->refreshedRun = vtab->module->runs;
        }
        if ((idxNum & 0xFF) == kPlanRowid && argc == 1) {
            const std::optional<qint64> rowid = rowidOf(argv[0]);
            c->singleDone = true;
            if (rowid && *rowid >= 1 && *rowid <= table.recordCount()) {
                c->singleIndex = int(*rowid - 1);
                c->single = table.readRecord(c->singleIndex);
                c->singleDone = c->single->isDeleted();
                c->header = table.sharedHeader();
                c->results = FieldResults(table.codePage());
                c->current = c->single->view();
            }
            return SQLITE_OK;
        }
        if ((idxNum & 0xFF) == kPlanEquality) {
            const std::vector<int> columns = equalityColumns(idxNum >> 8, idxStr);
            const bool list = idxStr && std::strchr(idxStr, 'i');
            const bool owned = idxStr && std::strchr(idxStr, 't');
            for (size_t i = 0; i < columns.size() && int(i) < argc; ++i) {
                if (i == 0 && list) {
                    if (const int rc = takeTextList(c, table, columns[0], argv[0]); rc != SQLITE_OK)
                        return rc;
                } else if (i == 0 && owned) {
                    takeOwnedList(c, table, columns[0], argv[0]);
                } else {
                    addEquality(c, table, columns[i], argv[i]);
                }
            }
            // Texts are compared as they lie; numbers are parsed first.
            std::stable_partition(c->equalities.begin(), c->equalities.end(),
                                  [](const Equality &equality) { return !equality.whole; });
            c->byKey = !c->nothing && takeKeyedRecords(c, vtab);
        }
        if ((idxNum & 0xFF & kPlanRange) != 0) {
            const int column = idxNum >> 8;
            const char type = table.header().fields.at(size_t(column)).type;
            bool usable = true;
            int next = 0;
            if ((idxNum & kRangeLow) != 0 && next < argc)
                c->low = boundOf(argv[next++], type, (idxNum & kRangeLowStrict) != 0, &c->nothing, &usable);
            if ((idxNum & kRangeHigh) != 0 && next < argc)
                c->high = boundOf(argv[next++], type, (idxNum & kRangeHighStrict) != 0, &c->nothing, &usable);
            if (usable && (c->low || c->high))
                c->rangeColumn = column;
            else
                c->low.reset(), c->high.reset();
        }
        c->header = table.sharedHeader();
        c->results = FieldResults(table.codePage());
        if (c->byKey) {
            c->singleDone = false;
            stepKeyed(c, table);
            return SQLITE_OK;
        }
        if (idxStr)
            c->used = usedRanges(*c->header, std::strtoull(idxStr, nullptr, 16));
        if (c->backwards) {
            c->singleIndex = table.recordCount();
            c->singleDone = false;
            if (c->nothing)
                c->singleDone = true;
            else
                stepBack(c, table);
            return SQLITE_OK;
        }
        c->scan = table.scan();
        c->atEnd = c->nothing;
        if (!c->nothing)
            advance(c);
        return SQLITE_OK;
    });
}

int dbfvtabNext(sqlite3_vtab_cursor *base)
{
    auto *c = reinterpret_cast<DbfCursor *>(base);
    return guarded(base->pVtab, [&] {
        if (c->scan)
            advance(c);
        else if (c->byKey)
            stepKeyed(c, *vtabOf(base)->table);
        else if (c->backwards)
            stepBack(c, *vtabOf(base)->table);
        else
            c->singleDone = true;
        return SQLITE_OK;
    });
}

int dbfvtabEof(sqlite3_vtab_cursor *base)
{
    auto *c = reinterpret_cast<DbfCursor *>(base);
    return c->scan ? c->atEnd : c->singleDone;
}

int dbfvtabColumn(sqlite3_vtab_cursor *base, sqlite3_context *context, int column)
{
    if (sqlite3_vtab_nochange(context))
        return SQLITE_OK;
    auto *c = reinterpret_cast<DbfCursor *>(base);
    return guarded(base->pVtab, [&] {
        c->results.result(context, c->current, c->header->fields.at(size_t(column)), column);
        return SQLITE_OK;
    });
}

int dbfvtabRowid(sqlite3_vtab_cursor *base, sqlite3_int64 *rowid)
{
    auto *c = reinterpret_cast<DbfCursor *>(base);
    if (c->scan)
        *rowid = c->scan->index() + 1;
    else
        *rowid = c->single ? sqlite3_int64(c->singleIndex + 1) : 0;
    return SQLITE_OK;
}

int dbfvtabUpdate(sqlite3_vtab *base, int argc, sqlite3_value **argv, sqlite3_int64 *rowid)
{
    auto *vtab = reinterpret_cast<DbfVtab *>(base);
    return guarded(base, [&] {
        dbf::DbfTable &table = *vtab->table;
        vtab->lookups.forget();
        if (argc == 1) {
            table.setDeleted(int(sqlite3_value_int64(argv[0]) - 1), true);
            return SQLITE_OK;
        }
        const int fields = int(table.header().fields.size());
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
                return fail(base,
                            QStringLiteral("Номер запису файлу %1 не задається").arg(qz::nativeName(table.path())));
            dbf::RecordBuffer record = table.blankRecord();
            for (int i = 0; i < fields; ++i)
                storeValue(record, i, argv[2 + i]);
            *rowid = table.append(record) + 1;
            return SQLITE_OK;
        }
        const sqlite3_int64 old = sqlite3_value_int64(argv[0]);
        if (sqlite3_value_int64(argv[1]) != old)
            return fail(base, QStringLiteral("Номер запису файлу %1 не змінюється").arg(qz::nativeName(table.path())));
        // Only the fields given are written: the rest need not be read.
        dbf::RecordBuffer record = table.blankRecord();
        for (int i = 0; i < fields; ++i) {
            if (!sqlite3_value_nochange(argv[2 + i]))
                storeValue(record, i, argv[2 + i]);
        }
        table.update(int(old - 1), record);
        return SQLITE_OK;
    });
}

// A statement that finds its table in a change already (sql::TableChange)
// joins it; otherwise it is a change of its own.
int dbfvtabBegin(sqlite3_vtab *base)
{
    auto *vtab = reinterpret_cast<DbfVtab *>(base);
    return guarded(base, [&] {
        vtab->joined = vtab->table->inTransaction();
        if (!vtab->joined)
            vtab->table->begin();
        return SQLITE_OK;
    });
}

// The fallible end of a change: SQLite syncs every table a statement wrote
// before it commits any, and on a failure here rolls them all back. A joined
// change ends with its owner.
int dbfvtabSync(sqlite3_vtab *base)
{
    auto *vtab = reinterpret_cast<DbfVtab *>(base);
    return guarded(base, [&] {
        if (!vtab->joined)
            vtab->table->finish();
        return SQLITE_OK;
    });
}

// SQLite ignores what xCommit returns: it only lets go of the synced change.
int dbfvtabCommit(sqlite3_vtab *base)
{
    auto *vtab = reinterpret_cast<DbfVtab *>(base);
    if (!std::exchange(vtab->joined, false))
        vtab->table->release();
    return SQLITE_OK;
}

// A failed statement puts back what it wrote; inside a joined change that is
// the whole change, which can then no longer be committed.
int dbfvtabRollback(sqlite3_vtab *base)
{
    auto *vtab = reinterpret_cast<DbfVtab *>(base);
    vtab->joined = false;
    vtab->lookups.forget();
    return guarded(base, [&] {
        vtab->table->rollback();
        return SQLITE_OK;
    });
}

// QZ_IN_LIST(column, list) is the module's own constraint: SQLite hands it
// to xBestIndex, and evaluates it through the plain function wherever the
// plan leaves it.
int dbfvtabFindFunction(sqlite3_vtab *, int argc, const char *name,
                        void (**function)(sqlite3_context *, int, sqlite3_value **), void **data)
{
    if (argc != 2 || sqlite3_stricmp(name, kInListName) != 0)
        return 0;
    *function = inListFunction;
    *data = nullptr;
    return kInListConstraint;
}

const sqlite3_module kDbfModule = {
    0,                   // iVersion
    dbfvtabConnect,      // xCreate: a table has no storage of its own
    dbfvtabConnect,      // xConnect
    dbfvtabBestIndex,    // xBestIndex
    dbfvtabDisconnect,   // xDisconnect
    dbfvtabDisconnect,   // xDestroy: the file stays
    dbfvtabOpen,         // xOpen
    dbfvtabClose,        // xClose
    dbfvtabFilter,       // xFilter
    dbfvtabNext,         // xNext
    dbfvtabEof,          // xEof
    dbfvtabColumn,       // xColumn
    dbfvtabRowid,        // xRowid
    dbfvtabUpdate,       // xUpdate
    dbfvtabBegin,        // xBegin
    dbfvtabSync,         // xSync
    dbfvtabCommit,       // xCommit
    dbfvtabRollback,     // xRollback
    dbfvtabFindFunction, // xFindFunction: QZ_IN_LIST
    nullptr,             // xRename
    nullptr,             // xSavepoint
    nullptr,             // xRelease
    nullptr,             // xRollbackTo
    nullptr,             // xShadowName
};

int countStatementRun(unsigned, void *module, void *, void *)
{
    ++static_cast<DbfModule *>(module)->runs;
    return 0;
}

} // namespace

void registerDbfModule(sqlite3 *db, DbfVtabRegistry *registry)
{
    auto *module = new DbfModule{registry};
    // SQLite deletes the module with the handle, or now when it refuses it.
    const auto destroy = [](void *p) { delete static_cast<DbfModule *>(p); };
    if (sqlite3_create_module_v2(db, "dbf", &kDbfModule, module, destroy) != SQLITE_OK
        || sqlite3_trace_v2(db, SQLITE_TRACE_STMT, countStatementRun, module) != SQLITE_OK) {
        throw SqlError(
            QStringLiteral("Не вдалося зареєструвати модуль dbf: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

} // namespace sql
