/*
 * Drives the dictionary windows and the item dialog as a user would, with keys, clicks and menu
 * items, and checks how a window closed, which messages it showed and what reached the cache and
 * the DBF files. The fixture gives each test its own folder of tables and a recorder for messages.
 * A modal window blocks its caller, so the step that will act on it is queued before the call that
 * opens it. Tests that show a window themselves wait until it is exposed, send their events, and
 * let queued events run where a result may come late.
 */
#include "dictionaryfixture.h"

#include "app/tfrmmainform.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/itemdialog.h"
#include "dictionaries/itemeditor.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

enum class Outcome { StaysOpen, Accepted, Rejected };

Outcome outcomeOf(const DictionaryWindow &window)
{
    // Visibility has to be asked first: a dialog that is still open has a result too, 0 by
    // default, which would read as Rejected.
    if (window.isVisible())
        return Outcome::StaysOpen;
    return window.result() == QDialog::Accepted ? Outcome::Accepted : Outcome::Rejected;
}

class DictionaryWindowTest : public ::testing::Test {
protected:
    common::Tdm &dm() { return folder.dm(); }

    // Declared before the folder, so it is there while the folder is set up and still there when
    // the folder is taken down.
    testsupport::RecordingMessages messages;
    DictionaryFolder folder;
};

TEST_F(DictionaryWindowTest, ClosingPathsByKindModeAndRow)
{
    using Mode = DictionaryWindow::Mode;
    // Rows of the fund codes: 0 stored, 2 read-only; a tag given marks the row so.
    constexpr int asLoaded = -1;
    struct Case {
        const char *dictionary;
        Mode mode;
        int row;
        int tag;
        Action action;
        Outcome outcome;
    };
    // The two dictionaries part at Enter in a list: Rsk, edited in the grid, stays open, while Kfk
    // accepts. In a pick the read-only row 2 can be chosen like a stored one, but a row marked
    // deleted or pending keeps the window open, whichever of the listed actions is tried.
    const Case cases[] = {
        {"Rsk", Mode::List, 0, asLoaded, Action::Enter, Outcome::StaysOpen},
        {"Rsk", Mode::List, 0, asLoaded, Action::DoubleClick, Outcome::Accepted},
        {"Rsk", Mode::List, 0, asLoaded, Action::Ok, Outcome::Accepted},
        {"Rsk", Mode::List, 0, asLoaded, Action::Close, Outcome::Rejected},
        {"Rsk", Mode::List, 0, asLoaded, Action::Escape, Outcome::Rejected},
        {"Rsk", Mode::Pick, 0, asLoaded, Action::Enter, Outcome::Accepted},
        {"Rsk", Mode::Pick, 2, asLoaded, Action::DoubleClick, Outcome::Accepted},
        {"Rsk", Mode::Pick, 0, asLoaded, Action::Ok, Outcome::Accepted},
        {"Rsk", Mode::Pick, 0, asLoaded, Action::Escape, Outcome::Rejected},
        {"Rsk", Mode::Pick, 1, rowtag::Deleted, Action::Enter, Outcome::StaysOpen},
        {"Rsk", Mode::Pick, 1, rowtag::Deleted, Action::DoubleClick, Outcome::StaysOpen},
        {"Rsk", Mode::Pick, 1, rowtag::Deleted, Action::Ok, Outcome::StaysOpen},
        {"Rsk", Mode::Pick, 1, rowtag::Pending, Action::Enter, Outcome::StaysOpen},
        {"Rsk", Mode::Pick, 1, rowtag::Pending, Action::DoubleClick, Outcome::StaysOpen},
        {"Kfk", Mode::List, 0, asLoaded, Action::Enter, Outcome::Accepted},
        {"Kfk", Mode::List, 0, asLoaded, Action::DoubleClick, Outcome::Accepted},
        {"Kfk", Mode::List, 0, asLoaded, Action::Close, Outcome::Rejected},
        {"Kfk", Mode::Pick, 0, asLoaded, Action::Enter, Outcome::Accepted},
        {"Kfk", Mode::Pick, 0, asLoaded, Action::DoubleClick, Outcome::Accepted},
        {"Kfk", Mode::Pick, 0, asLoaded, Action::Ok, Outcome::Accepted},
        {"Kfk", Mode::Pick, 0, asLoaded, Action::Escape, Outcome::Rejected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dictionary) + (c.mode == Mode::Pick ? " pick, " : " list, ") + nameOf(c.action)
                     + " on row " + std::to_string(c.row));
        const bool rsk = QLatin1String(c.dictionary) == QLatin1String("Rsk");
        const DictionarySpec spec = rsk ? RskDictionary(dm()) : KfkDictionary(dm());
        // Set before the window is built, because the cache belongs to the module and the window
        // takes up the current row it finds there.
        spec.cache->setCurrentRow(c.row);
        if (c.tag != asLoaded) {
            spec.cache->edit();
            spec.cache->setFieldValue(u"Tag", c.tag);
            spec.cache->post();
        }
        DictionaryWindow window(dm(), spec, c.mode);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Has to stand between show() and the action: a child of a hidden window is never visible,
        // and the action may close the window.
        EXPECT_EQ(window.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->isVisible(), c.mode == Mode::List);
        act(window, c.action);
        EXPECT_EQ(outcomeOf(window), c.outcome);
        EXPECT_EQ(spec.cache->currentRow(), c.row) << "the cache's current row is the pick's output";
        // All the cases share one cache, so a tag set for this case is put back before the next
        // one uses the row.
        if (c.tag != asLoaded) {
            spec.cache->edit();
            spec.cache->setFieldValue(u"Tag", rowtag::Stored);
            spec.cache->post();
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// Runs `step` on the modal window once it is open.
void whenModal(std::function<void(QWidget *window)> step)
{
    // A zero timer runs only once an event loop turns, which here is the loop of the modal window,
    // so queue the step before opening the window. A step may queue another for a window it opens
    // itself. One that leaves its window open keeps the caller waiting. If no modal window is
    // active, the assertion ends the callback and the step is skipped.
    QTimer::singleShot(0, [step] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        step(window);
    });
}

TEST_F(DictionaryWindowTest, PickReturnsTheCodeOnOkAndTheGivenTextOtherwise)
{
    // Makes the function with code 10000 current. OK returns that code and not the 99 handed in,
    // while Cancel returns what it was given, even an empty text.
    dm().dxMemR_ZPF.first();
    whenModal([](QWidget *window) { click(window, "bOK"); });
    EXPECT_EQ(PickKfk(dm(), QStringLiteral("99")), QStringLiteral("10000"));
    whenModal([](QWidget *window) { click(window, "bCancel"); });
    EXPECT_EQ(PickKfk(dm(), QString()), QString());
    whenModal([](QWidget *window) {
        auto *grid = window->findChild<ui::DataGrid *>(QStringLiteral("cxGrid1"));
        // Moves to the second fund, whose code 2 differs from the 1 passed in, so the result can
        // only come from the chosen row.
        grid->table()->setCurrentRow(1);
        click(window, "bOK");
    });
    EXPECT_EQ(PickRsk(dm(), QStringLiteral("1")), QStringLiteral("2"));
}

TEST_F(DictionaryWindowTest, InsInAPickOfADialogEditedDictionaryOpensTheAddDialog)
{
    QString opened;
    whenModal([&opened](QWidget *pick) {
        // Queued before the action is triggered. When this timer fires the add dialog is the
        // active modal window, on top of the pick, so the step gets the dialog. Once it is
        // cancelled, trigger() returns and the pick can be closed.
        whenModal([&opened](QWidget *dialog) {
            opened = dialog->objectName();
            click(dialog, "bCancel");
        });
        auto *add = pick->findChild<QAction *>(QStringLiteral("miAdd"));
        // The key is checked only as the action's shortcut; the action itself is triggered
        // directly, so this part does not depend on which widget has the focus.
        EXPECT_EQ(add->shortcut(), QKeySequence(Qt::Key_Insert));
        add->trigger();
        click(pick, "bCancel");
    });
    PickKfk(dm(), QString());
    EXPECT_EQ(opened, QStringLiteral("frmItemsAdd"));
    // Cancelling the dialog does not reset the mode that adding has set.
    EXPECT_EQ(dm().EditMode, 1);
}

TEST_F(DictionaryWindowTest, AddAndChangeShowDistinctPictures)
{
    DictionaryWindow window(dm(), KfkDictionary(dm()), DictionaryWindow::Mode::List);
    // A missing action is reported and gives a null image, so the test goes on without following a
    // null pointer.
    const auto picture = [&window](const char *action) {
        const QAction *found = window.findChild<QAction *>(QLatin1String(action));
        EXPECT_NE(found, nullptr) << action;
        return found ? found->icon().pixmap(16, 16).toImage() : QImage();
    };
    const QImage add = picture("tbAdd");
    const QImage change = picture("tbChange");
    // Both must be real pictures before they are compared, since a null image also differs from a
    // real one and would satisfy the last check.
    EXPECT_FALSE(add.isNull());
    EXPECT_FALSE(change.isNull());
    EXPECT_NE(add, change);
}

TEST_F(DictionaryWindowTest, MainWindowItemsOpenTheirDictionaries)
{
    app::TfrmMainForm mainForm(dm());
    testsupport::RecordingGauge gauge;
    registerDictionaryCommands(testsupport::mainWindowSite(dm(), gauge, mainForm));
    struct Case {
        const char *item;
        const char *window;
    };
    const Case cases[] = {
        {"N25", "TfrmRSK"}, {"N10", "TfrmKfk"}, {"N4", "TfrmKPK"}, {"N21", "TfrmKEKVn"}, {"N22", "TfrmBNK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // New for each case, so an item that opens nothing leaves it empty and fails the
        // comparison instead of repeating the name before.
        QString opened;
        whenModal([&opened](QWidget *window) {
            opened = window->objectName();
            click(window, "bCancel");
        });
        mainForm.findChild<QAction *>(QLatin1String(c.item))->trigger();
        EXPECT_EQ(opened, QLatin1String(c.window));
    }
}

TEST_F(DictionaryWindowTest, ListWhoseReloadFailsSaysSoAndDoesNotOpen)
{
    // With the table gone the reload must fail. The test stops here if the file cannot be removed,
    // as the rest would prove nothing.
    ASSERT_TRUE(QFile::remove(folder.ndiFile(QStringLiteral("Rsk.dbf"))));
    QString opened;
    // whenModal() would not do here, because it counts a missing window as a failure and this test
    // expects none. Should a window open after all, the guard notes its name and closes it, so the
    // test fails instead of hanging.
    QTimer guard; // closes a window that should not have opened
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            opened = window->objectName();
            click(window, "bCancel");
        }
    });
    guard.start(0);
    ShowRSK(dm());
    EXPECT_EQ(opened, QString());
    EXPECT_EQ(messages.shown,
              QStringList{
                  QStringLiteral("message: Файл Rsk.dbf не знайдено!\nПеревірте його існування в папці ...\\NDI")});
}

TEST_F(DictionaryWindowTest, ItemDialogTakesDigitsChecksTheCodeWhenLeftAndStaysOpenAfterSaving)
{
    const DictionarySpec spec = KfkDictionary(dm());
    ItemDialog dialog(spec, AddItem);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *code = dialog.findChild<QLineEdit *>(QStringLiteral("kfk"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("Namek"));
    code->setFocus();
    // The letter is dropped, which leaves 1234. That is one digit short of a full code, so leaving
    // the field must be refused.
    QTest::keyClicks(code, QStringLiteral("12a34"));
    EXPECT_EQ(code->text(), QStringLiteral("1234"));
    QTest::keyClick(code, Qt::Key_Return); // on to the next edit, where the check refuses
    // Lets whatever the change of focus has queued run first, so that the message and the returned
    // focus are both in place for the checks.
    QApplication::processEvents();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Не повністю заданий код функції!")});
    EXPECT_EQ(QApplication::focusWidget(), code);

    // Typed behind the 1234 already there, giving 12345, a code the check accepts.
    QTest::keyClicks(code, QStringLiteral("5"));
    name->setFocus();
    name->setText(QStringLiteral("Нова функція"));
    // Drops the earlier refusal, so the next comparison sees only what saving says.
    messages.shown.clear();
    dialog.findChild<QPushButton *>(QStringLiteral("bOK"))->click();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Функцію внесено в довідник!")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dm().dxMemR_ZPF.fieldValue(u"Kfk").toLongLong(), 12345);
    // Leaves a code in the focused field that the check would refuse, so closing is tried in the
    // state where a check could hold the dialog back.
    code->setText(QStringLiteral("12"));
    code->setFocus();
    dialog.findChild<QPushButton *>(QStringLiteral("bCancel"))->click();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible()) << "Закрити is never held by a check";
    // The one message is still that of the saved function; the unfinished 12 has added none.
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(DictionaryWindowTest, CellTypedIntoAStoredRowOfTheListIsWrittenOrRefusedWholly)
{
    const DictionarySpec spec = RskDictionary(dm());
    DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView *view = window.grid()->view();
    auto type = [view](int row, const QString &text) {
        const QModelIndex index = view->model()->index(row, 2); // "Назва"
        view->setCurrentIndex(index);
        view->edit(index);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(index));
        // An assertion inside a lambda ends only the lambda. The test itself would go on and fail
        // at the comparisons below.
        ASSERT_NE(editor, nullptr);
        editor->clear();
        for (QChar c : text) { // typed, as a user does
            // The letter travels as the text of the event with key code 0, which also works for
            // Cyrillic letters that have no plain key of their own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
    };
    // Taken before anything is typed, since it is what row 1 must still hold at the end, in the
    // cache and in the file.
    const QString stored = spec.cache->value(1, u"Nsk").toString();
    type(0, QStringLiteral("Основний фонд"));
    // A lone space counts as no name. Row 0 was written just before, so the check covers both
    // outcomes in one file: the first record changed and the second left as it was.
    type(1, QStringLiteral(" "));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Не вказано назву фонду!")});
    EXPECT_EQ(spec.cache->value(0, u"Nsk").toString(), QStringLiteral("Основний фонд"));
    EXPECT_EQ(spec.cache->value(1, u"Nsk").toString(), stored) << "the stored name stays";
    const ReadBack file = readBack(folder.ndiFile(QStringLiteral("Rsk.dbf")));
    EXPECT_EQ(file.live[0].at(QStringLiteral("NSK")).trimmed(), cp866(QStringLiteral("Основний фонд")));
    EXPECT_EQ(file.live[1].at(QStringLiteral("NSK")).trimmed(), cp866(stored));
}

} // namespace

namespace {

// Types the text into the widget key by key, Cyrillic letters too.
void typeKeys(QWidget *widget, const QString &text)
{
    // The focus is looked up again for each letter. The first one, sent to a grid, opens the
    // cell's editor, which takes the focus, and the rest must go there: with "Основний" the grid
    // gets "О" and the editor the other seven. The widget passed in is used only while nothing has
    // the focus.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : widget, &press);
    }
}

// Opens the editor of the cell over `field` on the cache's current row by a
// key, as a user does: a typed text, or F2 when `text` is empty.
QLineEdit *startTyping(DictionaryWindow &window, const QString &field, const QString &text)
{
    QTableView *view = window.grid()->view();
    // The cache's row number is used as the row of the view, so the current row must be set before
    // this is called.
    const QModelIndex cell = view->model()->index(window.spec().cache->currentRow(), window.grid()->columnIndex(field));
    view->setCurrentIndex(cell);
    view->setFocus();
    // F2 opens the editor with the stored text in it, while a typed letter starts the cell anew,
    // so a caller that uses F2 and wants an empty editor must clear it.
    if (text.isEmpty())
        QTest::keyClick(view, Qt::Key_F2);
    else
        typeKeys(view, text);
    // Null when the cell did not open for editing. Tests use this to show that a row takes no
    // values, so check the result before typing further.
    return qobject_cast<QLineEdit *>(view->indexWidget(cell));
}

TEST_F(DictionaryWindowTest, ASlipInTheBanksIsUndoneByEscAndACodeCellTakesDigitsOnly)
{
    const QString bnk = folder.ndiFile(QStringLiteral("BNK.dbf"));
    // The whole file is kept as bytes, so that any write at all would show in the comparison at
    // the end, even in another field or record.
    const QByteArray before = testsupport::readFile(bnk);
    const DictionarySpec spec = BnkDictionary(dm());
    DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spec.cache->setCurrentRow(0);

    QLineEdit *name = startTyping(window, QStringLiteral("Naz"), QStringLiteral("ф"));
    ASSERT_NE(name, nullptr) << "typing edits the current cell";
    EXPECT_EQ(name->text(), QStringLiteral("ф"));
    QTest::keyClick(name, Qt::Key_Escape);
    QApplication::processEvents();

    QLineEdit *code = startTyping(window, QStringLiteral("Mfo"), QString());
    ASSERT_NE(code, nullptr);
    // Opened by F2, the editor holds the stored code 820172, which would otherwise stay in front
    // of the typed digits.
    code->clear();
    // The x, the б, the hyphen and the space are dropped, and 3, 0, 0, 0, 0 and 4 remain: 300004.
    typeKeys(code, QStringLiteral("3x0б0-0 04"));
    EXPECT_EQ(code->text(), QStringLiteral("300004"));
    QTest::keyClick(code, Qt::Key_Escape);
    QApplication::processEvents();

    EXPECT_TRUE(window.isVisible()) << "Esc in an editor does not close the window";
    EXPECT_EQ(spec.cache->value(0, u"Naz").toString(), QStringLiteral("Казначейство"));
    // Still the loaded code: Esc has thrown away the 300004 that stood in the editor.
    EXPECT_EQ(spec.cache->value(0, u"Mfo").toLongLong(), 820172);
    EXPECT_EQ(testsupport::readFile(bnk), before);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(DictionaryWindowTest, OnlyStoredAndPendingFundsTakeValuesAndTabKeepsToTheRow)
{
    const QString rsk = folder.ndiFile(QStringLiteral("Rsk.dbf"));
    const DictionarySpec spec = RskDictionary(dm());
    DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QByteArray before = testsupport::readFile(rsk);
    const QString readOnlyName = spec.cache->value(3, u"Nsk").toString();

    spec.cache->setCurrentRow(3); // a read-only fund (Tag 1)
    // Both ways into a cell are tried, F2 here and a typed letter next, because a row could refuse
    // one and still open for the other.
    EXPECT_EQ(startTyping(window, QStringLiteral("Nsk"), QString()), nullptr);
    EXPECT_EQ(startTyping(window, QStringLiteral("Nsk"), QStringLiteral("x")), nullptr);
    EXPECT_EQ(testsupport::readFile(rsk), before);

    spec.cache->setCurrentRow(0);
    QLineEdit *name = startTyping(window, QStringLiteral("Nsk"), QStringLiteral("Основний"));
    ASSERT_NE(name, nullptr);
    // Tab ends the editing and stores the name, but must stay on this fund. The word typed next
    // goes wherever the focus has ended up, which shows whether it could spill into another row.
    QTest::keyClick(name, Qt::Key_Tab);
    QApplication::processEvents();
    typeKeys(window.grid()->view(), QStringLiteral("Слово"));
    QApplication::processEvents();
    EXPECT_EQ(spec.cache->currentRow(), 0) << "Tab never moves to another fund";
    const ReadBack file = readBack(rsk);
    // Only the first name typed may be here. The records of rows 0 and 1 and the cached name of
    // row 3 are compared to catch "Слово" landing in any of them.
    EXPECT_EQ(file.live[0].at(QStringLiteral("NSK")).trimmed(), cp866(QStringLiteral("Основний")));
    EXPECT_EQ(file.live[1].at(QStringLiteral("NSK")).trimmed(), cp866(QStringLiteral("Спеціальний фонд")));
    EXPECT_EQ(spec.cache->value(3, u"Nsk").toString(), readOnlyName);
}

TEST_F(DictionaryWindowTest, ADoubleClickOnThePendingRowStoresItAsOkDoes)
{
    const QString rsk = folder.ndiFile(QStringLiteral("Rsk.dbf"));
    const DictionarySpec spec = RskDictionary(dm());
    DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.addRow();
    // The new row has no code yet, so this double click is refused with the first of the two
    // messages expected below.
    act(window, Action::DoubleClick);
    EXPECT_EQ(outcomeOf(window), Outcome::StaysOpen) << "a row that fails its check stays, and says why";
    typeInto(window, QStringLiteral("Sk"), 7);
    typeInto(window, QStringLiteral("Nsk"), QStringLiteral("Гранти"));
    // The row is complete now, but this double click only stores it. The window stays open as it
    // does after a refusal, so the messages have to tell the two apart.
    act(window, Action::DoubleClick);
    EXPECT_EQ(outcomeOf(window), Outcome::StaysOpen);
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("error: Не вказано код коштів!"),
                           QStringLiteral("message: Фонд внесено в довідник !")}));
    const ReadBack file = readBack(rsk);
    // Four funds were stored before, so the new one is the fifth, at index 4. The size is asserted
    // because the next line reads that index.
    ASSERT_EQ(file.live.size(), 5u);
    EXPECT_EQ(file.live[4].at(QStringLiteral("NSK")).trimmed(), cp866(QStringLiteral("Гранти")));

    // The same action for the third time, now on a row that is no longer pending, so it chooses
    // the row and closes the window.
    act(window, Action::DoubleClick);
    EXPECT_EQ(outcomeOf(window), Outcome::Accepted) << "a stored row is chosen";
}

TEST_F(DictionaryWindowTest, InsInTheBanksOpensTheAddDialogInBothModes)
{
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "pick" : "list");
        QString opened;
        whenModal([&opened](QWidget *list) {
            // Queued before Ins is pressed, so that it meets the add dialog and closes it. Only
            // then does the key press return and the line after it close the list.
            whenModal([&opened](QWidget *dialog) {
                opened = dialog->windowTitle();
                click(dialog, "bCancel");
            });
            // A shortcut is taken only in the active window, so the list is made active before the
            // key is sent to its table.
            QApplication::setActiveWindow(list);
            QTest::keyClick(list->findChild<QTableView *>(), Qt::Key_Insert);
            click(list, "bCancel");
        });
        if (pick)
            PickBank(dm(), QString());
        else
            ShowBNK(dm());
        EXPECT_EQ(opened, QStringLiteral("Банки"));
    }
}

} // namespace
