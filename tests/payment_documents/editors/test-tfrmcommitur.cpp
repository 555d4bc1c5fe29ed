/*
 * Drives the TfrmCommitUr window over the DBF tables of a RegisterFolder. Rows are inserted first,
 * prepare() fills the widgets, then a test types, clicks or saves, and the outcome is read from
 * the widgets, the recorded messages or URZB.DBF read back. prepare(1) begins a new obligation and
 * prepare(0) opens the stored one, which loadLegalObligations must have loaded before. Every test,
 * and every case of a table, builds its own LegalEditor, so no rows or typed values carry over.
 */
#include "payment_documents/obligationfixture.h"
#include "payment_documents/registerfixture.h"

#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/tfrmcommitur.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace payment_documents;
using namespace registertests;
using namespace obligationtests;
using namespace Qt::StringLiterals;

namespace {

// Members are built in the order they are declared: the window takes folder.reg(), so the folder
// must come before it and is destroyed after it. The messages recorder is likewise in place for
// the whole life of the window. The caches are filled in the constructor's body, which is still
// ahead of any prepare().
struct LegalEditor {
    explicit LegalEditor(const QString &budgetKind = u"ПКВМБ"_s)
        : window(folder.reg())
    {
        giveEditorCaches(folder, budgetKind);
    }

    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    TfrmCommitUr window;
};

} // namespace

TEST(CommitUrEditor, NewObligationOfADaysRegister)
{
    struct Case {
        const char *kind;
        bool functional;
        QString kpk, kfk;
    };
    // The same code 611010 lands in KPK for the first two budget kinds and in KFK for the third.
    // The field that is not used reads "0" and is hidden.
    const Case cases[] = {
        {"ПКВМБ", false, u"611010"_s, u"0"_s},
        {"ДБ", false, u"611010"_s, u"0"_s},
        {"ТКВМБ", true, u"0"_s, u"611010"_s},
    };
    const QDate day(2026, 2, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        LegalEditor e(QString::fromUtf8(c.kind));
        e.folder.insert("URZB.dbf", legalRow(u"Д-1"_s, day, 4, u"10.00"_s));
        // The row of the day before has the higher register number, 9, yet 4 is expected in
        // BaseNum: the number comes from the register of the chosen day, not from the largest one
        // stored.
        e.folder.insert("URZB.dbf", legalRow(u"Д-2"_s, day.addDays(-1), 9, u"10.00"_s));
        // The period must be set before prepare(), which takes the day from it and then locks
        // BaseDate.
        e.folder.reg().periodKind = PeriodKind::Day;
        e.folder.reg().stDa = day;

        e.window.prepare(1);

        EXPECT_EQ(e.window.BaseDate->date(), day);
        EXPECT_FALSE(e.window.BaseDate->isEnabled());
        EXPECT_EQ(e.window.DateDoc->date(), day);
        EXPECT_EQ(e.window.DatePoch->date(), day);
        // The proposed term is the last day of the month: 10 February 2026 gives 28 February.
        EXPECT_EQ(e.window.DateTerm->date(), QDate(2026, 2, 28));
        EXPECT_EQ(e.window.BaseNum->value(), 4);
        EXPECT_EQ(e.window.aAccount->text(), RegisterFolder::kAccount);
        EXPECT_EQ(e.window.Budget->text(), u"0910000000"_s);
        EXPECT_EQ(e.window.kvk->text(), u"750"_s);
        EXPECT_EQ(e.window.Kpol->text(), u"1234"_s);
        EXPECT_EQ(e.window.KPK->text(), c.kpk);
        EXPECT_EQ(e.window.KFK->text(), c.kfk);
        EXPECT_EQ(e.window.KFK->isVisibleTo(&e.window), c.functional);
        EXPECT_EQ(e.window.KPK->isVisibleTo(&e.window), !c.functional);
        EXPECT_FALSE(e.window.aBal->isVisibleTo(&e.window));
        EXPECT_TRUE(e.messages.shown.isEmpty());
    }
}

TEST(CommitUrEditor, StoredObligationShowsWhatIsLeftOfIt)
{
    const QDate day = qz::today();
    struct Case {
        const char *financial;
        QString shown;
        bool red;
    };
    // The balance is the legal sum less the financial one: 100.00 - 40.50 = 59.50, and 100.00 -
    // 1100.00 = -1000.00, which is shown with its thousands grouped and in red.
    const Case cases[] = {{"40.50", u"59.50"_s, false}, {"1100.00", u"-1 000.00"_s, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.financial);
        LegalEditor e;
        e.folder.insert("URZB.dbf", legalRow(u"Д-1"_s, day, 3, u"100.00"_s));
        // Both rows carry the number Д-1, and the balance below depends on that link.
        e.folder.insert("FINZB.dbf", financialRow(u"Д-1"_s, u"Ф-1"_s, day, 3, QString::fromLatin1(c.financial)));
        loadLegalObligations(e.folder.reg());

        e.window.prepare(0);

        EXPECT_TRUE(e.window.aBal->isVisibleTo(&e.window));
        EXPECT_EQ(e.window.aBal->text(), c.shown);
        EXPECT_EQ(e.window.aBal->styleSheet().contains(u"red"_s), c.red);
        EXPECT_FALSE(e.window.BaseNum->isEnabled());
        EXPECT_EQ(e.window.BaseNum->value(), 3);
        EXPECT_EQ(e.window.nDoc->text(), u"Д-1"_s);
        EXPECT_EQ(e.window.KPK->text(), u"611010"_s);
        EXPECT_EQ(e.window.KFK->text(), u"0"_s);
        EXPECT_EQ(e.window.Amount->text(), u"100.00"_s);
    }
}

TEST(CommitUrEditor, CountersFollowTheNumberAndTheConditions)
{
    LegalEditor e;
    e.window.prepare(1);
    e.window.nDoc->setText(u"ЮЗ-17"_s);
    // The counter counts characters, not bytes: ЮЗ-17 is five, though its Cyrillic letters take
    // two bytes each in UTF-8.
    EXPECT_EQ(e.window.LabelNDocLength->text(), u"( 5 / 32 )"_s);

    e.window.Note->setFocus();
    QTest::keyClicks(e.window.Note, QString(149, u'x'));
    EXPECT_EQ(e.window.LabelNoteLength->text(), u"( 149 / 150 )"_s);
    // One place is left after 149 characters, so "a" becomes the 150th and "b" is dropped. Real
    // key presses are sent so that the limit acts as it does on typing.
    QTest::keyClicks(e.window.Note, u"ab"_s);
    EXPECT_EQ(e.window.Note->toPlainText(), QString(149, u'x') + u'a');
    EXPECT_EQ(e.window.LabelNoteLength->text(), u"( 150 / 150 )"_s);
}

TEST(CommitUrEditor, SaveOfANewOneStaysForTheNextOfTheRegister)
{
    LegalEditor e;
    loadLegalObligations(e.folder.reg());
    e.window.prepare(1);
    e.window.KEKV->setText(u"2210"_s);
    e.window.nDoc->setText(u"ЮЗ-1"_s);
    e.window.Amount->setText(u"250.00"_s);
    e.window.cS1->setText(u"50.00"_s);
    e.window.edtOZNTN->setText(u"UA-2026-01"_s);
    e.window.Note->setPlainText(u"Умови"_s);

    e.window.bSave->click();

    const ReadBack stored = readBack(e.folder.file(u"URZB.DBF"_s));
    ASSERT_EQ(stored.live.size(), 1u);
    // The account's fund is the register's, whatever row the accounts cache is on.
    EXPECT_EQ(stored.live[0].at(u"SK"_s), "1");
    EXPECT_EQ(stored.live[0].at(u"S"_s).trimmed(), "250.00");
    // Rejected is also the result a QDialog starts with, so here it means that the save did not
    // accept the dialog.
    EXPECT_EQ(e.window.result(), QDialog::Rejected);
    // What belongs to one obligation is emptied, while KEKV and the register number stay for the
    // next entry.
    EXPECT_TRUE(e.window.nDoc->text().isEmpty());
    EXPECT_TRUE(e.window.Note->toPlainText().isEmpty());
    EXPECT_TRUE(e.window.edtOZNTN->text().isEmpty());
    EXPECT_EQ(e.window.Amount->text(), u"0.00"_s);
    EXPECT_EQ(e.window.KEKV->text(), u"2210"_s);
    EXPECT_EQ(e.window.BaseNum->value(), 1);
}

// Another program began the account's register of the day after the editor
// proposed a number: the obligation joins that register, and so does the
// next one.
TEST(CommitUrEditor, ARegisterBegunMeanwhileIsJoined)
{
    LegalEditor e;
    loadLegalObligations(e.folder.reg());
    e.window.prepare(1);
    ASSERT_EQ(e.window.BaseNum->value(), 1);
    // These rows appear after number 1 was proposed: register 1 now belongs to yesterday and
    // today's register is 2, so saving under the proposed number would put the obligation in the
    // wrong day's register.
    e.folder.insert("URZB.dbf", legalRow(u"Д-0"_s, qz::today().addDays(-1), 1, u"10.00"_s));
    e.folder.insert("URZB.dbf", legalRow(u"Д-1"_s, qz::today(), 2, u"10.00"_s));
    for (const char16_t *nDoc : {u"ЮЗ-1", u"ЮЗ-2"}) {
        e.window.KEKV->setText(u"2210"_s);
        e.window.nDoc->setText(QString::fromUtf16(nDoc));
        e.window.Amount->setText(u"250.00"_s);
        e.window.bSave->click();
    }

    const ReadBack stored = readBack(e.folder.file(u"URZB.DBF"_s));
    ASSERT_EQ(stored.live.size(), 4u);
    // Rows 0 and 1 are the inserted ones. Since one of them is in register 1 and the other already
    // in register 2, the saved rows are second and third in their register, and NP equals the
    // index here.
    for (size_t i : {2, 3}) {
        EXPECT_EQ(stored.live[i].at(u"NREE"_s).trimmed(), "2");
        EXPECT_EQ(stored.live[i].at(u"NP"_s).trimmed(), QByteArray::number(qsizetype(i)));
    }
    EXPECT_EQ(e.window.BaseNum->value(), 2);
}

// A refused save leaves the window open, the focus on the field at fault.
TEST(CommitUrEditor, ARefusedSaveGivesTheFocusToTheFieldAtFault)
{
    struct Case {
        const char *name;
        QString amount, prepayment;
        std::function<QWidget *(TfrmCommitUr &)> focus;
    };
    const Case cases[] = {
        {"no amount", u"0.00"_s, u"0.00"_s, [](TfrmCommitUr &w) -> QWidget * { return w.Amount; }},
        {"a prepayment over the amount", u"250.00"_s, u"300.00"_s, [](TfrmCommitUr &w) -> QWidget * { return w.cS1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegalEditor e;
        e.window.prepare(1);
        e.window.KEKV->setText(u"2210"_s);
        e.window.nDoc->setText(u"ЮЗ-1"_s);
        e.window.Amount->setText(c.amount);
        e.window.cS1->setText(c.prepayment);
        // QApplication::focusWidget() reports a widget only while its window is active, so the
        // window has to be shown and activated before the focus can be checked.
        e.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
        // The focus starts on a button that no case expects, so finding it on Amount or cS1 proves
        // that the refused save moved it.
        e.window.bCancel->setFocus();

        e.window.acSaveExecute();

        ASSERT_EQ(e.messages.shown.size(), 1);
        EXPECT_TRUE(e.messages.shown[0].startsWith(u"error: "_s));
        EXPECT_EQ(QApplication::focusWidget(), c.focus(e.window));
        EXPECT_EQ(e.window.result(), QDialog::Rejected);
        EXPECT_TRUE(readBack(e.folder.file(u"URZB.DBF"_s)).live.empty());
    }
}

TEST(CommitUrEditor, SaveOfAnEditCloses)
{
    LegalEditor e;
    e.folder.insert("URZB.dbf", legalRow(u"Д-1"_s, qz::today(), 3, u"100.00"_s));
    loadLegalObligations(e.folder.reg());
    e.window.prepare(0);
    e.window.Amount->setText(u"120.00"_s);

    e.window.bSave->click();

    EXPECT_EQ(e.messages.shown, QStringList());
    // Unlike the save of a new obligation, which keeps the window for the next one, the save of an
    // edit accepts the dialog.
    EXPECT_EQ(e.window.result(), QDialog::Accepted);
    const ReadBack stored = readBack(e.folder.file(u"URZB.DBF"_s));
    // A single live row shows that the edit replaced the stored obligation and did not add a
    // second.
    ASSERT_EQ(stored.live.size(), 1u);
    EXPECT_EQ(stored.live[0].at(u"S"_s).trimmed(), "120.00");
}
