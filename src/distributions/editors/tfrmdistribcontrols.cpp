// The building of TfrmDistrib's form, in the order of its tab chain.

#include "distributions/editors/tfrmdistrib.h"

#include "distributions/core/distributionregister.h"
#include "distributions/editors/distribform.h"
#include "documentwindows/captiongrid.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace distributions {

// These fields only display what prepare() writes from the register. The box is a child of the
// window, so Qt frees it with the window and the plain pointers must not be deleted.
QWidget *TfrmDistrib::buildHeader()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    cxNrgl = shownOnly(box, "cxNrgl");
    cxDagl = shownOnly(box, "cxDagl");
    OperDate = shownOnly(box, "OperDate");
    cxAccount = shownOnly(box, "cxAccount");
    cxBudget = shownOnly(box, "cxBudget");
    cxkvk = shownOnly(box, "cxkvk");
    documentwindows::captionField(grid, 0, 0, QStringLiteral("Номер розподілу"), cxNrgl);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("від"), cxDagl);
    documentwindows::captionField(grid, 0, 4, QStringLiteral("Дата"), OperDate);
    documentwindows::captionField(grid, 1, 0, QStringLiteral("Рахунок"), cxAccount, 3);
    documentwindows::captionField(grid, 2, 0, QStringLiteral("Код бюджету"), cxBudget);
    documentwindows::captionField(grid, 2, 2, QStringLiteral("КВК"), cxkvk);
    return box;
}

QWidget *TfrmDistrib::buildCodes()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    cxKpk = ui::lineEdit(box, "cxKpk");
    cxKfk = ui::lineEdit(box, "cxKfk");
    // The programme is decided by the payer account in prepare(), so neither code can be typed.
    for (QLineEdit *code : {cxKpk, cxKfk})
        code->setEnabled(false);
    Panel3 = namePanel(box, "Panel3");
    // These two captions are kept as members because prepare() hides the unused code field along
    // with its caption; the other captions never change.
    lbKpk = documentwindows::captionField(grid, 0, 0, QStringLiteral("КПК"), cxKpk);
    lbKfk = documentwindows::captionField(grid, 1, 0, QStringLiteral("КФК"), cxKfk);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("Назва"), Panel3, 3);

    cxKekv = codeEdit(box, "cxKekv", 4);
    Panel4 = namePanel(box, "Panel4");
    documentwindows::captionField(grid, 2, 0, QStringLiteral("КЕКВ"), cxKekv);
    documentwindows::captionField(grid, 2, 2, QStringLiteral("Назва"), Panel4, 3);

    // The source controls must exist before the constructor goes on, since it refers to
    // source->cxKOD as soon as the groups are laid out.
    source = std::make_unique<SourceOfFinancing>(this, m_reg.dm());
    // Six columns are the full width of this grid: a caption and a field in 0 and 1, a caption in
    // 2, and a name panel over 3 to 5.
    grid->addLayout(source->row, 3, 0, 1, 6);

    cxRadioGroup1 = ui::named(new QGroupBox(QStringLiteral("Тип оплати:"), box), "cxRadioGroup1");
    // Both buttons have the group box as parent, which in Qt makes them exclude each other:
    // checking one unchecks the other.
    rbFinancing = ui::named(new QRadioButton(QStringLiteral("фінансування"), cxRadioGroup1), "rbFinancing");
    rbInvoices = ui::named(new QRadioButton(QStringLiteral("оплата рахунків"), cxRadioGroup1), "rbInvoices");
    auto *types = new QHBoxLayout(cxRadioGroup1);
    types->addWidget(rbFinancing);
    types->addWidget(rbInvoices);
    // With invoices chosen from the start, paymentType() has a definite answer before the user
    // touches the buttons, and it agrees with the bank that prepare() presets for the own office.
    rbInvoices->setChecked(true);
    grid->addWidget(cxRadioGroup1, 4, 0, 1, 6);
    return box;
}

// The grid rows are also the order of entry, because the tab chain follows the layout. The order
// matters to the leave checks: both offices come before the accounts loaded by them, and the bank
// comes before the account checked against it. Moving a row changes when its check runs.
QWidget *TfrmDistrib::buildRecipient()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    cxUtrv = codeEdit(box, "cxUtrv", 2);
    cxNob = shownOnly(box, "cxNob");
    cxVtrv = codeEdit(box, "cxVtrv", 2);
    cxNra = shownOnly(box, "cxNra");
    cxMfo = codeEdit(box, "cxMfo", 9);
    bpMFO = namePanel(box, "bpMFO");
    cxNlsk = codeEdit(box, "cxNlsk", 0);
    // This rule governs typing only; whether the account fits the bank is decided by
    // accountRefusal() on leaving the field.
    ui::takeOnly(cxNlsk, accountRule());
    cxKpol = codeEdit(box, "cxKpol", 6);
    cxCode = ui::lineEdit(box, "cxCode");
    // Restricts what can be typed; CheckTaxId() judges the finished code when the field is left.
    ui::takeOnly(cxCode, ui::digitsRule(10));
    cxPolut = ui::lineEdit(box, "cxPolut", 38);
    cxS = ui::moneyEdit(box, "cxS", {13, 2, true});
    cxNaz = ui::lineEdit(box, "cxNaz", 200);
    cxNaz->setToolTip(QStringLiteral("Примітка: інші суттєві умови"));
    // Taken from the tooltip, so the two hints cannot drift apart.
    cxNaz->setStatusTip(cxNaz->toolTip());
    documentwindows::captionField(grid, 0, 0, QStringLiteral("Код ГУТРВ"), cxUtrv);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("Назва ГУТРВ"), cxNob);
    documentwindows::captionField(grid, 1, 0, QStringLiteral("Код УТРВ"), cxVtrv);
    documentwindows::captionField(grid, 1, 2, QStringLiteral("Назва УТРВ"), cxNra);
    documentwindows::captionField(grid, 2, 0, QStringLiteral("МФО"), cxMfo);
    documentwindows::captionField(grid, 2, 2, QStringLiteral("Назва банку"), bpMFO);
    documentwindows::captionField(grid, 3, 0, QStringLiteral("№ рахунку в банку"), cxNlsk, 3);
    documentwindows::captionField(grid, 4, 0, QStringLiteral("Код одерж. (КПОЛ)"), cxKpol);
    documentwindows::captionField(grid, 4, 2, QStringLiteral("Код за ЕДРПОУ"), cxCode);
    documentwindows::captionField(grid, 5, 0, QStringLiteral("Назва одержувача"), cxPolut, 3);
    documentwindows::captionField(grid, 6, 0, QStringLiteral("Сума"), cxS);
    documentwindows::captionField(grid, 7, 0, QStringLiteral("Примітка"), cxNaz, 3);
    return box;
}

// The button row is returned without being placed; the constructor adds it to the window's layout,
// which then owns it. The handlers are lambdas on this window, so the clear button runs the same
// method as a successful save.
QLayout *TfrmDistrib::buildButtons()
{
    const EditorButtons buttons = buildEditorButtons(
        this, [this] { acSaveExecute(); }, [this] { acClearExecute(); });
    bSave = buttons.bSave;
    bClear = buttons.bClear;
    bClose = buttons.bClose;
    return buttons.row;
}

} // namespace distributions
