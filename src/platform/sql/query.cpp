#include "platform/sql/query_p.h"

#include "platform/core/variantnumbers.h"
#include "platform/data/money.h"

#include "platform/sql/connection_p.h"
#include "platform/sql/dbfcolumns.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/sqltext.h"

#include <QDate>
#include <QDateTime>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sql {

namespace {

struct Parameter {
    QVariant value;
    Query::ParameterType type = Query::ParameterType::Auto;
};

// Orders names without regard to case; finds a name by any spelling without
// a copy of it. ASCII letters are folded here: Qt's case-insensitive compare
// folds every character through its tables, and a writer looks its
// parameters up on every row.
struct CaseInsensitiveLess {
    using is_transparent = void;
    static char32_t folded(char16_t c)
    {
        if (c < 0x80)
            return c >= u'A' && c <= u'Z' ? char32_t(c + (u'a' - u'A')) : char32_t(c);
        return QChar::toCaseFolded(char32_t(c));
    }
    bool operator()(QStringView a, QStringView b) const
    {
        const qsizetype common = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < common; ++i) {
            const char32_t x = folded(a[i].unicode());
            const char32_t y = folded(b[i].unicode());
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};

// The same folding for a hash table, which a statement's own names go in: a
// writer sets each of them on every row.
struct CaseInsensitiveHash {
    using is_transparent = void;
    size_t operator()(QStringView name) const
    {
        size_t hash = 14695981039346656037ULL;
        for (const QChar c : name)
            hash = (hash ^ CaseInsensitiveLess::folded(c.unicode())) * 1099511628211ULL;
        return hash;
    }
};

struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (CaseInsensitiveLess::folded(a[i].unicode()) != CaseInsensitiveLess::folded(b[i].unicode()))
                return false;
        }
        return true;
    }
};

// Binds `size` bytes of UTF-8 that a NUL follows. SQLite keeps a text bound
// without its length (-1) with its terminator, so that a table of ours reading
// it as text (the DBF writer, for every amount) is spared a copy of it; a
// text holding a NUL itself is bound by its length.
void bindUtf8(sqlite3_stmt *statement, int index, const char *utf8, qsizetype size)
{
    const bool whole = std::char_traits<char>::length(utf8) == size_t(size);
    sqlite3_bind_text(statement, index, utf8, whole ? -1 : int(size), SQLITE_TRANSIENT);
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    bindUtf8(statement, index, utf8.constData(), utf8.size());
}

// The date as QDate::toString(Qt::ISODate) gives it ("2024-03-05"; empty for
// an invalid date or a year outside 0 to 9999), without its formatter: a
// writer binds dates on every row.
void bindDate(sqlite3_stmt *statement, int index, const QDate &date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 0 || year > 9999) {
        sqlite3_bind_text(statement, index, "", 0, SQLITE_STATIC);
        return;
    }
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    bindUtf8(statement, index, text, 10);
}

void bindAuto(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool) {
        sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    } else if (const auto integer = qz::integerOf(value)) {
        sqlite3_bind_int64(statement, index, *integer);
    } else if (const auto number = qz::floatOf(value)) {
        sqlite3_bind_double(statement, index, *number);
    } else if (value.metaType().id() == QMetaType::QDate) {
        bindDate(statement, index, value.toDate());
    } else if (value.metaType().id() == QMetaType::QDateTime) {
        bindDate(statement, index, value.toDateTime().date());
    } else if (value.metaType() == QMetaType::fromType<data::Money>()) {
        // Its exact decimal, as toString() gives it, without the conversion's
        // look-up or a detour through UTF-16: writers bind every amount.
        const std::string text = value.value<data::Money>().toExactText();
        bindUtf8(statement, index, text.c_str(), qsizetype(text.size()));
    } else {
        // Text, and every value that converts to text (Money gives its exact decimal).
        bindText(statement, index, value.toString());
    }
}

void bind(sqlite3_stmt *statement, int index, const Parameter &parameter)
{
    const QVariant &value = parameter.value;
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (parameter.type) {
    case Query::ParameterType::Auto:
        bindAuto(statement, index, value);
        return;
    case Query::ParameterType::Text:
        bindText(statement, index, value.toString());
        return;
    case Query::ParameterType::Integer:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case Query::ParameterType::Real:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case Query::ParameterType::Date:
        bindDate(statement, index, value.toDate());
        return;
    }
}

} // namespace

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    sqlite3_value *value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_value_blob(value));
        return QVariant(QByteArray(blob, sqlite3_value_bytes(value)));
    }
    default:
        return QVariant();
    }
}

namespace {

// Reads the values of a statement's rows as columnValue() does, a text equal
// to the one its column held on the row before given as that row's value:
// grouped and ordered rows repeat their texts, and a shared string costs no
// allocation.
class RowReader {
public:
    void read(sqlite3_stmt *statement, int columns, std::vector<QVariant> &values)
    {
        if (m_lastText.size() < size_t(columns))
            m_lastText.resize(size_t(columns));
        for (int i = 0; i < columns; ++i) {
            sqlite3_value *value = sqlite3_column_value(statement, i);
            if (sqlite3_value_type(value) != SQLITE_TEXT) {
                values.push_back(columnValue(statement, i));
                continue;
            }
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            const std::string_view utf8(text, size_t(sqlite3_value_bytes(value)));
            LastText &last = m_lastText[size_t(i)];
            if (!last.value.isValid() || last.utf8 != utf8) {
                last.utf8.assign(utf8);
                last.value = QVariant(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
            }
            values.push_back(last.value);
        }
    }

private:
    struct LastText {
        std::string utf8;
        QVariant value; // invalid until a text was read
    };
    std::vector<LastText> m_lastText;
};

} // namespace

QVariant QueryRow::value(int column) const
{
    return columnValue(m_statement, column);
}

qint64 QueryRow::integer(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_statement, column);
    case SQLITE_NULL:
        return 0;
    default:
        return value(column).toLongLong();
    }
}

QString QueryRow::text(int column) const
{
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return value(column).toString();
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column));
}

class Query::Private {
public:
    QString name;
    QStringList lines;
    QString text; // the lines joined
    // The parameters by name; an entry, once made, stays (its address too).
    std::map<QString, Parameter, CaseInsensitiveLess> parameters;
    // The names the text holds, in order, with the entry of each; found
    // again only after the text changed: a writer sets every parameter of its
    // statement once a row.
    struct TextParameters {
        QStringList names;
        std::unordered_map<QString, Parameter *, CaseInsensitiveHash, CaseInsensitiveEqual> entries;
        std::vector<Parameter *> byPosition; // the entry of each name
    };
    std::optional<TextParameters> textParameters;
    // The entry bound at each parameter index of the prepared text (from 1),
    // null where none is; found once a text.
    std::optional<std::vector<const Parameter *>> statementParameters;
    bool open = false;
    QStringList columnNames;
    QStringList columnTypes;
    // The rows' values, row after row, in blocks of kBlockRows rows: an
    // allocation for many rows, not one a row, and none moved as they grow.
    static constexpr int kBlockRows = 1024;
    std::vector<std::vector<QVariant>> blocks;
    int rowCount = 0;

    std::vector<QVariant> &blockFor(int row, int columns)
    {
        if (row % kBlockRows == 0) {
            blocks.emplace_back();
            blocks.back().reserve(size_t(kBlockRows) * size_t(columns));
        }
        return blocks.back();
    }
    int current = 0; // index of the current row
    bool readOnly = false;
    KeptStatement kept; // the statement of the text, from the last run

    void setLines(QStringList newLines)
    {
        lines = std::move(newLines);
        QString joined = lines.join(QLatin1Char('\n'));
        if (joined == text)
            return;
        text = std::move(joined);
        textParameters.reset();
        statementParameters.reset();
        kept = {};
    }

    Parameter &parameterNamed(QStringView name)
    {
        auto it = parameters.find(name);
        if (it == parameters.end())
            it = parameters.emplace(name.toString(), Parameter()).first;
        return it->second;
    }

    // Every name of the text gets an entry here; one without a value binds
    // NULL, as a parameter never set does.
    const TextParameters &parametersOfText()
    {
        if (!textParameters) {
            textParameters.emplace();
            textParameters->names = sql::parameterNames(text);
            for (const QString &name : textParameters->names) {
                Parameter *entry = &parameterNamed(name);
                textParameters->entries.emplace(name, entry);
                textParameters->byPosition.push_back(entry);
            }
        }
        return *textParameters;
    }

    [[noreturn]] void noParameter(const QString &parameter) const
    {
        throw SqlError(QStringLiteral("Запит %1 не має параметра %2").arg(name, parameter));
    }

    // The parameter of a name the text holds; throws SqlError for another.
    Parameter &parameterOf(QStringView name)
    {
        const auto &entries = parametersOfText().entries;
        const auto it = entries.find(name);
        if (it == entries.end())
            noParameter(name.toString());
        return *it->second;
    }

    void bindParameters(sqlite3_stmt *statement)
    {
        if (!statementParameters) {
            const auto &entries = parametersOfText().entries;
            statementParameters.emplace();
            const int count = sqlite3_bind_parameter_count(statement);
            for (int i = 1; i <= count; ++i) {
                const char *bound = sqlite3_bind_parameter_name(statement, i);
                const auto it = bound ? entries.find(QString::fromUtf8(bound + 1)) : entries.end();
                statementParameters->push_back(it == entries.end() ? nullptr : it->second);
            }
        }
        for (size_t i = 0; i < statementParameters->size(); ++i) {
            if (const Parameter *parameter = (*statementParameters)[i])
                bind(statement, int(i) + 1, *parameter);
        }
    }

    [[noreturn]] void failed(Connection *connection)
    {
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(ConnectionInternals::handle(*connection))));
    }

    // Readies the statement with the parameters bound and calls `steps` with
    // it (null for a text that does nothing). The statement is taken out of
    // `kept` while it runs, so that a connection closed meanwhile finalizes
    // no running statement; it is kept again only after it ran through under
    // the tables it was prepared for.
    template <typename Steps>
    void runStatement(Connection *connection, Steps steps)
    {
        if (!connection)
            throw SqlError(QStringLiteral("Запит %1 не має з'єднання").arg(name));
        KeptStatement running = std::move(kept);
        kept = {};
        sqlite3_stmt *statement = ConnectionInternals::ready(*connection, running, text, readOnly);
        if (statement)
            bindParameters(statement);
        steps(statement);
        if (running.generation == ConnectionInternals::generation(*connection))
            kept = std::move(running);
    }

    // What a statement that gives no rows is, where rows are read.
    SqlError givesNoRows() const { return SqlError(QStringLiteral("Запит %1 не повертає рядків").arg(name)); }

    // Runs the statement, takes its columns and calls `row` on each row; with
    // `firstRowOnly` on the first alone, the statement then reset without
    // reading further.
    template <typename Row>
    void run(Connection *connection, Row row, bool firstRowOnly = false)
    {
        runStatement(connection, [&](sqlite3_stmt *s) {
            if (!s)
                throw givesNoRows();
            const int columns = sqlite3_column_count(s);
            for (int i = 0; i < columns; ++i) {
                columnNames << QString::fromUtf8(sqlite3_column_name(s, i));
                const char *type = sqlite3_column_decltype(s, i);
                columnTypes << (type ? QString::fromUtf8(type) : QString());
            }
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                row(s);
                if (firstRowOnly) {
                    sqlite3_reset(s);
                    return;
                }
            }
            if (rc != SQLITE_DONE)
                failed(connection);
        });
    }

    // Runs the statement and keeps its rows (the first alone with
    // `firstRowOnly`), the first row current.
    void openRows(Query &query, bool firstRowOnly)
    {
        query.close();
        auto closeOnError = qScopeGuard([&query] { query.close(); });
        RowReader reader;
        run(
            query.m_connection,
            [&](sqlite3_stmt *s) {
                const int columns = sqlite3_data_count(s);
                reader.read(s, columns, blockFor(rowCount, columns));
                ++rowCount;
            },
            firstRowOnly);
        closeOnError.dismiss();
        current = 0;
        open = true;
    }
};

Query::Query(Connection *connection, const QString &name)
    : d(std::make_unique<Private>())
{
    d->name = name;
    setConnection(connection);
}

Query::~Query()
{
    if (m_connection)
        m_connection->removeQuery(this);
}

const QString &Query::name() const
{
    return d->name;
}

Connection *Query::connection() const
{
    return m_connection;
}

void Query::setConnection(Connection *connection)
{
    if (connection == m_connection)
        return;
    close();
    d->kept = {};
    if (m_connection)
        m_connection->removeQuery(this);
    m_connection = connection;
    if (m_connection)
        m_connection->addQuery(this);
}

void Query::setSql(const QString &text)
{
    close();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    d->setLines(std::move(lines));
}

QString Query::sql() const
{
    return d->text;
}

const QStringList &Query::sqlLines() const
{
    return d->lines;
}

void Query::setSqlLine(int index, const QString &line)
{
    close();
    QStringList lines = d->lines;
    while (lines.size() <= index)
        lines << QString();
    lines[index] = line;
    d->setLines(std::move(lines));
}

QStringList Query::parameterNames() const
{
    return d->parametersOfText().names;
}

bool Query::hasParameter(QStringView name) const
{
    return d->parametersOfText().entries.count(name) > 0;
}

void Query::setParameter(QStringView name, const QVariant &value)
{
    d->parameterOf(name).value = value;
}

void Query::setParameter(QStringView name, const QVariant &value, ParameterType type)
{
    Parameter &parameter = d->parameterOf(name);
    parameter.value = value;
    parameter.type = type;
}

int Query::parameterPosition(QStringView name) const
{
    const Private::TextParameters &parameters = d->parametersOfText();
    const auto it = parameters.entries.find(name);
    if (it == parameters.entries.end())
        d->noParameter(name.toString());
    const auto at = std::find(parameters.byPosition.begin(), parameters.byPosition.end(), it->second);
    return int(at - parameters.byPosition.begin());
}

void Query::setParameter(int position, const QVariant &value, ParameterType type)
{
    const std::vector<Parameter *> &byPosition = d->parametersOfText().byPosition;
    if (position < 0 || size_t(position) >= byPosition.size())
        d->noParameter(QString::number(position + 1));
    byPosition[size_t(position)]->value = value;
    byPosition[size_t(position)]->type = type;
}

QVariant Query::parameter(QStringView name) const
{
    const auto it = d->parameters.find(name);
    return it == d->parameters.end() ? QVariant() : it->second.value;
}

void Query::setParameterType(QStringView name, ParameterType type)
{
    d->parameterNamed(name).type = type;
}

Query::ParameterType Query::parameterType(QStringView name) const
{
    const auto it = d->parameters.find(name);
    return it == d->parameters.end() ? ParameterType::Auto : it->second.type;
}

void Query::setReadOnly(bool readOnly)
{
    if (readOnly != d->readOnly)
        d->kept = {};
    d->readOnly = readOnly;
}

bool Query::isReadOnly() const
{
    return d->readOnly;
}

void Query::open()
{
    d->openRows(*this, false);
}

void Query::openFirstRow()
{
    d->openRows(*this, true);
}

void Query::forEachRow(const std::function<void(const QueryRow &)> &row)
{
    close();
    auto closeOnError = qScopeGuard([this] { close(); });
    d->run(m_connection, [&row](sqlite3_stmt *statement) { row(QueryRow(statement)); });
    closeOnError.dismiss();
    d->current = 0;
    d->open = true;
}

void Query::close()
{
    d->open = false;
    d->blocks.clear();
    d->rowCount = 0;
    d->columnNames.clear();
    d->columnTypes.clear();
    d->current = 0;
}

bool Query::isOpen() const
{
    return d->open;
}

int Query::execute()
{
    close();
    bool ran = false;
    d->runStatement(m_connection, [&](sqlite3_stmt *statement) {
        if (!statement)
            return;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            d->failed(m_connection);
        ran = true;
    });
    if (!ran)
        return 0;
    m_connection->refreshDatasets();
    return sqlite3_changes(ConnectionInternals::handle(*m_connection));
}

void QueryInternals::forEachStatementRow(Query &query, const std::function<void(sqlite3_stmt *)> &row)
{
    query.close();
    query.d->runStatement(query.m_connection, [&](sqlite3_stmt *statement) {
        if (!statement)
            throw query.d->givesNoRows();
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        if (rc != SQLITE_DONE)
            query.d->failed(query.m_connection);
    });
}

void Query::releaseStatement()
{
    d->kept = {};
}

int Query::columnCount() const
{
    return int(d->columnNames.size());
}

QString Query::columnName(int column) const
{
    return d->columnNames.value(column);
}

QString Query::columnType(int column) const
{
    return d->columnTypes.value(column);
}

int Query::columnDecimals(int column) const
{
    const std::optional<DeclaredField> declared = parseDeclaredType(columnType(column));
    return declared ? declared->decimals : 0;
}

int Query::columnIndex(QStringView name) const
{
    for (int i = 0; i < d->columnNames.size(); ++i) {
        if (QStringView(d->columnNames[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Query::rowCount() const
{
    return d->rowCount;
}

bool Query::isEmpty() const
{
    return d->rowCount == 0;
}

int Query::recNo() const
{
    return d->rowCount == 0 ? 0 : d->current + 1;
}

void Query::setRecNo(int recNo)
{
    d->current = std::clamp(recNo - 1, 0, std::max(0, rowCount()));
}

void Query::first()
{
    d->current = 0;
}

void Query::next()
{
    if (d->current < rowCount())
        ++d->current;
}

bool Query::isEof() const
{
    return d->current >= rowCount();
}

QVariant Query::value(int column) const
{
    return value(d->current, column);
}

QVariant Query::value(QStringView column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw SqlError(QStringLiteral("Запит %1 не має поля %2").arg(d->name, column.toString()));
    return value(index);
}

QVariant Query::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    const auto columns = size_t(columnCount());
    return d->blocks[size_t(row / Private::kBlockRows)][size_t(row % Private::kBlockRows) * columns + size_t(column)];
}

std::vector<std::vector<QVariant>> Query::takeRows()
{
    const auto columns = qsizetype(columnCount());
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(size_t(d->rowCount));
    for (std::vector<QVariant> &block : d->blocks) {
        for (auto first = block.begin(); first != block.end(); first += columns)
            rows.emplace_back(std::make_move_iterator(first), std::make_move_iterator(first + columns));
    }
    d->blocks.clear();
    d->rowCount = 0;
    d->current = 0;
    return rows;
}

} // namespace sql
