#pragma once

#include "platform/core/error.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/query.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace data {
class MemTable;
}
namespace sql {
class Connection;
class DbfDataset;
} // namespace sql

namespace common {

struct ProgramFolders;

// The routines through which every window opens its data.
//
// Parameter lists: names joined by ";" (a trailing ";" is allowed) and values
// as one QVariant: a QVariantList gives the k-th name the k-th element, any
// other value goes to every name; names the statement does not hold are
// skipped, their element still counted.

// A misuse of CopyFieldValues() or CopyStructureToMem(), with their texts.
class DataAccessError : public qz::Error {
public:
    using qz::Error::Error;
};

// The connection text the tables were once opened with; kept for the places
// that show or store it.
QString VfpConnectionString(const QString &folder);

// Runs the query with the parameters and replaces the table's fields and rows
// by its columns and rows, leaving the table on its first row. Never throws: a
// failure shows its message (see the .cpp) and leaves the table as it was.
// True when the table was filled.
bool LoadQueryToMem(sql::Query &query, data::MemTable &table, const QString &names = QString(),
                    const QVariant &values = QVariant());
bool RefreshMem(sql::Query &query, data::MemTable &table);
// Fills `table` from `query` over the NDI file `fileName` and closes the
// query; when the file cannot be read, shows "Файл <fileName> не знайдено!..."
// and leaves the table as it was.
void LoadNdiList(sql::Query &query, data::MemTable &table, const QString &fileName);
// Fills the list of economic codes `codes` (dm.dxMemR_ZPK) from the code
// subset `query` and closes it; when the subset cannot be read, shows "Файл
// Klstt.dbf не знайдено!..." and leaves the list as it was.
void ReloadCodeList(sql::Query &query, data::MemTable &codes);

// True when the select part of the query's text (from its first line holding
// "SELECT") returns no row. The query is left closed with its text as it was.
bool QueryIsEmpty(sql::Query &query);
// True when the text from the first "SELECT" returns a row whose first value
// is not empty.
bool SelectHasData(sql::Query &query);

// Closes and reopens the connection so that a table file can be copied or
// replaced. Open queries that read that file (and insert nothing) stay closed;
// every other open query is opened again on its record.
void ReconnectKeepQueries(sql::Connection &connection, const QString &tableFileName);

// Opens a DBF file of the program folder or of `NDI` with a code mode: 1 code
// page 866, 2 code page 1251, 0 the page the first records show
// (dbf::CodePageEvidence; no record: the page the header names), any other
// value the dataset's own setting. Never throws: a failure shows its message.
// True when the dataset is open.
bool OpenDbf(const ProgramFolders &folders, sql::DbfDataset &dataset, const QString &fileName, bool inNdi = false,
             int codeMode = 0);

// The type a parameter is bound with: the value's own (a digit text stays text).
sql::Query::ParameterType ParamTypeOf(const QVariant &value);

// Replace the query's text, set the parameters, open (or execute) it. False on
// any failure; nothing is shown.
bool OpenDatasetSql(sql::Query &query, const QString &sql, const QString &names = QString(),
                    const QVariant &values = QVariant());
bool ExecDatasetSql(sql::Query &query, const QString &sql, const QString &names = QString(),
                    const QVariant &values = QVariant());

// Creates (or overwrites, in the existing file's spelling) an empty table of
// the field list: language byte 0xC9 for code mode 2, 0x65 otherwise. False
// for an empty or invalid list and when the file cannot be written.
bool CreateDbf(const ProgramFolders &folders, const QString &fileName, const QString &fieldList, int codeMode,
               bool inNdi = false);

// As CreateDbf, for the tables the program lays out itself: from the fields,
// written as a new file and renamed over the old one. Throws dbf::DbfError
// naming the file and the reason for an empty or invalid list and when the
// file cannot be written.
void createTable(const ProgramFolders &folders, const QString &fileName, const std::vector<dbf::FieldDef> &fields,
                 int codeMode, bool inNdi = false);
// The same at `path`.
void createTable(const QString &path, const std::vector<dbf::FieldDef> &fields, int codeMode);

// Writes the named fields (";"-separated) of the source's current row into a
// new (append) or the current row of the destination and posts it. Throws
// DataAccessError "Err In File" / "Err Out File" for a closed table and
// "Err Update" when a value cannot be written.
void CopyFieldValues(sql::DbfDataset &source, sql::DbfDataset &destination, const QString &fields, bool append);
void CopyFieldValues(sql::DbfDataset &source, data::MemTable &destination, const QString &fields, bool append);
void CopyFieldValues(data::MemTable &source, sql::DbfDataset &destination, const QString &fields, bool append);
void CopyFieldValues(data::MemTable &source, data::MemTable &destination, const QString &fields, bool append);

// Gives the table the dataset's fields (no rows). Throws DataAccessError for a
// closed dataset.
void CopyStructureToMem(const sql::DbfDataset &dataset, data::MemTable &table);

// False for an empty account; the account's own checks belong to the editors.
bool CheckPayerAccount(const QString &account, QChar fund);

} // namespace common
