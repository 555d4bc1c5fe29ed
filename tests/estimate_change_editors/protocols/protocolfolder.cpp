#include "protocolfolder.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"

namespace protocoltests {

namespace {

fixtures::Row workRowOf(const dbf::FieldList &layout, const Fields &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

void addWorkTable(changetests::ChangeFolder &folder, const QString &name, const dbf::FieldList &layout,
                  const std::vector<Fields> &rows)
{
    std::vector<fixtures::Row> records;
    for (const Fields &values : rows)
        records.push_back(workRowOf(layout, values));
    folder.builder().addTable(folder.workTable(name), layout, records, dbf::kLanguageByte866);
}

} // namespace

Fields protocolRow(const Fields &values)
{
    Fields row = {
        {u"BUDGET"_qs, u"9900000000"_qs}, {u"SRK"_qs, u"0"_qs},  {u"NOM"_qs, u"12"_qs}, {u"DAT"_qs, u"20250305"_qs},
        {u"KVK"_qs, u"350"_qs},           {u"KPOL"_qs, u"0"_qs}, {u"UTRV"_qs, u"0"_qs}, {u"VTRV"_qs, u"0"_qs},
        {u"KPK"_qs, u"3501010"_qs},       {u"KFK"_qs, u"10"_qs}, {u"SK"_qs, u"10"_qs}};
    for (const auto &[field, value] : values)
        row[field] = value;
    return row;
}

ProtocolFolder::ProtocolFolder(const QString &budgetKind)
{
    dm().settings.BudgetKind = budgetKind;
}

void ProtocolFolder::addAnnualRows(const std::vector<Fields> &rows)
{
    addWorkTable(folder, kAnnualTable, fixtures::AnnualNoticeCheckFieldList(), rows);
}

void ProtocolFolder::addMonthlyRows(const std::vector<Fields> &rows)
{
    addWorkTable(folder, kMonthlyTable, fixtures::MonthlyNoticeCheckFieldList(), rows);
}

} // namespace protocoltests
