#include "estimates/prints/zsffixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"

#include <algorithm>
#include <cmath>

namespace zsftests {

namespace {

// The identifying fields of the work tables, then their amounts.
std::vector<dbf::FieldDef> workFields(int sumWidth, bool withTotal)
{
    std::vector<dbf::FieldDef> fields = {
        {"BUDGETR", 'C', 10, 0}, {"SRKR", 'N', 1, 0},  {"KVKR", 'N', 3, 0},          {"KPOLR", 'N', 6, 0},
        {"UTRVR", 'N', 2, 0},    {"VTRVR", 'N', 2, 0}, {"KPKR", 'N', 7, 0},          {"KFKR", 'N', 6, 0},
        {"KEKVR", 'N', 8, 0},    {"SKR", 'N', 2, 0},   {"SUTVGR", 'N', sumWidth, 2},
    };
    if (withTotal)
        fields.push_back({"SUTVTGR", 'N', sumWidth, 2});
    for (const char *name : {"SUTVSGR", "SUTVSR", "S100R", "S101R", "S102R", "S103R", "S104R", "SUTVDR", "S200R",
                             "S201R", "S202R", "S203R", "S204R", "S205R", "SUTVIR"})
        fields.push_back({name, 'N', sumWidth, 2});
    return fields;
}

fixtures::Row rowOf(const dbf::FieldList &layout, const Fields &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

std::vector<fixtures::Row> rowsOf(const dbf::FieldList &layout, const std::vector<Fields> &rows)
{
    std::vector<fixtures::Row> result;
    for (const Fields &values : rows)
        result.push_back(rowOf(layout, values));
    return result;
}

} // namespace

SummaryFolder::SummaryFolder()
{
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
}

SummaryFolder::~SummaryFolder()
{
    ui::setReportPreviewShower({});
}

void SummaryFolder::addConsolidatedTable(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout{workFields(17, false), 866};
    builder().addTable(QStringLiteral("ZdbrTmp.dbf"), layout, rowsOf(layout, rows), dbf::kLanguageByte866);
}

void SummaryFolder::addIndividualTable(const std::vector<Fields> &rows)
{
    std::vector<dbf::FieldDef> fields = workFields(15, true);
    fields.push_back({"NKEKVR", 'C', 254, 0});
    const dbf::FieldList layout{fields, 866};
    builder().addTable(QStringLiteral("ZdbriTmp.dbf"), layout, rowsOf(layout, rows), dbf::kLanguageByte866);
}

void SummaryFolder::addRefinedTable(const QString &name, const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::RefinedRowFieldList();
    builder().addTable(name, layout, rowsOf(layout, rows), dbf::kLanguageByte1251);
}

void SummaryFolder::addNetwork(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = common::FpoFieldList();
    builder().addTable(QStringLiteral("fpo.dbf"), layout, rowsOf(layout, rows), dbf::kLanguageByte1251);
}

void SummaryFolder::addOffices(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::UtrvFieldList();
    builder().addTable(QStringLiteral("NDI/Utrv.Dbf"), layout, rowsOf(layout, rows), dbf::kLanguageByte866);
}

QStringList textsOf(const report::LaidOutDocument &document, const QString &band, const QString &element)
{
    QStringList texts;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            if (run.band == band && run.element == element)
                texts << run.text;
        }
    }
    return texts;
}

QStringList bandLines(const report::LaidOutDocument &document, const QString &band)
{
    QStringList lines;
    for (const report::Page &page : document.pages) {
        std::vector<const report::TextRun *> runs;
        for (const report::TextRun &run : page.texts) {
            if (run.band == band)
                runs.push_back(&run);
        }
        std::stable_sort(runs.begin(), runs.end(), [](const report::TextRun *a, const report::TextRun *b) {
            const double ay = std::round(a->box.top() * 10);
            const double by = std::round(b->box.top() * 10);
            return ay != by ? ay < by : a->box.left() < b->box.left();
        });
        double top = -1;
        for (const report::TextRun *run : runs) {
            const double y = std::round(run->box.top() * 10);
            if (y != top)
                lines << run->text;
            else
                lines.last() += QStringLiteral(" | ") + run->text;
            top = y;
        }
    }
    return lines;
}

bool printed(const report::LaidOutDocument &document, const QString &text)
{
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            if (run.text == text)
                return true;
        }
    }
    return false;
}

} // namespace zsftests
