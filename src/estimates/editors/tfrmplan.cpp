/*
 * Builds the monthly plan window from pieces of its two bases and supplies what is particular to
 * this editor: the SK of each fund, the row's amounts and the wording for a duplicate. planSk()
 * turns the register's kind and the fund into SK, and showsSpecialFund() reads the fund back from
 * SK, so both must keep the same codes. ShowPlan() owns the window for the length of one call.
 */
#include "estimates/editors/tfrmplan.h"

#include "estimates/core/estimateregister.h"

#include "common/tablelayouts.h"
#include "platform/dbf/fielddef.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace estimates {

namespace {

QString planCaption(qint64 sk)
{
    if (sk == 11 || sk == 12)
        return QStringLiteral("Помісячний план асигнувань");
    if (sk == 22 || sk == 23)
        return QStringLiteral("Помісячний план надання кредитів");
    return QStringLiteral("Помісячний план повернення кредитів");
}

} // namespace

int planSk(int kind, bool specialFund)
{
    // A kind other than 1 or 2 falls to 24. The special fund's code is one above the general one,
    // so kind 2 with the special fund gives 23.
    const int general = kind == 1 ? 11 : kind == 2 ? 22 : 24;
    return specialFund ? general + 1 : general;
}

TfrmPlan::TfrmPlan(EstimateRegister &reg, int mode, QWidget *parent)
    : documentwindows::YearRowEditor(reg, mode, parent),
      documentwindows::MonthlyPlanPart(*this, reg.yearTableName()),
      m_register(reg)
{
    setObjectName(QStringLiteral("frmPlan"));
    setWindowTitle(QStringLiteral("Помісячний план"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fundGroup(this));
    cxRadioGroup1->setToolTip(QStringLiteral("Різновид розпису"));
    layout->addLayout(codeGrid());
    auto *amounts = new QGroupBox(this);
    monthsAndTotals(amounts, dbf::fieldNamed(common::EstimateRowFieldList(), QStringLiteral("SUTV1")),
                    MonthLayout::TwoLines);
    layout->addWidget(amounts);
    layout->addLayout(buttonRow());
    finishBuilding();
}

TfrmPlan::~TfrmPlan() = default;

int TfrmPlan::fundSk(bool specialFund) const
{
    return planSk(m_register.kind, specialFund);
}

bool TfrmPlan::showsSpecialFund(qint64 sk) const
{
    return sk == 12 || sk == 23 || sk == 25;
}

void TfrmPlan::fill()
{
    // The codes are filled before the title is set, because the caption is chosen by the SK then
    // standing in cxSk. A mode other than 0 or 1 fills nothing.
    if (mode() == 0) {
        fillCodesForEditing();
        setWindowTitle(planCaption(code(cxSk)));
        showStoredRow();
    } else if (mode() == 1) {
        // A new row starts with the general fund, for example SK 11 for kind 1.
        const int sk = fundSk(false);
        fillCodesForAdding(sk);
        setWindowTitle(planCaption(sk));
        showNewRow();
    }
}

std::vector<std::pair<QString, data::Money>> TfrmPlan::amounts() const
{
    std::vector<std::pair<QString, data::Money>> result = monthAmounts(cxSUTV);
    // A plan row carries only months and their total, so the annual sums are given as explicit
    // zeros.
    for (const char *zero :
         {"SUTVG", "SUTVSG", "SUTVS", "S101", "S102", "S103", "S104", "SUTVD", "S201", "S202", "S203", "S205", "SUTVI"})
        result.emplace_back(QString::fromLatin1(zero), data::Money());
    return result;
}

const char16_t *TfrmPlan::duplicateWording() const
{
    return documentwindows::kPlanDuplicate;
}

void TfrmPlan::programmeLeft()
{
    codeLeft(ProgrammeTotal);
}

void TfrmPlan::recipientLeft()
{
    codeLeft(RecipientTotal);
}

void TfrmPlan::acSaveExecute()
{
    saveThrough();
}

void TfrmPlan::acClearExecute()
{
    clearRow();
}

void ShowPlan(EstimateRegister &reg, int mode, QWidget *parent)
{
    const auto window = std::make_unique<TfrmPlan>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace estimates
