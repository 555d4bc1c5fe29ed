/*
 * Runs two print items that form a register of changes and preview it. Each item builds two
 * lambdas, one for each mode, and hands them with its message texts to dispatch(), which picks one
 * by the setting Vrosp. A lambda forms the register first and opens a preview only when the
 * forming returned true and dm.PickConfirmed is 1. The lambdas capture by reference, which holds
 * because dispatch() runs them before the print function returns.
 */
#include "estimate_change_registers/forming/registerprint.h"

#include "estimate_change_registers/core/certificatepasses.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/individualregister.h"
#include "estimate_change_registers/forming/planchangeregister.h"
#include "estimate_change_registers/forming/registerrows.h"

#include "common/commonroutines.h"
#include "common/gaugeservice.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <functional>
#include <utility>

namespace estimate_change_registers {

namespace {

// The profile is recognised by its address, not its contents, so reg.profile() has to return the
// shared object itself; an equal copy would count as the ministry's.
bool ofMainUnit(const ChangeRegister &reg)
{
    return &reg.profile() == &mainUnitProfile();
}

// The consolidated previews are told the register: the ministry's 2, the
// main unit's 1.
int consolidatedMode(const ChangeRegister &reg)
{
    return ofMainUnit(reg) ? 1 : 2;
}

// Fills only the verb and leaves %2 for dispatch(), because QString::arg() replaces the
// lowest-numbered marker still in the text. With 3 units the later arg(units) gives "дані по 3
// розпорядниках".
QString severalUnits(const char *verb)
{
    return QStringLiteral("Зміни річного кошторису %1 дані по %2 розпорядниках коштів. Звіт формуватися не буде!")
        .arg(QString::fromUtf8(verb));
}

// A preview the program has not been given is left out.
template <typename Slot, typename... Arguments>
void preview(const Slot &slot, Arguments &&...arguments)
{
    if (slot)
        slot(std::forward<Arguments>(arguments)...);
}

// One print item of the registers: its forming and previews in each mode
// and what it tells when the table holds several units ("%1" their count)
// or when the dispatch itself fails.
struct RegisterDispatch {
    std::function<void()> consolidated;
    // Of the one spending unit of the change table.
    std::function<void()> individual;
    QString severalUnits;
    QString failure;
};

// qrDiKpol: the spending units of the change table of the kind.
int unitCount(ChangeRegister &reg)
{
    // DISTINCT leaves one row for each Kpol, so rows with Kpol 5, 5 and 8 count as 2 units, and an
    // empty table gives 0.
    sql::Query qrDiKpol(&reg.dm().ADOConnection2, QStringLiteral("qrDiKpol"));
    qrDiKpol.setSql(QStringLiteral("SELECT DISTINCT Kpol FROM %1").arg(sql::quoteTableName(reg.changeTable())));
    qrDiKpol.open();
    return qrDiKpol.rowCount();
}

// Vrosp is compared as exact text; another value runs neither branch and only closes the gauge. A
// std::exception from the count, the forming or a preview becomes the item's failure message,
// after which control still reaches the last HideGauge().
void dispatch(ChangeRegister &reg, const RegisterDispatch &print)
{
    const QString &mode = reg.dm().settings.Vrosp;
    try {
        if (mode == u"звед.")
            print.consolidated();
        if (mode == u"інд.") {
            const int units = unitCount(reg);
            if (units > 1) {
                // Closed here as well, because the HideGauge() at the end is reached only after
                // ShowError() returns.
                reg.gauge().HideGauge();
                common::ShowError(print.severalUnits.arg(units));
            } else if (units == 1) {
                print.individual();
            } else {
                ui::messages().message(kNothingToPrint);
            }
        }
    } catch (const std::exception &) {
        ui::messages().message(print.failure);
    }
    reg.gauge().HideGauge();
}

} // namespace

void acPrintKoshtZmFExecute(ChangeRegister &reg, const ChangeRegisterWindows &windows, FormedCertificate &chosen,
                            const CertificatePicker &pick, QWidget *parent)
{
    const auto consolidated = [&] {
        if (!acFormKoshtZmFV2(reg, chosen, pick) || reg.dm().PickConfirmed != 1)
            return;
        preview(windows.ShowR_koshtZmPr, reg, consolidatedMode(reg), parent);
        // Takes no picker: it works from the certificate left in `chosen`, so it has to follow the
        // first forming. A false result drops only this second preview.
        if (acFormKoshtZmFV2Sf(reg, chosen))
            preview(windows.ShowR_koshtZmZsfPr, reg, consolidatedMode(reg), parent);
    };
    const auto individual = [&] {
        if (!acFormKoshtZmFI(reg, pick) || reg.dm().PickConfirmed != 1)
            return;
        preview(windows.ShowR_ikoshtZmPr, reg, parent);
        // Both special-fund previews show what the one forming above produced; a budget kind other
        // than these two gets the first preview only.
        const QString &budgetKind = reg.dm().settings.BudgetKind;
        if (budgetKind == u"МБ")
            preview(windows.ShowR_ikoshtZmZsfPr_MB, reg, parent);
        else if (budgetKind == u"ДБ")
            preview(windows.ShowR_ikoshtZmZsfPr_DB, reg, parent);
    };
    dispatch(reg,
             {consolidated, individual, severalUnits(ofMainUnit(reg) ? "містить" : "містять"),
              common::loadFailureText()});
}

void acPrintPlanZmZfExecute(ChangeRegister &reg, const ChangeRegisterWindows &windows, const CertificatePicker &pick,
                            QWidget *parent)
{
    const auto consolidated = [&] {
        if (acFormPlanZmZf(reg, pick) && reg.dm().PickConfirmed == 1)
            preview(windows.ShowR_PlanZmPr, reg, consolidatedMode(reg), parent);
    };
    const auto individual = [&] {
        if (acFormPlanZmZfI(reg, pick) && reg.dm().PickConfirmed == 1)
            preview(windows.ShowR_iPlanZmPr, reg, parent);
    };
    dispatch(reg,
             {consolidated, individual, severalUnits(ofMainUnit(reg) ? "містять" : "містить"),
              ofMainUnit(reg) ? QStringLiteral("Виникла помилка Реєстр змін (#1002)") : common::loadFailureText()});
}

} // namespace estimate_change_registers
