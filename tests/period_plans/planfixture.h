#pragma once

#include "fixtures/folderbuilder.h"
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
namespace data {
class MemTable;
}

namespace plantests {

// The plan-of-use table of the folder's working year.
inline const QString kYearTable = QStringLiteral("Pvdb_26.dbf");
// The change table of the folder's working year.
inline const QString kChangeTable = QStringLiteral("Zmpv_26.dbf");

// Field values by name.
using Values = std::vector<std::pair<QString, QVariant>>;
// A record read back by python3-dbfread, each field trimmed.
using Record = std::map<QString, QString>;

// A row of the plan-of-use layout: the values named, the others blank.
fixtures::Row planRow(const std::map<QString, QString> &values);
// The same of the change layout.
fixtures::Row changeRow(const std::map<QString, QString> &values);

// The data module of a program on a plan folder: the working year 2026,
// amounts in hryvnias, both connections open.
std::unique_ptr<common::Tdm> planModule(const QString &folder);

// A program folder of the working year 2026 whose NDI holds the economic
// codes "KLstt.dbf" (2120, 2210, 2230, 2240, 2281, 2282, 3210), with the
// data module over it and the year tables the test adds.
class PlanFolder {
public:
    PlanFolder();
    ~PlanFolder();

    QString path() const { return m_folder.path(); }
    QString file(const QString &name) const { return m_folder.file(name); }
    common::Tdm &dm() { return *m_dm; }
    // The path of a table: a work table of a step in the job folder of the
    // folder's data module (Tdm::workPath), any other in the folder.
    QString table(const QString &name) const;

    // Writes a plan-of-use table marked 0x65; the rows `deletedRows` lists
    // carry the deletion mark.
    void addYearTable(const QString &name, const std::vector<fixtures::Row> &rows,
                      const std::vector<int> &deletedRows = {});

    // The same of the change layout.
    void addChangeTable(const QString &name, const std::vector<fixtures::Row> &rows,
                        const std::vector<int> &deletedRows = {});

    // The records of a table found as table() finds it.
    std::vector<Record> liveRecords(const QString &name) const;
    std::vector<Record> deletedRecords(const QString &name) const;

private:
    testsupport::TempFolder m_folder;
    fixtures::FolderBuilder m_builder;
    std::unique_ptr<common::Tdm> m_dm;
};

// Appends a row with the values to dm.dxMemPvdb_gg (or `table`) and posts
// it, as an editor does (the table opened with its design fields when
// closed).
void appendWorking(common::Tdm &dm, const Values &values);
void appendWorking(data::MemTable &table, const Values &values);
// Edits the current working row with the values and posts it.
void editWorking(common::Tdm &dm, const Values &values);
void editWorking(data::MemTable &table, const Values &values);

} // namespace plantests
