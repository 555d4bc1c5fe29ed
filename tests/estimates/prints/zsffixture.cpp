/*
 * Writes the tables the print tests need and catches the documents the print code would show. Rows
 * given by field name are put into layout order and passed on to be written as DBF tables. From
 * its construction to its destruction a SummaryFolder receives the report previews in its own
 * list. The free functions at the end then search the pages of such a document for the texts it
 * placed.
 */
#include "estimates/prints/zsffixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"

#include <algorithm>
#include <cmath>

namespace zsftests {

namespace {

// Walks the layout, not the values, so the cells come out in field order: for fields A, B, C and
// values C=5, A=1 the row is "1", "", "5". A name the layout lacks is dropped without notice, so a
// misspelt field shows up only as a blank.
fixtures::Row rowOf(const dbf::FieldList &layout, const Fields &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

// Keeps the order and any duplicates of the rows given, so tests can feed a form unsorted data.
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
    // The shower holds this object's address, so the folder must stay where it was built. Each
    // document is copied into previews and outlives the call that showed it.
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
}

SummaryFolder::~SummaryFolder()
{
    // Runs before the members are destroyed, so no later preview can reach a list that is gone.
    ui::setReportPreviewShower({});
}

void SummaryFolder::addConsolidatedTable(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::ConsolidatedRowFieldList();
    addWorkTable(QStringLiteral("ZdbrTmp.dbf"), layout, rowsOf(layout, rows));
}

void SummaryFolder::addIndividualTable(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::IndividualFormFieldList();
    addWorkTable(QStringLiteral("ZdbriTmp.dbf"), layout, rowsOf(layout, rows));
}

void SummaryFolder::addRefinedTable(const QString &name, const std::vector<Fields> &rows)
{
    // One layout serves both the table and the order of the cells, so the two cannot drift apart.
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

// Band and element must match exactly. No match gives an empty list, so a check for emptiness also
// passes on a misspelt name.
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
        // Heights are compared in rounded tenths, so tops of 10.02 and 10.04 both become 100 and
        // the texts are ordered by their left edge. Rounding each height, instead of testing the
        // difference of two, keeps the ordering consistent for the sort.
        std::stable_sort(runs.begin(), runs.end(), [](const report::TextRun *a, const report::TextRun *b) {
            const double ay = std::round(a->box.top() * 10);
            const double by = std::round(b->box.top() * 10);
            return ay != by ? ay < by : a->box.left() < b->box.left();
        });
        // No text on the page is expected at this height, so the first run opens a new line and
        // last() is never called on an empty list. Starting afresh on each page also keeps lines
        // at equal heights on two pages apart.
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

// Compares whole runs, so a wording broken over two lines is not found.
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
