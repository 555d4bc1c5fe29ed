/*
 * Supplies the data that the plan tests have in common. addPlanFiles writes the template and
 * dictionaries, and planRow turns a short PlanRow into a full year-table row. The year table and
 * the dictionary of economic codes are left to each test, as their contents differ from case to
 * case.
 */
#include "planfixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "platform/dbf/languagebyte.h"

namespace estimatetests {

void addPlanFiles(EstimateFolder &folder)
{
    fixtures::FolderBuilder &builder = folder.builder();
    builder.addTable(QStringLiteral("Zzdbm.Dbf"), fixtures::PlanPrintFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(QStringLiteral("NDI/ZKpk.Dbf"), fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
    const auto unit = [](const char *kpol, const char *utrv, const char *vtrv, const char *name) {
        // Sized to the whole layout so that unset fields stay empty. The positions below are tied
        // to the field order of FpoFieldList() and must follow it if that changes.
        fixtures::Row row(common::FpoFieldList().fields.size());
        row[5] = QString::fromLatin1(kpol);
        row[6] = QString::fromLatin1(utrv);
        row[7] = QString::fromLatin1(vtrv);
        row[12] = QString::fromUtf8(name);
        return row;
    };
    // Unit 350021 appears under two offices, 26 and 2, with different names, so the unit code
    // alone does not identify a row.
    builder.addTable(QStringLiteral("fpo.dbf"), common::FpoFieldList(),
                     {unit("350021", "26", "1", "Центр обліку"), unit("350021", "2", "1", "Чужа установа"),
                      unit("350022", "26", "2", "Друга установа")},
                     dbf::kLanguageByte1251);
    // The name goes into the seventh field of UtrvFieldList(), after the two office numbers and
    // four empty fields.
    const auto office = [](const char *utrv, const char *vtrv, const char *name) {
        return fixtures::Row{QString::fromLatin1(utrv), QString::fromLatin1(vtrv), {}, {}, {}, {},
                             QString::fromUtf8(name)};
    };
    builder.addTable(QStringLiteral("NDI/Utrv.Dbf"), fixtures::UtrvFieldList(),
                     {office("26", "0", "Обласне управління"), office("26", "1", "Перше відділення"),
                      office("26", "2", "Друге відділення")},
                     dbf::kLanguageByte866);
}

// Amounts pass through as text, and the year amount is not checked against the months, so a test
// can give 1200.00 for the year with only 100.00 and 50.00 in months. The tests use a kvk of 0 for
// a removed row.
fixtures::Row planRow(const PlanRow &row)
{
    std::map<QString, QString> values = {
        {QStringLiteral("BUDGET"), QStringLiteral("9900000000")},
        {QStringLiteral("SRK"), QStringLiteral("2")},
        {QStringLiteral("KVK"), QString::number(row.kvk)},
        {QStringLiteral("KPOL"), QString::number(row.kpol)},
        {QStringLiteral("UTRV"), QString::number(row.utrv)},
        {QStringLiteral("VTRV"), QString::number(row.vtrv)},
        {QStringLiteral("KPK"), QString::number(row.kpk)},
        {QStringLiteral("KFK"), QString::number(row.kfk)},
        {QStringLiteral("KEKV"), QString::number(row.kekv)},
        {QStringLiteral("SK"), QString::number(row.sk)},
        {QStringLiteral("SUTVR"), row.year},
    };
    // Months count from 0 here and from 1 in the field names: months[0] goes to SUTV1, months[11]
    // to SUTV12. Months not given are not passed on at all.
    for (int month = 0; month < row.months.size(); ++month)
        values[QStringLiteral("SUTV%1").arg(month + 1)] = row.months[month];
    return estimateRow(values);
}

} // namespace estimatetests
