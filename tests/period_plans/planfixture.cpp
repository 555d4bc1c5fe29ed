/*
 * Builds a temporary program folder with an economic code dictionary and a data module over it,
 * and lets tests write plan and change tables into it. Rows are given as values by field name and
 * put into layout order before they are written. Tables are read back from disk as trimmed texts,
 * so a test sees what was stored and not what the module holds in memory. The working-row helpers
 * act on an in-memory table instead, by default the module's dxMemPvdb_gg.
 */
#include "period_plans/planfixture.h"

#include "fixtures/dictionarylayouts.h"
#include "support/dbfreadback.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "common/worksteps.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"

namespace plantests {

namespace {

// Latin-1 maps each byte to one character, so codes and amounts compare as typed, but Cyrillic
// bytes do not come back as Cyrillic letters.
std::vector<Record> trimmed(const std::vector<testsupport::RawRecord> &records)
{
    std::vector<Record> result;
    for (const testsupport::RawRecord &record : records) {
        Record fields;
        for (const auto &[name, bytes] : record)
            fields[name] = QString::fromLatin1(bytes).trimmed();
        result.push_back(std::move(fields));
    }
    return result;
}

// Walks the layout, not the values: a field without a value gets an empty cell, and a name the
// layout does not have is dropped without a word. Check the spelling when a value fails to arrive.
fixtures::Row rowOf(const dbf::FieldList &layout, const std::map<QString, QString> &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

} // namespace

fixtures::Row planRow(const std::map<QString, QString> &values)
{
    return rowOf(common::PlanOfUseFieldList(), values);
}

fixtures::Row changeRow(const std::map<QString, QString> &values)
{
    return rowOf(common::PlanChangeFieldList(), values);
}

std::unique_ptr<common::Tdm> planModule(const QString &folder)
{
    // BudgetKind keeps its default here, so a test that depends on the kind calls setBudget.
    auto dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder, folder + QStringLiteral("/NDI")});
    dm->settings.OnYear = QStringLiteral("2026");
    dm->settings.SumK = QStringLiteral("грн.");
    dm->settings.BudgetVidB = QStringLiteral("ПКВМБ");
    dm->ADOConnection1.open();
    dm->ADOConnection2.open();
    return dm;
}

PlanFolder::PlanFolder()
    : m_builder(m_folder.path())
{
    // Code page 866 has no Ukrainian letter і, so these names are spelled with the Latin i.
    m_builder.addTable(QStringLiteral("NDI/KLstt.dbf"), fixtures::KlsttFieldList(),
                       {{u"2120"_qs, u"Нарахування на оплату праці"_qs, {}, {}},
                        {u"2210"_qs, u"Предмети, матерiали"_qs, {}, {}},
                        {u"2230"_qs, u"Продукти харчування"_qs, {}, {}},
                        {u"2240"_qs, u"Оплата послуг"_qs, {}, {}},
                        {u"2281"_qs, u"Дослiдження i розробки"_qs, {}, {}},
                        {u"2282"_qs, u"Окремi заходи програм"_qs, {}, {}},
                        {u"3210"_qs, u"Капiтальнi трансферти"_qs, {}, {}}},
                       dbf::kLanguageByte866);
    m_dm = planModule(m_folder.path());
}

// Defined here because the header only declares Tdm, and unique_ptr needs the complete type to
// delete it.
PlanFolder::~PlanFolder() = default;

void PlanFolder::addYearTable(const QString &name, const std::vector<fixtures::Row> &rows,
                              const std::vector<int> &deletedRows)
{
    m_builder.addTable(name, common::PlanOfUseFieldList(), rows, dbf::kLanguageByte866, deletedRows);
}

void PlanFolder::addChangeTable(const QString &name, const std::vector<fixtures::Row> &rows,
                                const std::vector<int> &deletedRows)
{
    m_builder.addTable(name, common::PlanChangeFieldList(), rows, dbf::kLanguageByte866, deletedRows);
}

QString PlanFolder::table(const QString &name) const
{
    return common::isJobFile(name) ? m_dm->workPath(name) : file(name);
}

std::vector<Record> PlanFolder::liveRecords(const QString &name) const
{
    return trimmed(testsupport::readBack(table(name)).live);
}

std::vector<Record> PlanFolder::deletedRecords(const QString &name) const
{
    return trimmed(testsupport::readBack(table(name)).deleted);
}

void appendWorking(data::MemTable &table, const Values &values)
{
    // A table already open is not opened again, so the new row joins those it holds.
    if (!table.isActive())
        table.open();
    table.append();
    for (const auto &[name, value] : values)
        table.setFieldValue(name, value);
    table.post();
}

void appendWorking(common::Tdm &dm, const Values &values)
{
    appendWorking(dm.dxMemPvdb_gg, values);
}

void editWorking(data::MemTable &table, const Values &values)
{
    // The caller has to place the table on the wanted row first; nothing is opened or located
    // here.
    table.edit();
    for (const auto &[name, value] : values)
        table.setFieldValue(name, value);
    table.post();
}

void editWorking(common::Tdm &dm, const Values &values)
{
    editWorking(dm.dxMemPvdb_gg, values);
}

} // namespace plantests
