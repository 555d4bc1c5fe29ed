/*
 * Runs SQL over .dbf files through an in-memory SQLite database in which each file is a virtual
 * table, attached when a statement first names it. ConnectionInternals::ready() is the path to a
 * runnable statement: it brings dataset aliases up to date, attaches the named tables, then reuses
 * the kept statement or prepares it again. Creating or dropping a table raises `generation`, which
 * marks statements prepared earlier as out of date. The connection must be open for this; closing
 * it forgets the attached tables but keeps the aliases, which open() creates again.
 */
#include "platform/sql/connection_p.h"

#include "platform/core/filenames.h"
#include "platform/core/jobfolder.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/sql/dbfdataset.h"
#include "platform/sql/dbfvtab.h"
#include "platform/sql/functions.h"
#include "platform/sql/query.h"
#include "platform/sql/sqlerror.h"
#include "platform/sql/sqltext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <utility>

namespace sql {

namespace {

// A work table of the running program's job folder is named alone: the
// folder is the program's own and gone when the message is read.
QString missingTableText(const QString &fileName, const QString &folder)
{
    if (qz::JobFolder::isJobFolder(folder))
        return QStringLiteral("Робочий файл %1 не знайдено").arg(fileName);
    return QStringLiteral("Файл %1 не знайдено в папці %2").arg(fileName, QDir::toNativeSeparators(folder));
}

} // namespace

MissingTableError::MissingTableError(const QString &fileName, const QString &folder)
    : SqlError(missingTableText(fileName, folder)),
      m_fileName(fileName),
      m_folder(folder)
{
}

void StatementDeleter::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

namespace {

// Makes an SQL literal by doubling the quotes inside: it's becomes 'it''s'. Without this, an
// apostrophe in a folder name would end the path early in CREATE VIRTUAL TABLE.
QString sqlString(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Refuses `statement` unless it reads and gives rows and nothing but blanks,
// comments and ";" follow it in `tail`. A statement that reads but gives no
// rows (BEGIN, ATTACH) is refused too: it changes the connection.
[[noreturn]] void refuseChange(const QString &sql)
{
    const QString word = firstWord(sql);
    throw RefusedStatementError(
        QStringLiteral("Інструкцію %1 відхилено: дозволено лише читання даних (SELECT)").arg(word), word);
}

void checkOneReading(sqlite3 *db, sqlite3_stmt *statement, const char *tail)
{
    if (!sqlite3_stmt_readonly(statement) || sqlite3_column_count(statement) == 0)
        refuseChange(QString::fromUtf8(sqlite3_sql(statement)));
    // SQLite itself judges the tail: blanks and comments alone prepare to a null statement without
    // error. In "SELECT 1; SELECT 2" the tail gives a second statement, and a tail of nonsense
    // gives an error; both are refused. `rest` finalizes the second statement on either way out.
    sqlite3_stmt *next = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
    const Statement rest(next);
    if (rc != SQLITE_OK || rest) {
        const QString word = firstWord(QString::fromUtf8(tail));
        throw RefusedStatementError(
            QStringLiteral("Інструкцію %1 відхилено: дозволено лише одну інструкцію читання").arg(word), word);
    }
}

} // namespace

class Connection::Private {
public:
    QString folder;
    std::function<QString(const QString &)> workFolderOf;
    Connection::Access access = Connection::Access::ReadWrite;
    sqlite3 *db = nullptr;
    // The dbf module gets this map in open() and fills it while CREATE VIRTUAL TABLE runs; the
    // code here only looks entries up and clears them on closing.
    DbfVtabRegistry tables;                              // attached tables by lower-case name
    std::map<QString, std::vector<dbf::Field>> declared; // their fields when attached
    struct Alias {
        QString name;
        QString path;
        QString codePage; // ", 866", ", 1251" or empty
    };
    std::map<QString, Alias> aliases; // by lower-case alias
    std::vector<Query *> queries;
    std::map<QString, DbfDataset *> datasets; // by lower-case alias
    quint64 generation = 0;                   // see ConnectionInternals::generation()

    // Attaches each open dataset under its alias (again when its file, page
    // or fields changed) and detaches each closed one.
    void syncDatasets()
    {
        for (const auto &[key, dataset] : datasets) {
            const auto it = aliases.find(key);
            if (!dataset->isOpen()) {
                if (it != aliases.end()) {
                    dropTable(it->second.name);
                    aliases.erase(it);
                }
                continue;
            }
            // The page is the module's second argument, with its leading comma. A dataset states
            // its page explicitly, so an alias attached without one does not count as current and
            // is attached again.
            const QString page = dataset->effectiveCodePage() == dbf::CodePage::Cp866 ? QStringLiteral(", 866")
                                                                                      : QStringLiteral(", 1251");
            const QString path = qz::resolvePath(dataset->tableName());
            bool current = it != aliases.end() && it->second.path == path && it->second.codePage == page;
            if (current) {
                const auto table = tables.find(key);
                current = table != tables.end();
                if (current) {
                    // The columns of a virtual table are fixed when it is created. The header is
                    // therefore read again and compared with the fields noted then; a changed
                    // layout needs a new table.
                    table->second->refresh();
                    current = dbf::sameLayout(table->second->header().fields, declared[key]);
                }
            }
            if (current)
                continue;
            // An existing alias keeps the spelling it was given; a new one takes the lower-case
            // key. The drop also removes a table that attach() made from a file of the same name.
            const QString name = it != aliases.end() ? it->second.name : key;
            dropTable(name);
            createTable(name, path, page);
            aliases[key] = Alias{name, path, page};
        }
    }

    void run(const QString &sql)
    {
        // SQLite allocates this message, so it is copied into a QString before being freed, and
        // freed before the throw.
        char *error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
            throw SqlError(message);
        }
    }

    void createTable(const QString &name, const QString &path, const QString &extra = QString())
    {
        // Raised before the statement runs, so that kept statements are prepared again even if the
        // creation fails halfway.
        ++generation;
        run(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING dbf(%2%3)")
                .arg(quoteTableName(name), sqlString(path), extra));
        // Notes the fields as they are now; syncDatasets() and attach() compare later headers with
        // them.
        const auto it = tables.find(registryKey(name));
        if (it != tables.end())
            declared[registryKey(name)] = it->second->header().fields;
    }

    // Also works for a name that is not attached, because of IF EXISTS, so callers drop without
    // asking first.
    void dropTable(const QString &name)
    {
        ++generation;
        run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoteTableName(name)));
        declared.erase(registryKey(name));
    }

    // Makes sure the table a statement names by file name is attached and
    // still has the fields it was attached with.
    void attach(const QString &name)
    {
        const QString key = registryKey(name);
        // An alias wins over a file of the same name. Its table is made by attachAlias(), open()
        // or syncDatasets(), so there is nothing to look for in the folder.
        if (aliases.count(key))
            return;
        const auto it = tables.find(key);
        // A table in a change is locked, and was read anew when the change began.
        if (it != tables.end() && it->second->inTransaction())
            return;
        if (it != tables.end() && !QFileInfo::exists(it->second->path())) {
            dropTable(name); // deleted since it was attached: read as any missing file
        } else if (it != tables.end()) {
            // A table whose header can no longer be read is dropped before the error goes on, so
            // the next statement starts from the file again and not from the stale entry.
            try {
                it->second->refresh();
            } catch (const qz::Error &) {
                dropTable(name);
                throw;
            }
            // Unchanged fields leave the table and `generation` alone, which is what lets ready()
            // reuse a kept statement. Otherwise the table is dropped and the code below attaches
            // it anew.
            if (dbf::sameLayout(it->second->header().fields, declared[key]))
                return;
            dropTable(name);
        }
        const bool hasExtension = name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
        const QString file = hasExtension ? name : name + QStringLiteral(".dbf");
        const QString from = folderOf(file);
        QString path = qz::resolvePath(from, file);
        // "goods" and "goods.dbf" both look for goods.dbf, but only the second must exist: a
        // quoted name without the extension may be a column or an alias inside the statement, and
        // SQLite is left to judge it.
        if (!QFileInfo::exists(path)) {
            if (!hasExtension)
                return; // a quoted name that is no table of the folder
            throw MissingTableError(name, from);
        }
        createTable(name, path);
    }

    // An empty answer from the callback, or no callback, means the connection's own folder.
    QString folderOf(const QString &file) const
    {
        const QString work = workFolderOf ? workFolderOf(file) : QString();
        return work.isEmpty() ? folder : work;
    }

    // SQLite's message of a statement that cannot be prepared, but a field
    // missing from a table of the statement (renamed in its file) told with
    // the table's file.
    QString prepareFailure(const QStringList &names) const
    {
        // The message is taken first, since a later call on the same handle may replace it. "no
        // such column: PRICE" is told with the files of all attached tables the statement names,
        // as SQLite does not say which was meant; if none is attached, its own text is returned.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        static const QRegularExpression namedTable(QStringLiteral("^table (.+) has no column named (\\S+)$"));
        static const QRegularExpression anyTable(QStringLiteral("^no such column: (\\S+)$"));
        QStringList files;
        QString field;
        if (const QRegularExpressionMatch match = namedTable.match(message); match.hasMatch()) {
            files = filesOf({match.captured(1)});
            field = match.captured(2);
        } else if (const QRegularExpressionMatch match = anyTable.match(message); match.hasMatch()) {
            files = filesOf(names);
            field = match.captured(1);
        }
        if (files.isEmpty())
            return message;
        if (files.size() == 1)
            return QStringLiteral("У таблиці %1 немає поля %2").arg(files.front(), field);
        return QStringLiteral("У таблицях %1 немає поля %2").arg(files.join(QStringLiteral(", ")), field);
    }

    // The files of the attached tables among `names`.
    QStringList filesOf(const QStringList &names) const
    {
        QStringList files;
        for (const QString &name : names) {
            const auto it = tables.find(registryKey(name));
            if (it != tables.end())
                files << QDir::toNativeSeparators(it->second->path());
        }
        return files;
    }
};

Connection::Connection(const QString &folder, Access access)
    : d(std::make_unique<Private>())
{
    d->folder = folder;
    d->access = access;
}

Connection::~Connection()
{
    // close() lets the queries give up their statements while the database still exists. The loop
    // runs even if the connection was closed already, so that a query outliving it does not keep a
    // dangling pointer.
    close();
    for (Query *query : d->queries)
        query->m_connection = nullptr;
}

const QString &Connection::folder() const
{
    return d->folder;
}

Connection::Access Connection::access() const
{
    return d->access;
}

void Connection::setWorkFolders(std::function<QString(const QString &table)> workFolderOf)
{
    d->workFolderOf = std::move(workFolderOf);
}

void Connection::setFolder(const QString &folder)
{
    // Tables attached from the old folder must not answer for the new one. The connection stays
    // closed until open() is called.
    close();
    d->folder = folder;
}

void Connection::open()
{
    if (d->db)
        return;
    if (!QFileInfo(qz::resolvePath(d->folder)).isDir())
        throw SqlError(QStringLiteral("Папку %1 не знайдено").arg(QDir::toNativeSeparators(d->folder)));
    // Without the handle's mutex: a connection is used by one thread (the
    // program's windows and reports run on the main thread), and the mutex
    // would otherwise be taken again for every value read.
    sqlite3 *db = nullptr;
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(":memory:", &db, flags, nullptr) != SQLITE_OK) {
        // A failed open normally still yields a handle, which carries the message and has to be
        // closed.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw SqlError(message);
    }
    try {
        registerFunctions(db);
        registerDbfModule(db, &d->tables);
        // The program's LIKE masks tell letters of either case apart ("UA" is
        // not "ua"); SQLite's own LIKE folds ASCII case unless told not to.
        char *error = nullptr;
        if (sqlite3_exec(db, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
            throw SqlError(message);
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    d->db = db;
    for (const auto &[key, alias] : d->aliases)
        d->createTable(alias.name, alias.path, alias.codePage);
}

void Connection::close()
{
    if (!d->db)
        return;
    // Queries release their statements before the database goes.
    for (Query *query : d->queries) {
        query->close();
        query->releaseStatement();
    }
    // The number is never set back, so a statement kept from before the closing cannot match after
    // a new open().
    ++d->generation;
    // Unlike sqlite3_close(), this does not fail while statements held elsewhere are unfinalized;
    // SQLite then frees the database when the last of them is.
    sqlite3_close_v2(d->db);
    d->db = nullptr;
    d->tables.clear();
    d->declared.clear();
}

bool Connection::isOpen() const
{
    return d->db != nullptr;
}

void Connection::unmapTables()
{
    for (const auto &[key, table] : d->tables)
        table->unmap();
}

sqlite3 *ConnectionInternals::handle(const Connection &connection)
{
    return connection.d->db;
}

quint64 ConnectionInternals::generation(const Connection &connection)
{
    return connection.d->generation;
}

// Starts from an empty KeptStatement, so the text is always prepared anew and the caller owns the
// result. The result is null for SET NULL OFF and, unless reading only, for a text of nothing but
// comments.
Statement ConnectionInternals::prepare(Connection &connection, const QString &sql, bool readOnly)
{
    KeptStatement kept;
    ready(connection, kept, sql, readOnly);
    return std::move(kept.statement);
}

// `kept` must be used with the same `sql` each time: the table names are taken from the text only
// while no statement is held, and a reused statement is not compared with it. The returned pointer
// belongs to `kept`.
sqlite3_stmt *ConnectionInternals::ready(Connection &connection, KeptStatement &kept, const QString &sql, bool readOnly)
{
    Connection::Private *d = connection.d.get();
    if (!d->db)
        throw SqlError(QStringLiteral("З'єднання з папкою %1 не відкрито").arg(QDir::toNativeSeparators(d->folder)));
    readOnly = readOnly || d->access == Connection::Access::ReadOnly;
    if (!kept.statement) {
        // SQLite does not know this instruction, so it is accepted here without effect and gives
        // null. On a read-only path it is refused like a change.
        if (sql.trimmed().compare(QLatin1String("SET NULL OFF"), Qt::CaseInsensitive) == 0) {
            if (readOnly)
                refuseChange(sql);
            return nullptr;
        }
        kept.tables = quotedIdentifiers(sql);
    }
    d->syncDatasets();
    for (const QString &name : kept.tables)
        d->attach(name);
    // Compared after the tables are brought up to date, since that may raise the number: a
    // statement kept at 7 meets 9 after one table was dropped and created, and is prepared again.
    // A reused one is rewound and loses its old bindings, so values of the last run do not carry
    // over.
    if (kept.statement && kept.generation == d->generation) {
        sqlite3_reset(kept.statement.get());
        sqlite3_clear_bindings(kept.statement.get());
        return kept.statement.get();
    }
    kept.statement.reset();
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(d->db, text.constData(), int(text.size()), &statement, &tail) != SQLITE_OK)
        throw SqlError(d->prepareFailure(kept.tables));
    // Owned from here on, so a refusal below finalizes it. `kept` is filled only after the checks
    // and stays empty when they throw.
    Statement prepared(statement);
    if (readOnly) {
        if (!prepared)
            refuseChange(sql); // nothing but comments
        // The tail lies in `text`, which SQLite reads up to its end.
        checkOneReading(d->db, statement, tail);
    }
    kept.statement = std::move(prepared);
    kept.generation = d->generation;
    return kept.statement.get();
}

dbf::DbfTable &ConnectionInternals::attachedTable(Connection &connection, const QString &name)
{
    Connection::Private *d = connection.d.get();
    if (!d->db)
        throw SqlError(QStringLiteral("З'єднання з папкою %1 не відкрито").arg(QDir::toNativeSeparators(d->folder)));
    d->syncDatasets();
    d->attach(name);
    dbf::DbfTable *table = findTable(connection, name);
    // attach() passes quietly over a name without extension that has no file; here the caller
    // needs the table, so that is an error.
    if (!table)
        throw MissingTableError(name, d->folderOf(name));
    return *table;
}

// Finds only what is already attached and gives null otherwise; it neither syncs nor attaches.
dbf::DbfTable *ConnectionInternals::findTable(const Connection &connection, const QString &name)
{
    return findTableByKey(connection, registryKey(name));
}

// `key` must already be in registry form, as registryKey() makes it.
dbf::DbfTable *ConnectionInternals::findTableByKey(const Connection &connection, const QString &key)
{
    const auto &tables = connection.d->tables;
    const auto it = tables.find(key);
    return it == tables.end() ? nullptr : it->second;
}

void Connection::execute(const QString &sql)
{
    Statement statement = ConnectionInternals::prepare(*this, sql);
    if (!statement)
        return;
    // One step carries out a whole change. A SELECT only gets as far as its first row, which is
    // dropped with the statement.
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(d->db)));
}

dbf::CodePage Connection::codePage(const QString &table)
{
    if (!d->db)
        throw SqlError(QStringLiteral("З'єднання з папкою %1 не відкрито").arg(QDir::toNativeSeparators(d->folder)));
    d->syncDatasets();
    d->attach(table);
    const auto it = d->tables.find(registryKey(table));
    if (it == d->tables.end())
        throw MissingTableError(table, d->folderOf(table));
    return it->second->codePage();
}

// Works on a closed connection too: the alias is then only noted, and open() creates its table. On
// an open one it replaces a table of the same name, and the new entry is noted after the table has
// been created.
void Connection::attachAlias(const QString &alias, const QString &path, std::optional<dbf::CodePage> codePage)
{
    Private::Alias entry{alias, qz::resolvePath(path),
                         codePage ? QStringLiteral(", %1").arg(*codePage == dbf::CodePage::Cp866 ? 866 : 1251)
                                  : QString()};
    if (d->db) {
        d->dropTable(alias);
        d->createTable(entry.name, entry.path, entry.codePage);
    }
    d->aliases[alias.toLower()] = entry;
}

// Detaching an unknown alias is no error: the drop tolerates it and so does the erase.
void Connection::detachAlias(const QString &alias)
{
    if (d->db)
        d->dropTable(alias);
    d->aliases.erase(alias.toLower());
}

// The dataset is borrowed, must not be null and must stay alive while statements are prepared
// here, as syncDatasets() visits each one. Its table is attached at the next such call if the
// dataset is open; a second dataset under the same alias takes the place of the first.
void Connection::registerDataset(const QString &alias, DbfDataset *dataset)
{
    d->datasets[alias.toLower()] = dataset;
}

void Connection::refreshDatasets()
{
    for (const auto &[key, dataset] : d->datasets)
        dataset->refresh();
}

const std::vector<Query *> &Connection::queries() const
{
    return d->queries;
}

// Returns a copy, so a caller can close queries or let them be removed while walking it, unlike
// the live list from queries().
std::vector<Query *> Connection::openQueries() const
{
    std::vector<Query *> open;
    std::copy_if(d->queries.begin(), d->queries.end(), std::back_inserter(open), [](Query *q) { return q->isOpen(); });
    return open;
}

void Connection::addQuery(Query *query)
{
    d->queries.push_back(query);
}

void Connection::removeQuery(Query *query)
{
    // Keeps the order of the others and does nothing for a query that is not in the list.
    d->queries.erase(std::remove(d->queries.begin(), d->queries.end(), query), d->queries.end());
}

} // namespace sql
