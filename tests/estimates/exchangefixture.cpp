/*
 * Builds the rows and empty template tables that tests of the estimate exchange put in their
 * folder. The row helpers start from one set of key values by field name, add amounts or a date,
 * and lay the result out in the field order of the table; the table helpers write through the
 * folder's builder.
 */
#include "exchangefixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "platform/dbf/languagebyte.h"

namespace estimatetests {

void addExchangeTemplates(EstimateFolder &folder)
{
    fixtures::FolderBuilder &builder = folder.builder();
    builder.addTable(QStringLiteral("Zzdb1.Dbf"), common::EstimateRowFieldList(), {}, dbf::kLanguageByte1251);
    builder.addTable(QStringLiteral("Zzdbu.Dbf"), fixtures::RefinedRowFieldList(), {}, dbf::kLanguageByte1251);
    builder.addTable(QStringLiteral("Zzdbu1.Dbf"), fixtures::RefinedWorkFieldList(), {}, dbf::kLanguageByte1251);
    builder.addTable(QStringLiteral("fpo.dbf"), common::FpoFieldList(), {}, dbf::kLanguageByte1251);
}

std::map<QString, QString> unitRow(int kekv, int sk, const QString &kvk)
{
    return {{u"BUDGET"_qs, u"2650000000"_qs}, {u"SRK"_qs, u"2"_qs},   {u"KVK"_qs, kvk},
            {u"KPOL"_qs, u"350021"_qs},       {u"UTRV"_qs, u"26"_qs}, {u"VTRV"_qs, u"1"_qs},
            {u"KPK"_qs, u"3501010"_qs},       {u"KFK"_qs, u"0"_qs},   {u"KEKV"_qs, QString::number(kekv)},
            {u"SK"_qs, QString::number(sk)}};
}

fixtures::Row amountRow(int kekv, int sk, const QString &amount, const QString &kvk)
{
    std::map<QString, QString> values = unitRow(kekv, sk, kvk);
    // Kinds 10, 20 and 21 count as annual and any other SK falls to SUTVR: kind 10 with "1000.25"
    // fills SUTVG, kind 11 fills SUTVR.
    const bool annual = sk == 10 || sk == 20 || sk == 21;
    values[annual ? u"SUTVG"_qs : u"SUTVR"_qs] = amount;
    return estimateRow(values);
}

fixtures::Row changeRow(int kekv, const char *sutvg, const char *date, const char *vtrv)
{
    std::map<QString, QString> values = unitRow(kekv, 10);
    values[u"SUTVG"_qs] = QLatin1String(sutvg);
    values[u"DAT"_qs] = QLatin1String(date);
    values[u"VTRV"_qs] = QLatin1String(vtrv);
    values[u"NR"_qs] = u"1"_qs;
    fixtures::Row row;
    // A row is positional, so the field list sets the order; a field without a value becomes an
    // empty cell, and a value whose name is not in the list is dropped.
    for (const dbf::FieldDef &field : common::ChangeRowFieldList().fields)
        row.push_back(values.count(field.name) ? values[field.name] : QString());
    return row;
}

void addChanges(EstimateFolder &folder, const QString &name, const std::vector<fixtures::Row> &rows)
{
    folder.builder().addTable(name, common::ChangeRowFieldList(), rows, dbf::kLanguageByte866);
}

} // namespace estimatetests
