/*
 * Builds a temporary program folder for the estimate tests and reads its tables back. The
 * constructor writes the templates first and then opens the data module over the folder; tests add
 * their tables and run the program's code on that module. Reading back passes each name through
 * one lookup, which sends work tables to the job folder and other tables to the program folder.
 * The free functions serve tests that need another module, the leftovers of a killed program or a
 * row in the working table.
 */
#include "estimatefixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/worksteps.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"

#include <QDir>
#include <QFileInfo>

namespace estimatetests {

namespace {

// Fields are trimmed of the padding that fills their width. Latin-1 maps each byte to one
// character, so codes and amounts compare exactly, while Cyrillic text does not come out as
// letters.
std::vector<std::map<QString, QString>> trimmed(const std::vector<testsupport::RawRecord> &records)
{
    std::vector<std::map<QString, QString>> result;
    for (const testsupport::RawRecord &record : records) {
        std::map<QString, QString> fields;
        for (const auto &[name, bytes] : record)
            fields[name] = QString::fromLatin1(bytes).trimmed();
        result.push_back(std::move(fields));
    }
    return result;
}

} // namespace

fixtures::Row estimateRow(const std::map<QString, QString> &values)
{
    fixtures::Row row;
    // Walks the layout and not the values, so the cells stand in field order; a name the layout
    // lacks is dropped without notice.
    for (const dbf::FieldDef &field : common::EstimateRowFieldList().fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

std::unique_ptr<common::Tdm> estimateModule(const QString &folder)
{
    auto dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder, folder + QStringLiteral("/NDI")});
    dm->settings.OnYear = QStringLiteral("2026");
    dm->settings.Vrosp = QStringLiteral("звед.");
    dm->settings.SumK = QStringLiteral("грн.");
    dm->ADOConnection2.open();
    return dm;
}

EstimateFolder::EstimateFolder()
    : m_builder(m_folder.path())
{
    m_builder.addTable(QStringLiteral("Zzdb.Dbf"), common::EstimateRowFieldList(), {}, dbf::kLanguageByte866);
    m_builder.addTable(QStringLiteral("Zzdbf.Dbf"), fixtures::OtherReceiptsFieldList(), {}, dbf::kLanguageByte866);
    // Gives the folder its NDI subfolder, which estimateModule passes as the second program
    // folder.
    m_builder.addFile(QStringLiteral("NDI/.keep"), {});
    m_dm = estimateModule(m_folder.path());
}

// Defined here because the header only declares Tdm, and unique_ptr needs the complete type to
// delete it.
EstimateFolder::~EstimateFolder() = default;

void EstimateFolder::addYearTable(const QString &name, const std::vector<fixtures::Row> &rows,
                                  const std::vector<int> &deletedRows)
{
    m_builder.addTable(name, common::EstimateRowFieldList(), rows, dbf::kLanguageByte866, deletedRows);
}

QString EstimateFolder::tableFile(const QString &name) const
{
    return common::isJobFile(name) ? m_dm->workPath(name) : file(name);
}

void EstimateFolder::addWorkTable(const QString &name, const dbf::FieldList &layout,
                                  const std::vector<fixtures::Row> &rows)
{
    // The job folder's path is made relative to the program folder, the form in which the builder
    // gets its other names.
    m_builder.addTable(QDir(path()).relativeFilePath(m_dm->workPath(name)), layout, rows, dbf::kLanguageByte866);
}

std::vector<std::map<QString, QString>> EstimateFolder::liveRecords(const QString &name) const
{
    return trimmed(testsupport::readBack(tableFile(name)).live);
}

std::vector<std::map<QString, QString>> EstimateFolder::deletedRecords(const QString &name) const
{
    return trimmed(testsupport::readBack(tableFile(name)).deleted);
}

QString abandonedWorkTable(const QString &folder, const QString &name)
{
    const QDir programDir(folder);
    // The job folder's name begins with a dot, so without QDir::Hidden the listing would leave it
    // out on Unix.
    for (const QString &job : programDir.entryList({QStringLiteral(".job.partial-*")}, QDir::Dirs | QDir::Hidden)) {
        const QString table = qz::resolvePath(programDir.filePath(job), name);
        if (QFileInfo::exists(table))
            return table;
    }
    return {};
}

void appendWorking(common::Tdm &dm, const Values &values)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    if (!table.isActive())
        table.open();
    table.append();
    for (const auto &[name, value] : values)
        table.setFieldValue(name, value);
    table.post();
}

void editWorking(common::Tdm &dm, const Values &values)
{
    data::MemTable &table = dm.dxMemZvdb_gg;
    table.edit();
    for (const auto &[name, value] : values)
        table.setFieldValue(name, value);
    table.post();
}

} // namespace estimatetests
