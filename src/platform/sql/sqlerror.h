#pragma once

#include "platform/core/error.h"

#include <QString>
#include <QtGlobal>

namespace sql {

// A statement that cannot be prepared or run; the message is SQLite's, or the
// DBF layer's when a table file is at fault, and names the file.
class SqlError : public qz::Error {
public:
    using qz::Error::Error;
};

// A value the target of a copy of rows (InsertSelect) cannot hold. The
// message is the target's refusal of it, naming the target, the field and
// the value; field() and fault() say the same without the target, and
// sourceRecord() is the record of the source the value came from (its rowid,
// from 1), for a caller whose target is its own work file: it names the
// source's row instead.
class CopiedValueError : public SqlError {
public:
    CopiedValueError(const QString &message, const QString &field, const QString &fault, qint64 sourceRecord)
        : SqlError(message),
          m_field(field),
          m_fault(fault),
          m_sourceRecord(sourceRecord)
    {
    }
    const QString &field() const { return m_field; }
    const QString &fault() const { return m_fault; }
    qint64 sourceRecord() const { return m_sourceRecord; }

private:
    QString m_field;
    QString m_fault;
    qint64 m_sourceRecord;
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
