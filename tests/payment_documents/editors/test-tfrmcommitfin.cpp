/*
 * Drives the editing window of a financial obligation as an operator would and checks its fields,
 * the recorded messages and the DBF rows it writes. Each test builds its own Editor, inserts
 * register rows, loads them where the case needs it, and calls prepare(1) for a new obligation or
 * prepare(0) for the stored one before touching the widgets. The lists are modal, so the answer to
 * a list has to be queued before the call that opens it. Where the outcome depends on leaving a
 * field, the window is shown and activated first, as focus moves count only in an active window.
 */
#include "payment_documents/obligationfixture.h"
#include "payment_documents/registerfixture.h"

#include "support/recordingmessages.h"

#include "app/tfrminfopanel.h"
#include "common/tdm.h"
#include "dictionaries/recipientupkeep.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/tfrmcommitfin.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace payment_documents;
using namespace registertests;
using namespace obligationtests;
using namespace Qt::StringLiterals;

namespace {

// Members are built in the order declared and destroyed in reverse: window takes folder.reg() and
// info by its constructor, so both must stay above it. The constructor body runs after window
// exists, which means the caches, recipients and template are filled between building the window
// and the test's call of prepare.
struct Editor {
    explicit Editor(const QString &budgetKind = u"ПКВМБ"_s)
        : window(folder.reg(), info)
    {
        giveEditorCaches(folder, budgetKind);
        giveRecipients(folder);
        addLegalChoiceTemplate(folder);
    }

    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    app::TfrmInfoPanel info;
    TfrmCommitFin window;
};

// Once the list of a choice is open: `choose` moves it, then "OK" or
// "Закрити" is pressed. The row the list opened on is kept in `openedOn`.
void whenListOpens(data::MemTable &list, const std::function<void(data::MemTable &)> &choose, bool ok,
                   QString *openedOn = nullptr)
{
    // The zero timer fires inside the event loop of the modal list, after this function has
    // returned. That is why choose and ok are copied, while list and openedOn are borrowed and
    // must outlive the list. Call this before the button that opens the list, since that call does
    // not return until the list is closed.
    QTimer::singleShot(0, [&list, choose, ok, openedOn] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        // Read before choose runs, otherwise it would hold the row moved to instead of the row the
        // list opened on.
        if (openedOn)
            *openedOn = list.fieldValue(u"NDOC").toString();
        if (choose)
            choose(list);
        // The click closes the list and lets the blocked button call in the test go on.
        window->findChild<QPushButton *>(ok ? u"bOK"_s : u"bCancel"_s)->click();
    });
}

// A financial obligation of 500.00 on the legal obligation Д-1 of KEKV 2210,
// to the creditor of kCreditorAccount, typed into a new one.
void typeNewObligation(TfrmCommitFin &w)
{
    // The fields are set directly, without focus passing through them, so checks tied to leaving a
    // field do not run here. A test can spoil one value afterwards and meet the fault at save.
    w.KEKV->setText(u"2210"_s);
    w.nDoc->setText(u"Д-1"_s);
    w.nDocF->setText(u"Ф-1"_s);
    w.Amount->setText(u"500.00"_s);
    w.bMFO->setText(u"305299"_s);
    w.bAccount->setText(kCreditorAccount);
    w.bCode->setText(u"87654321"_s);
    w.bName->setText(u"ТОВ Постачальник"_s);
}

// Builds a legal obligation that names its creditor, for the lists to copy from. np tells rows of
// the same number apart: the tests compare it with the window's NPRZ after a choice, so give rows
// different values.
Values legalWithCreditor(const QString &nDoc, int kekv, const QString &sum, qint64 np)
{
    Values row = with(with(legalRow(nDoc, qz::today(), 1, sum), u"KEKV"_s, kekv), u"NP"_s, np);
    row.push_back({u"EDRPOUK"_s, u"87654321"_s});
    row.push_back({u"POLUT"_s, u"ТОВ Постачальник"_s});
    row.push_back({u"BUDGET"_s, u"0910000000"_s});
    row.push_back({u"KPOL"_s, 1234});
    return row;
}

} // namespace

// Clicks are used because the handler must see what a user's click sends. The window is not shown
// here, so visibility is asked with isVisibleTo, which tells whether the box would appear with its
// window; isVisible would be false in both states.
TEST(CommitFinEditor, PublishingMarkHidesAndClearsThePersonalDataMark)
{
    Editor e;
    e.window.prepare(1);
    e.window.chkPKPerson->setChecked(true);

    e.window.chkQZPub->click();
    EXPECT_FALSE(e.window.chkPKPerson->isChecked());
    EXPECT_FALSE(e.window.chkPKPerson->isVisibleTo(&e.window));

    e.window.chkQZPub->click();
    EXPECT_TRUE(e.window.chkPKPerson->isVisibleTo(&e.window));
    EXPECT_EQ(e.window.fields().qzPub, false);
}

// The same code 611010 lands in KPK for one budget kind and in KFK for the other, with 0 in the
// field not used. The stored row carries number 6 and today's date, and the new obligation is
// expected to show 6 with its date locked. The remainder stays hidden, as nothing has been paid on
// an obligation not yet saved.
TEST(CommitFinEditor, NewObligationTakesTheAccountsCodeByBudgetKind)
{
    struct Case {
        const char *kind;
        QString kpk, kfk;
    };
    const Case cases[] = {{"ПКВМБ", u"611010"_s, u"0"_s}, {"ТКВМБ", u"0"_s, u"611010"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is passed to the fixture because the caches must hold it before prepare reads
        // the account.
        Editor e(QString::fromUtf8(c.kind));
        e.folder.insert("FINZB.dbf", financialRow(u"Д-1"_s, u"Ф-1"_s, qz::today(), 6, u"10.00"_s));

        e.window.prepare(1);

        EXPECT_EQ(e.window.KPK->text(), c.kpk);
        EXPECT_EQ(e.window.KFK->text(), c.kfk);
        EXPECT_EQ(e.window.BaseNum->value(), 6);
        EXPECT_FALSE(e.window.BaseDate->isEnabled());
        EXPECT_EQ(e.window.aName->text(), u"Школа"_s);
        EXPECT_FALSE(e.window.aBal->isVisibleTo(&e.window));
        EXPECT_TRUE(e.messages.shown.isEmpty());
    }
}

// The remainder shown counts the instructions paying the obligation, their
// older amount fields included.
TEST(CommitFinEditor, StoredObligationShowsWhatTheInstructionsLeave)
{
    Editor e;
    // The remainder is worked out from this 100.00 less S and S1 of the instruction below: 100.00
    // - 30.00 - 10.00 = 60.00. The 5.00 in SO is there too and does not lower the result.
    Values financial = financialRow(u"Д-1"_s, u"Ф-1"_s, qz::today(), 2, u"100.00"_s);
    financial.push_back({u"NLSK"_s, kCreditorAccount});
    financial.push_back({u"MFOK"_s, 305299});
    financial.push_back({u"FLAGS"_s, u"10"_s});
    financial.push_back({u"SO"_s, u"5.00"_s});
    e.folder.insert("FINZB.dbf", financial);
    // The instruction carries the creditor account and the number Ф-1 of the obligation above;
    // change them together, or the payment no longer belongs to it.
    e.folder.insert("QZ.dbf",
                    {{u"OP"_s, 0},
                     {u"ND"_s, u"         1"_s},
                     {u"NLSA"_s, RegisterFolder::kAccount},
                     {u"KEKV"_s, 2210},
                     {u"S"_s, u"30.00"_s},
                     {u"S1"_s, u"10.00"_s},
                     {u"NLSK"_s, kCreditorAccount},
                     {u"NDOC"_s, u"Ф-1"_s}});
    // Loading comes after both inserts, since prepare(0) opens the obligation from the loaded
    // register.
    loadFinancialObligations(e.folder.reg());

    e.window.prepare(0);

    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(e.window.aBal->text(), u"60.00"_s);
    EXPECT_FALSE(e.window.BaseNum->isEnabled());
    EXPECT_TRUE(e.window.chkQZPub->isChecked());
    // With the publishing mark set by the stored row, the personal data mark is hidden from the
    // start, without a click.
    EXPECT_FALSE(e.window.chkPKPerson->isVisibleTo(&e.window));
    // The row was given no date for Note, so the editor has to show an empty one rather than
    // today.
    EXPECT_FALSE(ui::optionalDate(e.window.Note).isValid());
    EXPECT_EQ(e.window.Note->toolTip(), u"Термін погашення попередньої оплати"_s);
    // OpenedSum keeps the full stored amount, not the 60.00 still unpaid.
    EXPECT_EQ(e.window.OpenedSum, data::Money::parse(u"100.00"));
    // The recipients of the obligation's bank are loaded.
    EXPECT_EQ(e.folder.dm().dxMemR_OTR.rowCount(), 1);
}

// The number's own list fills the number, amount and NPRZ but leaves the creditor typed before.
// Д-2 is stored in two rows, so its amount is their sum less the financial obligation: 60.00 +
// 40.00 - 30.00 = 70.00. NPRZ comes from the first of the two rows, 4. Closing the list leaves the
// typed number, a zero amount and NPRZ at 0.
TEST(CommitFinEditor, ChoiceOfTheKekvsLegalObligation)
{
    struct Case {
        const char *name;
        bool ok;
        QString nDoc, amount, bCode;
    };
    const Case cases[] = {
        {"chosen", true, u"Д-2"_s, u"70.00"_s, u"11111111"_s},
        {"closed", false, u"свій"_s, u"0.00"_s, u"11111111"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-1"_s, 2210, u"10.00"_s, 1));
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-2"_s, 2210, u"60.00"_s, 4));
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-2"_s, 2210, u"40.00"_s, 5));
        e.folder.insert("FINZB.dbf", financialRow(u"Д-2"_s, u"Ф-1"_s, qz::today(), 1, u"30.00"_s));
        loadLegalObligations(e.folder.reg());
        // Counted before the choice, because the window has a table of the same name as the
        // register's: the list must fill and close its own and leave the register's rows alone.
        const int registerRows = e.folder.dm().dxMemR_ZU.rowCount();
        e.window.prepare(1);
        e.window.KEKV->setText(u"2210"_s);
        e.window.nDoc->setText(u"свій"_s);
        e.window.bCode->setText(u"11111111"_s);

        whenListOpens(
            e.window.dxMemR_ZU, [](data::MemTable &list) { list.locate({u"NDOC"_s}, {u"Д-2"_s}); }, c.ok);
        e.window.nDocButtonClick();

        EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'\n').toStdString();
        EXPECT_EQ(e.window.nDoc->text(), c.nDoc);
        EXPECT_EQ(e.window.Amount->text(), c.amount);
        EXPECT_EQ(e.window.bCode->text(), c.bCode);
        EXPECT_EQ(e.window.NPRZ, c.ok ? 4 : 0);
        EXPECT_FALSE(e.window.dxMemR_ZU.isActive());
        EXPECT_EQ(e.folder.dm().dxMemR_ZU.rowCount(), registerRows);
    }
}

// The account's list shows obligations of different KEKVs, so the choice must bring KEKV, creditor
// and budget along with the number. No KEKV is typed before it opens.
TEST(CommitFinEditor, ChoiceOverEveryKekvTakesTheCreditorToo)
{
    Editor e;
    e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-1"_s, 2210, u"10.00"_s, 1));
    e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-7"_s, 2240, u"500.00"_s, 3));
    // The financial row is moved to KEKV 2240 to match Д-7, which leaves 500.00 - 120.50 = 379.50
    // to commit.
    e.folder.insert("FINZB.dbf", with(financialRow(u"Д-7"_s, u"Ф-1"_s, qz::today(), 1, u"120.50"_s), u"KEKV"_s, 2240));
    loadFinancialObligations(e.folder.reg());
    e.window.prepare(1);

    whenListOpens(
        e.window.dxMemR_ZU, [](data::MemTable &list) { list.locate({u"NDOC"_s}, {u"Д-7"_s}); }, true);
    e.window.SpeedButton1Click();

    EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(e.window.nDoc->text(), u"Д-7"_s);
    EXPECT_EQ(e.window.KEKV->text(), u"2240"_s);
    EXPECT_EQ(e.window.bCode->text(), u"87654321"_s);
    EXPECT_EQ(e.window.bName->text(), u"ТОВ Постачальник"_s);
    EXPECT_EQ(e.window.Amount->text(), u"379.50"_s);
    // After a choice OpenedSum follows the amount offered, unlike an edit, where it holds the
    // stored one.
    EXPECT_EQ(e.window.OpenedSum, data::Money::parse(u"379.50"));
    EXPECT_EQ(e.window.Budget->text(), u"0910000000"_s);
    EXPECT_EQ(e.window.NPRZ, 3);
}

// An edited obligation opens the list on its own legal obligation.
TEST(CommitFinEditor, ChoiceOfAnEditOpensOnItsLegalObligation)
{
    // Both buttons must find the row. The obligation sits on Д-2, the second one inserted, so a
    // list that merely opened on its first row would give Д-1 and fail.
    for (const bool wholeAccount : {false, true}) {
        SCOPED_TRACE(wholeAccount);
        Editor e;
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-1"_s, 2210, u"10.00"_s, 1));
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-2"_s, 2210, u"60.00"_s, 2));
        e.folder.insert("FINZB.dbf", financialRow(u"Д-2"_s, u"Ф-1"_s, qz::today(), 1, u"30.00"_s));
        loadFinancialObligations(e.folder.reg());
        e.window.prepare(0);
        QString openedOn;

        // An empty choose leaves the row where the list put it, and closing without a choice must
        // keep the number as it was.
        whenListOpens(e.window.dxMemR_ZU, {}, false, &openedOn);
        if (wholeAccount)
            e.window.SpeedButton1Click();
        else
            e.window.nDocButtonClick();

        EXPECT_EQ(openedOn, u"Д-2"_s);
        EXPECT_EQ(e.window.nDoc->text(), u"Д-2"_s);
    }
}

// A field that refuses its value lets the list that would fill it open; the
// field is checked on what the list left once the focus moves on.
TEST(CommitFinEditor, AListRunsFromAFieldThatRefusesItsValue)
{
    // The widgets are reached through functions because the table of cases is built before any
    // window exists, and each case gets a new one.
    const auto number = [](TfrmCommitFin &w) -> QWidget * { return w.nDoc; };
    const auto amount = [](TfrmCommitFin &w) -> QWidget * { return w.Amount; };
    const auto accountList = [](TfrmCommitFin &w) -> QAbstractButton * { return w.SpeedButton1; };
    const auto numberList = [](TfrmCommitFin &w) -> QAbstractButton * { return w.nDoc->button(); };
    struct Case {
        const char *name;
        std::function<QWidget *(TfrmCommitFin &)> field; // left empty
        std::function<QAbstractButton *(TfrmCommitFin &)> list;
        bool chosen; // Д-7 of the account's list, Д-1 of the number's
        QString nDoc, amount;
        QStringList shown;
        std::function<QWidget *(TfrmCommitFin &)> focus;
    };
    const auto dateDocF = [](TfrmCommitFin &w) -> QWidget * { return w.DateDocF; };
    const Case cases[] = {
        {"the account's list from the empty number", number, accountList, true, u"Д-7"_s, u"500.00"_s, {}, dateDocF},
        {"the number's list from the empty amount", amount, numberList, true, u"Д-1"_s, u"10.00"_s, {}, dateDocF},
        {"the account's list closed: the number is still asked for",
         number,
         accountList,
         false,
         QString(),
         u"0.00"_s,
         {u"error: Не задано номер документу зобов\"язання !"_s},
         number},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-1"_s, 2210, u"10.00"_s, 1));
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-7"_s, 2240, u"500.00"_s, 3));
        e.window.prepare(1);
        // KEKV 2210 limits the number's list to Д-1, while the account's list still holds both
        // obligations. No financial rows are inserted, so the amounts offered are the full 10.00
        // and 500.00.
        e.window.KEKV->setText(u"2210"_s);
        e.window.Amount->setText(u"0.00"_s);
        e.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
        // The field takes the focus while empty or zero, so the mouse click on the list button
        // comes while its value would be refused.
        c.field(e.window)->setFocus();
        QApplication::processEvents();

        whenListOpens(
            e.window.dxMemR_ZU,
            [](data::MemTable &list) {
                // One chooser serves both lists: the account's has a row of 2240 and stops at Д-7,
                // the number's has none and falls back to 2210, Д-1.
                if (!list.locate({u"KEKV"_s}, {2240}))
                    list.locate({u"KEKV"_s}, {2210});
            },
            c.chosen);
        QTest::mouseClick(c.list(e.window), Qt::LeftButton);
        // The window must be active again after the modal list, or the focus move below would not
        // count as leaving the field.
        e.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
        e.window.DateDocF->setFocus();
        // The second pass handles what the first one queues, such as a message followed by the
        // focus going back.
        QApplication::processEvents();
        QApplication::processEvents();

        // Comparing the whole list also proves that opening the list raised no error of its own:
        // the closed case expects a single message, from the later focus move.
        EXPECT_EQ(e.messages.shown, c.shown);
        EXPECT_EQ(e.window.nDoc->text(), c.nDoc);
        EXPECT_EQ(e.window.Amount->text(), c.amount);
        EXPECT_EQ(QApplication::focusWidget(), c.focus(e.window));
    }
}

// The recipient picked for the account brings its code, name and bank at
// once: a name typed before is replaced, not added to.
TEST(CommitFinEditor, ThePickedCreditorComesWithItsNameAndBank)
{
    // The account has 305299 within it, yet the bank expected after the pick is the 0 stored in
    // Mfop: the code comes from the recipient's row and is not worked out from the account.
    const QString bankZeroAccount = u"UA213052990000026009876543210"_s;
    struct Case {
        const char *name;
        QString mfo; // typed before the pick
        QString account, code, creditor, mfoAfter;
    };
    const Case cases[] = {
        {"a recipient of the bank typed", u"305299"_s, kCreditorAccount, u"87654321"_s, u"ТОВ Постачальник"_s,
         u"305299"_s},
        {"a recipient stored without a bank code", QString(), bankZeroAccount, u"11111111"_s, u"Школа"_s, u"0"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        sql::Query add(&e.folder.dm().ADOConnection1);
        add.setSql(uR"(INSERT INTO "Otrim.dbf" (Mfop, Scep, Kokpo, Polut, Name, Tag))"
                   uR"( VALUES (0, :scep, '11111111', 'Школа', 'Школа', 0))"_s);
        add.setParameter(u"scep", bankZeroAccount);
        add.execute();
        e.window.prepare(1);
        // The bank typed here decides which recipient the pick stands on, as the timer below
        // presses OK without moving the row.
        e.window.bMFO->setText(c.mfo);
        e.window.bName->setText(u"ТОВ"_s);
        QTimer::singleShot(0, [] {
            auto *pick = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(pick, nullptr);
            pick->findChild<QPushButton *>(u"bOK"_s)->click();
            // A list still open would keep bAccountButtonClick from returning, so it is rejected
            // after recording the failure and the test ends instead of hanging.
            if (pick->isVisible()) {
                ADD_FAILURE() << "the list stayed open";
                pick->reject();
            }
        });

        e.window.bAccountButtonClick();

        EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'\n').toStdString();
        EXPECT_EQ(e.window.bAccount->text(), c.account);
        EXPECT_EQ(e.window.bCode->text(), c.code);
        EXPECT_EQ(e.window.bName->text(), c.creditor);
        EXPECT_EQ(e.window.bpMFO->text(), u"Банк кредитора"_s);
        EXPECT_EQ(e.window.bMFO->text(), c.mfoAfter);
    }
}

TEST(CommitFinEditor, AnAccountWithoutLegalObligationsSaysSo)
{
    Editor e;
    e.window.prepare(1);

    // No answer is queued, since with no legal obligations the window must give the message
    // instead of opening a list.
    e.window.SpeedButton1Click();

    EXPECT_EQ(e.messages.shown,
              QStringList{u"message: Відсутні юридичні зобов\"язання по рахунку "_s + RegisterFolder::kAccount});
}

// Saving a new obligation writes the row and leaves the window ready for the next one. The legal
// obligation is 500.00, exactly the amount typed, so the save is not stopped by the limit.
TEST(CommitFinEditor, SaveOfANewOneStaysWithTheRegistersFund)
{
    Editor e;
    e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-1"_s, 2210, u"500.00"_s, 1));
    loadFinancialObligations(e.folder.reg());
    // The register's account is not in the accounts cache: closed there.
    e.folder.dm().dxMemR_ACC.first();
    e.folder.dm().dxMemR_ACC.deleteCurrent();
    e.window.prepare(1);
    TfrmCommitFin &w = e.window;
    // KPK is typed by hand because the account's row has just been removed from the cache.
    w.KPK->setText(u"611010"_s);
    typeNewObligation(w);

    w.bSave->click();

    EXPECT_EQ(e.messages.shown,
              QStringList{u"message: Додано запис за №1 від %1."_s.arg(qz::today().toString(u"dd.MM.yyyy"_s))});
    const ReadBack stored = readBack(e.folder.file(u"FINZB.DBF"_s));
    ASSERT_EQ(stored.live.size(), 1u);
    EXPECT_EQ(stored.live[0].at(u"SK"_s), "1");
    // Note was left without a date, which is stored as eight blanks.
    EXPECT_EQ(stored.live[0].at(u"NOTE"_s), "        ");
    // Rejected is also the result a dialog starts with, so this shows that the save did not accept
    // and close the window.
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // What belongs to the one saved is cleared, while KEKV stays for the next entry and the date
    // is today again.
    EXPECT_TRUE(w.nDoc->text().isEmpty());
    EXPECT_TRUE(w.bAccount->text().isEmpty());
    EXPECT_EQ(w.Amount->text(), u"0.00"_s);
    EXPECT_EQ(ui::optionalDate(w.Daterz), qz::today());
    EXPECT_EQ(w.KEKV->text(), u"2210"_s);
}

// A refused save leaves the window open, the focus on the field at fault.
TEST(CommitFinEditor, ARefusedSaveGivesTheFocusToTheFieldAtFault)
{
    // Each case spoils one value of an otherwise complete obligation, so the single error can come
    // from that value alone. The focus need not land on the field changed: a bad account leads to
    // the bank code, and a prepayment of 600.00 against 500.00 leads to the amount.
    struct Case {
        const char *name;
        std::function<void(TfrmCommitFin &)> spoil;
        std::function<QWidget *(TfrmCommitFin &)> focus;
    };
    const Case cases[] = {
        {"an account its bank refuses",
         [](TfrmCommitFin &w) { w.bAccount->setText(u"UA223052990000026001234567891"_s); },
         [](TfrmCommitFin &w) -> QWidget * { return w.bMFO; }},
        {"no amount", [](TfrmCommitFin &w) { w.Amount->setText(u"0.00"_s); },
         [](TfrmCommitFin &w) -> QWidget * { return w.Amount; }},
        {"a prepayment over the amount", [](TfrmCommitFin &w) { w.cS1->setText(u"600.00"_s); },
         [](TfrmCommitFin &w) -> QWidget * { return w.Amount; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.folder.insert("URZB.dbf", legalWithCreditor(u"Д-1"_s, 2210, u"500.00"_s, 1));
        e.window.prepare(1);
        TfrmCommitFin &w = e.window;
        typeNewObligation(w);
        c.spoil(w);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The focus starts on a button that no case expects, so finding it on the field proves
        // that the refused save moved it.
        w.bCancel->setFocus();

        w.acSaveExecute();

        // Stops the case here if the count differs, as the next line reads the first message.
        ASSERT_EQ(e.messages.shown.size(), 1);
        EXPECT_TRUE(e.messages.shown[0].startsWith(u"error: "_s));
        EXPECT_EQ(QApplication::focusWidget(), c.focus(w));
        EXPECT_EQ(w.result(), QDialog::Rejected);
        // A refusal must come before the write: the register has no live rows afterwards.
        EXPECT_TRUE(readBack(e.folder.file(u"FINZB.DBF"_s)).live.empty());
    }
}

// Leaving the creditor's name keeps the recipients dictionary; an empty
// name or account keeps nothing and says nothing.
TEST(CommitFinEditor, LeavingTheNameKeepsTheRecipient)
{
    // A recipient is told by account and code together. The same pair with a new name renames the
    // stored row, leaving 1 row, while the same account with code 12345678 adds a second.
    struct Case {
        const char *name;
        QString account, code, typed;
        int rows;
        QByteArray storedName; // of the last row
    };
    const Case cases[] = {
        {"renamed", kCreditorAccount, u"87654321"_s, u"ТОВ Постачальник-2"_s, 1, "ТОВ Постачальник-2"},
        {"added", kCreditorAccount, u"12345678"_s, u"Школа"_s, 2, "Школа"},
        {"no name", kCreditorAccount, u"12345678"_s, QString(), 1, "ТОВ Постачальник"},
        {"no account", QString(), u"12345678"_s, u"Школа"_s, 1, "ТОВ Постачальник"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.window.prepare(1);
        e.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
        e.window.bMFO->setText(u"305299"_s);
        e.window.bAccount->setText(c.account);
        e.window.bCode->setText(c.code);
        // The bank was set without leaving its field, so its recipients are loaded by a direct
        // call before the name is compared with them.
        dictionaries::RefillRecipients(e.folder.dm(), u"305299"_s, dictionaries::MissingRecipients::Fail);
        e.window.bName->setFocus();
        QApplication::processEvents();
        // Typed after the field has the focus, so that leaving it below is what hands over the new
        // name.
        e.window.bName->setText(c.typed);

        e.window.chkQZPub->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();

        EXPECT_TRUE(e.messages.shown.isEmpty()) << e.messages.shown.join(u'\n').toStdString();
        const ReadBack stored = readBack(e.folder.file(u"NDI/Otrim.dbf"_s));
        // The count is asserted first because back() needs at least one row.
        ASSERT_EQ(int(stored.live.size()), c.rows);
        // trimmed drops the blanks that pad a DBF text field, and the expected name goes through
        // cp866Field to be compared in the encoding of the file.
        EXPECT_EQ(stored.live.back().at(u"POLUT"_s).trimmed(), cp866Field(QString::fromUtf8(c.storedName), 0));
    }
}
