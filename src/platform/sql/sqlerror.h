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

} // namespace sql
