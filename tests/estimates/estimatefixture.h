#pragma once

#include "fixtures/folderbuilder.h"
#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace common {
class Tdm;
}

namespace dbf {
struct FieldList;
}

namespace estimatetests {

// The estimate table of kind 1 in the folder's working year.
inline const QString kYearTable = QStringLiteral("Zvdb_26.dbf");

// Field values by name.
using Values = std::vector<std::pair<QString, QVariant>>;

// An estimate row of the year table: the values named, the others blank.
fixtures::Row estimateRow(const std::map<QString, QString> &values);

// The data module of a program on an estimate folder (EstimateFolder): the
// working year 2026, the program-folder connection open.
std::unique_ptr<common::Tdm> estimateModule(const QString &folder);

// A program folder of the working year 2026 with the templates "Zzdb.Dbf"
// and "Zzdbf.Dbf", the data module over it (program-folder connection
// open), and the year tables the test adds.
class EstimateFolder {
public:
    EstimateFolder();
    ~EstimateFolder();

    QString path() const { return m_folder.path(); }
    QString file(const QString &name) const { return m_folder.file(name); }
    // Where the program keeps the table `name`: a step's work table in the
    // program's job folder (Tdm::workPath), any other in the program folder.
    QString tableFile(const QString &name) const;
    fixtures::FolderBuilder &builder() { return m_builder; }
    common::Tdm &dm() { return *m_dm; }

    // Writes a year table of estimate rows; the rows `deletedRows` lists
    // carry the deletion mark.
    void addYearTable(const QString &name, const std::vector<fixtures::Row> &rows,
                      const std::vector<int> &deletedRows = {});

    // Writes a step's work table into the job folder, as its forming would.
    void addWorkTable(const QString &name, const dbf::FieldList &layout, const std::vector<fixtures::Row> &rows);

    // The records of a table (tableFile) as python3-dbfread reads them, each
    // field trimmed.
    std::vector<std::map<QString, QString>> liveRecords(const QString &name) const;
    std::vector<std::map<QString, QString>> deletedRecords(const QString &name) const;

private:
    testsupport::TempFolder m_folder;
    fixtures::FolderBuilder m_builder;
    std::unique_ptr<common::Tdm> m_dm;
};

// The work table `name` in the job folder a killed program left in the
// program folder `folder`; empty when no such folder holds one.
QString abandonedWorkTable(const QString &folder, const QString &name);

// Appends a row with the values to the working table and posts it, as an
// editor does.
void appendWorking(common::Tdm &dm, const Values &values);
// Edits the current working row with the values and posts it.
void editWorking(common::Tdm &dm, const Values &values);

} // namespace estimatetests
