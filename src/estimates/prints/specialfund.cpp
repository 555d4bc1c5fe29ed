/*
 * Gives the estimate prints their shared small parts: the field list for totals, the budget line
 * of a title, the amount of a row and the stacked heading of a consolidated form. The functions
 * keep no state of their own beyond one constant list.
 */
#include "estimates/prints/specialfund.h"

#include "common/certificateprint.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/report/row.h"

namespace estimates {

const std::vector<QString> &fundTotalFields()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for every caller.
    static const std::vector<QString> fields = {
        QStringLiteral("SUTVSG"), QStringLiteral("SUTVS"), QStringLiteral("S101"),  QStringLiteral("S102"),
        QStringLiteral("S103"),   QStringLiteral("S104"),  QStringLiteral("SUTVD"), QStringLiteral("S201"),
        QStringLiteral("S202"),   QStringLiteral("S203"),  QStringLiteral("S204"),  QStringLiteral("S205"),
        QStringLiteral("SUTVI"),
    };
    return fields;
}

QString budgetLine(const common::Tdm &dm)
{
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // With the table closed or no row current the title line stays empty. Otherwise code 12 and
    // name "Abc" give "12-Abc".
    if (!budget.isActive() || budget.currentRow() < 0)
        return QString();
    return documents::trimmedValue(budget.fieldValue(u"Code")) + u'-'
        + documents::trimmedValue(budget.fieldValue(u"Name"));
}

data::Money amountOf(const report::Row &row, QStringView field)
{
    return documents::moneyOf(row.value(field));
}

void addConsolidatedHeading(report::Band &title, common::Tdm &dm, const ConsolidatedHeading &heading)
{
    const double w = heading.width;
    // Both labels have y 0 and take their height on the page from under(): the heading goes below
    // "stamp", the year below the heading. The title therefore needs an element named "stamp".
    title.add(report::Element::label(QStringLiteral("heading"), {0, 0, w, 6}, heading.text)
                  .points(11)
                  .bold()
                  .centred()
                  .under(QStringLiteral("stamp"), 3));
    title.add(report::Element::label(QStringLiteral("year"), {0, 0, w, 6}, common::workingYearLine(dm.settings))
                  .bold()
                  .centred()
                  .under(QStringLiteral("heading")));
    common::addDepartmentLine(title, dm, {heading.kvkCaptionWidth, heading.kvkCaptionHeight, w, heading.unitRule});
}

} // namespace estimates
