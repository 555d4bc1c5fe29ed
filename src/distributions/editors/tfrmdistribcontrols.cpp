// The building of TfrmDistrib's form, in the order of its tab chain.

#include "distributions/editors/tfrmdistrib.h"

#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace distributions {

namespace {

QLineEdit *shownOnly(QWidget *parent, const char *name)
{
    QLineEdit *edit = ui::lineEdit(parent, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QLabel *namePanel(QWidget *parent, const char *name)
{
    auto *label = ui::named(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAutoFillBackground(true);
    return label;
}

ui::EllipsisEdit *codeEdit(QWidget *parent, const char *name, int digits)
{
    auto *edit = ui::named(new ui::EllipsisEdit(parent), name);
    if (digits > 0) {
        edit->setMaxLength(digits);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,%1}").arg(digits)), edit));
    }
    return edit;
}

QLabel *caption(QGridLayout *grid, int row, int column, const QString &text, QWidget *field, int span = 1)
{
    auto *label = new QLabel(text);
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return label;
}

} // namespace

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
    caption(grid, 0, 0, QStringLiteral("Номер розподілу"), cxNrgl);
    caption(grid, 0, 2, QStringLiteral("від"), cxDagl);
    caption(grid, 0, 4, QStringLiteral("Дата"), OperDate);
    caption(grid, 1, 0, QStringLiteral("Рахунок"), cxAccount, 3);
    caption(grid, 2, 0, QStringLiteral("Код бюджету"), cxBudget);
    caption(grid, 2, 2, QStringLiteral("КВК"), cxkvk);
    return box;
}

QWidget *TfrmDistrib::buildCodes()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    cxKpk = ui::lineEdit(box, "cxKpk");
    cxKfk = ui::lineEdit(box, "cxKfk");
    for (QLineEdit *code : {cxKpk, cxKfk})
        code->setEnabled(false);
    Panel3 = namePanel(box, "Panel3");
    lbKpk = caption(grid, 0, 0, QStringLiteral("КПК"), cxKpk);
    lbKfk = caption(grid, 1, 0, QStringLiteral("КФК"), cxKfk);
    caption(grid, 0, 2, QStringLiteral("Назва"), Panel3, 3);

    cxKekv = codeEdit(box, "cxKekv", 4);
    Panel4 = namePanel(box, "Panel4");
    caption(grid, 2, 0, QStringLiteral("КЕКВ"), cxKekv);
    caption(grid, 2, 2, QStringLiteral("Назва"), Panel4, 3);

    lbl1 = ui::named(new QLabel(QStringLiteral("Джерело фінансування"), box), "lbl1");
    rbKPK = ui::named(new QRadioButton(QStringLiteral("КПКК"), box), "rbKPK");
    rbKKD = ui::named(new QRadioButton(QStringLiteral("ККД"), box), "rbKKD");
    rbKFB = ui::named(new QRadioButton(QStringLiteral("КФБЗ"), box), "rbKFB");
    m_sources = new QButtonGroup(this);
    m_sources->addButton(rbKPK, 1);
    m_sources->addButton(rbKFB, 2);
    m_sources->addButton(rbKKD, 3);
    cxKOD = codeEdit(box, "cxKOD", 8);
    auto *sources = new QHBoxLayout;
    for (QWidget *control : std::initializer_list<QWidget *>{lbl1, rbKPK, rbKKD, rbKFB, cxKOD})
        sources->addWidget(control);
    grid->addLayout(sources, 3, 0, 1, 6);

    cxRadioGroup1 = ui::named(new QGroupBox(QStringLiteral("Тип оплати:"), box), "cxRadioGroup1");
    rbFinancing = ui::named(new QRadioButton(QStringLiteral("фінансування"), cxRadioGroup1), "rbFinancing");
    rbInvoices = ui::named(new QRadioButton(QStringLiteral("оплата рахунків"), cxRadioGroup1), "rbInvoices");
    auto *types = new QHBoxLayout(cxRadioGroup1);
    types->addWidget(rbFinancing);
    types->addWidget(rbInvoices);
    rbInvoices->setChecked(true);
    grid->addWidget(cxRadioGroup1, 4, 0, 1, 6);
    return box;
}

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
    cxNlsk->setMaxLength(29);
    cxKpol = codeEdit(box, "cxKpol", 6);
    cxCode = ui::lineEdit(box, "cxCode", 10);
    cxPolut = ui::lineEdit(box, "cxPolut", 38);
    cxS = ui::moneyEdit(box, "cxS", {13, 2, true});
    cxNaz = ui::lineEdit(box, "cxNaz", 200);
    cxNaz->setToolTip(QStringLiteral("Примітка: інші суттєві умови"));
    cxNaz->setStatusTip(cxNaz->toolTip());
    caption(grid, 0, 0, QStringLiteral("Код ГУТРВ"), cxUtrv);
    caption(grid, 0, 2, QStringLiteral("Назва ГУТРВ"), cxNob);
    caption(grid, 1, 0, QStringLiteral("Код УТРВ"), cxVtrv);
    caption(grid, 1, 2, QStringLiteral("Назва УТРВ"), cxNra);
    caption(grid, 2, 0, QStringLiteral("МФО"), cxMfo);
    caption(grid, 2, 2, QStringLiteral("Назва банку"), bpMFO);
    caption(grid, 3, 0, QStringLiteral("№ рахунку в банку"), cxNlsk, 3);
    caption(grid, 4, 0, QStringLiteral("Код одерж. (КПОЛ)"), cxKpol);
    caption(grid, 4, 2, QStringLiteral("Код за ЕДРПОУ"), cxCode);
    caption(grid, 5, 0, QStringLiteral("Назва одержувача"), cxPolut, 3);
    caption(grid, 6, 0, QStringLiteral("Сума"), cxS);
    caption(grid, 7, 0, QStringLiteral("Примітка"), cxNaz, 3);
    return box;
}

void TfrmDistrib::buildButtons()
{
    bSave = ui::pushButton(this, "bSave", QStringLiteral("&Зберегти"));
    bClear = ui::pushButton(this, "bClear", QStringLiteral("Очистити"));
    bClose = ui::pushButton(this, "bClose", QStringLiteral("Закрити"));
    for (QPushButton *button : {bSave, bClear, bClose})
        button->setAutoDefault(false);
    connect(ui::buttonAction(this, "acSave", QKeySequence(Qt::Key_F4), bSave), &QAction::triggered, this,
            &TfrmDistrib::acSaveExecute);
    connect(ui::buttonAction(this, "acClear", QKeySequence(), bClear), &QAction::triggered, this,
            &TfrmDistrib::acClearExecute);
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace distributions
