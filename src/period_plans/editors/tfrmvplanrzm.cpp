#include "period_plans/editors/tfrmvplanrzm.h"

#include "period_plans/core/planregister.h"

#include "common/documents/printtexts.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace period_plans {

TfrmVplanRzm::TfrmVplanRzm(PlanRegister &reg, int mode, QWidget *parent)
    : PlanChangeRowEditor(
        reg, mode, kYearlyChangeCertificate, "Panel9", [this] { runTotals(common::budgetKvk(dm()), shownNumber()); },
        parent),
      m_totals(reg.dm(), reg.yearTableName(), documentwindows::certificateTotals())
{
    setObjectName(QStringLiteral("frmVplanRzm"));
    setWindowTitle(QStringLiteral("Зміни плану використання бюджетних коштів"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(certificateGrid());
    layout->addLayout(changeCodeGrid());
    hideRowCode();
    layout->addWidget(buildAmounts());
    layout->addLayout(buttonRow());
    StatusBar1 = hintBar();
    layout->addWidget(StatusBar1);
    finishBuilding();
}

TfrmVplanRzm::~TfrmVplanRzm() = default;

QWidget *TfrmVplanRzm::buildAmounts()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    addFundAmounts(grid, cxSUTVG, cxSUTVSG);
    const char *const captions[] = {"ЗФ", "СФ"};
    QGroupBox *panel = totalsPanel(box, m_totals, captions, 1, totals);
    panel->setTitle(QStringLiteral("Всього по довідці "));
    grid->addWidget(panel, 1, 0, 1, 4);
    for (int i = 0; i < int(totals.size()); ++i)
        totals[std::size_t(i)]->setObjectName(QStringLiteral("cxCurrencyEdit%1").arg(10 + i));
    connect(cxSUTVG, &QLineEdit::textChanged, this, [this] { showTotal(true); });
    connect(cxSUTVSG, &QLineEdit::textChanged, this, [this] { showTotal(false); });
    return box;
}

void TfrmVplanRzm::showEvent(QShowEvent *event)
{
    PlanEditor::showEvent(event);
    showClassifierFields();
}

void TfrmVplanRzm::fill()
{
    if (mode() == 1) {
        fillPlanCodesForAdding(10);
        fillCertificate();
        if (!shownNumber().isEmpty())
            runTotals(common::budgetKvk(dm()), shownNumber());
        showSums();
        return;
    }
    if (mode() != 0)
        return;
    try {
        fillPlanCodesForEditing();
        fillCertificate();
        runTotals(code(cxkvk), shownNumber());
        const data::MemTable &table = planRegister().workingTable();
        m_storedG = documents::moneyOf(table.fieldValue(u"SUTVG"));
        m_storedSG = documents::moneyOf(table.fieldValue(u"SUTVSG"));
        showAmount(cxSUTVG, *m_storedG);
        showAmount(cxSUTVSG, *m_storedSG);
    } catch (const std::exception &) {
        // A changed row opens with what could be filled.
    }
    showSums();
}

void TfrmVplanRzm::runTotals(qint64 kvk, const QString &number)
{
    for (int i = 0; i < m_totals.count(); ++i)
        m_totals.run(i, {.KVK = kvk, .SK = 10, .NOM = number});
    showSums();
}

void TfrmVplanRzm::showSums()
{
    for (int i = 0; i < m_totals.count(); ++i)
        totals[std::size_t(i)]->setText(amountText(m_totals.shown(i, data::Money(), std::nullopt)));
}

void TfrmVplanRzm::showTotal(bool general)
{
    const int i = general ? 0 : 1;
    const data::Money shown = m_totals.hasRun(i)
        ? m_totals.shown(i, amountOf(general ? cxSUTVG : cxSUTVSG), general ? m_storedG : m_storedSG)
        : data::Money();
    totals[std::size_t(i)]->setText(amountText(shown));
}

std::vector<std::pair<QString, data::Money>> TfrmVplanRzm::amounts() const
{
    return yearlyAmounts(cxSUTVG, cxSUTVSG);
}

const char16_t *TfrmVplanRzm::duplicateWording() const
{
    return kPlanChangeDuplicate;
}

void TfrmVplanRzm::acSaveExecute()
{
    saveChangeRow(10);
}

void TfrmVplanRzm::acClearExecute()
{
    cxKekv->clear();
    showAmount(cxSUTVG, data::Money());
    showAmount(cxSUTVSG, data::Money());
    m_totals.rerun();
    showSums();
    programmeField()->setFocus();
}

void ShowVplanRzm(PlanRegister &reg, int mode, QWidget *parent)
{
    const auto window = std::make_unique<TfrmVplanRzm>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace period_plans
