/*
 * Prepares the folder the check tests run in: record-free templates of the three work tables, the
 * settings of a state budget and a hook that copies shown reports into previews. A test then adds
 * a schedule or a ready-made work table, runs a procedure and reads previews. The hook is set
 * outside the object and holds its address, so the destructor has to take it out before the folder
 * is gone.
 */
#include "checkfixture.h"

#include "estimates/exchangefixture.h"

#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"

namespace estimatetests {

CheckFolder::CheckFolder()
{
    builder().addTable(QStringLiteral("ZZdbch.Dbf"), fixtures::PlanCheckFieldList(), {}, dbf::kLanguageByte866);
    builder().addTable(QStringLiteral("ZzdbA.Dbf"), fixtures::ScheduleCheckFieldList(), {}, dbf::kLanguageByte866);
    builder().addTable(QStringLiteral("ZZrvsf.Dbf"), fixtures::SpecialFundCheckFieldList(), {}, dbf::kLanguageByte866);
    setBudget(QStringLiteral("ДБ"), QStringLiteral("ДБ"));
    dm().settings.NameR = QStringLiteral("ДУ \"Центр\"");
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { previews.push_back(document); });
}

CheckFolder::~CheckFolder()
{
    ui::setReportPreviewShower({});
}

void CheckFolder::addSpecialFundSchedule(const std::vector<fixtures::Row> &rows)
{
    std::vector<fixtures::Row> full;
    for (const fixtures::Row &row : rows) {
        // The budget code goes in front because callers give four values while the layout starts
        // with one more: {750, 3501010, 25010100, 350.00} is stored behind 9900000000.
        fixtures::Row withBudget = {QStringLiteral("9900000000")};
        withBudget.insert(withBudget.end(), row.begin(), row.end());
        full.push_back(withBudget);
    }
    builder().addTable(QStringLiteral("Rvsf_26.dbf"), fixtures::SpecialFundScheduleFieldList(), full,
                       dbf::kLanguageByte866);
}

void CheckFolder::addWorkTable(const QString &name, const std::vector<std::map<QString, QString>> &rows)
{
    // The start of the name picks the layout, whatever its case: "ZdbATmp.Dbf" gets the schedule
    // layout. A name matching neither prefix falls through to the special-fund layout without an
    // error.
    const dbf::FieldList layout = name.startsWith(u"ZZdbch", Qt::CaseInsensitive) ? fixtures::PlanCheckFieldList()
        : name.startsWith(u"ZdbA", Qt::CaseInsensitive)                           ? fixtures::ScheduleCheckFieldList()
                                                        : fixtures::SpecialFundCheckFieldList();
    std::vector<fixtures::Row> records;
    for (const auto &values : rows) {
        fixtures::Row record;
        for (const dbf::FieldDef &field : layout.fields) {
            const auto found = values.find(field.name);
            // Values are put in layout order. A field the caller left out becomes an empty string,
            // and a name the layout lacks is dropped silently, so a misspelt field shows up as an
            // empty one.
            record.push_back(found == values.end() ? QString() : found->second);
        }
        records.push_back(record);
    }
    EstimateFolder::addWorkTable(name, layout, records);
}

void CheckFolder::setBudget(const QString &kind, const QString &vidB)
{
    dm().settings.BudgetKind = kind;
    dm().settings.BudgetVidB = vidB;
}

fixtures::Row checkRow(int kekv, int sk, const std::map<QString, QString> &values)
{
    std::map<QString, QString> row = unitRow(kekv, sk);
    for (const auto &[name, value] : values)
        row[name] = value;
    return estimateRow(row);
}

int bandCount(const report::LaidOutDocument &document, const QString &band)
{
    // A band's texts all carry its name; count its printings by the first
    // element met again.
    int count = 0;
    QString first;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            if (run.band != band)
                continue;
            // Runs a, b, a, b of one band make a the first element and give 2; a band that is
            // absent gives 0.
            if (first.isEmpty())
                first = run.element;
            count += run.element == first ? 1 : 0;
        }
    }
    return count;
}

} // namespace estimatetests
