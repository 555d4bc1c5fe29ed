/*
 * Builds and runs the window that edits one yearly row of a change certificate, with a general and
 * a special fund amount. Leaving the certificate number queries the certificate's two totals
 * through runTotals, and typing an amount refreshes that fund's label from the sum already held,
 * without a new query. Index 0 is the general fund and 1 the special one throughout.
 */
#include "period_plans/editors/tfrmvplanrzm.h"

#include "period_plans/core/planregister.h"

#include "common/planrows.h"
#include "common/tdm.h"
#include "platform/ui/ellipsisedit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace period_plans {

// The callback uses m_totals and the labels, which are created after this base, so it may run only
// once the constructor is done.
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
    finishPlanLayout(layout, buildAmounts());
}

TfrmVplanRzm::~TfrmVplanRzm() = default;

QWidget *TfrmVplanRzm::buildAmounts()
{
    const char *const captions[] = {"ЗФ", "СФ"};
    const auto panel = [&](QWidget *box) {
        QGroupBox *panel = totalsPanel(box, m_totals, captions, 1, totals);
        panel->setTitle(QStringLiteral("Всього по довідці "));
        return panel;
    };
    return yearlyAmountsBox(cxSUTVG, cxSUTVSG, panel, totals, [this](bool general) { showTotal(general); });
}

void TfrmVplanRzm::fill()
{
    if (mode() == 1) {
        fillPlanCodesForAdding(10);
        fillCertificate();
        if (!shownNumber().isEmpty())
            runTotals(common::budgetKvk(dm()), shownNumber());
        // Needed for a new row without a number: no total has been queried then, and both labels
        // must still show 0.
        showSums();
        return;
    }
    if (mode() != 0)
        return;
    try {
        fillPlanCodesForEditing();
        fillCertificate();
        // A changed row is totalled by its own KVK, whereas leaving the number later selects by
        // the budget's KVK.
        runTotals(code(cxkvk), shownNumber());
        showStoredFunds(cxSUTVG, cxSUTVSG, m_storedG, m_storedSG);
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
    // The check keeps a typed amount from posing as a total before any query. Once queried, a sum
    // of 500 with 40 typed shows 540 for a new row, and 440 if the row had 100 stored.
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
    clearFunds(cxSUTVG, cxSUTVSG);
    // Unlike the yearly plan editor, a total never queried is not queried now and goes on showing
    // 0.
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
