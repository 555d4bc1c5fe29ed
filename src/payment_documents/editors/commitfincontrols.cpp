/*
 * Creates the controls of the financial obligation editor, lays them out in three groups and
 * connects them to the form's handlers. Each group method makes its widgets, stores them in the
 * form's members and returns a box for the caller to place. buildButtons has to come after the
 * registration and financial groups, because it connects fields they create. Limits on typing are
 * set here with lengths, a mask and patterns, while saving, clearing and the pick lists are left
 * to the slots.
 */
#include "payment_documents/editors/tfrmcommitfin.h"

#include "payment_documents/editors/obligationpayer_p.h"

#include "documentwindows/captiongrid.h"
#include "platform/core/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace payment_documents {

using namespace editors;

namespace {

// The length limit applies to typing in the field; the click on its button is connected later, in
// buildButtons.
ui::EllipsisEdit *ellipsisEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = ui::named(new ui::EllipsisEdit(parent), name);
    ui::limitTyping(edit, maxLength);
    return edit;
}

// The pattern has to match the whole text, and input that could not grow into a match is refused.
// The edit is the validator's parent and deletes it.
void allowOnly(QLineEdit *edit, const QString &pattern)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

} // namespace

// The payer, the register's data and the legal obligation paid.
QGroupBox *TfrmCommitFin::buildRegistrationGroup()
{
    auto *registration = new QGroupBox(QStringLiteral("Дані зобов\"язання та реєстрації "), this);
    OperDate = ui::dateEdit(registration, "OperDate");
    // Shown for information; the user cannot change it.
    OperDate->setEnabled(false);
    OperDate->setToolTip(QStringLiteral("Операційна дата"));
    // Has to stay ahead of the lines below: they use Kpol, BaseNum, aCode, laBal and other fields
    // that this method does not create itself.
    buildPayer(*this);
    Kpol->setToolTip(QStringLiteral("Код за мережею"));
    SpeedButton1 = ui::pushButton(registration, "SpeedButton1", QStringLiteral("..."));
    SpeedButton1->setMaximumWidth(32);
    SpeedButton1->setToolTip(QStringLiteral("Перегляд та вибір юридичного зобов\"язання по рахунку"));
    KEKV = ellipsisEdit(registration, "KEKV", 4);
    // In a Qt mask `0` permits a digit without requiring it, so the field takes up to four digits
    // and may also be left blank.
    KEKV->setInputMask(QStringLiteral("0000"));
    DateDoc = ui::dateEdit(registration, "DateDoc");
    nDoc = ellipsisEdit(registration, "nDoc", 32);
    nDoc->setMinimumWidth(220);

    // The layout belongs to the group box, and a widget added to it becomes a child of that box
    // even if it was created with another parent.
    auto *first = new QGridLayout(registration);
    documentwindows::captionFields(first,
                                   {{0, 0, QStringLiteral("№ реєстру"), BaseNum},
                                    {0, 2, QStringLiteral("Дата реєстрації"), BaseDate},
                                    {0, 4, QStringLiteral("№ з/п"), Np},
                                    {1, 0, QStringLiteral("Код ЄДРПОУ"), aCode},
                                    {1, 2, QStringLiteral("Назва"), aName},
                                    {2, 0, QStringLiteral("Рахунок"), aAccount},
                                    {3, 0, QStringLiteral("КВК"), kvk},
                                    {3, 2, QStringLiteral("Код за мережею"), Kpol},
                                    {4, 0, QStringLiteral("КПК"), KPK},
                                    {4, 2, QStringLiteral("КФК"), KFK},
                                    {4, 4, QStringLiteral("Код бюджету"), Budget},
                                    {5, 0, QStringLiteral("КЕКВ"), KEKV},
                                    {6, 0, QStringLiteral("Дата документа"), DateDoc},
                                    {6, 2, QStringLiteral("Номер документа"), nDoc}});
    first->addWidget(OperDate, 0, 6);
    // The captions leave column 2 of row 2 free, which puts the button on the account's row.
    first->addWidget(SpeedButton1, 2, 2);
    first->addWidget(laBal, 7, 0);
    first->addWidget(aBal, 7, 1);
    return registration;
}

// The financial obligation and its creditor.
QGroupBox *TfrmCommitFin::buildFinancialGroup()
{
    auto *financial = new QGroupBox(QStringLiteral("Дані фінансового зобов'язання"), this);
    DateDocF = ui::dateEdit(financial, "DateDocF");
    nDocF = ui::lineEdit(financial, "nDocF", 32);
    Amount = ui::moneyEdit(financial, "Amount");
    cS1 = ui::moneyEdit(financial, "cS1");
    bMFO = ellipsisEdit(financial, "bMFO", 6);
    // Counting from 0 lets the field be emptied and filled digit by digit: "", "305" and "305299"
    // pass, "30a" does not.
    allowOnly(bMFO, QStringLiteral("\\d{0,6}"));
    bpMFO = panel(financial, "bpMFO");
    bAccount = ellipsisEdit(financial, "bAccount", 30);
    // Up to two Latin letters, then digits only: "UA12" and "2600" pass, "U1A" does not. The
    // longest match, 2 + 28 characters, equals the length limit of 30, so the two must be changed
    // together.
    allowOnly(bAccount, QStringLiteral("[A-Za-z]{0,2}\\d{0,28}"));
    bCode = ui::lineEdit(financial, "bCode", 14);
    bName = ui::lineEdit(financial, "bName", 38);

    auto *second = new QGridLayout(financial);
    documentwindows::captionFields(second,
                                   {{0, 0, QStringLiteral("Дата документа"), DateDocF},
                                    {0, 2, QStringLiteral("Номер документа"), nDocF},
                                    {1, 0, QStringLiteral("Сума зобов\"язання"), Amount},
                                    {1, 2, QStringLiteral("у т.ч. попер. оплата"), cS1},
                                    {2, 0, QStringLiteral("МФО"), bMFO},
                                    {3, 0, QStringLiteral("Номер рахунку в банку"), bAccount},
                                    {4, 0, QStringLiteral("Код ЄДРПОУ кредитора"), bCode},
                                    {4, 2, QStringLiteral("Назва"), bName}});
    // Spans columns 2 and 3, beside the bank code it stands next to.
    second->addWidget(bpMFO, 2, 2, 1, 2);
    return financial;
}

// The repayment and acceptance dates and the publication marks.
QGroupBox *TfrmCommitFin::buildNotesGroup()
{
    auto *notes = new QGroupBox(QStringLiteral("Примітки"), this);
    Note = ui::optionalDateEdit(notes, "Note");
    NoteToday = ui::pushButton(notes, "NoteToday", QStringLiteral("Сьогодні"));
    Daterz = ui::optionalDateEdit(notes, "Daterz");
    DaterzToday = ui::pushButton(notes, "DaterzToday", QStringLiteral("Сьогодні"));
    chkQZPub = ui::named(new QCheckBox(QStringLiteral("не публікувати (НО)"), notes), "chkQZPub");
    chkPKPerson = ui::named(new QCheckBox(QStringLiteral("приховати персональні дані (ПД)"), notes), "chkPKPerson");
    laNote = ui::named(new QLabel(QStringLiteral("Дата погашення фінзобов’язання"), notes), "laNote");
    // Passing the field as context ends the connection when the field is destroyed, so the lambda
    // cannot run on a deleted one.
    connect(NoteToday, &QPushButton::clicked, Note, [this] { Note->setDate(qz::today()); });
    connect(DaterzToday, &QPushButton::clicked, Daterz, [this] { Daterz->setDate(qz::today()); });
    // The two marks exclude each other: checking chkQZPub clears chkPKPerson and hides it, and
    // unchecking shows it again, still cleared. The signal also comes when code changes the state,
    // so filling the form follows the same rule, but not when the state stays the same.
    connect(chkQZPub, &QCheckBox::toggled, chkPKPerson, [this](bool checked) {
        if (checked)
            chkPKPerson->setChecked(false);
        chkPKPerson->setVisible(!checked);
    });

    auto *third = new QGridLayout(notes);
    third->addWidget(laNote, 0, 0);
    third->addWidget(Note, 0, 1);
    third->addWidget(NoteToday, 0, 2);
    third->addWidget(new QLabel(QStringLiteral("Дата прийняття фінзобов’язання"), notes), 1, 0);
    third->addWidget(Daterz, 1, 1);
    third->addWidget(DaterzToday, 1, 2);
    third->addWidget(chkQZPub, 0, 3);
    third->addWidget(chkPKPerson, 1, 3);
    // The empty column 4 takes the spare width, so the fields and buttons keep together on the
    // left.
    third->setColumnStretch(4, 1);
    return notes;
}

// Save and clear go through actions, so the button and its key (F4, Ctrl+Delete) reach the same
// slot; bCancel closes the dialog as rejected.
void TfrmCommitFin::buildButtons()
{
    bSave = ui::pushButton(this, "bSave", QStringLiteral("Зберегти"));
    bClear = ui::pushButton(this, "bClear", QStringLiteral("Очистити"));
    bCancel = ui::pushButton(this, "bCancel", QStringLiteral("Закрити"));
    connect(ui::buttonAction(this, "acSave", Qt::Key_F4, bSave), &QAction::triggered, this,
            &TfrmCommitFin::acSaveExecute);
    connect(ui::buttonAction(this, "acClear", QKeySequence(Qt::CTRL | Qt::Key_Delete), bClear), &QAction::triggered,
            this, &TfrmCommitFin::acClearExecute);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    // From here on the widgets come from the other build methods and must already exist, or the
    // connections would not be made.
    connect(KEKV, &ui::EllipsisEdit::ellipsisClicked, this, &TfrmCommitFin::KEKVButtonClick);
    connect(nDoc, &ui::EllipsisEdit::ellipsisClicked, this, &TfrmCommitFin::nDocButtonClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmCommitFin::SpeedButton1Click);
    connect(bMFO, &ui::EllipsisEdit::ellipsisClicked, this, &TfrmCommitFin::bMFOButtonClick);
    connect(bAccount, &ui::EllipsisEdit::ellipsisClicked, this, &TfrmCommitFin::bAccountButtonClick);
}

} // namespace payment_documents
