/*
 * Drives the list of payment purposes and its text editor through real widget events, then checks
 * what they return, show and store. ShowBnp and PickBnpText hold the caller while their window is
 * open, so a test first queues its steps with whenOpen; the steps run inside the modal loop and
 * must end by closing the window, or the test hangs. PurposeFolder supplies the table and reads it
 * back through stored(), while RecordingMessages answers the questions and keeps the texts shown.
 */
#include "payment_documents/purposes/tfrmbnp.h"
#include "payment_documents/purposes/tfrmbnpedit.h"

#include "payment_documents/purposefixture.h"

#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "support/printers.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace payment_documents;
using purposetests::PurposeFolder;
using purposetests::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the group, number and text only; rows read back with stored() are compared on five values,
// the last two of them empty.
Row purposeRow(const char *group, const char *number, const QString &text)
{
    return {QString::fromUtf8(group), QString::fromUtf8(number), text};
}

// Null when no modal window is open or when the active one is of another class, such as the
// editor.
dictionaries::DictionaryWindow *listWindow()
{
    return qobject_cast<dictionaries::DictionaryWindow *>(QApplication::activeModalWidget());
}

// Runs `step` on the modal window once it is open.
template <class Window>
void whenOpen(std::function<void(Window &window)> step)
{
    // The zero timer fires only when an event loop runs, which is normally the loop of the window
    // opened next, so whenOpen has to precede the opening call. The step is captured by copy
    // because whenOpen has returned by then.
    QTimer::singleShot(0, [step] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        // Leaves only this lambda on failure; the test itself goes on, and a window of another
        // class then stays open.
        ASSERT_NE(window, nullptr);
        step(*window);
    });
}

void click(QWidget *window, const char *name)
{
    // The child is used without a null check, so the name must be that of an existing button.
    window->findChild<QPushButton *>(QLatin1String(name))->click();
    QApplication::processEvents();
}

void trigger(QWidget *window, const char *name)
{
    window->findChild<QAction *>(QLatin1String(name))->trigger();
    QApplication::processEvents();
}

// Reads the list's memory table, not the painted grid, and gives one "number text" string per row
// in table order, such as "1 Податок".
QStringList listTexts(const dictionaries::DictionaryWindow &window)
{
    const data::MemTable &list = *window.spec().cache;
    QStringList texts;
    for (int i = 0; i < list.rowCount(); ++i)
        texts << list.value(i, u"NOM").toString() + u' ' + list.value(i, u"NAP").toString();
    return texts;
}

// Saves `text` in the edit dialog the next step opens.
void saveInEditor(const QString &text)
{
    // The queued step waits for the dialog, so call this before the action that opens it. The text
    // is captured by value to outlive the caller's argument.
    whenOpen<TfrmBnpEdit>([text](TfrmBnpEdit &editor) {
        editor.findChild<QPlainTextEdit *>(u"Memo1"_s)->setPlainText(text);
        click(&editor, "bSave");
    });
}

enum class Action { Enter, DoubleClick, Ok, Close, Escape };

// Performs one way of leaving or confirming the list. Enter and DoubleClick work on the current
// row, so set that row first.
void act(dictionaries::DictionaryWindow &window, Action action)
{
    QTableView *view = window.grid()->view();
    switch (action) {
    case Action::Enter:
        // The key is sent to the view, which gets the focus first as it would under a user's hand.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        break;
    case Action::DoubleClick: {
        // Aims at the middle of column 2 in the current row; the column has to be visible for the
        // rectangle to hold a point.
        const QModelIndex index = view->model()->index(window.spec().cache->currentRow(), 2);
        const QPoint point = view->visualRect(index).center();
        // A real double click arrives as a plain click followed by the double-click event, and
        // QTest sends just what it is told, so both are sent.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
        break;
    }
    case Action::Ok:
        click(&window, "bOK");
        break;
    case Action::Close:
        click(&window, "bCancel");
        break;
    case Action::Escape:
        QTest::keyClick(&window, Qt::Key_Escape);
        break;
    }
    QApplication::processEvents();
}

TEST(ShowBnp, AMissingFileIsSaidAndOpensNothing)
{
    // The false argument sets up the folder without the table, which the expected message then
    // names.
    PurposeFolder folder({}, false);
    testsupport::RecordingMessages messages;
    // Starts with an old text so that the empty result below proves ShowBnp cleared it even though
    // no window opened.
    QString chosen = u"старий"_s;
    EXPECT_FALSE(ShowBnp(folder.dm(), bnpmode::Pick, &chosen));
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(messages.shown,
              QStringList{u"message: Файл Bnp.dbf не знайдено!\rПеревірте його існування в папці "_s
                          + QDir::toNativeSeparators(folder.ndiDir())});
}

// Each way of closing the list in pick mode is paired with the result and the text it must give.
// Confirming an empty list still returns true, with an empty text, so the result alone does not
// tell that a row was picked.
TEST(ShowBnp, APickGivesTheTextOfTheRowItClosesOn)
{
    const std::vector<Row> rows = {purposeRow("3", "1", u"Податок"_s),
                                   purposeRow("0", "4", u"Оплата за зобов\"язанням"_s)};
    struct Case {
        const char *what;
        bool empty;
        Action action;
        bool result;
        QString text;
    };
    const Case cases[] = {
        {"OK", false, Action::Ok, true, u"Оплата за зобов\"язанням"_s},
        {"Enter", false, Action::Enter, true, u"Оплата за зобов\"язанням"_s},
        {"double click", false, Action::DoubleClick, true, u"Оплата за зобов\"язанням"_s},
        {"Закрити", false, Action::Close, false, QString()},
        {"Esc", false, Action::Escape, false, QString()},
        {"OK on an empty list", true, Action::Ok, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PurposeFolder folder(c.empty ? std::vector<Row>{} : rows);
        // Starts as true so that the check after the call also fails if the queued step never ran.
        bool toolBarShown = true;
        whenOpen<dictionaries::DictionaryWindow>([&](dictionaries::DictionaryWindow &window) {
            toolBarShown = window.findChild<QToolBar *>(u"ToolBar1"_s)->isVisible();
            // Row 1 is the second purpose, so a pick that wrongly took the first row would give
            // "Податок". The empty list has no such row to select.
            if (!c.empty)
                window.spec().cache->setCurrentRow(1);
            act(window, c.action);
        });
        // The old text must be replaced on cancelling too: the Закрити and Esc cases expect an
        // empty string, not "старий".
        QString chosen = u"старий"_s;
        EXPECT_EQ(ShowBnp(folder.dm(), bnpmode::Pick, &chosen), c.result);
        EXPECT_EQ(chosen, c.text);
        EXPECT_FALSE(toolBarShown);
    }
}

// Runs delete, add and edit in one session and takes a snapshot of the list after each. The
// snapshots are compared once the window has closed, and the table is read back last to show that
// the same changes reached it.
TEST(ShowBnp, TheListWritesEachChangeToTheTableFirst)
{
    PurposeFolder folder({purposeRow("3", "1", u"Податок"_s), purposeRow("0", "5", u"Наш текст"_s)});
    testsupport::RecordingMessages messages;
    QStringList tools;
    QStringList afterGroupThree, afterDelete, afterAdd, afterEdit;
    bool stillOpen = false;
    whenOpen<dictionaries::DictionaryWindow>([&](dictionaries::DictionaryWindow &window) {
        for (QAction *action : window.findChild<QToolBar *>(u"ToolBar1"_s)->actions())
            tools << action->objectName();
        data::MemTable &list = *window.spec().cache;
        const std::vector<ui::GridColumn> &columns = window.grid()->columns();
        // The first column's image function gives 3 for the group 3 row and -1, no image, for the
        // group 0 row.
        EXPECT_EQ(columns.front().image(list, 0), 3); // group 3 is marked
        EXPECT_EQ(columns.front().image(list, 1), -1);

        act(window, Action::Enter); // does nothing in the list
        stillOpen = listWindow() == &window;

        list.setCurrentRow(0);
        trigger(&window, "ToolButtonDelete"); // a group-3 row stays, unasked
        afterGroupThree = listTexts(window);

        list.setCurrentRow(1);
        // The answer is supplied only now, for the one question expected. Had the group 3 row
        // asked as well, the recorded list of messages would hold two questions.
        messages.answers = {true};
        trigger(&window, "ToolButtonDelete");
        afterDelete = listTexts(window);

        // Queued before the trigger, because the add action does not return until the editor is
        // closed.
        saveInEditor(u"Новий \"текст\" м'ясо"_s);
        trigger(&window, "ToolButtonAdd");
        afterAdd = listTexts(window);

        // No row is selected between adding and editing, so this also checks that the added row is
        // the current one. The spaces around the text must be gone from the result.
        saveInEditor(u"  Виправлений текст  "_s);
        trigger(&window, "ToolButtonEdit");
        afterEdit = listTexts(window);
        click(&window, "bOK");
    });
    EXPECT_TRUE(ShowBnp(folder.dm(), bnpmode::List));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(tools,
              (QStringList{u"ToolButtonAdd"_s, u"ToolButtonEdit"_s, u"ToolButtonDelete"_s, u"ToolButtonHelp"_s}));
    EXPECT_EQ(afterGroupThree, (QStringList{u"1 Податок"_s, u"5 Наш текст"_s}));
    EXPECT_EQ(afterDelete, QStringList{u"1 Податок"_s});
    // With number 5 deleted, 1 is the only number left and the new row gets 2.
    EXPECT_EQ(afterAdd, (QStringList{u"1 Податок"_s, u"2 Новий \"текст\" м'ясо"_s}));
    EXPECT_EQ(afterEdit, (QStringList{u"1 Податок"_s, u"2 Виправлений текст"_s}));
    EXPECT_EQ(messages.shown,
              QStringList{u"question: Ви бажаєте вилучити запис \r з довідника призначень платежу ?"_s});
    EXPECT_EQ(folder.stored(),
              (std::vector<Row>{{u"3"_s, u"1"_s, u"Податок"_s, QString(), QString()},
                                {u"0"_s, u"2"_s, u"Виправлений текст"_s, QString(), QString()}}));
}

TEST(ShowBnp, InsAddsAndCtrlDelDeletesInTheList)
{
    PurposeFolder folder({purposeRow("0", "1", u"Наш текст"_s)});
    testsupport::RecordingMessages messages;
    bool editorOpened = false;
    whenOpen<dictionaries::DictionaryWindow>([&](dictionaries::DictionaryWindow &window) {
        window.activateWindow(); // shortcuts act in the active window
        QApplication::processEvents();
        QTableView *view = window.grid()->view();
        view->setFocus();
        // Queued before Insert is pressed. Rejecting the editor adds no row, so the purpose from
        // the folder is still there for Ctrl+Del.
        whenOpen<TfrmBnpEdit>([&](TfrmBnpEdit &editor) {
            editorOpened = true;
            editor.reject();
        });
        QTest::keyClick(view, Qt::Key_Insert);
        // The editor took the activation while it was open; without giving it back, the Ctrl+Del
        // shortcut would not reach the list.
        window.activateWindow();
        QApplication::processEvents();
        view->setFocus();
        // No answer is supplied, so the test checks only that the question was asked, not what
        // happened to the row.
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::processEvents();
        click(&window, "bCancel");
    });
    ShowBnp(folder.dm(), bnpmode::List);
    EXPECT_TRUE(editorOpened);
    EXPECT_EQ(messages.shown,
              QStringList{u"question: Ви бажаєте вилучити запис \r з довідника призначень платежу ?"_s});
}

TEST(ShowBnp, EditingAnEmptyListOpensNothing)
{
    PurposeFolder folder({});
    bool editorOpened = false;
    whenOpen<dictionaries::DictionaryWindow>([&](dictionaries::DictionaryWindow &window) {
        // A plain timer is used because whenOpen fails when it finds no editor, and here finding
        // none is the expected result. The cast then gives null, as the list is the active modal
        // window. If an editor did open, rejecting it would keep the test from hanging.
        QTimer::singleShot(0, [&] {
            if (auto *editor = qobject_cast<TfrmBnpEdit *>(QApplication::activeModalWidget())) {
                editorOpened = true;
                editor->reject();
            }
        });
        trigger(&window, "ToolButtonEdit");
        click(&window, "bCancel");
    });
    EXPECT_FALSE(ShowBnp(folder.dm(), bnpmode::List));
    EXPECT_FALSE(editorOpened);
}

// The picked text loses its leading space, and its line break goes without a space in its place: "
// Оплата\r\nпослуг" becomes "Оплатапослуг". Closing the list gives nullopt, which stays distinct
// from a picked empty text.
TEST(EditorPurposeButtons, PickTakesTheTextTidied)
{
    PurposeFolder folder({purposeRow("0", "1", u" Оплата\r\nпослуг"_s)});
    struct Case {
        const char *what;
        Action action;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"OK", Action::Ok, u"Оплатапослуг"_s},
        {"Закрити", Action::Close, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        whenOpen<dictionaries::DictionaryWindow>(
            [&](dictionaries::DictionaryWindow &window) { act(window, c.action); });
        EXPECT_EQ(PickBnpText(folder.dm()), c.text);
    }
}

// Covers the three outcomes of saving a text. No leaves the table alone and shows nothing more;
// Yes adds a row numbered 2 after the existing 1 and confirms it; a text of 421 characters, one
// above the limit of 420, brings the length error and then the message that nothing was saved.
TEST(EditorPurposeButtons, SaveAsksStoresAndSaysHowItWent)
{
    const QString question = u"question: Ви бажаєте внести призначення платежу в довідник?"_s;
    struct Case {
        const char *what;
        bool yes;
        QString text;
        QStringList shown;
        std::vector<Row> stored;
    };
    const Row first{u"0"_s, u"1"_s, u"Перший"_s, QString(), QString()};
    const Case cases[] = {
        {"No", false, u"Другий"_s, {question}, {first}},
        {"Yes",
         true,
         u"Другий"_s,
         {question, u"message: Призначення збережене в довіднику"_s},
         {first, {u"0"_s, u"2"_s, u"Другий"_s, QString(), QString()}}},
        {"Yes to a text too long",
         true,
         QString(421, u'x'),
         {question, u"error: Ви ввели призначення платежу довжиною 421 символів!\r Допустима довжина - 420 символів."_s,
          u"message: Призначення чомусь НЕ збережене в довіднику"_s},
         {first}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a row saved by one case cannot change the numbers or
        // contents expected by the next.
        PurposeFolder folder({purposeRow("0", "1", u"Перший"_s)});
        testsupport::RecordingMessages messages;
        messages.answers = {c.yes};
        SaveBnpText(folder.dm(), c.text);
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(folder.stored(), c.stored);
    }
}

TEST(TfrmBnpEdit, CountsCutsAndTidiesTheText)
{
    // The text is trimmed on the way in, so the counter starts at 6 for "Оплата" and not at 10.
    TfrmBnpEdit editor(u"  Оплата  "_s);
    editor.show();
    // Focus changes take effect only in an active window, and the end of this test depends on
    // them.
    editor.activateWindow();
    QApplication::processEvents();
    auto *memo = editor.findChild<QPlainTextEdit *>(u"Memo1"_s);
    auto *counter = editor.findChild<QLabel *>(u"Label2"_s);
    EXPECT_EQ(memo->toPlainText(), u"Оплата"_s);
    EXPECT_EQ(counter->text(), u"6 / 420"_s);

    memo->setPlainText(QString(150, u'а'));
    EXPECT_EQ(counter->text(), u"150 / 420"_s);
    // The excess is cut as soon as the text is set: of 500 characters the first 420 stay, and the
    // counter shows the cut length.
    memo->setPlainText(QString(500, u'б'));
    EXPECT_EQ(memo->toPlainText(), QString(420, u'б'));
    EXPECT_EQ(counter->text(), u"420 / 420"_s);

    memo->setFocus();
    // By the time Return has moved the focus, the line breaks and outer spaces are gone, so both
    // the memo and text() give "засічень".
    memo->setPlainText(u" за\r\nсічень\n "_s);
    QTest::keyClick(memo, Qt::Key_Return); // moves on, as leaving does
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), u"засічень"_s);
    EXPECT_EQ(editor.text(), u"засічень"_s);
}

} // namespace
