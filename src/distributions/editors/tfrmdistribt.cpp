/*
 * Builds the window for entering transfer rows on top of DistribTwin, which brings the shared
 * fields and their layout. A code edit has two ways in: its button runs a pick from m_picks, and
 * leaving the field runs a check that trims the text and shows the name beside it. An income code
 * has to pass its check, while an unknown budget code merely stays without a name. The network
 * level in dm().settings.cxRiv decides whether the office is filled in by prepareOwn or emptied by
 * acClearExecute. fields() adds this window's own values to those of the base.
 */
#include "distributions/editors/tfrmdistribt.h"

#include "distributions/core/distributionregister.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "documentwindows/captiongrid.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <utility>

namespace distributions {

TfrmDistribT::TfrmDistribT(DistributionRegister &reg, QWidget *parent, TwinPicks picks)
    : DistribTwin(reg, parent, std::move(picks), "frmDistribT",
                  QStringLiteral("Введення розподілу міжбюджетних трансфертів")),
      cxKOD(codeEdit(this, "cxKOD", 8)),
      cxMF(codeEdit(this, "cxMF", 11)),
      pnlKKDName(namePanel(this, "pnlKKDName")),
      pnlNameMF(namePanel(this, "pnlNameMF")),
      rbZF(ui::named(new QRadioButton(QStringLiteral("загальний фонд"), this), "rbZF")),
      rbSF(ui::named(new QRadioButton(QStringLiteral("спеціальний фонд"), this), "rbSF"))
{
    cxMF->setToolTip(QStringLiteral("Код бюджету за довідником МФУ"));
    cxMF->setStatusTip(cxMF->toolTip());
    auto *funds = new QButtonGroup(this);
    funds->addButton(rbZF);
    funds->addButton(rbSF);
    // One button has to be checked from the start. fields() reads rbSF alone, so whatever is not
    // the special fund counts as the general one.
    rbZF->setChecked(true);
    auto *fundRow = new QHBoxLayout;
    fundRow->addWidget(rbZF);
    fundRow->addWidget(rbSF);
    fundRow->addStretch();

    auto *body = new QGroupBox(this);
    auto *grid = new QGridLayout(body);
    documentwindows::captionField(grid, 0, 0, QStringLiteral("КПК"), cxKpk);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("Назва"), Panel3, 3);
    documentwindows::captionField(grid, 1, 0, QStringLiteral("ККД"), cxKOD);
    documentwindows::captionField(grid, 1, 2, QStringLiteral("Назва"), pnlKKDName, 3);
    documentwindows::captionField(grid, 2, 0, QStringLiteral("Код ГУ ТРВ"), cxUtrv);
    documentwindows::captionField(grid, 2, 2, QStringLiteral("Назва ГУТРВ"), cxNob, 3);
    documentwindows::captionField(grid, 3, 0, QStringLiteral("КЕКВ"), cxKekv);
    documentwindows::captionField(grid, 3, 2, QStringLiteral("Назва"), Panel4, 3);
    documentwindows::captionField(grid, 4, 0, QStringLiteral("Код бюджету"), cxMF);
    documentwindows::captionField(grid, 4, 2, QStringLiteral("Назва"), pnlNameMF, 3);
    grid->addLayout(fundRow, 5, 1, 1, 5);
    documentwindows::captionField(grid, 6, 0, QStringLiteral("Сума"), cxS);
    documentwindows::captionField(grid, 7, 0, QStringLiteral("Примітка"), cxNaz, 5);

    assemble(body);
    ui::keepEnter(cxKOD);

    // The pick sets the code alone; the name follows when the field is left and incomeCodeLeft
    // accepts it.
    connect(cxKOD, &ui::EllipsisEdit::ellipsisClicked, this,
            [this] { cxKOD->setText(m_picks.kkd(dm(), pickText(cxKOD).trimmed())); });
    connect(cxMF, &ui::EllipsisEdit::ellipsisClicked, this, &TfrmDistribT::pickBudget);
    ui::setLeaveCheck(cxKOD, [this] { return incomeCodeLeft(); });
    // An empty result lets the user leave, so a budget code is never refused here.
    ui::setLeaveCheck(cxMF, [this] {
        showBudgetName();
        return QString();
    });
    // Without the exemption a pick could not be opened from an empty or wrong code, the very case
    // incomeCodeLeft refuses.
    for (ui::EllipsisEdit *edit : {cxKOD, cxMF})
        ui::exemptFromLeaveCheck(edit, edit->button());
}

bool TfrmDistribT::atLevelOne() const
{
    return dm().settings.cxRiv == u"1";
}

// prepareOwn goes by the same answer, so a level added here also gets its office filled in at
// opening.
bool TfrmDistribT::loadsDistrictOffices() const
{
    const QString &level = dm().settings.cxRiv;
    return level == u"2" || level == u"3";
}

void TfrmDistribT::prepareOwn()
{
    if (!loadsDistrictOffices())
        return;
    const QString office = common::RegionalOfficeCode(dm().settings.cxObl.trimmed());
    cxUtrv->setText(office);
    // The office is looked up by number, so a leading zero in its text makes no difference.
    cxNob->setText(nameIn(dm().dxMemR_Utrv, QStringLiteral("Utrv"), office.toLongLong(), u"Namek"));
}

// Returns the refusal, or an empty string for an accepted code. Trimming comes first, so blanks
// alone count as a missing code. A refusal leaves pnlKKDName as it was.
QString TfrmDistribT::incomeCodeLeft()
{
    trimField(cxKOD);
    const QString code = cxKOD->text();
    if (code.isEmpty())
        return QStringLiteral("Відсутній код класифікації доходів!");
    // A closed dictionary refuses every code. find gives a row index, so 0 is a hit and a negative
    // result means absent.
    const data::MemTable &incomes = dm().tbKKDAll;
    if (!incomes.isActive() || incomes.find({QStringLiteral("Kfk")}, {code}) < 0)
        return QStringLiteral("Введений ККД відсутній в довіднику!");
    pnlKKDName->setText(nameIn(incomes, QStringLiteral("Kfk"), code, u"Namek"));
    return {};
}

void TfrmDistribT::showBudgetName()
{
    trimField(cxMF);
    const std::optional<MinistryBudget> budget = findMinistryBudget(dm(), cxMF->text());
    // A code that is not found clears the panel, so the name of an earlier budget does not stay
    // beside a new code.
    pnlNameMF->setText(budget ? budget->name : QString());
}

void TfrmDistribT::pickBudget()
{
    common::Tdm &d = dm();
    cxMF->setText(m_picks.budMf(d, pickText(cxMF).trimmed(), cxUtrv->text()));
    // The pick leaves the list holding its region's budgets alone; the
    // budgets of every region are read back under its filter, so that any
    // code typed later is still found.
    common::RefreshMem(d.qrBudMF, d.tbBudMF);
    // Looked up after the reload, so the search is not limited to the region the pick left in the
    // list.
    showBudgetName();
}

DistribFields TfrmDistribT::fields() const
{
    DistribFields f = twinFields();
    // Trimmed again, because the leave checks tidy a field only when it is left.
    f.kod = cxKOD->text().trimmed();
    f.mf = cxMF->text().trimmed();
    f.specialFund = rbSF->isChecked();
    return f;
}

DistribVariant TfrmDistribT::variant() const
{
    return transferVariant();
}

void TfrmDistribT::acClearExecute()
{
    // At levels "2" and "3" prepareOwn fills the office once, at opening, so clearing it would
    // leave the next row without one. The income code and the fund are not touched here and carry
    // over.
    if (atLevelOne()) {
        cxUtrv->clear();
        cxNob->clear();
    }
    cxMF->clear();
    pnlNameMF->clear();
    clearNoteAndAmount();
}

void ShowDistribT(DistributionRegister &reg, int mode, QWidget *parent)
{
    showRowEditor<TfrmDistribT>(reg, mode, parent);
}

} // namespace distributions
