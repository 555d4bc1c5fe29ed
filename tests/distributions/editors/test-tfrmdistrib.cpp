/*
 * Drives the row editor as a user would: fills fields, moves the focus, presses keys and clicks
 * buttons, then looks at the fields, the recorded messages, the rows in memory and Vdd.dbf. Field
 * checks run when a field loses the focus, and their effects come through the event loop, so tests
 * that depend on focus first show the window and process events before looking. Tests that read
 * the opening state or call acSaveExecute directly can do without an active window.
 */
#include "editorfixture.h"

#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/tabchain.h"

#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/editors/tfrmdistrib.h"
#include "distributions/grid/cellchecks.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <utility>

using namespace distributions;
using namespace distributiontests;
using namespace Qt::StringLiterals;

namespace {

// The order of the members matters. The window is built from the folder's register, so the folder
// and the message recorder are declared before it, and they also outlive it, as members are
// destroyed in reverse order.
struct Editor {
    explicit Editor(AccountPicks accountPicks = dictionaryAccountPicks())
        : window(folder.reg(), nullptr, std::move(accountPicks))
    {
        // Opens the editor for fund 1, the fund of the fixture's payer account. It fills in the
        // programme, the own office and the default bank, which the tests below rely on.
        window.prepare(1);
    }

    // Focus widgets are reported for the active window only, hence the wait. ASSERT_TRUE leaves
    // just this function: on a timeout the failure is recorded, but the calling test goes on.
    void showActive()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Moves the focus from `from` to `to` and lets the leave check run.
    void leave(QWidget *from, QWidget *to)
    {
        // Taking the focus to `from` also makes the field that had it before lose it, so that
        // field's leave check may run first.
        from->setFocus();
        QApplication::processEvents();
        to->setFocus();
        QApplication::processEvents();
        // A second round, for work that the handlers queued during the first one.
        QApplication::processEvents();
    }

    EditorFolder folder;
    testsupport::RecordingMessages messages;
    TfrmDistrib window;
};

} // namespace

TEST(DistribEditor, OpensOnThePayerProgrammeTheOwnOfficeAndTheDefaultBank)
{
    Editor e;
    EXPECT_EQ(e.window.windowTitle(), u"Введення розподілу"_s);
    EXPECT_EQ(e.window.cxKpk->text(), u"3501010"_s);
    EXPECT_EQ(e.window.Panel3->text(), u"Освіта"_s);
    EXPECT_EQ(e.window.cxkvk->text(), u"350"_s);
    EXPECT_EQ(e.window.cxUtrv->text(), u"26"_s);
    EXPECT_EQ(e.window.cxNob->text(), u"ГУ ДКСУ 26"_s);
    EXPECT_EQ(e.window.cxNob->cursorPosition(), 0) << "a name shows from its beginning";
    EXPECT_EQ(e.window.cxNob->toolTip(), u"ГУ ДКСУ 26"_s);
    EXPECT_EQ(e.window.cxMfo->text(), u"820172"_s);
    EXPECT_EQ(e.window.bpMFO->text(), u"Тарвель"_s);
    EXPECT_TRUE(e.window.rbInvoices->isChecked());
    // Fund 1 hides the source of financing.
    EXPECT_FALSE(e.window.source->cxKOD->isVisibleTo(&e.window));
    // isVisibleTo tells whether the field would show if the window did, so it works here, where
    // the window was not opened.
    EXPECT_FALSE(e.window.cxKfk->isVisibleTo(&e.window));
}

TEST(DistribEditor, RegionalOfficeMissingFromTheCacheShowsNoName)
{
    EditorFolder folder;
    // The office is the first two characters of the setting: 0701 gives 07, which the fixture's
    // offices 26 and 14 do not include. The setting has to be changed before prepare reads it, so
    // the test builds its window itself.
    folder.dm().settings.cxObl = u"0701"_s;
    TfrmDistrib window(folder.reg());
    window.prepare(1);
    EXPECT_EQ(window.cxUtrv->text(), u"07"_s);
    EXPECT_EQ(window.cxNob->text(), QString());
}

TEST(DistribEditor, KekvNameShowsOnGreenAndItsErrorsOnYellow)
{
    struct Case {
        const char *name;
        QString kekv, text;
        QColor colour;
    };
    const Case cases[] = {
        {"known", u"2610"_s, u"Субсидії"_s, Qt::green},
        {"unknown", u"2999"_s, u"!!! Помилка !!! Введений КЕКВ відсутній в довіднику"_s, Qt::yellow},
        {"empty", QString(), u"!!! Помилка !!! Відсутній КЕКВ"_s, Qt::yellow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.showActive();
        e.window.cxKekv->setText(c.kekv);
        e.leave(e.window.cxKekv, e.window.cxNaz);
        EXPECT_EQ(e.window.Panel4->text(), c.text);
        EXPECT_EQ(e.window.Panel4->palette().color(QPalette::Window), c.colour);
        // An unknown or empty KEKV is reported in the panel, without a message box, and so does
        // not interrupt the typing.
        EXPECT_TRUE(e.messages.shown.isEmpty());
    }
}

TEST(DistribEditor, EscapeFromARefusedValueClosesWithoutABox)
{
    Editor e;
    e.showActive();
    e.window.cxVtrv->setFocus();
    QApplication::processEvents();
    // District office 99 is not in the dictionary, so leaving the field in the usual way would
    // report an error.
    e.window.cxVtrv->setText(u"99"_s);
    QTest::keyClick(e.window.cxVtrv, Qt::Key_Escape);
    QApplication::processEvents();
    // Two rounds give a late leave check the chance to show its box, which must not come once the
    // window is closed.
    QApplication::processEvents();
    EXPECT_FALSE(e.window.isVisible());
    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
}

TEST(DistribEditor, RefusedOfficeKeepsTheFocus)
{
    Editor e;
    e.showActive();
    // The regional office is passed first, so the district office is checked within region 26.
    e.window.cxUtrv->setText(u"26"_s);
    e.leave(e.window.cxUtrv, e.window.cxVtrv);
    e.window.cxVtrv->setText(u"99"_s);
    e.leave(e.window.cxVtrv, e.window.cxMfo);
    EXPECT_EQ(e.messages.shown, QStringList{u"error: Код УТРВ відсутній в довіднику!"_s});
    // The move to cxMfo is taken back: the focus returns to the field with the refused value.
    EXPECT_EQ(QApplication::focusWidget(), e.window.cxVtrv);
}

TEST(DistribEditor, EnterMovesOnAndFromThePaymentTypeToTheRegionalOffice)
{
    Editor e;
    e.showActive();
    e.window.rbInvoices->setFocus();
    // Enter goes on to the next field and does not stop at the other payment type.
    QTest::keyClick(e.window.rbInvoices, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e.window.cxUtrv);
    e.window.cxCode->setFocus();
    QTest::keyClick(e.window.cxCode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e.window.cxPolut);
}

TEST(DistribEditor, TypedAccountFillsTheRecipientOnlyFromItsCreditAccount)
{
    struct Case {
        const char *name;
        QString account, kpol, polut;
    };
    const Case cases[] = {
        {"in the credit accounts", EditorFolder::kCreditIban, u"102"_s, u"Лікарня"_s},
        {"absent", EditorFolder::kIban, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.showActive();
        e.window.cxVtrv->setText(u"3"_s);
        // Leaving the two office fields loads the credit accounts of offices 26 and 3. Without
        // these steps the account below would have nothing to be looked up in.
        e.leave(e.window.cxUtrv, e.window.cxVtrv);
        e.leave(e.window.cxVtrv, e.window.cxMfo);
        // Both IBANs belong to this bank. An account is checked against the bank code, and one of
        // another bank would be refused.
        e.window.cxMfo->setText(u"820172"_s);
        e.window.cxNlsk->setText(c.account);
        e.leave(e.window.cxNlsk, e.window.cxNaz);
        // An account without a credit account is no error; the recipient simply stays empty for
        // the user to fill in.
        EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
        EXPECT_EQ(e.window.cxKpol->text(), c.kpol);
        EXPECT_EQ(e.window.cxPolut->text(), c.polut);
    }
}

TEST(DistribEditor, AccountButtonPicksByThePaymentType)
{
    struct Case {
        const char *name;
        bool invoices;
        QString pick;
    };
    const Case cases[] = {
        {"invoices (1)", true, u"PickAccKr"_s},
        {"financing (0)", false, u"PickRecipient"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList picked;
        // Makes a pick that notes its name and the text it was given, then returns a fixed IBAN.
        // The list is held by reference and is declared before the editor, so it outlives the
        // picks stored there; the name is copied into each pick.
        const auto scripted = [&picked](const QString &name) {
            return [&picked, name](common::Tdm &, const QString &current) {
                picked << name + u' ' + current;
                return EditorFolder::kIban;
            };
        };
        // The scripted picks take the place of the dictionary ones, so the click needs no answer
        // from a user.
        Editor e({.invoices = scripted(u"PickAccKr"_s), .financing = scripted(u"PickRecipient"_s)});
        e.showActive();
        (c.invoices ? e.window.rbInvoices : e.window.rbFinancing)->setChecked(true);
        e.window.cxMfo->setText(u"820172"_s);
        // The spaces are there to be removed: the pick has to receive "UA1", as the expected list
        // shows.
        e.window.cxNlsk->setText(u" UA1 "_s);
        e.window.cxNlsk->button()->click();
        EXPECT_EQ(picked, QStringList{c.pick + u" UA1"_s});
        EXPECT_EQ(e.window.cxNlsk->text(), EditorFolder::kIban);
        EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
    }
}

TEST(DistribEditor, SavedRowClearsTheRecipientAndAFailedOneKeepsEverything)
{
    Editor e;
    e.showActive();
    e.window.cxVtrv->setText(u"3"_s);
    e.window.cxKekv->setText(u"2610"_s);
    // The bank is not set, because the editor opens with 820172, the bank of this IBAN.
    e.window.cxNlsk->setText(EditorFolder::kIban);
    e.window.cxKpol->setText(u"101"_s);
    e.window.cxCode->setText(EditorFolder::kCode);
    e.window.cxPolut->setText(u"Школа №1"_s);
    e.window.cxS->setText(u"10.00"_s);

    // A name wider than the table's field fails the insert.
    e.window.cxPolut->setText(QString(60, u'Ш'));
    e.window.acSaveExecute();
    // The 60 letters got this far because they were set from code; typing or pasting stops at 38.
    // The failed insert leaves no row, and the amount and the account stay in their fields for
    // another try.
    EXPECT_EQ(e.folder.dm().dxMemR_DR.rowCount(), 0);
    EXPECT_EQ(e.window.cxS->text(), u"10.00"_s);
    EXPECT_EQ(e.window.cxNlsk->text(), EditorFolder::kIban);
    // Stops the test if there is no message, as the next line reads the first element.
    ASSERT_EQ(e.messages.shown.size(), 1);
    EXPECT_TRUE(e.messages.shown[0].startsWith(u"error: "_s));

    e.messages.shown.clear();
    e.window.cxPolut->setText(u"Школа №1"_s);
    e.window.acSaveExecute();
    EXPECT_EQ(e.messages.shown, QStringList{u"message: Запис внесено в базу розподілів !"_s});
    EXPECT_EQ(e.folder.dm().dxMemR_DR.rowCount(), 1);
    EXPECT_EQ(testsupport::readBack(e.folder.file(u"Vdd.dbf"_s)).live.size(), 1u);
    // A saved row clears the account and the bank, while the district office and the KEKV stay for
    // the next row. The focus goes to the district office, where that row begins.
    EXPECT_EQ(e.window.cxNlsk->text(), QString());
    EXPECT_EQ(e.window.cxMfo->text(), QString());
    EXPECT_EQ(e.window.cxVtrv->text(), u"3"_s);
    EXPECT_EQ(e.window.cxKekv->text(), u"2610"_s);
    EXPECT_EQ(QApplication::focusWidget(), e.window.cxVtrv);
}

TEST(DistribEditor, SavedRowsShowTheirNumberAndARefusedCorrectionNamesIt)
{
    Editor e;
    for (const QString &amount : {u"10.00"_s, u"20.00"_s}) {
        e.window.cxVtrv->setText(u"3"_s);
        e.window.cxKekv->setText(u"2610"_s);
        // Needed in each round: the save before has cleared the bank, and without it the second
        // row would be refused.
        e.window.cxMfo->setText(u"820172"_s);
        e.window.cxNlsk->setText(EditorFolder::kIban);
        e.window.cxKpol->setText(u"101"_s);
        e.window.cxCode->setText(EditorFolder::kCode);
        e.window.cxPolut->setText(u"Школа №1"_s);
        e.window.cxS->setText(amount);
        e.window.acSaveExecute();
    }
    data::MemTable &rows = e.folder.dm().dxMemR_DR;
    ASSERT_EQ(rows.rowCount(), 2);
    // Numbers start at 1, while the row index starts at 0.
    EXPECT_EQ(rows.value(0, u"RecId").toLongLong(), 1);
    EXPECT_EQ(rows.value(1, u"RecId").toLongLong(), 2);

    common::Tdm &dm = e.folder.dm();
    const ListCorrection checks(dm.ADOConnection2, rows, distributionStoredRows(dm.settings.BudgetVidB),
                                distributionCellRules(dm));
    try {
        // Checks KEKV 9999, which the dictionary lacks, for the row at index 1. The message has to
        // name it by its number, so index 1 becomes "Запис №2".
        checks.check(u"Kekv"_s, 9999, 1);
        // Reached only when check does not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "an unknown KEKV passed";
    } catch (const qz::Error &error) {
        EXPECT_TRUE(error.message().startsWith(u"Запис №2\r"_s)) << error.message().toStdString();
    }
}

TEST(DistribEditor, TabFollowsTheFormAndEnterOnTheNoteReachesSaveThenSaves)
{
    Editor e;
    e.showActive();
    // rbFinancing is missing from the list because the payment types form one tab stop, at the
    // chosen button.
    EXPECT_EQ(testsupport::tabStops(e.window),
              (QStringList{u"cxKekv"_s, u"rbInvoices"_s, u"cxUtrv"_s, u"cxVtrv"_s, u"cxMfo"_s, u"cxNlsk"_s, u"cxKpol"_s,
                           u"cxCode"_s, u"cxPolut"_s, u"cxS"_s, u"cxNaz"_s, u"bSave"_s, u"bClear"_s, u"bClose"_s}));

    e.window.cxVtrv->setText(u"3"_s);
    e.window.cxKekv->setText(u"2610"_s);
    e.window.cxNlsk->setText(EditorFolder::kIban);
    e.window.cxKpol->setText(u"101"_s);
    e.window.cxCode->setText(EditorFolder::kCode);
    e.window.cxPolut->setText(u"Школа №1"_s);
    e.window.cxS->setText(u"10.00"_s);
    e.window.cxNaz->setFocus();
    QTest::keyClick(e.window.cxNaz, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e.window.bSave);
    // The first Enter just moves the focus to the button. No row may be stored until the second
    // one presses it.
    EXPECT_EQ(e.folder.dm().dxMemR_DR.rowCount(), 0);
    QTest::keyClick(e.window.bSave, Qt::Key_Return);
    EXPECT_EQ(e.folder.dm().dxMemR_DR.rowCount(), 1);
}

TEST(DistribEditor, ArrowsMoveThePaymentTypeAndTabEntersItAtTheChosenType)
{
    Editor e;
    e.showActive();
    e.window.cxKekv->setFocus();
    QTest::keyClick(e.window.cxKekv, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e.window.rbInvoices);
    // With two buttons any arrow leads to the other one. Starting from invoices, Down chooses
    // financing, Up invoices, Right financing and Left invoices again.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
        SCOPED_TRACE(key);
        const bool wasInvoices = e.window.rbInvoices->isChecked();
        // The key goes to whichever button has the focus now, since the focus moves along with the
        // choice.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(e.window.rbInvoices->isChecked(), !wasInvoices);
        EXPECT_EQ(QApplication::focusWidget(), wasInvoices ? e.window.rbFinancing : e.window.rbInvoices);
    }
}

TEST(DistribEditor, EachFieldTakesOnlyWhatItsRuleAllowsAndSaysWhatItRefuses)
{
    struct Case {
        const char *name;
        const char *field;
        QString text;
        bool pasted;
        QString kept;
        bool refused; // with a word why
    };
    const QString iban = EditorFolder::kIban;
    // Typed text is kept up to the character that is refused: "30A" leaves "30". Pasted text that
    // breaks a rule is refused whole, so "2600-1" leaves nothing. The name is the exception: a
    // pasted one of 40 letters is cut to 38. Each refusal, and the cut too, comes with a tooltip.
    const Case cases[] = {
        {"a bank code of 9 digits", "cxMfo", u"305299123"_s, false, u"305299123"_s, false},
        {"a tenth digit of a bank code", "cxMfo", u"3052991234"_s, false, u"305299123"_s, true},
        {"an account pasted into the bank code", "cxMfo", iban, true, QString(), true},
        {"letters in a bank code", "cxMfo", u"30A"_s, false, u"30"_s, true},
        {"a pasted IBAN", "cxNlsk", iban, true, iban, false},
        {"an account with a dash", "cxNlsk", u"2600-1"_s, true, QString(), true},
        {"an account of 30 characters", "cxNlsk", iban + u'1', true, QString(), true},
        {"letters in KPOL", "cxKpol", u"12a"_s, false, u"12"_s, true},
        {"an eleventh digit of the tax id", "cxCode", u"12345678901"_s, false, u"1234567890"_s, true},
        {"a name past its 38 characters", "cxPolut", QString(40, u'Ш'), true, QString(38, u'Ш'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.showActive();
        // Looked up by object name, so the window's fields must carry the names used in the table.
        auto *field = e.window.findChild<QLineEdit *>(QLatin1String(c.field));
        // Some fields open with a value, such as the bank code, and it would mix with the text
        // entered here.
        field->clear();
        field->setFocus();
        // The tooltip is shared by the whole application, so one left from an earlier case would
        // count as a refusal in this one.
        QToolTip::hideText();
        if (c.pasted) {
            QApplication::clipboard()->setText(c.text);
            field->paste();
        } else {
            QTest::keyClicks(field, c.text);
        }
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(QToolTip::isVisible() && !QToolTip::text().isEmpty(), c.refused);
        QToolTip::hideText();
    }
}

TEST(DistribEditor, PassingThroughTheOfficeKeepsTheBankWhichFollowsANewOffice)
{
    Editor e;
    e.showActive();
    e.window.rbFinancing->click();
    // Office 26 is entered and left unchanged, so the bank must stay although the payment type is
    // now financing.
    e.leave(e.window.cxUtrv, e.window.cxNaz);
    EXPECT_EQ(e.window.cxMfo->text(), u"820172"_s);

    struct Step {
        const char *office;
        bool invoices;
        QString bank;
    };
    // The steps run in one window and build on each other, so their order matters. The third shows
    // an unchanged office only because the second left 26 in the field.
    const Step steps[] = {
        {"14", false, QString()},   // another office: the bank is the user's to give
        {"26", true, u"820172"_s},  // the own office, invoices: its bank
        {"26", false, u"820172"_s}, // the same office again: the bank stays
        {"14", true, QString()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.office);
        (step.invoices ? e.window.rbInvoices : e.window.rbFinancing)->setChecked(true);
        e.window.cxUtrv->setText(QLatin1String(step.office));
        e.leave(e.window.cxUtrv, e.window.cxNaz);
        EXPECT_EQ(e.window.cxMfo->text(), step.bank);
    }
    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
}

TEST(DistribEditor, APickedAccountFillsTheRecipientAtOnceAndARefusedOneKeepsTheFocus)
{
    QString chosen;
    // Reads `chosen` at the moment of the click, so one editor can be given different accounts in
    // turn. Both payment types get the same pick, which makes the type irrelevant here.
    const auto scripted = [&chosen](common::Tdm &, const QString &) { return chosen; };
    Editor e({.invoices = scripted, .financing = scripted});
    e.showActive();
    e.window.cxVtrv->setText(u"3"_s);
    e.leave(e.window.cxUtrv, e.window.cxVtrv);
    e.leave(e.window.cxVtrv, e.window.cxNlsk); // the offices' credit accounts

    chosen = EditorFolder::kCreditIban;
    // No focus change follows the click, so the recipient has to be filled by the pick itself and
    // not by a later leave check.
    e.window.cxNlsk->button()->click();
    EXPECT_EQ(e.window.cxKpol->text(), u"102"_s);
    EXPECT_EQ(e.window.cxPolut->text(), u"Лікарня"_s);
    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), e.window.cxNlsk);

    // The field still holds bank 820172, while this IBAN belongs to 305299.
    chosen = EditorFolder::kOtherIban; // of another bank than the one in the field
    e.window.cxNlsk->button()->click();
    // Lets queued work finish, so a second message or a focus that moves away would be noticed
    // below.
    QApplication::processEvents();
    EXPECT_EQ(e.messages.shown, QStringList{u"error: Помилка значення рахунку!"_s});
    EXPECT_EQ(QApplication::focusWidget(), e.window.cxNlsk);
}
