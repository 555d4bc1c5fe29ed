#include "period_plans/editors/tfrmvplanm.h"

#include "period_plans/core/planregister.h"

#include "common/documents/printtexts.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace period_plans {

namespace {

// The totals of documentwindows::planTotals(): by KPOL, programme code, KVK.
constexpr int kMonthlyRecipientTotal = 0;
constexpr int kMonthlyProgrammeTotal = 1;
constexpr int kMonthlyKvkTotal = 2;

} // namespace

TfrmVPlanm::TfrmVPlanm(PlanRegister &reg, int mode, QWidget *parent)
    : PlanEditor(reg, mode, parent),
      m_totals(reg.dm(), reg.yearTableName(), documentwindows::planTotals())
{
    setObjectName(QStringLiteral("frmVPlanm"));
    setWindowTitle(QStringLiteral("Помісячний план використання бюджетних коштів"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFund());
    layout->addLayout(planCodeGrid());
    layout->addWidget(buildAmounts());
    layout->addLayout(buttonRow());
    StatusBar1 = hintBar();
    layout->addWidget(StatusBar1);
    bSave->setStatusTip(QStringLiteral("Записати дані в базу кошторисів"));
    connect(general, &QRadioButton::toggled, this,
            [this] { ui::runGuarded([this] { cxRadioGroup1PropertiesChange(); }); });
    finishBuilding();
}

TfrmVPlanm::~TfrmVPlanm() = default;

QWidget *TfrmVPlanm::buildFund()
{
    cxRadioGroup1 = ui::named(new QGroupBox(QStringLiteral("Фонд"), this), "cxRadioGroup1");
    cxRadioGroup1->setStatusTip(QStringLiteral("Різновид розпису"));
    general = ui::named(new QRadioButton(QStringLiteral("загальний"), cxRadioGroup1), "general");
    special = ui::named(new QRadioButton(QStringLiteral("спеціальний"), cxRadioGroup1), "special");
    auto *funds = new QHBoxLayout(cxRadioGroup1);
    funds->addWidget(general);
    funds->addWidget(special);
    general->setChecked(true);
    return cxRadioGroup1;
}

QWidget *TfrmVPlanm::buildAmounts()
{
    auto *box = new QGroupBox(this);
    auto *grid = monthGrid(box, cxSUTV, cxSUTVR);
    grid->addWidget(ui::named(new QLabel(QStringLiteral("(грн.)"), box), "laGrn"), 4, 0);
    connect(cxSUTVR, &QLineEdit::textChanged, this,
            [this] { ui::runGuarded([this] { cxSUTVRPropertiesEditValueChanged(); }); });
    const char *const captions[] = {"по КПОЛ", "по КПК", "по КВК"};
    grid->addWidget(totalsPanel(box, m_totals, captions, 1, totals), 5, 0, 1, 6);
    for (int i = 0; i < int(totals.size()); ++i)
        totals[std::size_t(i)]->setObjectName(QStringLiteral("cxCurrencyEdit%1").arg(11 + 2 * i));
    return box;
}

void TfrmVPlanm::showEvent(QShowEvent *event)
{
    PlanEditor::showEvent(event);
    showClassifierFields();
    if (common::byFunction(dm()))
        findChild<QLabel *>(QStringLiteral("laqrZvZS_kpk"))->setText(QStringLiteral("по КФК"));
}

void TfrmVPlanm::fill()
{
    if (mode() == 1) {
        fillPlanCodesForAdding(11);
        {
            // Opening shows no share of the year sum in the totals.
            const QSignalBlocker block(cxSUTVR);
            for (QLineEdit *month : cxSUTV)
                showAmount(month, data::Money());
            showAmount(cxSUTVR, data::Money());
        }
        runTotal(kMonthlyKvkTotal, totalKey());
    } else if (mode() == 0) {
        fillForEditing();
    }
}

void TfrmVPlanm::fillForEditing()
{
    try {
        fillPlanCodesForEditing();
        const qint64 sk = code(cxSk);
        if (sk == 11 || sk == 12) {
            const QSignalBlocker block(general);
            (sk == 12 ? special : general)->setChecked(true);
        }
        for (int i = 0; i < m_totals.count(); ++i)
            runTotal(i, totalKey());
        const data::MemTable &row = planRegister().workingTable();
        m_storedR = documents::moneyOf(row.fieldValue(u"SUTVR"));
        showMonths(cxSUTV);
        // The stored year sum, until a month is left.
        showAmount(cxSUTVR, *m_storedR);
    } catch (const std::exception &) {
        // A changed row opens with what could be filled.
    }
}

void TfrmVPlanm::cxRadioGroup1PropertiesChange()
{
    cxSk->setText(special->isChecked() ? QStringLiteral("12") : QStringLiteral("11"));
    runTotal(kMonthlyKvkTotal, enteredKey());
    for (const int i : {kMonthlyRecipientTotal, kMonthlyProgrammeTotal}) {
        m_totals.forget(i);
        totals[std::size_t(i)]->setText(amountText(data::Money()));
    }
}

documentwindows::EditorTotals::Key TfrmVPlanm::enteredKey() const
{
    documentwindows::EditorTotals::Key key = totalKey();
    key.KVK = common::budgetKvk(dm());
    return key;
}

void TfrmVPlanm::runTotal(int index, const documentwindows::EditorTotals::Key &key)
{
    m_totals.run(index, key);
    totals[std::size_t(index)]->setText(amountText(m_totals.shown(index, data::Money(), std::nullopt)));
}

void TfrmVPlanm::cxSUTVRPropertiesEditValueChanged()
{
    const data::Money year = amountOf(cxSUTVR);
    if (!adding()) {
        for (int i = 0; i < m_totals.count(); ++i) {
            if (m_totals.hasRun(i))
                totals[std::size_t(i)]->setText(amountText(m_totals.shown(i, year, m_storedR)));
        }
        return;
    }
    const std::pair<int, const QLineEdit *> once[] = {{kMonthlyRecipientTotal, cxKpol},
                                                      {kMonthlyProgrammeTotal, programmeField()}};
    for (const auto &[i, field] : once) {
        if (m_totals.hasRun(i) || field->text().trimmed().isEmpty())
            continue;
        m_totals.run(i, enteredKey());
        totals[std::size_t(i)]->setText(amountText(m_totals.shown(i, year, std::nullopt)));
    }
    if (m_totals.hasRun(kMonthlyKvkTotal))
        totals[kMonthlyKvkTotal]->setText(amountText(m_totals.shown(kMonthlyKvkTotal, year, std::nullopt)));
}

std::vector<std::pair<QString, data::Money>> TfrmVPlanm::amounts() const
{
    std::vector<std::pair<QString, data::Money>> result = monthAmounts(cxSUTV);
    result.emplace_back(QStringLiteral("SUTVG"), data::Money());
    result.emplace_back(QStringLiteral("SUTVSG"), data::Money());
    return result;
}

const char16_t *TfrmVPlanm::duplicateWording() const
{
    return kMonthlyPlanOfUseDuplicate;
}

void TfrmVPlanm::programmeLeft()
{
    runTotal(kMonthlyProgrammeTotal, enteredKey());
}

void TfrmVPlanm::recipientLeft()
{
    runTotal(kMonthlyRecipientTotal, enteredKey());
}

void TfrmVPlanm::acSaveExecute()
{
    // The year as the save stores it, whatever the box showed (a month box
    // not yet left by F4 included).
    showAmount(cxSUTVR, documentwindows::planYearTotal(monthAmounts(cxSUTV)));
    savePlanRow(code(cxSk));
}

void TfrmVPlanm::acClearExecute()
{
    cxKekv->clear();
    for (QLineEdit *month : cxSUTV)
        showAmount(month, data::Money());
    m_totals.rerun();
    showAmount(cxSUTVR, data::Money());
    for (int i = 0; i < m_totals.count(); ++i)
        totals[std::size_t(i)]->setText(amountText(m_totals.shown(i, data::Money(), std::nullopt)));
    programmeField()->setFocus();
}

void ShowVPlanm(PlanRegister &reg, int mode, QWidget *parent)
{
    const auto window = std::make_unique<TfrmVPlanm>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace period_plans
