#pragma once

#include "platform/core/error.h"

#include <QString>

namespace sql {

// A statement that cannot be prepared or run; the message is SQLite's, or the
// DBF layer's when a table file is at fault, and names the file.
class SqlError : public qz::Error {
public:
    using qz::Error::Error;
};

// A table a statement names by file name is not in the connection's folder.
class MissingTableError : public SqlError {
public:
    MissingTableError(const QString &fileName, const QString &folder);
    const QString &fileName() const { return m_fileName; }
    const QString &folder() const { return m_folder; }

private:
    QString m_fileName;
    QString m_folder;
};

// A text refused where only one statement that reads is allowed (a read-only
// connection, Query::setReadOnly): it changes data or the connection, or more
// statements follow the first. word() is the first word of the statement at
// fault.
class RefusedStatementError : public SqlError {
public:
    RefusedStatementError(const QString &message, const QString &word)
        : SqlError(message),
          m_word(word)
    {
    }
    const QString &word() const { return m_word; }

private:
    QString m_word;
};

} // namespace sql
