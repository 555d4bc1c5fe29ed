/*
 * Prints the certificates of one chosen change of the plan, yearly or monthly. The user picks a
 * certificate, its rows are split into combinations, and for each combination the lines are formed
 * and then shown before the next one starts. The forming and the print of a combination work in
 * pairs, so their order must be kept.
 */
#include "period_plans/prints/changecertificates.h"

#include "period_plans/forming/fixedlines.h"
#include "period_plans/prints/individualplans.h"
#include "period_plans/prints/iplanvmzmprint.h"
#include "period_plans/prints/iplanvrzmprint.h"

#include "common/documents/leftoutcodes.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/ui/messageservice.h"

#include <QScopeGuard>

#include <exception>

namespace period_plans {

namespace {

constexpr int kCertificateMode = 11;

void formAndShowCertificates(common::Tdm &dm, common::GaugeService &gauge, ChangeCertificate kind, const QString &table,
                             const CertificateWindows &windows)
{
    const bool yearly = kind == ChangeCertificate::Yearly;
    // The yearly certificate is picked among rows of code 10 alone, the monthly one among codes 11
    // and 12, the general and the special fund.
    const std::optional<PlanChangeCertificate> chosen = yearly
        ? pickPlanChangeCertificate(dm, table, 10, 10, windows.pick)
        : pickPlanChangeCertificate(dm, table, 11, 12, windows.pick);
    if (!chosen)
        return;
    // Set up after the pick, as a cancelled pick has shown no gauge; it hides the gauge once,
    // after the last combination or on an exception.
    const auto hide = qScopeGuard([&gauge] { gauge.HideGauge(); });
    for (const PlanCombination &combination : planCombinations(dm, certificateRows(table, *chosen))) {
        gauge.ShowGauge(0, 100, 33,
                        formingGaugeText(dm,
                                         yearly ? QStringLiteral("зміни до плану використання бюджетних коштів")
                                                : QStringLiteral(
                                                    "зміни до помісячного плану використання бюджетних коштів"),
                                         yearly, combination));
        if (yearly) {
            formYearlyChangeLines(dm, table, *chosen, combination);
            // The mode is set and the basis asked before the print opens, anew for each
            // combination; without a dialog the print follows directly.
            dm.EditMode = kCertificateMode;
            if (windows.askBasis)
                windows.askBasis();
            ShowR_iPlanVrZmPr(dm, combination.kpk, combination.kfk);
        } else {
            // The codes the forming left out are handed on to the print of the same combination.
            const documents::LeftOutCodes leftOut =
                formMonthlyChangeLines(dm, table, *chosen, combination, fixedLineCodes(dm.qrSelKekvShPv));
            ShowR_iPlanVmZmPr(dm, combination.kpk, combination.kfk, leftOut);
        }
    }
}

} // namespace

void printChangeCertificate(common::Tdm &dm, common::GaugeService &gauge, ChangeCertificate certificate,
                            const QString &table, const CertificateWindows &windows)
{
    try {
        formAndShowCertificates(dm, gauge, certificate, table, windows);
    } catch (const std::exception &) {
        // The gauge is already hidden here, since unwinding ran its guard. Combinations shown
        // before the failure stay shown; the remaining ones are not formed.
        ui::messages().message(common::loadFailureText());
    }
}

} // namespace period_plans
