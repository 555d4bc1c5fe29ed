/*
 * Builds and runs the window that edits one monthly row of a change certificate. It works like the
 * monthly plan editor, but the codes are joined by a certificate number and there is one total,
 * that of the certificate. Leaving the number triggers the callback given to PlanChangeRowEditor,
 * and certificateNumber supplies the number shown. Saving first recomputes the year from the
 * twelve months.
 */
#include "period_plans/editors/tfrmvplanmzm.h"

#include "period_plans/core/planregister.h"

#include "common/tablelayouts.h"
#include "platform/dbf/fielddef.h"
#include "platform/ui/controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace period_plans {

// The callback is handed over before the MonthlyPlanPart base exists, so it must not be called
// until construction is over.
TfrmVplanMzm::TfrmVplanMzm(PlanRegister &reg, int mode, QWidget *parent)
    : PlanChangeRowEditor(
        reg, mode, kMonthlyChangeCertificate, "Panel7", [this] { certificateLeft(); }, parent),
      documentwindows::MonthlyPlanPart(*this, reg.yearTableName(), MonthlyTotals::OfCertificate)
{
    setObjectName(QStringLiteral("frmVplanMzm"));
    setWindowTitle(QStringLiteral("Зміни помісячного плану використання бюджетних коштів"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(certificateGrid());
    layout->addWidget(fundGroup(this));
    cxRadioGroup1->setStatusTip(QStringLiteral("Різновид розпису"));
    layout->addLayout(changeCodeGrid());
    finishPlanLayout(layout, buildAmounts());
}

TfrmVplanMzm::~TfrmVplanMzm() = default;

QWidget *TfrmVplanMzm::buildAmounts()
{
    auto *box = new QGroupBox(this);
    QGridLayout *grid = monthsAndTotals(box, dbf::fieldNamed(common::PlanChangeFieldList(), QStringLiteral("SUTV1")),
                                        MonthLayout::TwoColumns);
    grid->addWidget(ui::named(new QLabel(QStringLiteral("(грн.)"), box), "laGrn"), grid->rowCount() - 2, 0);
    // A certificate has a single total, so just the first element is named; totals must not be
    // empty here.
    totals.front()->setObjectName(QStringLiteral("cxCurrencyEdit15"));
    return box;
}

int TfrmVplanMzm::fundSk(bool specialFund) const
{
    return specialFund ? 12 : 11;
}

bool TfrmVplanMzm::showsSpecialFund(qint64 sk) const
{
    return sk == 12;
}

QString TfrmVplanMzm::certificateNumber() const
{
    // Read from the window at each call, so a number typed since the last call is taken into
    // account.
    return shownNumber();
}

void TfrmVplanMzm::fill()
{
    if (mode() == 1) {
        fillPlanCodesForAdding(fundSk(false));
        fillCertificate();
        showNewRow();
    } else if (mode() == 0) {
        try {
            // The order decides what a failure leaves: if fillCertificate throws, the codes stay
            // filled but the stored row is not shown.
            fillPlanCodesForEditing();
            fillCertificate();
            showStoredRow();
        } catch (const std::exception &) {
            // A changed row opens with what could be filled.
        }
    }
}

std::vector<std::pair<QString, data::Money>> TfrmVplanMzm::amounts() const
{
    return monthlyAmounts();
}

const char16_t *TfrmVplanMzm::duplicateWording() const
{
    return kMonthlyPlanChangeDuplicate;
}

void TfrmVplanMzm::acSaveExecute()
{
    // The year as the save stores it, whatever the box showed.
    showAmount(cxSUTVR, documentwindows::planYearTotal(monthAmounts(cxSUTV)));
    saveChangeRow(code(cxSk));
}

void TfrmVplanMzm::acClearExecute()
{
    clearRow();
}

void ShowVplanMzm(PlanRegister &reg, int mode, QWidget *parent)
{
    // The window is owned here and destroyed when showFilled returns or throws.
    const auto window = std::make_unique<TfrmVplanMzm>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace period_plans
