/*
 * Builds and runs the window that edits one monthly row of the plan of use. The constructor lays
 * out the fund, the codes and the amounts, and fill then loads them according to the mode.
 * ShowVPlanm leaves the filling and showing to showFilled. The small overrides give the shared
 * base classes what differs here: the fund codes, the amounts and the duplicate wording.
 */
#include "period_plans/editors/tfrmvplanm.h"

#include "period_plans/core/planregister.h"

#include "common/tablelayouts.h"
#include "platform/dbf/fielddef.h"
#include "platform/ui/controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace period_plans {

// PlanEditor is the first base and so is complete when *this goes to MonthlyPlanPart; swapping the
// bases in the header would hand over an unbuilt editor.
TfrmVPlanm::TfrmVPlanm(PlanRegister &reg, int mode, QWidget *parent)
    : PlanEditor(reg, mode, parent),
      documentwindows::MonthlyPlanPart(*this, reg.yearTableName())
{
    setObjectName(QStringLiteral("frmVPlanm"));
    setWindowTitle(QStringLiteral("Помісячний план використання бюджетних коштів"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fundGroup(this));
    cxRadioGroup1->setStatusTip(QStringLiteral("Різновид розпису"));
    layout->addLayout(planCodeGrid());
    bSave->setStatusTip(QStringLiteral("Записати дані в базу кошторисів"));
    finishPlanLayout(layout, buildAmounts());
}

TfrmVPlanm::~TfrmVPlanm() = default;

QWidget *TfrmVPlanm::buildAmounts()
{
    auto *box = new QGroupBox(this);
    QGridLayout *grid = monthsAndTotals(box, dbf::fieldNamed(common::PlanOfUseFieldList(), QStringLiteral("SUTV1")),
                                        MonthLayout::TwoColumns);
    // Beside the year sum, on the line above the totals.
    grid->addWidget(ui::named(new QLabel(QStringLiteral("(грн.)"), box), "laGrn"), grid->rowCount() - 2, 0);
    // Object names step by two: totals 0, 1 and 2 become cxCurrencyEdit11, 13 and 15.
    for (int i = 0; i < int(totals.size()); ++i)
        totals[std::size_t(i)]->setObjectName(QStringLiteral("cxCurrencyEdit%1").arg(11 + 2 * i));
    return box;
}

int TfrmVPlanm::fundSk(bool specialFund) const
{
    return specialFund ? 12 : 11;
}

bool TfrmVPlanm::showsSpecialFund(qint64 sk) const
{
    // Any code other than 12 counts as general here, not just 11.
    return sk == 12;
}

void TfrmVPlanm::fill()
{
    // A new row starts in the general fund, SK 11. Modes other than 0 and 1 fill nothing.
    if (mode() == 1) {
        fillPlanCodesForAdding(fundSk(false));
        showNewRow();
    } else if (mode() == 0) {
        try {
            fillPlanCodesForEditing();
            showStoredRow();
        } catch (const std::exception &) {
            // A changed row opens with what could be filled.
        }
    }
}

std::vector<std::pair<QString, data::Money>> TfrmVPlanm::amounts() const
{
    return monthlyAmounts();
}

const char16_t *TfrmVPlanm::duplicateWording() const
{
    return kMonthlyPlanOfUseDuplicate;
}

void TfrmVPlanm::programmeLeft()
{
    codeLeft(ProgrammeTotal);
}

void TfrmVPlanm::recipientLeft()
{
    codeLeft(RecipientTotal);
}

void TfrmVPlanm::acSaveExecute()
{
    // The year as the save stores it, whatever the box showed (a month box
    // not yet left by F4 included).
    showAmount(cxSUTVR, documentwindows::planYearTotal(monthAmounts(cxSUTV)));
    // SK comes from the code field rather than the fund buttons, so a row with another code is not
    // forced to 11 or 12.
    savePlanRow(code(cxSk));
}

void TfrmVPlanm::acClearExecute()
{
    clearRow();
}

void ShowVPlanm(PlanRegister &reg, int mode, QWidget *parent)
{
    const auto window = std::make_unique<TfrmVPlanm>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace period_plans
