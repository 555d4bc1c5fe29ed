#include "estimates/editors/tfrmplan.h"

#include "estimates/core/estimateregister.h"

#include "common/documents/printtexts.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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

bool specialFundSk(qint64 sk)
{
    return sk == 12 || sk == 23 || sk == 25;
}

} // namespace

int planSk(int kind, bool specialFund)
{
    const int general = kind == 1 ? 11 : kind == 2 ? 22 : 24;
    return specialFund ? general + 1 : general;
}

TfrmPlan::TfrmPlan(EstimateRegister &reg, int mode, QWidget *parent)
    : documentwindows::YearRowEditor(reg, mode, parent),
      m_register(reg),
      m_totals(reg.dm(), reg.yearTableName(), documentwindows::planTotals())
{
    setObjectName(QStringLiteral("frmPlan"));
    setWindowTitle(QStringLiteral("Помісячний план"));
    cxRadioGroup1 = ui::named(new QGroupBox(QStringLiteral("Фонд"), this), "cxRadioGroup1");
    cxRadioGroup1->setToolTip(QStringLiteral("Різновид розпису"));
    general = ui::named(new QRadioButton(QStringLiteral("загальний"), cxRadioGroup1), "general");
    special = ui::named(new QRadioButton(QStringLiteral("спеціальний"), cxRadioGroup1), "special");
    auto *funds = new QHBoxLayout(cxRadioGroup1);
    funds->addWidget(general);
    funds->addWidget(special);
    general->setChecked(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxRadioGroup1);
    layout->addLayout(codeGrid());
    layout->addWidget(buildAmounts());
    layout->addLayout(buttonRow());
    connect(general, &QRadioButton::toggled, this,
            [this] { ui::runGuarded([this] { cxRadioGroup1PropertiesChange(); }); });
    finishBuilding();
}

TfrmPlan::~TfrmPlan() = default;

QWidget *TfrmPlan::buildAmounts()
{
    auto *box = new QGroupBox(this);
    auto *grid = monthGrid(box, cxSUTV, cxSUTVR);
    connect(cxSUTVR, &QLineEdit::textChanged, this, [this] { cxSUTVRPropertiesEditValueChanged(); });

    const char *const captions[] = {"по КПОЛ", "по КПК", "по КВК"};
    grid->addWidget(totalsPanel(box, m_totals, captions, 1, totals), 5, 0, 1, 6);
    return box;
}

void TfrmPlan::showEvent(QShowEvent *event)
{
    documentwindows::YearRowEditor::showEvent(event);
    showClassifierFields();
    if (common::byFunction(dm()))
        findChild<QLabel *>(QStringLiteral("laqrZvZS_kpk"))->setText(QStringLiteral("по КФК"));
}

int TfrmPlan::chosenSk() const
{
    return planSk(m_register.kind, special->isChecked());
}

void TfrmPlan::fill()
{
    if (mode() == 0) {
        const data::MemTable &row = m_register.workingTable();
        fillCodesForEditing();
        const qint64 sk = code(cxSk);
        setWindowTitle(planCaption(sk));
        {
            const QSignalBlocker block(general);
            (specialFundSk(sk) ? special : general)->setChecked(true);
        }
        for (int i = 0; i < m_totals.count(); ++i)
            m_totals.run(i, totalKey());
        m_storedR = documents::moneyOf(row.fieldValue(u"SUTVR"));
        showMonths(cxSUTV);
        showAmount(cxSUTVR, *m_storedR);
        cxSUTVRPropertiesEditValueChanged();
    } else if (mode() == 1) {
        const int sk = chosenSk();
        fillCodesForAdding(sk);
        setWindowTitle(planCaption(sk));
        m_totals.run(2, totalKey());
        cxSUTVRPropertiesEditValueChanged();
    }
}

void TfrmPlan::cxRadioGroup1PropertiesChange()
{
    cxSk->setText(QString::number(chosenSk()));
    m_totals.run(2, totalKey());
    for (int i = 0; i < 2; ++i) {
        m_totals.forget(i);
        totals[i]->setText(amountText(data::Money()));
    }
    totals[2]->setText(amountText(m_totals.shown(2, data::Money(), std::nullopt)));
}

void TfrmPlan::cxSUTVRPropertiesEditValueChanged()
{
    const data::Money amount = amountOf(cxSUTVR);
    const QLineEdit *keys[] = {cxKpol, programmeField()};
    for (int i = 0; i < m_totals.count(); ++i) {
        if (!m_totals.hasRun(i)) {
            if (i == 2 || keys[i]->text().trimmed().isEmpty())
                continue;
            m_totals.run(i, totalKey());
        }
        totals[i]->setText(amountText(m_totals.shown(i, amount, m_storedR)));
    }
}

std::vector<std::pair<QString, data::Money>> TfrmPlan::amounts() const
{
    std::vector<std::pair<QString, data::Money>> result = monthAmounts(cxSUTV);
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
    m_totals.run(1, totalKey());
    totals[1]->setText(amountText(m_totals.shown(1, amountOf(cxSUTVR), m_storedR)));
}

void TfrmPlan::recipientLeft()
{
    m_totals.run(0, totalKey());
    totals[0]->setText(amountText(m_totals.shown(0, amountOf(cxSUTVR), m_storedR)));
}

void TfrmPlan::acSaveExecute()
{
    saveThrough(m_register);
}

void TfrmPlan::acClearExecute()
{
    cxKekv->clear();
    for (QLineEdit *month : cxSUTV)
        showAmount(month, data::Money());
    m_totals.rerun();
    showAmount(cxSUTVR, data::Money());
    cxSUTVRPropertiesEditValueChanged();
    programmeField()->setFocus();
}

void ShowPlan(EstimateRegister &reg, int mode, QWidget *parent)
{
    const auto window = std::make_unique<TfrmPlan>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace estimates
