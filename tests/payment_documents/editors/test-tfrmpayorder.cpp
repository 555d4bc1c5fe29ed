/*
 * Drives the TfrmPayOrder window over a RegisterFolder: the kinds of instruction, the checks made
 * on leaving a field, the choice of a payee or an obligation, and saving. A test sets widgets or
 * moves the focus, then reads the widgets, the recorded messages, the info panel or the working
 * table dxMemR_ZP. Tests that depend on focus or real visibility call show() first; the others
 * work on a window that was never shown. Modal lists block their caller, so the answer to one is
 * queued with a zero timer before the list is opened.
 */
#include "payment_documents/payorderfixture.h"
#include "payment_documents/registerfixture.h"

#include "support/recordingmessages.h"

#include "app/tfrminfopanel.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/tfrmpayorder.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace registertests;
using namespace payordertests;
using namespace Qt::StringLiterals;

namespace {

// The editor over a register folder, prepared but not shown modally.
struct Editor {
    // The settings and NextNd are filled before prepare(), which turns them into the payer's name
    // and code and the proposed number 7. Values changed after construction, as some tests do, are
    // seen only by what runs later. Mode 1, the default, is a new instruction.
    explicit Editor(int kind, int mode = 1)
        : window(folder.reg(), info)
    {
        folder.dm().settings.NameR = u"Установа"_s;
        folder.dm().settings.EDRPOU = u"12345678"_s;
        folder.reg().NextNd = u"         7"_s;
        window.prepare(mode, kind);
    }

    // Needed before any check of the focus, since focusWidget() answers only for an active window.
    // It returns void because ASSERT_TRUE compiles only in such a function.
    void show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The window is built from the folder's register and the info panel, so both must be declared
    // before it; they also outlive it.
    RegisterFolder folder;
    app::TfrmInfoPanel info;
    TfrmPayOrder window;
};

// The payee every save below pays.
void fillPayee(TfrmPayOrder &w)
{
    w.bName->setText(u"ТОВ Постачальник"_s);
    w.bCode->setText(u"87654321"_s);
    w.bAccount->setText(kPayeeAccount);
}

// Moves the focus as the Tab key would, which makes the field left behind run its check. The
// events are then processed so that work queued by that check is done before the test looks; tests
// that expect the focus to be sent back process them once more.
void focusOn(QWidget *field)
{
    field->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

} // namespace

TEST(PayOrderEditor, KindsSetTheTitleAndTheControls)
{
    struct Case {
        int kind;
        const char *suffix;
        // Each flag is the expected enabled state of one group of widgets, in the order they are
        // checked below.
        bool obligation, actualPayer, payee, actualPayee, prepayment, kekvButton, dr, structured;
    };
    // Only kinds 6 and 7 open the obligation group. Kind 6 then locks the payee fields, while kind
    // 7 leaves them open; the structured fields are open for kinds 2 and 6 alone.
    const Case cases[] = {
        {2, " (за рахунками інших клієнтів, повернення невірно зарахованої суми)", false, true, true, true, true, true,
         true, true},
        {5, " (міжбюджетні трансферти, повернення фінасування)", false, true, true, true, false, true, true, false},
        {6, " (за видатками)", true, true, false, true, true, false, true, true},
        {7, " (за виплатою готіки)", true, true, true, true, false, false, true, false},
        {9, " (відновлення видатків)", false, false, false, false, false, true, false, false},
        {11, " (перерахований залишок)", false, false, true, false, false, false, false, false},
        {12, " (отриманий залишок)", false, false, true, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh window for each kind, so that a state left by one kind cannot pass for the next
        // one's.
        Editor e(c.kind);
        TfrmPayOrder &w = e.window;
        EXPECT_EQ(w.windowTitle(), u"Платіжна інструкція"_s + QString::fromUtf8(c.suffix));
        EXPECT_EQ(w.GroupBoxF->isEnabled(), c.obligation);
        EXPECT_EQ(w.sbSelectFZ->isEnabled(), c.obligation);
        EXPECT_EQ(w.aNameFact->isEnabled(), c.actualPayer);
        EXPECT_EQ(w.aCodeFact->isEnabled(), c.actualPayer);
        // The element type is spelled out because the members are pointers to different widget
        // classes, from which a plain braced list could not deduce one type.
        for (QWidget *payee : std::initializer_list<QWidget *>{w.ButtonSelectOtrim, w.bName, w.bCode, w.bAccount})
            EXPECT_EQ(payee->isEnabled(), c.payee) << payee->objectName().toStdString();
        EXPECT_EQ(w.bNameFact->isEnabled(), c.actualPayee);
        EXPECT_EQ(w.bCodeFact->isEnabled(), c.actualPayee);
        EXPECT_EQ(w.cxCheckBox1->isEnabled(), c.prepayment);
        EXPECT_EQ(w.ButtonSelectKEKV->isEnabled(), c.kekvButton);
        EXPECT_EQ(w.DR->isEnabled(), c.dr);
        for (QWidget *field : std::initializer_list<QWidget *>{w.aCERTID, w.aADDTLINF, w.aCTGYDTLS, w.cTAXAMT, w.aCTGY,
                                                               w.aTP, w.aREFNB, w.aADMZNE})
            EXPECT_EQ(field->isEnabled(), c.structured) << field->objectName().toStdString();
        // The payer's own fields and KEKV are closed to typing in all the kinds above.
        for (QWidget *fixed : std::initializer_list<QWidget *>{w.aName, w.aCode, w.aAccount, w.KEKV})
            EXPECT_FALSE(fixed->isEnabled()) << fixed->objectName().toStdString();
    }
}

TEST(PayOrderEditor, ANewRestorationPaysThePayerItself)
{
    Editor e(kKindRestoration);
    TfrmPayOrder &w = e.window;

    // NextNd holds the number as text padded with leading blanks; the spin box gets the plain 7.
    EXPECT_EQ(w.cxBaseNum->value(), 7);
    EXPECT_EQ(w.aName->text(), u"Установа"_s);
    EXPECT_EQ(w.aCode->text(), u"12345678"_s);
    EXPECT_EQ(w.aAccount->text(), RegisterFolder::kAccount);
    EXPECT_EQ(w.aProvider->text(), u"Тарвель"_s);
    // For this kind the payee side repeats the payer's name, code and account.
    EXPECT_EQ(w.bName->text(), w.aName->text());
    EXPECT_EQ(w.bCode->text(), w.aCode->text());
    EXPECT_EQ(w.bAccount->text(), w.aAccount->text());
    EXPECT_EQ(w.bProvider->text(), u"Тарвель"_s);
    // The account is not in the accounts dictionary.
    EXPECT_EQ(w.KPK->text(), u"0"_s);
    EXPECT_EQ(w.KVK->text(), u"0"_s);
    EXPECT_TRUE(w.bClear->isEnabled());
}

TEST(PayOrderEditor, ThePayeeAccountTakesOnlyAnIban)
{
    Editor e(kKindOtherClients);
    QLineEdit *account = e.window.bAccount;

    // Lower case is raised and the letter after the digits is refused, so "ua12x" leaves UA12.
    QTest::keyClicks(account, u"ua12x"_s);
    EXPECT_EQ(account->text(), u"UA12"_s);

    account->clear();
    // insert() brings the whole text at once, as a paste does. It is cut at the first character
    // that breaks the pattern: in UA12AB34 that is the second A, and the digits 34 after it are
    // lost too.
    account->insert(u"UA12AB34"_s);
    EXPECT_EQ(account->text(), u"UA12"_s);

    account->clear();
    QTest::keyClicks(account, u"x"_s);
    EXPECT_EQ(account->text(), QString());
    // The first letter must be U and the second A, so of "uB" only U remains.
    QTest::keyClicks(account, u"uB"_s);
    EXPECT_EQ(account->text(), u"U"_s);
}

TEST(PayOrderEditor, LeavingAnEmptyPayeeAccountTellsItsLength)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.show();
    focusOn(e.window.bAccount);

    // Leaving the field empty is enough to set off the check; nothing has been typed.
    focusOn(e.window.bNameFact);
    QCoreApplication::processEvents();

    EXPECT_EQ(messages.shown,
              QStringList{u"error: Довжина рахунка отримувача має бути 29 символів: два символа UA та 27 цифр !"_s});
    EXPECT_EQ(QApplication::focusWidget(), e.window.bAccount);
}

TEST(PayOrderEditor, ACancelledRecipientPickKeepsThePayee)
{
    Editor e(kKindOtherClients);
    // The list offers a different recipient from the one typed below, so anything taken over in
    // spite of Escape would show in the account or the name.
    e.folder.dm().dxMemR_OTR.replaceContent({{u"KOKPO"_s}, {u"POLUT"_s}, {u"SCEP"_s}},
                                            {{u"11111111"_s, u"Інший отримувач"_s,
                                              u"UA813052990000026009876543210"_s}});
    e.window.bAccount->setText(kPayeeAccount);
    e.window.bName->setText(u"ТОВ Постачальник"_s);
    QTimer::singleShot(0, [] {
        QWidget *pick = QApplication::activeModalWidget();
        ASSERT_NE(pick, nullptr);
        QTest::keyClick(pick, Qt::Key_Escape);
    });

    e.window.ButtonSelectOtrimClick();

    EXPECT_EQ(e.window.bAccount->text(), kPayeeAccount);
    EXPECT_EQ(e.window.bName->text(), u"ТОВ Постачальник"_s);
}

// The recipients' list opens from a payee account that refuses its value,
// and what it fills passes the account's check.
TEST(PayOrderEditor, TheRecipientListRunsFromAnEmptyPayeeAccount)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.folder.dm().dxMemR_OTR.replaceContent({{u"Mfop"_s, data::MemFieldKind::Integer},
                                             {u"Scep"_s},
                                             {u"Kokpo"_s},
                                             {u"Polut"_s},
                                             {u"Name"_s},
                                             {u"Tag"_s, data::MemFieldKind::Integer}},
                                            {{0, kPayeeAccount, u"87654321"_s, u"ТОВ Постачальник"_s,
                                              u"ТОВ Постачальник"_s, 0}});
    e.show();
    // The focus is put in the empty account on purpose: its check refuses to be left empty, and
    // the button must still open the list.
    focusOn(e.window.bAccount);
    QTimer::singleShot(0, [] {
        auto *pick = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(pick, nullptr);
        pick->findChild<QPushButton *>(u"bOK"_s)->click();
        // A list that OK did not close would keep its modal loop, and with it the test, running
        // for ever. It is reported as a failure and closed by hand.
        if (pick->isVisible()) {
            ADD_FAILURE() << "the list stayed open";
            pick->reject();
        }
    });

    // A real mouse click, not a direct call of the slot, so that the handling of the click takes
    // part while the account has the focus.
    QTest::mouseClick(e.window.ButtonSelectOtrim, Qt::LeftButton);
    // The modal list took the activation, so the window needs it back before the focus can move
    // and be checked.
    e.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
    // Leaving the account now runs its check on the value from the list, and no message may come
    // of it.
    focusOn(e.window.bNameFact);
    QCoreApplication::processEvents();

    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(e.window.bAccount->text(), kPayeeAccount);
    EXPECT_EQ(e.window.bCode->text(), u"87654321"_s);
    EXPECT_EQ(QApplication::focusWidget(), e.window.bNameFact);
}

// A writer that fails leaves the window open with what was typed, and no
// row in the register's working table.
TEST(PayOrderEditor, AFailedWriteKeepsTheWindowOpen)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.show();
    TfrmPayOrder &w = e.window;
    fillPayee(w);
    w.cS->setText(u"12.50"_s);
    w.Notes->setPlainText(u"Повернення"_s);
    w.KVK->setText(u"9999"_s); // more than its field holds

    w.bSaveExecute();

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(u"error: "_s));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(e.folder.dm().dxMemR_ZP.rowCount(), 0);
    EXPECT_EQ(w.bName->text(), u"ТОВ Постачальник"_s);
    EXPECT_EQ(w.cS->text(), u"12.50"_s);
    // The failed save does not use up the number, so 7 is still proposed for another try.
    EXPECT_EQ(w.cxBaseNum->value(), 7);
}

// A new instruction saved: the next number, the payee part cleared, the
// payer and the codes kept.
TEST(PayOrderEditor, ANewInstructionSavedMakesRoomForTheNext)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    TfrmPayOrder &w = e.window;
    fillPayee(w);
    w.cS->setText(u"12.50"_s);
    // The blanks at both ends are there to be trimmed: the stored purpose is the bare word.
    w.Notes->setPlainText(u" Повернення "_s);

    w.bSaveExecute();

    ASSERT_EQ(messages.shown.size(), 1);
    // The message names the number that was used, 7, while the box already proposes 8.
    EXPECT_TRUE(messages.shown[0].startsWith(u"message: Додано документ за №7 від "_s));
    EXPECT_EQ(e.folder.dm().dxMemR_ZP.rowCount(), 1);
    EXPECT_EQ(e.folder.dm().dxMemR_ZP.value(0, u"NAZ").toString(), u"Повернення"_s);
    EXPECT_EQ(w.cxBaseNum->value(), 8);
    EXPECT_EQ(w.bName->text(), QString());
    EXPECT_EQ(w.bAccount->text(), QString());
    EXPECT_EQ(w.Notes->toPlainText(), QString());
    EXPECT_EQ(w.cS->text(), u"0.00"_s);
    EXPECT_EQ(w.aName->text(), u"Установа"_s);
    EXPECT_EQ(w.KPK->text(), u"0"_s);
}

// Another program stored the proposed number before the save: the
// instruction takes the account's next number and the one after is proposed.
TEST(PayOrderEditor, ANumberStoredMeanwhileGivesWayToTheNext)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    TfrmPayOrder &w = e.window;
    // The stored row takes number 7 for the same account. The first save therefore gets 8, the
    // second 9, and 10 is proposed after them.
    e.folder.insert("QZ.dbf", {{u"ND"_s, NdText(7)}, {u"DA"_s, qz::today()}, {u"NLSA"_s, RegisterFolder::kAccount}});
    for (int saved = 0; saved < 2; ++saved) {
        // The payee, the sum and the purpose are filled on each pass because a successful save
        // clears them.
        fillPayee(w);
        w.cS->setText(u"12.50"_s);
        w.Notes->setPlainText(u"Повернення"_s);
        w.bSaveExecute();
    }

    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[0].startsWith(u"message: Додано документ за №8 від "_s));
    EXPECT_TRUE(messages.shown[1].startsWith(u"message: Додано документ за №9 від "_s));
    EXPECT_EQ(w.cxBaseNum->value(), 10);
    EXPECT_EQ(e.folder.dm().dxMemR_ZP.value(0, u"ND").toString(), NdText(8));
}

// Accountants type the decimal comma; the sum keeps every digit of it.
TEST(PayOrderEditor, ASumTypedWithADecimalCommaIsSavedAsTyped)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.show();
    TfrmPayOrder &w = e.window;
    fillPayee(w);
    w.Notes->setPlainText(u"Повернення"_s);
    focusOn(w.cS);
    // Without the selection the typed digits would be added to the 0.00 already in the field.
    w.cS->selectAll();
    QTest::keyClicks(w.cS, u"1234,56"_s);

    w.bSaveExecute();

    ASSERT_EQ(e.folder.dm().dxMemR_ZP.rowCount(), 1) << messages.shown.join(u'\n').toStdString();
    // The stored value is compared as money: the comma must be read as the decimal point, giving
    // 1234.56, with neither the kopecks cut off nor the comma skipped to make 123456.
    EXPECT_EQ(e.folder.dm().dxMemR_ZP.value(0, u"S").value<data::Money>(), data::Money::parse(u"1234.56"));
}

TEST(PayOrderEditor, EnterMovesOnButNotInThePayeeAccount)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.show();
    TfrmPayOrder &w = e.window;
    focusOn(w.Notes);
    // Return acts as a move to the next field here, so it must not leave a line break in the
    // purpose.
    QTest::keyClick(w.Notes, Qt::Key_Return);
    EXPECT_EQ(w.Notes->toPlainText(), QString());
    EXPECT_NE(QApplication::focusWidget(), w.Notes);

    // The account is given a full value first, so the focus stays because of how Return is handled
    // and not because the length check sent it back.
    w.bAccount->setText(kPayeeAccount);
    focusOn(w.bAccount);
    QTest::keyClick(w.bAccount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.bAccount);
}

TEST(PayOrderEditor, TheFocusedFieldIsPaleYellow)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.show();
    TfrmPayOrder &w = e.window;
    // Taken before DR gets the focus, while the field still has its usual colour; the colour must
    // come back to this once the focus leaves.
    const QColor own = w.DR->palette().color(QPalette::Base);

    focusOn(w.DR);
    EXPECT_EQ(w.DR->palette().color(QPalette::Base), QColor(252, 250, 221));

    focusOn(w.aNameFact);
    EXPECT_EQ(w.DR->palette().color(QPalette::Base), own);
    EXPECT_EQ(w.aNameFact->palette().color(QPalette::Base), QColor(252, 250, 221));
}

// The chosen obligation fills the payee, the codes and the sum; the payee
// code may be typed only for a creditor without a code.
TEST(PayOrderEditor, TheChosenObligationFillsTheInstruction)
{
    struct Case {
        const char *creditor;
        bool codeTyped;
    };
    // Nine zeros stand for a creditor without a code, which opens bCode for typing; with a real
    // code the field is filled and locked.
    for (const Case &c : {Case{"000000000", true}, Case{"87654321", false}}) {
        SCOPED_TRACE(c.creditor);
        Editor e(kKindExpenditure);
        // The choice needs this template: without it sbSelectFZClick() ends in an error message,
        // as the next test shows.
        addChoiceTemplate(e.folder);
        Values row = obligation(u"ФЗ-1"_s, 2210, u"100.00"_s);
        row.push_back({u"KPK"_s, 2011350});
        row.push_back({u"KVK"_s, 201});
        row.push_back({u"KPOL"_s, 12345});
        // The row made by obligation() already has an EDRPOUK value, so it is changed in place;
        // pushing it again would give the field twice.
        for (auto &[field, value] : row) {
            if (field == u"EDRPOUK")
                value = QString::fromLatin1(c.creditor);
        }
        e.folder.insert("FINZB.dbf", row);
        // A payment of 30.00 already made on ФЗ-1. The proposed sum is what is left of the
        // obligation: 100.00 - 30.00 = 70.00.
        e.folder.insert("QZ.dbf",
                        {{u"OP"_s, 0},
                         {u"ND"_s, u"         1"_s},
                         {u"DA"_s, qz::today()},
                         {u"NLSA"_s, RegisterFolder::kAccount},
                         {u"KEKV"_s, 2210},
                         {u"S"_s, u"30.00"_s},
                         {u"NLSK"_s, kPayeeAccount},
                         {u"NDOC"_s, u"ФЗ-1"_s}});
        testsupport::RecordingMessages messages;
        QTimer::singleShot(0, [] {
            QWidget *list = QApplication::activeModalWidget();
            ASSERT_NE(list, nullptr);
            list->findChild<QPushButton *>(u"bOK"_s)->click();
        });

        e.window.sbSelectFZClick();

        TfrmPayOrder &w = e.window;
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        EXPECT_EQ(w.bCode->text(), QString::fromLatin1(c.creditor));
        EXPECT_EQ(w.bCode->isEnabled(), c.codeTyped);
        EXPECT_EQ(w.bAccount->text(), kPayeeAccount);
        EXPECT_EQ(w.bName->text(), u"ТОВ Постачальник"_s);
        EXPECT_EQ(w.KEKV->text(), u"2210"_s);
        EXPECT_EQ(w.cS->text(), u"70.00"_s);
        EXPECT_EQ(w.nDoc->text(), u"ФЗ-1"_s);
        EXPECT_EQ(w.LegalDocNo, u"ЮЗ-1"_s);
        EXPECT_EQ(w.KPK->text(), u"2011350"_s);
        EXPECT_EQ(w.KPOL->text(), u"12345"_s);
    }
}

TEST(PayOrderEditor, AChoiceWithoutItsTemplateSaysSo)
{
    Editor e(kKindExpenditure);
    // The obligation itself is present, so the message below can only come from the template that
    // was not added.
    e.folder.insert("FINZB.dbf", obligation(u"ФЗ-1"_s, 2210, u"100.00"_s));
    testsupport::RecordingMessages messages;

    e.window.sbSelectFZClick();

    EXPECT_EQ(messages.shown, QStringList{u"error: Неможливо загрузити файл \rпомилкова структура"_s});
    EXPECT_EQ(e.window.nDoc->text(), QString());
}

// The panel of admissible payee codes is beside the window while the code
// has the focus; a wrong code keeps it there.
TEST(PayOrderEditor, ThePayeeCodeShowsItsRules)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.show();
    TfrmPayOrder &w = e.window;

    focusOn(w.bCode);
    EXPECT_TRUE(e.info.isVisible());
    EXPECT_EQ(e.info.formName(), u"frmPayOrder"_s);
    // Showing the panel must not take the focus from the code, or typing would go astray.
    EXPECT_EQ(QApplication::focusWidget(), w.bCode);

    QTest::keyClicks(w.bCode, u"123"_s);
    focusOn(w.bNameFact);
    QCoreApplication::processEvents();
    // Three digits are refused. The focus goes back to the code, and so the panel stays on view.
    EXPECT_EQ(messages.shown, QStringList{u"error: Помилка в коді отримувача"_s});
    EXPECT_TRUE(e.info.isVisible());

    w.bCode->setText(u"123456789"_s); // nine digits pass
    focusOn(w.bNameFact);
    QCoreApplication::processEvents();
    // Still the one message from before: the accepted code adds none, the focus moves on and the
    // panel hides.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_FALSE(e.info.isVisible());
}

TEST(PayOrderEditor, TheFreePurposeCountsAndStopsAt420)
{
    Editor e(kKindOtherClients);
    TfrmPayOrder &w = e.window;
    EXPECT_EQ(w.Label23->text(), u"0 / 420"_s);

    w.Notes->setPlainText(QString(150, u'а'));
    EXPECT_EQ(w.Label23->text(), u"150 / 420"_s);

    // 400 + 30 = 430 characters, ten over the limit. The cut is made at the end, so all 400 of the
    // first letter and 20 of the second remain.
    w.Notes->setPlainText(QString(400, u'б') + QString(30, u'в'));
    EXPECT_EQ(w.Notes->toPlainText(), QString(400, u'б') + QString(20, u'в'));
    EXPECT_EQ(w.Label23->text(), u"420 / 420"_s);
}

TEST(PayOrderEditor, LeavingThePurposeTidiesItAndKeepsItForTheNext)
{
    Editor e(kKindOtherClients);
    testsupport::RecordingMessages messages;
    e.show();
    TfrmPayOrder &w = e.window;
    focusOn(w.Notes);
    // Blanks at the ends are trimmed and line breaks are removed with nothing put in their place,
    // so the two words run together in the expected text.
    w.Notes->setPlainText(u"  за послуги\r\nзв'язку\n "_s);

    focusOn(w.bNameFact);

    EXPECT_EQ(w.Notes->toPlainText(), u"за послугизв'язку"_s);
    EXPECT_EQ(e.folder.reg().LastPurposeText, u"за послугизв'язку"_s);
    EXPECT_TRUE(messages.shown.isEmpty());

    // The tidied text was also kept in the register's LastPurposeText, from which sbAdd brings it
    // back into the emptied field.
    w.Notes->clear();
    w.sbAdd->click();
    EXPECT_EQ(w.Notes->toPlainText(), u"за послугизв'язку"_s);
}

TEST(PayOrderEditor, ThePurposeToolsGoWithThePlainPage)
{
    Editor e(kKindOtherClients);
    // isVisible() is true only when the window and all the parents are shown, so this test cannot
    // work on a window that is merely prepared.
    e.show();
    TfrmPayOrder &w = e.window;
    EXPECT_TRUE(w.PanelTools->isVisible());
    for (QToolButton *button : {w.sbAdd, w.sbCreate1, w.sbCreate2, w.sbCreate3, w.sbOpen, w.sbSave})
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();

    // Page 1 holds the structured fields, for which the tools of the free purpose are put away.
    w.pages->setCurrentIndex(1);
    EXPECT_FALSE(w.PanelTools->isVisible());
    w.pages->setCurrentIndex(0);
    EXPECT_TRUE(w.PanelTools->isVisible());
}

TEST(PayOrderEditor, TheVatBuilderPutsItsPrefixInFront)
{
    Editor e(kKindOtherClients);
    e.folder.dm().settings.BudgetVidB = u"ДБ"_s;
    TfrmPayOrder &w = e.window;
    w.KPK->setText(u"2011350"_s);
    w.KEKV->setText(u"2240"_s);
    w.cS->setText(u"1200.00"_s);
    w.Notes->setPlainText(u"оплата"_s);

    w.sbCreate1->click();

    // The tax is taken as contained in the sum at 20 %: 1200.00 / 6 = 200.00, written with a
    // decimal comma. The prefix is KPK, KEKV and the tax, and the text already there follows with
    // no separator.
    EXPECT_EQ(w.Notes->toPlainText(), u"2011350;2240;в т.ч.ПДВ-200,00оплата"_s);
}

TEST(PayOrderEditor, TheStructuredFieldsAreCheckedOnLeaving)
{
    struct Case {
        const char *name;
        // A pointer to member lets the table name a field before any window exists; it is applied
        // to each case's own window below.
        QLineEdit *TfrmPayOrder::*field;
        QString value;
        const char *message; // "" for none
    };
    QString wrongDigits = kPayeeAccount;
    // Only the two check digits after UA change. The length stays 29, so the length check passes
    // and the message must come from the check digits.
    wrongDigits.replace(2, 2, u"99"_s);
    const Case cases[] = {
        {"empty account", &TfrmPayOrder::aCTGYDTLS, QString(), ""},
        {"right account", &TfrmPayOrder::aCTGYDTLS, kPayeeAccount, ""},
        {"account of 28", &TfrmPayOrder::aCTGYDTLS, kPayeeAccount.left(28),
         "Довжина рахунка отримувача має бути 29 символів: два символа UA та 27 цифр !"},
        {"wrong check digits", &TfrmPayOrder::aCTGYDTLS, wrongDigits, "Помилка в значенні рахунка в форматі IBAN !!!"},
        {"tax 0", &TfrmPayOrder::cTAXAMT, u"0.00"_s, ""},
        {"tax = sum", &TfrmPayOrder::cTAXAMT, u"250.50"_s, ""},
        {"tax other than sum", &TfrmPayOrder::cTAXAMT, u"250.49"_s, "Сума податку має бути рівною сумі документа !!!"},
        {"negative tax", &TfrmPayOrder::cTAXAMT, u"-1.00"_s, "Виправте суму !!!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e(kKindOtherClients);
        testsupport::RecordingMessages messages;
        e.show();
        TfrmPayOrder &w = e.window;
        // The sum that the tax is compared with: 250.50 and 0.00 pass, 250.49 is refused. The tax
        // of -1.00 differs from the sum as well, yet its message is the one for a negative value,
        // so that check has to come first.
        w.cS->setText(u"250.50"_s);
        // A widget on a hidden page cannot take the focus, so the page is changed before the field
        // is entered.
        w.pages->setCurrentIndex(1);
        QLineEdit *field = w.*c.field;
        focusOn(field);
        field->setText(c.value);

        focusOn(w.aTP);

        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(messages.shown, message.isEmpty() ? QStringList() : QStringList{u"error: "_s + message});
        // An accepted value lets the focus reach aTP; a refused one brings it back to the field
        // being checked.
        EXPECT_EQ(QApplication::focusWidget(), message.isEmpty() ? w.aTP : field);
    }
}
