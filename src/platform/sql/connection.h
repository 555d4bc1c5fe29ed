#pragma once

#include "platform/dbf/languagebyte.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sql {

class DbfDataset;
class Query;

// SQL over the DBF files of one folder.
//
//     Connection ndi(programDir + "/NDI");
//     ndi.open();
//     Query q(&ndi);
//     q.setSql(R"(SELECT Sk, Nsk FROM "Rsk.dbf" ORDER BY Nsk)");
//     q.open();
//
// A statement names tables by their file names in double quotes; the
// connection finds each file in its folder without regard to case (adding
// ".dbf" to a name without it) and attaches it for the statement. A file
// replaced between statements is read anew. "SET NULL OFF" is accepted and
// does nothing: a field a statement does not give is always written blank.
// Other files (temporary tables of any folder) are attached under aliases.
//
// A read-only connection runs only texts of one statement that reads and
// gives rows (a SELECT); any other text throws RefusedStatementError, before
// a file is touched.
class Connection {
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit Connection(const QString &folder = QString(), Access access = Access::ReadWrite);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &folder() const;
    Access access() const;
    // Where the running program keeps the table a statement names, when it
    // is one of its work tables rather than a table of the folder: the folder
    // `workFolderOf` gives for the name, or the connection's when it gives an
    // empty text. Asked each time a statement first names the table.
    void setWorkFolders(std::function<QString(const QString &table)> workFolderOf);
    void setFolder(const QString &folder); // closes the connection
    // Opens the connection; throws SqlError when the folder does not exist.
    void open();
    // Closes every open query of the connection, then the connection.
    void close();
    bool isOpen() const;

    // Lets go of the maps of the files of the attached tables
    // (dbf::DbfTable::unmap()): a statement reading one keeps its map until
    // it ends, and the next statement maps the file again. For a caller that
    // will not read them for a while, such as a window closing.
    void unmapTables();

    // Runs a statement that takes no parameters. Throws SqlError naming a
    // missing or malformed file, or with SQLite's message.
    void execute(const QString &sql);

    // A DBF file of any folder under an alias (tbSrc), read in the given code
    // page or, without one, in the page its header names or its text shows.
    void attachAlias(const QString &alias, const QString &path, std::optional<dbf::CodePage> codePage = {});
    // The code page the text of a table is read and written in, the table
    // named as statements name it ("Rsk.dbf") or by an alias. Throws
    // MissingTableError or SqlError as a statement naming it would.
    dbf::CodePage codePage(const QString &table);
    void detachAlias(const QString &alias);
    // A dataset seen under an alias by every statement while it is open, in
    // its own folder and code page; statements that write through the alias
    // leave the dataset reading the records anew.
    void registerDataset(const QString &alias, DbfDataset *dataset);

    // Every query made on this connection, in the order they were made.
    const std::vector<Query *> &queries() const;
    std::vector<Query *> openQueries() const;

private:
    friend class Query;
    friend struct ConnectionInternals; // the SQLite side (connection_p.h)
    void addQuery(Query *query);
    void removeQuery(Query *query);
    void refreshDatasets();

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace sql
