/*
 * Runs the monthly part of a year row editor: the fund choice, the month fields, the year sum and
 * the panel of running totals. Leaving a code or the certificate number, or switching the fund,
 * queries the table through m_totals; a change of the year sum's text then redraws totals with the
 * window's share. m_kind decides between one certificate total at index 0 and the three plan
 * totals. monthsAndTotals() sets up the amount fields and total boxes, so it comes before the
 * methods that show or read them.
 */
#include "documentwindows/monthlyplan.h"

#include "documentwindows/yeartableregister.h"

#include "common/documents/printtexts.h"
#include "common/planrows.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace documentwindows {

namespace {

// A certificate has a single total here, over SUTVR, where certificateTotals() has one for each
// fund.
std::vector<EditorTotals::Spec> totalSpecs(bool ofCertificate)
{
    if (!ofCertificate)
        return planTotals();
    return {{QStringLiteral("qrZvZS_kvk"), QStringLiteral("SUTVR"), EditorTotals::By::Certificate}};
}

} // namespace

MonthlyPlanPart::MonthlyPlanPart(YearRowEditor &editor, const QString &yearTable, MonthlyTotals kind)
    : m_editor(editor),
      m_kind(kind),
      m_totals(editor.dm(), yearTable, totalSpecs(kind == MonthlyTotals::OfCertificate))
{
    totals.resize(std::size_t(m_totals.count()));
}

MonthlyPlanPart::~MonthlyPlanPart() = default;

QGroupBox *MonthlyPlanPart::fundGroup(QWidget *parent)
{
    return buildFundGroup(parent, [this] { cxRadioGroup1PropertiesChange(); });
}

QGridLayout *MonthlyPlanPart::monthsAndTotals(QWidget *box, const dbf::FieldDef &month,
                                              YearRowEditor::MonthLayout layout)
{
    QGridLayout *grid = m_editor.monthGrid(box, cxSUTV, cxSUTVR, month, layout);
    // textChanged also fires for text set by code, so showing an amount in cxSUTVR reaches
    // yearChanged() unless its signals are blocked.
    QObject::connect(cxSUTVR, &QLineEdit::textChanged, box, [this] { ui::runGuarded([this] { yearChanged(); }); });
    const bool ofCertificate = m_kind == MonthlyTotals::OfCertificate;
    const char *const planCaptions[] = {"по КПОЛ", "по КПК", "по КВК"};
    const char *const certificateCaptions[] = {"всього"};
    QGroupBox *panel = ofCertificate ? YearRowEditor::totalsPanel(box, m_totals, certificateCaptions, 1, totals)
                                     : YearRowEditor::totalsPanel(box, m_totals, planCaptions, 1, totals);
    if (ofCertificate)
        panel->setTitle(QStringLiteral("Підсумок по довідці "));
    grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
    return grid;
}

void MonthlyPlanPart::showNewRow()
{
    {
        // Opening shows no share of the year sum in the totals.
        const QSignalBlocker block(cxSUTVR);
        for (QLineEdit *month : cxSUTV)
            m_editor.showAmount(month, data::Money());
        m_editor.showAmount(cxSUTVR, data::Money());
    }
    if (m_kind == MonthlyTotals::OfCertificate) {
        // Without a number no query runs and the total shows the sum held, 0 in a fresh editor;
        // yearChanged() then leaves it alone until a query has run.
        if (certificateNumber().isEmpty())
            showTotal(0, data::Money(), std::nullopt);
        else
            runTotal(0, enteredKey());
        return;
    }
    // Only the departmental total is queried on opening; the other two wait until their code is
    // left or the year sum changes.
    runTotal(KvkTotal, m_editor.totalKey());
    for (const int i : {RecipientTotal, ProgrammeTotal})
        showTotal(i, data::Money(), std::nullopt);
}

void MonthlyPlanPart::showStoredRow()
{
    // showFund() does not run cxRadioGroup1PropertiesChange(), so showing the fund does not
    // rewrite the row's own Sk.
    showFund(showsSpecialFund(m_editor.code(m_editor.cxSk)));
    // KVK stays as totalKey() gives it; enteredKey() would put the budget's code in its place.
    EditorTotals::Key key = m_editor.totalKey();
    key.NOM = certificateNumber();
    for (int i = 0; i < m_totals.count(); ++i)
        runTotal(i, key);
    // Set before the year sum is shown, since that may call yearChanged(), which subtracts it:
    // with 500 stored and 500 shown, the row's share is 0.
    m_storedR = documents::moneyOf(m_editor.m_rows.workingTable().fieldValue(u"SUTVR"));
    m_editor.showMonths(cxSUTV);
    // The stored year sum, until a month is left.
    m_editor.showAmount(cxSUTVR, *m_storedR);
}

std::vector<std::pair<QString, data::Money>> MonthlyPlanPart::monthlyAmounts() const
{
    std::vector<std::pair<QString, data::Money>> result = YearRowEditor::monthAmounts(cxSUTV);
    result.emplace_back(QStringLiteral("SUTVG"), data::Money());
    result.emplace_back(QStringLiteral("SUTVSG"), data::Money());
    return result;
}

void MonthlyPlanPart::cxRadioGroup1PropertiesChange()
{
    // Written before enteredKey() is called, so a key taken from the editor sees the new fund.
    m_editor.cxSk->setText(QString::number(fundSk(special->isChecked())));
    if (m_kind == MonthlyTotals::OfCertificate) {
        runTotal(0, enteredKey());
        return;
    }
    runTotal(KvkTotal, enteredKey());
    // Their sums belong to the former Sk. Once forgotten, they can be queried again by
    // yearChanged() for a new row; for an edited row they stay out until run again.
    for (const int i : {RecipientTotal, ProgrammeTotal}) {
        m_totals.forget(i);
        showTotal(i, data::Money(), std::nullopt);
    }
}

void MonthlyPlanPart::codeLeft(Total total)
{
    runTotal(total, enteredKey());
}

void MonthlyPlanPart::certificateLeft()
{
    runTotal(0, enteredKey());
}

void MonthlyPlanPart::clearRow()
{
    m_editor.cxKekv->clear();
    for (QLineEdit *month : cxSUTV)
        m_editor.showAmount(month, data::Money());
    // The table is read again before the totals are shown, so a row just written to it is counted.
    // The loop below then shows all of them, also when cxSUTVR already held 0 and its text did not
    // change.
    m_totals.rerun();
    m_editor.showAmount(cxSUTVR, data::Money());
    for (int i = 0; i < m_totals.count(); ++i)
        showTotal(i, data::Money(), std::nullopt);
    m_editor.programmeField()->setFocus();
}

// One key serves every kind of total, because EditorTotals::run() binds only the parts its By
// selects by.
EditorTotals::Key MonthlyPlanPart::enteredKey() const
{
    EditorTotals::Key key = m_editor.totalKey();
    key.KVK = common::budgetKvk(m_editor.dm());
    key.NOM = certificateNumber();
    return key;
}

// Shows the bare table sum; the window's share is added by the next yearChanged().
void MonthlyPlanPart::runTotal(int index, const EditorTotals::Key &key)
{
    m_totals.run(index, key);
    showTotal(index, data::Money(), std::nullopt);
}

void MonthlyPlanPart::showTotal(int index, const data::Money &amount, const std::optional<data::Money> &stored)
{
    totals[std::size_t(index)]->setText(m_editor.amountText(m_totals.shown(index, amount, stored)));
}

void MonthlyPlanPart::yearChanged()
{
    const data::Money year = YearRowEditor::amountOf(cxSUTVR);
    // An edited row is already in the table's sum, so its stored amount is taken off: 2000 held,
    // 500 stored and 600 entered show 2100. Totals that have not run are left as they are.
    if (!m_editor.adding()) {
        for (int i = 0; i < m_totals.count(); ++i) {
            if (m_totals.hasRun(i))
                showTotal(i, year, m_storedR);
        }
        return;
    }
    if (m_kind == MonthlyTotals::OfCertificate) {
        if (m_totals.hasRun(0))
            showTotal(0, year, std::nullopt);
        return;
    }
    const std::pair<Total, const QLineEdit *> once[] = {{RecipientTotal, m_editor.cxKpol},
                                                        {ProgrammeTotal, m_editor.programmeField()}};
    // These two are queried at the first change of the year sum that finds their code filled in.
    // Having run, they are passed over here until forgotten, which spares a query at each later
    // change.
    for (const auto &[i, field] : once) {
        if (m_totals.hasRun(i) || field->text().trimmed().isEmpty())
            continue;
        m_totals.run(i, enteredKey());
        showTotal(i, year, std::nullopt);
    }
    if (m_totals.hasRun(KvkTotal))
        showTotal(KvkTotal, year, std::nullopt);
}

} // namespace documentwindows
