/*
 * Fills a certificate folder with the tables that the register prints are tested on. The
 * constructor sets up the budget kind, the unit network and the office dictionary; a test then
 * passes field maps, such as those of registerRow, to addRegister or addPlanRegister, which write
 * the work table. Every table goes through rowsIn, which puts the named values in the order of the
 * table's layout.
 */
#include "estimate_change_editors/registerprints/registerprintfolder.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"
#include "support/texts.h"

#include <QFile>

namespace registerprinttests {

namespace {

using testsupport::u8;

// A field the map doesn't name becomes an empty string, so every row is as long as the layout. A
// name the layout lacks is dropped without an error, so a misspelt field shows only as a blank.
std::vector<fixtures::Row> rowsIn(const dbf::FieldList &layout, const std::vector<Fields> &rows)
{
    std::vector<fixtures::Row> result;
    for (const Fields &values : rows) {
        fixtures::Row row;
        for (const dbf::FieldDef &field : layout.fields) {
            const auto found = values.find(field.name);
            row.push_back(found == values.end() ? QString() : found->second);
        }
        result.push_back(row);
    }
    return result;
}

} // namespace

RegisterPrintFolder::RegisterPrintFolder()
{
    dm().settings.BudgetKind = u8("ДБ");
    QFile::remove(file(QStringLiteral("fpo.dbf")));
    const dbf::FieldList network = common::FpoFieldList();
    // Both rows have the same unit and KVK and differ in the office, so a name looked up without
    // UTRV can come from the wrong school.
    builder().addTable(
        QStringLiteral("fpo.dbf"), network,
        rowsIn(network,
               {{{"KPOL", "350021"}, {"KVK", "350"}, {"UTRV", "26"}, {"VTRV", "1"}, {"NPOP", u8("Луцька школа ")}},
                {{"KPOL", "350021"}, {"KVK", "350"}, {"UTRV", "27"}, {"VTRV", "1"}, {"NPOP", u8("Інша школа")}}}),
        dbf::kLanguageByte1251);
    const dbf::FieldList offices = fixtures::UtrvFieldList();
    builder().addTable(QStringLiteral("NDI/Utrv.Dbf"), offices,
                       rowsIn(offices,
                              {{{"UTRV", "26"}, {"VTRV", "0"}, {"NAMEK", u8("Обласне управління")}},
                               {{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("Перше вiддiлення")}},
                               {{"UTRV", "26"}, {"VTRV", "2"}, {"NAMEK", u8("Друге відділення")}}}),
                       dbf::kLanguageByte866);
}

void RegisterPrintFolder::addRegister(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::ChangeRegisterFieldList();
    builder().addTable(workTable(QStringLiteral("ZminrTmp.dbf")), layout, rowsIn(layout, rows), dbf::kLanguageByte866);
}

void RegisterPrintFolder::addPlanRegister(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::ChangePlanRegisterFieldList();
    builder().addTable(workTable(QStringLiteral("ZminmTmp.dbf")), layout, rowsIn(layout, rows), dbf::kLanguageByte866);
}

Fields registerRow(const QString &kpk, const QString &kekv, const Fields &amounts)
{
    Fields row = {{"BUDGETR", "9900000000"},
                  {"SRKR", "2"},
                  {"NR", "3"},
                  {"NOM", "12"},
                  {"DAT", "20250305"},
                  {"KVKR", "350"},
                  {"KPOLR", "350021"},
                  {"UTRVR", "26"},
                  {"VTRVR", "1"},
                  {"KPKR", kpk},
                  {"KFKR", "0"},
                  {"KEKVR", kekv},
                  {"SKR", "10"}};
    // The amounts are assigned last, so they can also replace a default: {"SKR", "11"} gives row
    // code 11 in place of 10.
    for (const auto &[field, value] : amounts)
        row[field] = value;
    return row;
}

} // namespace registerprinttests
