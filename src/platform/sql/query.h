#pragma once

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace sql {

class Connection;

// The row a query stands on while Query::forEachRow() runs, read in place;
// valid only during the call it is given to.
class QueryRow {
public:
    // As Query::value() gives it.
    QVariant value(int column) const;
    // As value(column).toLongLong() and .toString() give it, without the
    // QVariant for an integer or a text.
    qint64 integer(int column) const;
    QString text(int column) const;

private:
    friend class Query;
    friend struct QueryInternals;
    explicit QueryRow(sqlite3_stmt *statement)
        : m_statement(statement)
    {
    }
    sqlite3_stmt *m_statement;
};

// One SQL statement of a connection, with named parameters and, once opened,
// the rows it returned.
//
//     Query q(&connection, QStringLiteral("qrSelKPK"));
//     q.setSql(R"(SELECT Kpk, Namep FROM "Pklvid.dbf" WHERE alltrim(str(Kpk)) LIKE :paKpk)");
//     q.setParameter(u"PAKPK", QStringLiteral("350%"));
//     q.open();
//     for (q.first(); !q.isEof(); q.next())
//         use(q.value(u"Kpk").toLongLong());
//
// The text is kept as lines, so that a caller can replace one line (the name
// of a year table). Parameters are matched without regard to case and keep
// their values between runs. A value is bound with its own type: a digit text
// stays text. Row values are qint64, double, QString or null; a Money
// parameter is bound as its exact decimal text. open(), execute() and a
// parameter the text does not name throw SqlError.
//
// The prepared statement is kept between runs, its parameters bound anew
// each run. It is prepared again only after the text, the read-only rule or
// the connection changed, the connection closed, or the connection attached
// or dropped a table (one named for the first time, a file replaced by one
// of other fields); a file replaced by one of the same fields is read anew
// by the kept statement.
class Query {
public:
    enum class ParameterType { Auto, Text, Integer, Real, Date };

    explicit Query(Connection *connection = nullptr, const QString &name = QString());
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    const QString &name() const;
    Connection *connection() const;
    void setConnection(Connection *connection);

    void setSql(const QString &text);
    QString sql() const; // the lines joined by "\n"
    const QStringList &sqlLines() const;
    // Replaces line `index` (from 0), adding empty lines up to it when needed.
    void setSqlLine(int index, const QString &line);

    // Names of the parameters the text holds, in order of first appearance.
    QStringList parameterNames() const;
    bool hasParameter(QStringView name) const;
    void setParameter(QStringView name, const QVariant &value);
    // As above, the value bound as `type` (setParameterType).
    void setParameter(QStringView name, const QVariant &value, ParameterType type);
    // The position of a parameter among parameterNames(), for a writer that
    // sets it on every row: setParameter() at a position spares the look-up
    // of its name. Valid until the text changes; throws SqlError for a name
    // the text does not hold.
    int parameterPosition(QStringView name) const;
    void setParameter(int position, const QVariant &value, ParameterType type);
    QVariant parameter(QStringView name) const;
    // Converts the parameter's value to `type` when it is bound.
    void setParameterType(QStringView name, ParameterType type);
    ParameterType parameterType(QStringView name) const;

    // With true, open() and execute() run the text only when it is one
    // statement that reads and gives rows, and throw RefusedStatementError
    // otherwise (as every query of a read-only connection does).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Runs the statement and keeps all its rows; the first row is current.
    void open();
    // As open(), but the statement stops at its first row, the only one kept:
    // for a caller that asks whether there is a row, or for its values.
    void openFirstRow();
    // Runs the statement as open() does, but gives each row in turn to `row`
    // instead of keeping it: for a reader that goes through the rows once.
    // The columns are known before the first call; the query is left open
    // without rows. Throws as open() does, and whatever `row` throws, leaving
    // the query closed.
    //
    //     q.forEachRow([&](const sql::QueryRow &row) { use(row.integer(0), row.text(1)); });
    void forEachRow(const std::function<void(const QueryRow &)> &row);
    void close();
    bool isOpen() const;
    // Runs a statement that returns no rows; the number of rows it changed.
    int execute();

    int columnCount() const;
    QString columnName(int column) const;
    // The declared type of a column taken straight from a table ("CHAR(10)",
    // "REAL(15,2)", "DATETEXT"); empty for an expression.
    QString columnType(int column) const;
    // The decimals a column taken straight from a number field keeps
    // ("REAL(15,2)": 2); 0 for any other column.
    int columnDecimals(int column) const;
    int columnIndex(QStringView name) const; // -1 when there is none

    int rowCount() const;
    bool isEmpty() const;
    // The current row counted from 1; 0 when there is none.
    int recNo() const;
    void setRecNo(int recNo);
    void first();
    void next();
    bool isEof() const;
    QVariant value(int column) const;
    QVariant value(QStringView column) const;
    QVariant value(int row, int column) const;
    // Moves the rows out; the query keeps its columns and no rows.
    std::vector<std::vector<QVariant>> takeRows();

private:
    friend class Connection;
    friend struct QueryInternals; // the SQLite side (query_p.h)
    // Finalizes the kept statement; the connection closes.
    void releaseStatement();
    class Private;
    std::unique_ptr<Private> d;
    Connection *m_connection = nullptr;
};

} // namespace sql
