/*
 * Edits one monthly line of a change certificate: twelve month boxes feed a year box, and the year
 * box feeds the certificate's total. The chain runs on textChanged signals, so filling, clearing
 * and saving drive it just as typing does. The constructor builds the form, fill() then loads it
 * for adding or changing, and runTotal() fetches the stored sum that showTotal() later combines
 * with the line's own amount. runTotal() reads the SK and the certificate number from their boxes,
 * so both must be filled before it is called.
 */
#include "estimate_change_editors/editors/tfrmplanzmf.h"

#include "estimate_change_registers/core/changeregister.h"

#include "documentwindows/captiongrid.h"

#include "common/documents/printtexts.h"
#include "common/planrows.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/fielddef.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <initializer_list>
#include <limits>
#include <memory>

namespace estimate_change_editors {

namespace {

// This and generalFundSk() never both hold. An SK outside the six satisfies neither, and fill()
// then leaves the fund choice as it is.
bool specialFundSk(qint64 sk)
{
    return sk == 12 || sk == 23 || sk == 25;
}

bool generalFundSk(qint64 sk)
{
    return sk == 11 || sk == 22 || sk == 24;
}

} // namespace

// 22 and 23 are worded as credits granted, 11 and 12 as assignments, and any other SK falls
// through to repayment. The mode decides whose certificates are named: SK 22 names ГРК in mode 12
// and Мінфін in mode 0.
QString planChangeCaption(qint64 sk, int mode)
{
    const bool credits = sk == 22 || sk == 23;
    const bool repayment = !credits && sk != 11 && sk != 12;
    if (mode == 1 && repayment)
        return QStringLiteral("Зміни помісячног плану повернення кредитів за довідками Мінфіну");
    const QString what = credits ? QStringLiteral("надання кредитів")
        : repayment              ? QStringLiteral("повернення кредитів")
                                 : QStringLiteral("асигнувань");
    const QString whose = mode == 11 || mode == 12 ? QStringLiteral("ГРК") : QStringLiteral("Мінфіну");
    const QString caption = QStringLiteral("Зміни помісячного плану %1 за довідками %2").arg(what, whose);
    // In mode 1 the caption for SK 22 or 23 ends with a space, so it does not compare equal to the
    // caption of the same SK in mode 0.
    return mode == 1 && credits ? caption + u' ' : caption;
}

// The callback handed to the base uses m_totals, which is constructed only after the base. It must
// therefore not be called while the base is still being constructed.
TfrmPlanZmf::TfrmPlanZmf(estimate_change_registers::ChangeRegister &reg, int mode, QWidget *parent)
    : ChangeLineEditor(
        reg, mode, [this] { runTotal(common::budgetKvk(dm())); }, parent),
      m_totals(reg.dm(), reg.changeTable(),
               {{QStringLiteral("qrZvZS_kvk"), QStringLiteral("SUTVR"),
                 documentwindows::EditorTotals::By::Certificate}})
{
    setObjectName(QStringLiteral("frmPlanZmf"));
    setWindowTitle(QStringLiteral("Зміни плану асигнувань"));
    // These three are second names for boxes that m_certificate made; no further widgets are
    // created here.
    BaseNum = m_certificate.BaseNum;
    cxNdov = m_certificate.cxNdov;
    Dat = m_certificate.Dat;
    // The register number is not bounded: above the last one it is refused on leaving, 0 and below pass.
    BaseNum->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ui::setLeaveCheck(BaseNum, [this] {
        return BaseNum->value() > kLastRegisterNumber ? QString::fromUtf16(kRegisterNumberTooBig) : QString();
    });
    laKvkName->setObjectName(QStringLiteral("Panel8"));
    laBudgetName->setObjectName(QStringLiteral("Panel2"));
    laKpkName->setObjectName(QStringLiteral("Panel3"));
    laKekvName->setObjectName(QStringLiteral("Panel4"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildHeader());
    layout->addLayout(buildBody());
    layout->addWidget(buildAmounts());
    layout->addLayout(buttonRow());
    StatusBar1 = hintBar();
    layout->addWidget(StatusBar1);
    tipCodesAndButtons();
    // Copies the status tips as they stand now, so a button tip set after this loop would not
    // reach its tooltip.
    for (QPushButton *button : {bSave, bClear, bCancel})
        button->setToolTip(button->statusTip());
    // The result is used without a null test: an action named acSave must already exist as a child
    // of the window.
    findChild<QAction *>(QStringLiteral("acSave"))
        ->setStatusTip(QStringLiteral("Збереження строчки помісячного планув базі даних"));
    finishBuilding();
}

TfrmPlanZmf::~TfrmPlanZmf() = default;

QLayout *TfrmPlanZmf::buildHeader()
{
    auto *header = new QGridLayout;
    header->addWidget(documentwindows::kvkStrip(this, cxkvk, laKvkName), 0, 0, 1, 3);
    documentwindows::captionField(header, 1, 0, QStringLiteral("Код бюджету"), cxBudget)
        ->setObjectName(QStringLiteral("laBudget"));
    header->addWidget(laBudgetName, 1, 2);
    header->setColumnStretch(2, 1);
    return header;
}

QLayout *TfrmPlanZmf::buildBody()
{
    QGridLayout *body = certificateLines();
    // Puts a captioned field at the left of the given line and names the caption, so that it can
    // be found by that name.
    const auto add = [&](int line, const QString &caption, QWidget *field, const char *captionName) {
        documentwindows::captionField(body, line, 0, caption, field)->setObjectName(QLatin1String(captionName));
    };

    body->addWidget(buildFundGroup(this, [this] { cxRadioGroup1PropertiesChange(); }), 0, 3, 2, 2);
    documentwindows::captionField(body, 2, 3, QStringLiteral("Код виду розпису"), cxSk)
        ->setObjectName(QStringLiteral("laSk"));

    // One of the programme and functional code is shown, in the same place.
    add(3, QStringLiteral("КПК"), cxKpk, "laKpk");
    add(3, QStringLiteral("КФК"), cxKfk, "laKfk");
    body->addWidget(ui::named(new QLabel(QStringLiteral("Назва"), this), "laKpkNameCaption"), 3, 2);
    body->addWidget(laKpkName, 3, 3, 1, 2);
    add(4, QStringLiteral("Код ГУТРВ"), cxUtrv, "laUtrv");
    body->addWidget(ui::named(new QLabel(QStringLiteral("Назва"), this), "laNobCaption"), 4, 2);
    body->addWidget(cxNob, 4, 3, 1, 2);
    add(5, QStringLiteral("Код одерж. (КПОЛ)"), cxKpol, "laKpol");
    add(6, QStringLiteral("Рівень розпорядника"), cxSrk, "laSrk");
    add(7, QStringLiteral("КЕКВ"), cxKekv, "laKekv");
    body->addWidget(ui::named(new QLabel(QStringLiteral("Назва"), this), "laKekvNameCaption"), 7, 2);
    body->addWidget(laKekvName, 7, 3, 1, 2);
    body->setColumnStretch(4, 1);
    return body;
}

QWidget *TfrmPlanZmf::buildAmounts()
{
    auto *box = new QGroupBox(this);
    auto *grid =
        monthGrid(box, cxSUTV, cxSUTVR, dbf::fieldNamed(common::ChangeRowFieldList(), QStringLiteral("SUTV1")));
    grid->addWidget(ui::named(new QLabel(QStringLiteral("(грн.)"), box), "laGrn"), 4, 0);
    // The year follows every change of a month, not only the leaving of one.
    for (QLineEdit *month : cxSUTV)
        connect(month, &QLineEdit::textChanged, this,
                [this] { showAmount(cxSUTVR, documentwindows::planYearTotal(monthAmounts(cxSUTV))); });
    // Second link of the chain: a typed month rewrites the year box, and the changed year text
    // then refreshes the certificate's total. No month needs its own connection to the total.
    connect(cxSUTVR, &QLineEdit::textChanged, this, [this] { showTotal(); });

    auto *strip = new QGroupBox(QStringLiteral("Підсумок по довідці"), box);
    auto *stripGrid = new QGridLayout(strip);
    cxCurrencyEdit15 = amountBox("cxCurrencyEdit15", 14, AmountEntry::Computed);
    documentwindows::captionField(stripGrid, 0, 0, QStringLiteral("всього"), cxCurrencyEdit15);
    grid->addWidget(strip, 5, 0, 1, 6);
    return box;
}

// The special fund's SK is one above the general fund's of the same kind: kind 2 gives 22, or 23
// with the special fund. A kind other than 1 and 2 gives 24 or 25.
int TfrmPlanZmf::chosenSk() const
{
    const int kind = m_register.kind();
    const int generalSk = kind == 1 ? 11 : kind == 2 ? 22 : 24;
    return special->isChecked() ? generalSk + 1 : generalSk;
}

void TfrmPlanZmf::fill()
{
    // A new line has no stored amount, so m_oldSutvr stays unset here and the total starts from
    // zero until a certificate's sum has been run.
    if (addingLine()) {
        const int sk = chosenSk();
        fillCodesForAdding(sk);
        setWindowTitle(planChangeCaption(sk, mode()));
        cxCurrencyEdit15->setText(amountText(data::Money()));
        showLastCertificate();
        return;
    }
    const data::MemTable &row = m_register.workingTable();
    fillCodesForEditing();
    const qint64 sk = code(cxSk);
    setWindowTitle(planChangeCaption(sk, mode()));
    m_certificate.show({.NR = row.fieldValue(u"NR").toLongLong(),
                        .NOM = documents::textOf(row.fieldValue(u"NOM")).trimmed(),
                        .DAT = row.fieldValue(u"DAT").toDate()});
    // The line's own KVK, not the budget's: its certificate as it was loaded.
    runTotal(code(cxkvk));
    // Must be set before the months are shown. Filling them fires the signals down to showTotal(),
    // which for a changed line passes this amount on.
    m_oldSutvr = documents::moneyOf(row.fieldValue(u"SUTVR"));
    showMonths(cxSUTV);
    // Follows the months, whose signals have just put their own sum into the year box. The stored
    // year therefore stays on view until a month is edited.
    showAmount(cxSUTVR, *m_oldSutvr);
    if (generalFundSk(sk) || specialFundSk(sk))
        showFund(specialFundSk(sk));
}

void TfrmPlanZmf::cxRadioGroup1PropertiesChange()
{
    // A line changed keeps its SK: the fund only moves the total.
    if (addingLine())
        cxSk->setText(QString::number(chosenSk()));
    // Comes after the SK is set, because the total is run for the SK in the box. It also puts the
    // stored sum alone on view, without the year typed so far, until the year box changes again.
    runTotal(code(cxkvk));
}

void TfrmPlanZmf::runTotal(qint64 kvk)
{
    m_totals.run(0, {.KVK = kvk, .SK = code(cxSk), .NOM = cxNdov->text().trimmed()});
    cxCurrencyEdit15->setText(amountText(m_totals.shown(0, data::Money(), std::nullopt)));
}

// Does nothing before the first run, when there is no sum to add to. A changed line also passes
// the amount it was loaded with, since the stored sum already contains it; an added line has no
// such amount.
void TfrmPlanZmf::showTotal()
{
    if (m_totals.hasRun(0))
        cxCurrencyEdit15->setText(
            amountText(m_totals.shown(0, amountOf(cxSUTVR), addingLine() ? std::nullopt : m_oldSutvr)));
}

// The months come first, then sixteen further fields as explicit zeros. SUTVR is not in the list:
// acSaveExecute() derives the year it shows from this same list, so an entry added here goes into
// that calculation too.
std::vector<std::pair<QString, data::Money>> TfrmPlanZmf::amounts() const
{
    std::vector<std::pair<QString, data::Money>> result = monthAmounts(cxSUTV);
    for (const char *zero : {"SUTVG", "SUTVSG", "SUTVS", "S100", "S101", "S102", "S103", "S104", "SUTVD", "S200",
                             "S201", "S202", "S203", "S204", "S205", "SUTVI"})
        result.emplace_back(QString::fromLatin1(zero), data::Money());
    return result;
}

const char16_t *TfrmPlanZmf::duplicateWording() const
{
    return kPlanChangeLineDuplicate;
}

void TfrmPlanZmf::acSaveExecute()
{
    // The boxes are read once into `input`, and both the year shown below and the save work from
    // that one reading.
    ChangeLineInput input{.certificate = m_certificate.shown(), .codes = shownInput()};
    // The year as the save stores it, whatever the box showed.
    showAmount(cxSUTVR, documentwindows::planYearTotal(input.codes.amounts));
    saveChangeLine(input, CheckPlanChangeLine);
}

// Empties only the KEKV and the amounts here; the certificate and the programme code are left for
// the next line.
void TfrmPlanZmf::acClearExecute()
{
    cxKekv->clear();
    showAmount(cxSUTVR, data::Money());
    // Each month that changes recalculates the year. With 10 in January and 20 in February, the
    // year set to 0 above becomes 20 after January is cleared and 0 again after February.
    for (QLineEdit *month : cxSUTV)
        showAmount(month, data::Money());
    // Runs after the amounts are zeroed, so the stored sum replaces whatever their signals left in
    // the total box.
    runTotal(common::budgetKvk(dm()));
    programmeField()->setFocus();
}

void ShowPlanZmf(estimate_change_registers::ChangeRegister &reg, int mode, QWidget *parent)
{
    // The pointer owns the window even though it has a Qt parent. Deleting a child removes it from
    // its parent, so it is not deleted twice, and it is also freed when showFilled() throws.
    const auto window = std::make_unique<TfrmPlanZmf>(reg, mode, parent);
    documentwindows::showFilled(*window);
}

} // namespace estimate_change_editors
