#include "estimate_change_registers/forming/registerprint.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/individualregister.h"
#include "estimate_change_registers/forming/registerrows.h"

#include "common/commonroutines.h"
#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <utility>

namespace estimate_change_registers {

namespace {

// What the two registers' print dispatches say and pass differently.
struct RegisterPrintProfile {
    int consolidatedMode;
    const char *severalUnits;
};

const RegisterPrintProfile &printProfile(const ChangeRegister &reg)
{
    static const RegisterPrintProfile ministry{
        2, "Зміни річного кошторису містять дані по %1 розпорядниках коштів. Звіт формуватися не буде!"};
    static const RegisterPrintProfile mainUnit{
        1, "Зміни річного кошторису містить дані по %1 розпорядниках коштів. Звіт формуватися не буде!"};
    return &reg.profile() == &mainUnitProfile() ? mainUnit : ministry;
}

// A preview the program has not been given is left out.
template <typename Slot, typename... Arguments>
void preview(const Slot &slot, Arguments &&...arguments)
{
    if (slot)
        slot(std::forward<Arguments>(arguments)...);
}

void printConsolidated(ChangeRegister &reg, const ChangeRegisterWindows &windows, FormedCertificate &chosen,
                       const CertificatePicker &pick, QWidget *parent)
{
    if (!acFormKoshtZmFV2(reg, chosen, pick) || reg.dm().PickConfirmed != 1)
        return;
    const int mode = printProfile(reg).consolidatedMode;
    preview(windows.ShowR_koshtZmPr, reg, mode, parent);
    if (acFormKoshtZmFV2Sf(reg, chosen))
        preview(windows.ShowR_koshtZmZsfPr, reg, mode, parent);
}

// qrDiKpol: the spending units of the change table of the kind.
int unitCount(ChangeRegister &reg)
{
    sql::Query qrDiKpol(&reg.dm().ADOConnection2, QStringLiteral("qrDiKpol"));
    qrDiKpol.setSql(QStringLiteral("SELECT DISTINCT Kpol FROM %1").arg(sql::quoteTableName(reg.changeTable())));
    qrDiKpol.open();
    return qrDiKpol.rowCount();
}

void printIndividual(ChangeRegister &reg, const ChangeRegisterWindows &windows, const CertificatePicker &pick,
                     QWidget *parent)
{
    const int units = unitCount(reg);
    if (units > 1) {
        common::ShowError(QString::fromUtf8(printProfile(reg).severalUnits).arg(units));
        return;
    }
    if (units == 0 || !acFormKoshtZmFI(reg, pick) || reg.dm().PickConfirmed != 1)
        return;
    preview(windows.ShowR_ikoshtZmPr, reg, parent);
    const QString &budgetKind = reg.dm().settings.BudgetKind;
    if (budgetKind == u"МБ")
        preview(windows.ShowR_ikoshtZmZsfPr_MB, reg, parent);
    else if (budgetKind == u"ДБ")
        preview(windows.ShowR_ikoshtZmZsfPr_DB, reg, parent);
}

} // namespace

void acPrintKoshtZmFExecute(ChangeRegister &reg, const ChangeRegisterWindows &windows, FormedCertificate &chosen,
                            const CertificatePicker &pick, QWidget *parent)
{
    const QString &mode = reg.dm().settings.Vrosp;
    try {
        if (mode == u"звед.")
            printConsolidated(reg, windows, chosen, pick, parent);
        if (mode == u"інд.")
            printIndividual(reg, windows, pick, parent);
    } catch (const std::exception &) {
        ui::messages().message(registerFormingFailure());
    }
    reg.gauge().HideGauge();
}

} // namespace estimate_change_registers
