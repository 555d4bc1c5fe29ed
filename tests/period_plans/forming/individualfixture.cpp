/*
 * Builds the plan folder and the rows used by the tests of the individual plans, and reads formed
 * work tables back as short texts. Rows are given as name and value pairs and laid out in the
 * order of the table's field list. The constructor writes the dictionaries, templates and unit
 * table into the folder, so a test has to add just its year tables before forming. The reader goes
 * through the folder's own database connection and keeps the order of the lines.
 */
#include "period_plans/forming/individualfixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/documents/printtexts.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"

#include <QFile>

namespace plantests {

namespace {

// A sum left out of a UnitRow is a null pointer and becomes 0.00, so a short initializer such as a
// yearly row without months is valid.
QString textOf(const char *value)
{
    return value ? QString::fromLatin1(value) : QStringLiteral("0.00");
}

// The result has one value per field, in layout order, with an empty string where none is given. A
// name that the layout lacks is dropped silently, so a misspelt key shows up as an empty field.
fixtures::Row named(const dbf::FieldList &layout, const std::map<QString, QString> &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

} // namespace

fixtures::Row unitRow(const UnitRow &row)
{
    // SK 10 and 20 are yearly rows; other values are treated as monthly. With sk 11, general
    // "120.00" and january "10.00" go to SUTVR and SUTV1, and special is ignored. With sk 10,
    // general goes to SUTVG, special to SUTVSG, and the months are ignored.
    const bool monthly = row.sk != 10 && row.sk != 20;
    std::map<QString, QString> values = {{u"BUDGET"_qs, u"0200000000"_qs},
                                         {u"SRK"_qs, u"2"_qs},
                                         {u"KVK"_qs, u"61"_qs},
                                         {u"KPOL"_qs, u"610021"_qs},
                                         {u"UTRV"_qs, u"26"_qs},
                                         {u"VTRV"_qs, u"1"_qs},
                                         {u"KPK"_qs, QString::number(row.kpk)},
                                         {u"KFK"_qs, QString::number(row.kfk)},
                                         {u"KEKVB"_qs, QString::number(row.kekvb)},
                                         {u"KEKV"_qs, QString::number(row.kekv)},
                                         {u"SK"_qs, QString::number(row.sk)}};
    if (monthly) {
        values[u"SUTVR"_qs] = textOf(row.general);
        values[u"SUTV1"_qs] = textOf(row.january);
        values[u"SUTV12"_qs] = textOf(row.december);
    } else {
        values[u"SUTVG"_qs] = textOf(row.general);
        values[u"SUTVSG"_qs] = textOf(row.special);
    }
    return named(common::PlanOfUseFieldList(), values);
}

IndividualFolder::IndividualFolder()
{
    // Clears the name for the table built below, which must hold exactly the codes listed here.
    QFile::remove(file(u"NDI/KLstt.dbf"_qs));
    fixtures::FolderBuilder builder(path());
    std::vector<fixtures::Row> codes;
    // Each code gets a name that repeats it, so code 2110 is "Назва 2110" and a wrong lookup is
    // visible in the expected lines.
    for (const int code : {2000, 2100, 2110, 2111, 2120, 2200, 2210, 2220, 2230, 2240, 2270,
                           2281, 2282, 2700, 3000, 3100, 3110, 4100, 4110, 4111, 4210, 5000})
        codes.push_back({QString::number(code), QString(), QStringLiteral("Назва %1").arg(code), QString()});
    builder.addTable(u"NDI/KLstt.dbf"_qs, fixtures::KlsttFieldList(), codes, dbf::kLanguageByte866);
    builder.addTable(u"NDI/ZKekv.Dbf"_qs, fixtures::EconomicGroupFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"Zzpvri1.Dbf"_qs, fixtures::IndividualPlanSumsFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"Zzpvri.Dbf"_qs, fixtures::IndividualPlanLineFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"Zzpvdbm.Dbf"_qs, fixtures::PlanOfUseMonthlyReportFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"fpo.dbf"_qs, common::FpoFieldList(),
                     {named(common::FpoFieldList(),
                            {{u"KVK"_qs, u"61"_qs},
                             {u"KPOL"_qs, u"610021"_qs},
                             {u"UTRV"_qs, u"26"_qs},
                             {u"KOKPO"_qs, u"02012345"_qs},
                             {u"NPO"_qs, u"Школа"_qs},
                             {u"NPOP"_qs, u"Школа N 5"_qs}})},
                     dbf::kLanguageByte1251);
    dm().settings.Vrosp = QStringLiteral("інд.");
}

QStringList lineTexts(PlanFolder &folder, const QString &table, const QStringList &fields)
{
    sql::Query lines(&folder.dm().ADOConnection2);
    // Sorting by rowid keeps the order of the records, so the expected lists check the order of
    // lines as well as their content.
    lines.setSql(QStringLiteral("SELECT KEKVR, SKR, %1 FROM \"%2\" ORDER BY rowid").arg(fields.join(u", "), table));
    QStringList texts;
    for (lines.open(); !lines.isEof(); lines.next()) {
        QStringList values;
        // Columns 0 and 1 are the KEKVR and SKR of the prefix, so the requested fields start at 2.
        // Columns with decimals are written as money, for example 150.00, and the rest as trimmed
        // text.
        for (int column = 2; column < lines.columnCount(); ++column)
            values << (lines.columnDecimals(column) > 0 ? documents::moneyOf(lines.value(column)).toString()
                                                        : lines.value(column).toString().trimmed());
        texts
            << QStringLiteral("%1 %2: %3").arg(lines.value(0).toString(), lines.value(1).toString(), values.join(u'/'));
    }
    return texts;
}

} // namespace plantests
