#include "estimatefixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"

namespace estimatetests {

namespace {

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
    m_builder.addFile(QStringLiteral("NDI/.keep"), {});
    m_dm = estimateModule(m_folder.path());
}

EstimateFolder::~EstimateFolder() = default;

void EstimateFolder::addYearTable(const QString &name, const std::vector<fixtures::Row> &rows,
                                  const std::vector<int> &deletedRows)
{
    m_builder.addTable(name, common::EstimateRowFieldList(), rows, dbf::kLanguageByte866, deletedRows);
}

std::vector<std::map<QString, QString>> EstimateFolder::liveRecords(const QString &name) const
{
    return trimmed(testsupport::readBack(file(name)).live);
}

std::vector<std::map<QString, QString>> EstimateFolder::deletedRecords(const QString &name) const
{
    return trimmed(testsupport::readBack(file(name)).deleted);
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
