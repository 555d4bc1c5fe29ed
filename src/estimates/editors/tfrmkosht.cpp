/*
 * Edits one annual row of the estimate: its codes, the typed amounts and the sums derived from
 * them. Amounts travel upward: leaving a part box sums its group into SUTVS or SUTVD, these and
 * SUTVI make SUTVSG, and a changed SUTVG or SUTVSG refreshes the control totals of its fund. For
 * saving, the sums are worked out again from the typed parts rather than read from the computed
 * boxes.
 */
#include "estimates/editors/tfrmkosht.h"

#include "estimates/core/estimateregister.h"

#include "common/documents/printtexts.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "dictionaries/otherreceipts.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace estimates {

namespace {

const char *const kKoshtCaptions[] = {"Річний кошторис асигнувань", "Річний кошторис надання кредитів",
                                      "Річний кошторис повернення кредитів"};

// SK 10 gives the first caption and 20 the second; any other value, such as 21, gives the third.
QString koshtCaption(qint64 sk)
{
    return QString::fromUtf8(kKoshtCaptions[sk == 10 ? 0 : sk == 20 ? 1 : 2]);
}

} // namespace

// The other-receipts total as the editor shows it; a new total also
// changes the special fund it is part of.
class TfrmKosht::ReceiptsTotal : public dictionaries::ReceiptsTotal {
public:
    explicit ReceiptsTotal(TfrmKosht &editor)
        : m_editor(editor)
    {
    }
    data::Money total() const override { return amountOf(m_editor.cxSUTVI); }
    void setTotal(const data::Money &total) override
    {
        m_editor.showAmount(m_editor.cxSUTVI, total);
        // Setting the box from code is not leaving it, so its leave check does not run and the
        // special fund has to be summed here.
        m_editor.cxSUTVSExit();
    }

private:
    TfrmKosht &m_editor;
};

// The control totals receive the year table's name as it is at this moment, so the register's kind
// must be set before the window is built.
TfrmKosht::TfrmKosht(EstimateRegister &reg, int mode, OtherReceipts otherReceipts, QWidget *parent)
    : documentwindows::YearRowEditor(reg, mode, parent),
      m_register(reg),
      m_otherReceipts(std::move(otherReceipts)),
      m_totals(reg.dm(), reg.yearTableName(), documentwindows::annualTotals())
{
    setObjectName(QStringLiteral("frmKosht"));
    setWindowTitle(QStringLiteral("Річний кошторис"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(codeGrid());
    layout->addWidget(buildAmounts());
    layout->addLayout(buttonRow());
    // The same condition under which chooseKind provides the other receipts table: individual mode
    // and kind 1.
    SpeedButton1->setVisible(dm().settings.Vrosp == u"інд." && reg.kind == 1);
    // Without a callback the button may still be visible, but it cannot be pressed, so
    // SpeedButton1Click has something to call whenever a click starts it.
    SpeedButton1->setEnabled(bool(m_otherReceipts));
    finishBuilding();
}

TfrmKosht::~TfrmKosht() = default;

QWidget *TfrmKosht::buildAmounts()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    cxSUTVG = amountBox("cxSUTVG", 14, AmountEntry::Typed);
    cxSUTVSG = amountBox("cxSUTVSG", 14, AmountEntry::Computed);
    grid->addWidget(new QLabel(QStringLiteral("(Загальний фонд) ЗФ"), box), 0, 0);
    grid->addWidget(cxSUTVG, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("(грн.)"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("(Спеціальний фонд) СФ"), box), 0, 3);
    grid->addWidget(cxSUTVSG, 0, 4);

    // Position i ties a box to its code here and to its field in fill() and amounts(), so the
    // arrays must keep one order. The fourth of the second group is S205, not S204, which has a
    // box of its own.
    const char *const s10Names[] = {"cxS101", "cxS102", "cxS103", "cxS104"};
    const char *const s10Codes[] = {"25010100", "25010200", "25010300", "25010400"};
    const char *const s20Names[] = {"cxS201", "cxS202", "cxS203", "cxS205"};
    const char *const s20Codes[] = {"25020100", "25020200", "25020300", "25020500"};
    grid->addWidget(new QLabel(QStringLiteral("Плата за послуги, що надаються бюджетними установами (СФ)"), box), 1, 0,
                    1, 6);
    for (int i = 0; i < 4; ++i) {
        cxS10x[i] = amountBox(s10Names[i], 12, AmountEntry::Typed);
        grid->addWidget(new QLabel(QString::fromLatin1(s10Codes[i]), box), 2, i);
        grid->addWidget(cxS10x[i], 3, i);
        // Used for its moment, not as a test: leaving the box recomputes the sums, and there is no
        // text to return.
        ui::setLeaveCheck(cxS10x[i], [this] {
            cxS101Exit();
            return QString();
        });
    }
    cxSUTVS = amountBox("cxSUTVS", 14, AmountEntry::Computed);
    grid->addWidget(new QLabel(QStringLiteral("Всього"), box), 2, 4);
    grid->addWidget(cxSUTVS, 3, 4);
    grid->addWidget(new QLabel(QStringLiteral("Інші джерела власних надходжень (СФ)"), box), 4, 0, 1, 6);
    for (int i = 0; i < 4; ++i) {
        cxS20x[i] = amountBox(s20Names[i], 12, AmountEntry::Typed);
        grid->addWidget(new QLabel(QString::fromLatin1(s20Codes[i]), box), 5, i);
        grid->addWidget(cxS20x[i], 6, i);
        ui::setLeaveCheck(cxS20x[i], [this] {
            cxS201Exit();
            return QString();
        });
    }
    // The hidden box still takes part in the sum of cxS201Exit; fill() does not load it and
    // amounts() does not return it.
    cxS204 = amountBox("cxS204", 12, AmountEntry::Computed);
    cxS204->hide();
    cxSUTVD = amountBox("cxSUTVD", 14, AmountEntry::Computed);
    grid->addWidget(new QLabel(QStringLiteral("Всього"), box), 5, 4);
    grid->addWidget(cxSUTVD, 6, 4);
    cxSUTVI = amountBox("cxSUTVI", 14, AmountEntry::Typed);
    ui::setLeaveCheck(cxSUTVI, [this] {
        cxSUTVSExit();
        return QString();
    });
    SpeedButton1 = ui::pushButton(this, "SpeedButton1", QStringLiteral("..."));
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setToolTip(QStringLiteral("Інші надходження ( інші доходи, фінансування )"));
    // An exception must not travel through Qt's signal delivery, so the click runs guarded.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { SpeedButton1Click(); }); });
    grid->addWidget(new QLabel(QStringLiteral("Інші надходження"), box), 7, 0);
    grid->addWidget(cxSUTVI, 7, 1);
    grid->addWidget(SpeedButton1, 7, 2);

    // General and special fund alternate, in the order KVK, KPK, KPOL. showTotals, programmeLeft
    // and recipientLeft address the totals by these positions, so the order has to match that of
    // annualTotals().
    const char *const captions[] = {"ЗФ по КВК", "СФ по КВК", "ЗФ по КПК", "СФ по КПК", "ЗФ по КПОЛ", "СФ по КПОЛ"};
    grid->addWidget(totalsPanel(box, m_totals, captions, 2, totals), 8, 0, 1, 6);

    // textChanged also fires for text set from code, so a recomputed SUTVSG refreshes its totals
    // like a typed amount would. It stays silent when the text does not change, which is why other
    // methods call showTotals themselves.
    connect(cxSUTVG, &QLineEdit::textChanged, this, [this] { showTotals(true); });
    connect(cxSUTVSG, &QLineEdit::textChanged, this, [this] { showTotals(false); });
    return box;
}

void TfrmKosht::fill()
{
    if (mode() == 0) {
        const data::MemTable &row = m_register.workingTable();
        fillCodesForEditing();
        setWindowTitle(koshtCaption(code(cxSk)));
        // An existing row has its codes already, so each total can be run at once. The codes must
        // be filled before this, as totalKey() is taken from the editor.
        for (int i = 0; i < m_totals.count(); ++i)
            m_totals.run(i, totalKey());
        const auto amount = [&row](const char16_t *field) { return documents::moneyOf(row.fieldValue(field)); };
        // Kept before any box is filled: writing SUTVSG and SUTVG below triggers showTotals, which
        // passes these stored amounts on.
        m_storedG = amount(u"SUTVG");
        m_storedSG = amount(u"SUTVSG");
        const char16_t *const s10[] = {u"S101", u"S102", u"S103", u"S104"};
        const char16_t *const s20[] = {u"S201", u"S202", u"S203", u"S205"};
        for (int i = 0; i < 4; ++i) {
            showAmount(cxS10x[i], amount(s10[i]));
            showAmount(cxS20x[i], amount(s20[i]));
        }
        showAmount(cxSUTVI, amount(u"SUTVI"));
        // The sums are shown as stored, not recomputed; they change only once a part box is left
        // or the receipts total is set.
        showAmount(cxSUTVS, amount(u"SUTVS"));
        showAmount(cxSUTVD, amount(u"SUTVD"));
        showAmount(cxSUTVSG, amount(u"SUTVSG"));
        showAmount(cxSUTVG, amount(u"SUTVG"));
    } else if (mode() == 1) {
        const int kind = m_register.kind;
        // The SK of an annual row: kind 1 gives 10, kind 2 gives 20 and kind 3 gives 21. The same
        // number selects the window's caption.
        const int sk = kind == 1 ? 10 : kind == 2 ? 20 : 21;
        fillCodesForAdding(sk);
        setWindowTitle(koshtCaption(sk));
        for (int i = 0; i < m_totals.count(); ++i) {
            const documentwindows::EditorTotals::By by = m_totals.spec(i).by;
            // Only totals whose code is known are run: KVK at once, KPOL if the box already holds
            // a recipient. Those by KPK wait for programmeLeft.
            if (by == documentwindows::EditorTotals::By::Kvk
                || (by == documentwindows::EditorTotals::By::Kpol && !cxKpol->text().isEmpty()))
                m_totals.run(i, totalKey());
        }
        showTotals(true);
        showTotals(false);
    }
}

// Even positions (0, 2, 4) belong to the general fund and odd ones (1, 3, 5) to the special, hence
// the step of two. The stored amount is set by fill() only for an existing row; for a new one
// fill() leaves it alone.
void TfrmKosht::showTotals(bool general)
{
    const data::Money amount = amountOf(general ? cxSUTVG : cxSUTVSG);
    const std::optional<data::Money> &stored = general ? m_storedG : m_storedSG;
    for (int i = general ? 0 : 1; i < m_totals.count(); i += 2)
        totals[i]->setText(amountText(m_totals.shown(i, amount, stored)));
}

// With S101 = 100, S102 = 50 and the other two 0, SUTVS becomes 150; if SUTVD is 30 and SUTVI is
// 20, the call that follows makes SUTVSG 200.
void TfrmKosht::cxS101Exit()
{
    data::Money sum;
    for (QLineEdit *part : cxS10x)
        sum += amountOf(part);
    showAmount(cxSUTVS, sum);
    cxSUTVSExit();
}

void TfrmKosht::cxS201Exit()
{
    // The sum starts from S204 because its box is not among cxS20x.
    data::Money sum = amountOf(cxS204);
    for (QLineEdit *part : cxS20x)
        sum += amountOf(part);
    showAmount(cxSUTVD, sum);
    cxSUTVSExit();
}

// The last step of each recalculation. The general fund SUTVG is typed on its own and takes no
// part.
void TfrmKosht::cxSUTVSExit()
{
    showAmount(cxSUTVSG, amountOf(cxSUTVS) + amountOf(cxSUTVD) + amountOf(cxSUTVI));
}

std::vector<std::pair<QString, data::Money>> TfrmKosht::amounts() const
{
    std::vector<std::pair<QString, data::Money>> result = {{QStringLiteral("SUTVG"), amountOf(cxSUTVG)},
                                                           {QStringLiteral("SUTVI"), amountOf(cxSUTVI)}};
    const char *const s10[] = {"S101", "S102", "S103", "S104"};
    const char *const s20[] = {"S201", "S202", "S203", "S205"};
    for (int i = 0; i < 4; ++i) {
        result.emplace_back(QString::fromLatin1(s10[i]), amountOf(cxS10x[i]));
        result.emplace_back(QString::fromLatin1(s20[i]), amountOf(cxS20x[i]));
    }
    // annualSums works from the fields gathered so far, so SUTVI and the eight parts must be in
    // the list before this call and the sums are appended after it.
    const documentwindows::AnnualSums sums = documentwindows::annualSums(result);
    result.emplace_back(QStringLiteral("SUTVS"), sums.SUTVS);
    result.emplace_back(QStringLiteral("SUTVD"), sums.SUTVD);
    result.emplace_back(QStringLiteral("SUTVSG"), sums.SUTVSG);
    // This editor has no boxes for the plan, so the yearly plan total and the twelve months are
    // returned as zeros rather than left out.
    result.emplace_back(QStringLiteral("SUTVR"), data::Money());
    for (int month = 1; month <= 12; ++month)
        result.emplace_back(QStringLiteral("SUTV%1").arg(month), data::Money());
    return result;
}

const char16_t *TfrmKosht::duplicateWording() const
{
    return documentwindows::kAnnualDuplicate;
}

// A changed programme alters the key of the KPK totals only, at positions 2 and 3. The amounts
// have not changed, so textChanged does not fire and both funds are shown by hand.
void TfrmKosht::programmeLeft()
{
    for (int i = 2; i < 4; ++i)
        m_totals.run(i, totalKey());
    showTotals(true);
    showTotals(false);
}

// The same for the recipient, whose totals are at positions 4 (general) and 5 (special).
void TfrmKosht::recipientLeft()
{
    for (int i = 4; i < 6; ++i)
        m_totals.run(i, totalKey());
    showTotals(true);
    showTotals(false);
}

void TfrmKosht::acSaveExecute()
{
    saveThrough();
}

// Empties KEKV and the amounts and leaves the other codes, so another row can be entered under
// them. The sums are zeroed one by one because setting the parts from code runs no leave check.
void TfrmKosht::acClearExecute()
{
    cxKekv->clear();
    for (QLineEdit *box : {cxSUTVG, cxSUTVSG, cxSUTVS, cxSUTVD, cxSUTVI, cxS204})
        showAmount(box, data::Money());
    for (QLineEdit *box : cxS10x)
        showAmount(box, data::Money());
    for (QLineEdit *box : cxS20x)
        showAmount(box, data::Money());
    // Run again before showing, since showTotals only displays what the runs have found.
    m_totals.rerun();
    showTotals(true);
    showTotals(false);
    programmeField()->setFocus();
}

void TfrmKosht::SpeedButton1Click()
{
    // Either KPK or KFK is enough to name the programme, while KEKV, UTRV and KPOL must each be
    // filled; blanks count as empty.
    const bool programme = !cxKpk->text().trimmed().isEmpty() || !cxKfk->text().trimmed().isEmpty();
    if (!programme || cxKekv->text().trimmed().isEmpty() || cxUtrv->text().trimmed().isEmpty()
        || cxKpol->text().trimmed().isEmpty()) {
        ui::messages().error(QStringLiteral("Попередньо потрібно заповнити дані кошторису!"));
        return;
    }
    // The button takes no focus, so a box being typed in is left only here; its sums are then
    // brought up to date before the receipts are opened.
    cxSUTVI->setFocus();
    for (const char *name : {"kldoh.Dbf", "klfin.Dbf"})
        common::CopyFromNdi(dm().folders, QString::fromLatin1(name), common::NdiCopy::WhenMissingOrOlder);
    // Lives only for this call, so the callback must not keep a reference to it after returning.
    ReceiptsTotal total(*this);
    m_otherReceipts({cxBudget->text(), cxSk->text(), cxUtrv->text(), cxSrk->text(), cxkvk->text(), cxKpol->text(),
                     cxKpk->text(), cxKfk->text(), cxKekv->text()},
                    total);
}

void ShowKosht(EstimateRegister &reg, int mode, const OtherReceipts &otherReceipts, QWidget *parent)
{
    // Owned here although it may have a Qt parent: a deleted child leaves its parent's list, so it
    // is not freed twice, and an exception from showFilled frees it too.
    const auto window = std::make_unique<TfrmKosht>(reg, mode, otherReceipts, parent);
    documentwindows::showFilled(*window);
}

} // namespace estimates
