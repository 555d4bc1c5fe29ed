/*
 * Runs the dialog and the list window for local budget programmes against a prepared folder of
 * tables, as a user would: by typing, moving the focus and clicking. Where a test works on a
 * stored budget or programme, it first makes that row current in dm()'s table, because the current
 * row decides what is opened, refused or deleted. The outcome is checked on three sides: the
 * recorded messages, the rows of PklvidMb.dbf read by SQL, and the rows held in dxMemR_ZppMb. File
 * and memory have to agree after a save or a delete.
 */
#include "localfixture.h"

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/itemeditor.h"
#include "dictionaries/programmedialog.h"
#include "platform/data/memtable.h"
#include "support/recordingmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

// The order of the fields matters: spec is built from folder.dm(), so folder has to be declared
// before it. messages comes first and so exists while the folder is set up and taken down.
class LocalBudgetTest : public ::testing::Test {
protected:
    common::Tdm &dm() { return folder.dm(); }

    template <typename W>
    static W *child(QWidget &window, const char *name)
    {
        auto *widget = window.findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Types into the edit and leaves it, so that its exit check runs.
    static void typeAndLeave(QWidget &window, QLineEdit *edit, const QString &text)
    {
        // The exit check runs on the loss of focus, so the edit has to receive the focus before it
        // can lose it to Namep. The window must already be active, which open() sees to, and
        // processEvents() handles what the move has queued.
        edit->setFocus();
        edit->setText(text);
        child<QLineEdit>(window, "Namep")->setFocus();
        QApplication::processEvents();
    }

    static void open(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    testsupport::RecordingMessages messages;
    LocalFolder folder;
    DictionarySpec spec = KpkMbDictionary(folder.dm());
};

TEST_F(LocalBudgetTest, ANewProgrammeIsComposedFromDepartmentExecutorAndTypicalCode)
{
    dm().dxMemR_ZPBudg.first(); // the city budget, department 7
    ProgrammeDialog dialog(dm(), spec, AddItem, newProgrammeDepartment(dm()));
    open(dialog);
    EXPECT_EQ(child<QLabel>(dialog, "cxkvk")->text(), QStringLiteral("07"));
    child<QComboBox>(dialog, "cxVv")->setCurrentText(QStringLiteral("1"));
    child<QLineEdit>(dialog, "Namek")->setText(QStringLiteral("Набрана"));
    typeAndLeave(dialog, child<QLineEdit>(dialog, "cxTKpk"), QStringLiteral("150"));

    // Department 07, the 1 chosen in cxVv and the typed 150 padded to four digits, 0150, give
    // 0710150. The table keeps the code as a number, so the checks below look for 710150 without
    // the leading zero.
    EXPECT_EQ(child<QLabel>(dialog, "cxkpk")->text(), QStringLiteral("0710150"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Namek")->text(), QStringLiteral("Діяльність ради"))
        << "the typical programme's names replace those typed";
    EXPECT_EQ(child<QLineEdit>(dialog, "Prim")->text(), QStringLiteral("типова"));
    child<QPushButton>(dialog, "bOK")->click();

    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Програму внесено в довідник!")});
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open after a save";
    EXPECT_EQ(folder.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "PklvidMb.dbf" WHERE KPK=710150 AND KTKV=0)")), 1);
    EXPECT_EQ(dm().dxMemR_ZppMb.fieldValue(u"Kpk"), 710150);

    // The dialog still holds the same code, which is now in the table, so the second click meets
    // its own record as a duplicate.
    child<QPushButton>(dialog, "bOK")->click();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("error: Програму раніше вже внесено в довідник !"));
}

TEST_F(LocalBudgetTest, ChangingOnlyTheNamesKeepsTheCodeAndIsNoDuplicateOfItself)
{
    ASSERT_TRUE(dm().dxMemR_ZppMb.locate({QStringLiteral("Kpk")}, {210150}));
    ProgrammeDialog dialog(dm(), spec, ChangeItem, QString());
    open(dialog);
    // The stored 210150 is read as seven digits, 0210150, and split into 02, 1 and 0150.
    EXPECT_EQ(child<QLineEdit>(dialog, "cxKVKed")->text(), QStringLiteral("02"));
    EXPECT_EQ(child<QComboBox>(dialog, "cxVv")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(dialog, "cxTKpk")->text(), QStringLiteral("0150"));
    // The name is typed before the pass through cxTKpk: were the names filled in again for an
    // unchanged code, this text would be lost.
    child<QLineEdit>(dialog, "Namek")->setText(QStringLiteral("Нова назва"));
    // Passing through the unchanged typical code keeps the names.
    typeAndLeave(dialog, child<QLineEdit>(dialog, "cxTKpk"), QStringLiteral("0150"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Namek")->text(), QStringLiteral("Нова назва"));
    EXPECT_EQ(child<QLabel>(dialog, "cxkpk")->text(), QStringLiteral("0210150"));
    child<QPushButton>(dialog, "bOK")->click();

    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Зміни в дані про програму внесено!")});
    EXPECT_EQ(folder.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "PklvidMb.dbf")")), 1);
    EXPECT_EQ(folder.scalar(QStringLiteral(R"(SELECT NAMEK FROM "PklvidMb.dbf" WHERE KPK=210150)")),
              QStringLiteral("Нова назва"));
    EXPECT_EQ(dm().dxMemR_ZppMb.fieldValue(u"Namek"), QStringLiteral("Нова назва"));
}

TEST_F(LocalBudgetTest, ATypicalCodeNotInTheTableKeepsTheFocus)
{
    ProgrammeDialog dialog(dm(), spec, AddItem, QStringLiteral("07"));
    open(dialog);
    child<QComboBox>(dialog, "cxVv")->setCurrentText(QStringLiteral("1"));
    QLineEdit *typical = child<QLineEdit>(dialog, "cxTKpk");
    typeAndLeave(dialog, typical, QStringLiteral("999"));
    EXPECT_EQ(messages.shown,
              QStringList{
                  QStringLiteral("error: Введений невірний код типової програмної класифікації! Повторіть ввод.")});
    // typeAndLeave() has moved the focus to Namep, so the focus found here was given back after
    // the refusal.
    EXPECT_TRUE(typical->hasFocus());
    EXPECT_TRUE(child<QLabel>(dialog, "cxkpk")->text().isEmpty());
}

TEST_F(LocalBudgetTest, AddUnderTheStateBudgetRefusesWithoutADialog)
{
    ASSERT_TRUE(dm().dxMemR_ZPBudg.locate({QStringLiteral("KVK")}, {350}));
    DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
    bool dialogOpened = false;
    // The timer fires in whichever event loop runs first: that of a modal dialog, which it then
    // closes so that addRow() can return, or processEvents() below. Either way it fires while
    // dialogOpened is still alive.
    QTimer::singleShot(0, [&dialogOpened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogOpened = true;
            modal->close();
        }
    });
    window.addRow();
    QApplication::processEvents();
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("error: Не допустиме значення КВК для МБ!\n"
                                         "відкорегуйте довідник бюджетів\n"
                                         "або виберіть інший бюджет.")});
    EXPECT_EQ(dm().EditMode, AddItem);
}

TEST_F(LocalBudgetTest, DeleteAsksAndRemovesOnlyOnYes)
{
    ASSERT_TRUE(dm().dxMemR_ZppMb.locate({QStringLiteral("Kpk")}, {210150}));
    DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
    const QString count = QStringLiteral(R"(SELECT COUNT(*) FROM "PklvidMb.dbf")");

    messages.answers = {false};
    window.deleteRow();
    EXPECT_EQ(folder.scalar(count), 1);
    EXPECT_EQ(dm().dxMemR_ZppMb.rowCount(), 1);

    messages.answers = {true};
    window.deleteRow();
    EXPECT_EQ(folder.scalar(count), 0);
    EXPECT_EQ(dm().dxMemR_ZppMb.rowCount(), 0);
    // One question for each call and nothing else: a completed delete shows no message of its own.
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown.first().startsWith(QStringLiteral("question: ")));
}

TEST_F(LocalBudgetTest, DeleteLeavesARowWithoutAProgrammeCodeWithoutAsking)
{
    const QString count = QStringLiteral(R"(SELECT COUNT(*) FROM "PklvidMb.dbf")");
    data::MemTable &programmes = dm().dxMemR_ZppMb;
    const QVariant codes[] = {0, QVariant()};
    for (const QVariant &code : codes) {
        SCOPED_TRACE(code.isNull() ? "null" : "0");
        programmes.append();
        programmes.setFieldValue(u"Kpk", code);
        programmes.setFieldValue(u"Namek", QStringLiteral("Без коду"));
        programmes.post();
        const int rows = programmes.rowCount();
        DictionaryWindow window(dm(), spec, DictionaryWindow::Mode::List);
        // A yes is prepared, so a question asked against expectation would end in a removed row
        // and fail the checks below.
        messages.answers = {true};
        window.deleteRow();
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
        EXPECT_EQ(programmes.rowCount(), rows);
        EXPECT_EQ(programmes.fieldValue(u"Namek"), QStringLiteral("Без коду"));
        EXPECT_EQ(folder.scalar(count), 1);
        // The row without a code is still current, so this removes it and the second code starts
        // from the same table. The unused yes is dropped as well.
        programmes.deleteCurrent();
        messages.answers.clear();
    }
}

} // namespace
