/*
 * Prints the individual plan of a single spending unit. The entry point checks the kind of
 * estimate and counts the units, then a loop takes the combinations of the plan's row code one by
 * one. For each combination it sets the progress text, forms the lines and previews them, in that
 * order, because the preview reads the lines that the forming has just left in a temporary table.
 * Errors are not handled in the loop but pass up to the entry point, which shows one message and
 * ends the run.
 */
#include "period_plans/prints/individualplans.h"

#include "period_plans/core/plantables.h"
#include "period_plans/forming/combinationrows.h"
#include "period_plans/forming/fixedlines.h"
#include "period_plans/forming/indicatorlines.h"
#include "period_plans/prints/iplanvmprint.h"
#include "period_plans/prints/iplanvrprint.h"

#include "common/commonroutines.h"
#include "common/documents/leftoutcodes.h"
#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

#include <exception>

namespace period_plans {

namespace {

// Gives the SK value that selects the plan's rows. The special fund leaves the switch and takes
// the last return, so the function returns 12 for whatever the other two cases do not match.
int rowCode(IndividualPlan plan)
{
    switch (plan) {
    case IndividualPlan::Yearly:
        return 10;
    case IndividualPlan::MonthlyGeneral:
        return 11;
    case IndividualPlan::MonthlySpecial:
        break;
    }
    return 12;
}

// qrDiKpol: how many spending units the table holds.
int spendingUnits(common::Tdm &dm)
{
    sql::Query qrDiKpol(&dm.ADOConnection2, QStringLiteral("qrDiKpol"));
    // DISTINCT folds the rows of one unit together: 40 live rows with two different kpol values
    // count as 2, and a table without live rows counts as 0. The query adds no SK condition of its
    // own, so the count is not narrowed to the plan being printed.
    qrDiKpol.setSql(QStringLiteral("SELECT DISTINCT kpol from\n%1\nwhere %2")
                        .arg(sql::quoteTableName(planOfUseTable(dm)), common::liveRows()));
    qrDiKpol.open();
    return qrDiKpol.rowCount();
}

void formAndShow(common::Tdm &dm, common::GaugeService &gauge, IndividualPlan plan)
{
    const int sk = rowCode(plan);
    // An exception from the loop destroys this guard before the caller's handler runs, so the
    // window is already hidden when the failure message appears.
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    for (const PlanCombination &combination : planCombinations(dm, {planOfUseTable(dm), sk, {}})) {
        gauge.ShowGauge(0, 100, 33,
                        plan == IndividualPlan::Yearly
                            ? formingGaugeText(dm, QStringLiteral("план використання бюджетних коштів"), true,
                                               combination)
                            : formingGaugeText(dm, QStringLiteral("помісячний план використання бюджетних коштів"),
                                               false, combination));
        if (plan == IndividualPlan::Yearly) {
            formYearlyPlanLines(dm, combination);
            ShowR_iPlanVrPr(dm, combination.kpk, combination.kfk);
        } else {
            // The codes that the monthly forming leaves out exist only in this result. They have
            // to be handed to the preview, which prints them under the table.
            const documents::LeftOutCodes leftOut = formMonthlyPlanLines(dm, sk, combination);
            ShowR_iPlanVmPr(dm, combination.kpk, combination.kfk, leftOut);
        }
    }
}

} // namespace

QString formingGaugeText(const common::Tdm &dm, const QString &subject, bool yearly, const PlanCombination &combination)
{
    const bool functional = dm.settings.BudgetVidB == u"ТКВМБ";
    // The yearly functional text has no blank before its dots.
    const QString dots = yearly && functional ? QStringLiteral("...") : QStringLiteral(" ...");
    // A monthly form with kekvb 2111 and kpk 2201040 starts "КЕКВ: 2111, КПК: 2201040." The
    // subject and the dots go in with one two-argument call, so a percent sign with a digit inside
    // the subject would not be taken for the next placeholder.
    return QStringLiteral("КЕКВ: %1, %2: %3. Формування даних для звіту: %4%5")
        .arg(combination.kekvb)
        .arg(functional ? QStringLiteral("КФК") : QStringLiteral("КПК"))
        .arg(functional ? combination.kfk : combination.kpk)
        .arg(subject, dots);
}

void printIndividualPlan(common::Tdm &dm, common::GaugeService &gauge, IndividualPlan plan)
{
    if (dm.settings.Vrosp != u"інд.") {
        ui::messages().message(QStringLiteral("Установіть вид кошторису: індивідуальний в меню Налаштування"));
        return;
    }
    // Counting the units opens a query and can fail just as the forming can, so both stand inside
    // the same try. A count of 0 passes both conditions below and ends without a message.
    try {
        const int units = spendingUnits(dm);
        if (units > 1) {
            common::ShowError((plan == IndividualPlan::Yearly
                                   ? QStringLiteral("Плану використання містять дані по %1 розпорядниках коштів. Звіт "
                                                    "формуватися не буде!")
                                   : QStringLiteral("План використання містить дані по %1 розпорядниках коштів. Звіт "
                                                    "формуватися не буде!"))
                                  .arg(units));
            return;
        }
        if (units == 1)
            formAndShow(dm, gauge, plan);
    } catch (const std::exception &) {
        ui::messages().message(common::loadFailureText());
    }
}

} // namespace period_plans
