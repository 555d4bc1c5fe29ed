/*
 * Builds and runs the window that edits one yearly plan row with its general and special fund. Six
 * totals accompany the two amounts, and m_totals holds their queried sums while the labels in
 * totals show them. Filling the window or leaving a code field queries totals and shows bare sums;
 * typing an amount only recomputes the labels of that fund through showTotals. Saving stores the
 * row under SK 10.
 */
#include "period_plans/editors/tfrmvplanr.h"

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

namespace {

// The totals of each fund in annualTotals(): by KVK, programme code, KPOL.
constexpr int kKvkTotals = 0;
// Each constant is the index of a general fund total, and the next index is the special fund's: 2
// and 3 for the programme code, 4 and 5 for KPOL.
constexpr int kProgrammeTotals = 2;
constexpr int kRecipientTotals = 4;

} // namespace

TfrmVPlanR::TfrmVPlanR(PlanRegister &reg, int mode, QWidget *parent)
    : PlanEditor(reg, mode, parent),
      m_totals(reg.dm(), reg.yearTableName(), documentwindows::annualTotals())
{
    setObjectName(QStringLiteral("frmVPlanR"));
    setWindowTitle(QStringLiteral("План використання бюджетних коштів"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(planCodeGrid());
    hideRowCode();
    finishPlanLayout(layout, buildAmounts());
}

TfrmVPlanR::~TfrmVPlanR() = default;

QWidget *TfrmVPlanR::buildAmounts()
{
    // The captions must keep the index order of the totals, general before special in each pair.
    const char *const captions[] = {"ЗФ по КВК", "СФ по КВК", "ЗФ по КПК", "СФ по КПК", "ЗФ по КПОЛ", "СФ по КПОЛ"};
    // This call sets up both fund fields, so it must come before anything that reads or fills
    // them.
    return yearlyAmountsBox(
        cxSUTVG, cxSUTVSG, [&](QWidget *box) { return totalsPanel(box, m_totals, captions, 2, totals); }, totals,
        [this](bool general) { showTotals(general); });
}

void TfrmVPlanR::fill()
{
    if (mode() == 1)
        fillForAdding();
    else if (mode() == 0)
        fillForEditing();
}

void TfrmVPlanR::fillForAdding()
{
    fillPlanCodesForAdding(10);
    const documentwindows::EditorTotals::Key key = totalKey();
    runTotals(kKvkTotals, kKvkTotals + 1, key);
    // Without a KPOL there is nothing to select the recipient pair by. The programme pair is not
    // queried here either; it waits until the field is left or the window is cleared.
    if (!cxKpol->text().isEmpty())
        runTotals(kRecipientTotals, kRecipientTotals + 1, key);
    showSums(0, m_totals.count() - 1);
}

void TfrmVPlanR::fillForEditing()
{
    try {
        fillPlanCodesForEditing();
        // The general fund's KVK total is of the row's KVK and of SK 10, the
        // special fund's of the budget's KVK and the row's SK.
        const documentwindows::EditorTotals::Key row = totalKey();
        documentwindows::EditorTotals::Key general = row;
        general.SK = 10;
        documentwindows::EditorTotals::Key special = row;
        special.KVK = common::budgetKvk(dm());
        m_totals.run(kKvkTotals, general);
        m_totals.run(kKvkTotals + 1, special);
        // Covers indexes 2 to 5, both the programme and the recipient pair, by the row's own
        // codes.
        runTotals(kProgrammeTotals, kRecipientTotals + 1, row);
        showStoredFunds(cxSUTVG, cxSUTVSG, m_storedG, m_storedSG);
    } catch (const std::exception &) {
        // A changed row opens with what could be filled.
    }
    // Stands outside the try block so that the labels are written after a failure too.
    showSums(0, m_totals.count() - 1);
}

documentwindows::EditorTotals::Key TfrmVPlanR::enteredKey() const
{
    documentwindows::EditorTotals::Key key = totalKey();
    key.KVK = common::budgetKvk(dm());
    // A changed row of SK 20 is thus totalled under 10, the code it will be saved with.
    key.SK = 10;
    return key;
}

void TfrmVPlanR::runTotals(int first, int last, const documentwindows::EditorTotals::Key &key)
{
    // Both ends are included. If a query throws, showSums is not reached and the labels keep their
    // earlier text.
    for (int i = first; i <= last; ++i)
        m_totals.run(i, key);
    showSums(first, last);
}

void TfrmVPlanR::showSums(int first, int last)
{
    for (int i = first; i <= last; ++i)
        totals[std::size_t(i)]->setText(amountText(m_totals.shown(i, data::Money(), std::nullopt)));
}

void TfrmVPlanR::showTotals(bool general)
{
    const data::Money amount = amountOf(general ? cxSUTVG : cxSUTVSG);
    // Set only when a stored row is opened; it keeps the row from being counted twice. With a sum
    // of 1000 that includes a stored 200, typing 250 shows 1050.
    const std::optional<data::Money> &stored = general ? m_storedG : m_storedSG;
    // General totals have even indexes (0, 2, 4) and special ones odd (1, 3, 5).
    for (int i = general ? 0 : 1; i < m_totals.count(); i += 2)
        totals[std::size_t(i)]->setText(
            amountText(m_totals.hasRun(i) ? m_totals.shown(i, amount, stored) : data::Money()));
}

std::vector<std::pair<QString, data::Money>> TfrmVPlanR::amounts() const
{
    return yearlyAmounts(cxSUTVG, cxSUTVSG);
}

const char16_t *TfrmVPlanR::duplicateWording() const
{
    return kPlanOfUseDuplicate;
}

void TfrmVPlanR::programmeLeft()
{
    runTotals(kProgrammeTotals, kProgrammeTotals + 1, enteredKey());
}

void TfrmVPlanR::recipientLeft()
{
    runTotals(kRecipientTotals, kRecipientTotals + 1, enteredKey());
}

void TfrmVPlanR::acSaveExecute()
{
    savePlanRow(10);
}

void TfrmVPlanR::acClearExecute()
{
    // Only the fields are cleared; the stored amounts stay, so a changed row's totals are still
    // reckoned without its old values.
    clearFunds(cxSUTVG, cxSUTVSG);
    m_totals.rerun();
    // A total never queried yet is queried now, by the codes shown.
    for (int i = 0; i < m_totals.count(); ++i) {
        if (!m_totals.hasRun(i))
            m_totals.run(i, enteredKey());
    }
    showSums(0, m_totals.count() - 1);
    programmeField()->setFocus();
}

void ShowVPlanR(PlanRegister &reg, int mode, QWidget *parent)
{
    const auto window = std::make_unique<TfrmVPlanR>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace period_plans
