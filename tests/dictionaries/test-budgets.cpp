/*
 * Exercises the budget dictionary from three sides: the check functions on hand-built rows, a
 * GridEngine driven without a window, and dialogs opened directly or from the main form. The
 * window tests arm a callback with whenOpen that moves the cursor and acts on the dialog, then
 * open it and look at what is left behind. What they share is the in-memory budget cache of Tdm,
 * whose current row stands for the chosen budget, next to the Budget.dbf table, the settings and
 * the ini file.
 */
#include "dictionaryfixture.h"
#include "localfixture.h"

#include "app/tfrmmainform.h"
#include "common/currentbudget.h"
#include "common/tdm.h"
#include "dictionaries/budgetchecks.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/gridengine.h"
#include "platform/core/error.h"
#include "platform/core/inifile.h"
#include "platform/data/memtable.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

// Both codes have ten characters; the checks below refuse one of nine as incomplete.
const QString kState = QStringLiteral("9900000000");
const QString kCity = QStringLiteral("2600000000");

// The parameters are QVariant so that a case can pass a number, a text or a null value. A plain
// literal such as "ДБ" is converted from UTF-8 to a QString by QVariant itself.
RowValues budget(const QVariant &code, const QVariant &name, const QVariant &kvk, const QVariant &kpol,
                 const QVariant &navk, const QVariant &vidb)
{
    return {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name}, {QStringLiteral("Kvk"), kvk},
            {QStringLiteral("Kpol"), kpol}, {QStringLiteral("NaVk"), navk}, {QStringLiteral("Vidb"), vidb}};
}

// A code that is not given must be told apart from a short one before its length is judged: "0"
// and three blanks are shorter than ten characters too, yet they expect the text for a missing
// code, while nine digits expect the one for an incomplete code.
TEST(BudgetChecks, RowCheckRefusesInItsOrder)
{
    const QString name = QStringLiteral("Бюджет");
    const QString navk = QStringLiteral("Розпорядник");
    struct Case {
        const char *what;
        RowValues row;
        const char *refusal;
    };
    // Apart from the value its label names, a refused row is filled in properly, so the expected
    // text can come from that value alone. The kind decides what is proper: KVK 350 is fine in the
    // ДБ rows but refused with ПКВМБ, and the empty manager refused for ТКВМБ passes for ДБ and
    // ПКВМБ.
    const Case cases[] = {
        {"a new row's code 0", budget(QStringLiteral("0"), name, 350, 1, navk, "ДБ"), "Не вказано код бюджету!"},
        {"an empty code is not given either", budget(QStringLiteral(""), name, 350, 1, navk, "ДБ"),
         "Не вказано код бюджету!"},
        {"a blank code", budget(QStringLiteral("   "), name, 350, 1, navk, "ДБ"), "Не вказано код бюджету!"},
        {"nine characters", budget(QStringLiteral("990000000"), name, 350, 1, navk, "ДБ"),
         "Не повністю заданий код бюджету!"},
        {"no name", budget(kState, QStringLiteral(" "), 350, 1, navk, "ДБ"), "Не вказано назву бюджету!"},
        {"no KVK", budget(kState, name, QVariant(), 1, navk, "ДБ"), "Не вказано КВК!"},
        {"three-digit KVK of a local row", budget(kCity, name, 350, 1, navk, "ПКВМБ"),
         "Не допустиме значення КВК для МБ!"},
        {"no KPOL", budget(kState, name, 350, 0, navk, "ДБ"), "Не вказано код за мережею (КПОЛ)!"},
        {"no manager of a functional local row", budget(kCity, name, 7, 1, QString(), "ТКВМБ"),
         "Не вказано найменування розпорядника коштів (МБ)!"},
        {"no kind", budget(kState, name, 350, 1, navk, QString()), "Не вказано вид бюджету (ДБ, ТКВМБ, ПКВМБ)!"},
        {"a state row", budget(kState, name, 350, 1, QString(), "ДБ"), ""},
        {"a programme local row needs no manager", budget(kCity, name, 7, 1, QString(), "ПКВМБ"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted row expects "", which matches a null QString as well, because Qt compares
        // null and empty strings as equal.
        EXPECT_EQ(BudgetRowCheck(c.row), QString::fromUtf8(c.refusal));
    }
}

// The new value is passed apart from the row it would go into, and the row supplies the context:
// 351 passes for the state row while 350 is refused for the local one. A blank manager is refused
// here for a ПКВМБ row, although the row check above lets such a row go without one.
TEST(BudgetChecks, FieldChecksJudgeByTheRowsOwnKind)
{
    const RowValues state = budget(kState, "Державний", 350, 1, QString(), "ДБ");
    const RowValues local = budget(kCity, "Міський", 7, 1, "Розпорядник", "ПКВМБ");
    struct Case {
        const char *field;
        QVariant value;
        // A reference, so the cases share the two rows defined above, which have to outlive the
        // table.
        const RowValues &row;
        const char *refusal;
    };
    const Case cases[] = {
        {"Code", QStringLiteral(""), state, "Не вказано код бюджету!"},
        {"Code", QStringLiteral("26000"), state, "Не повністю заданий код бюджету!"},
        {"Code", kCity, state, ""},
        {"Name", QVariant(), state, "Не вказано назву бюджету!"},
        {"Kvk", 0, state, "Не вказано КВК!"},
        {"Kvk", 351, state, ""},
        {"Kvk", 350, local, "Не допустиме значення КВК для МБ!"},
        {"Kvk", 8, local, ""},
        {"Kpol", QVariant(), local, "Не вказано код за мережею (КПОЛ)!"},
        {"NaVk", QStringLiteral(" "), local, "Не вказано найменування розпорядника коштів (МБ)!"},
        {"NaVk", QStringLiteral(""), state, ""},
        {"Vidb", QStringLiteral(""), state, "Не вказано вид бюджету (ДБ, ТКВМБ, ПКВМБ)!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        EXPECT_EQ(BudgetFieldCheck(QString::fromLatin1(c.field), c.value, c.row), QString::fromUtf8(c.refusal));
    }
}

// Members are built in the order written and torn down in reverse, so the message recorder is in
// place before the folder is set up and outlasts it.
class BudgetsTest : public ::testing::Test {
protected:
    common::Tdm &dm() { return folder.dm(); }
    data::MemTable &budgets() { return dm().dxMemR_ZPBudg; }
    QString currentCode() { return budgets().fieldValue(u"Code").toString(); }
    // Finds the row by its code, so the tests need not know at which position the cache holds it.
    int rowOf(const QString &code) { return budgets().find({QStringLiteral("Code")}, {code}); }

    testsupport::RecordingMessages messages;
    LocalFolder folder;
};

// Runs the four pairings of list or pick with Close or Escape. The callback leaves the cursor on
// the state row before closing, so finding the city row afterwards shows that it was put back and
// not merely left alone.
TEST_F(BudgetsTest, ClosingWithoutChoosingPutsTheCacheBackOnTheOpeningRow)
{
    ASSERT_EQ(currentCode(), kCity);
    for (const bool pick : {false, true}) {
        for (const Action action : {Action::Close, Action::Escape}) {
            SCOPED_TRACE(std::string(pick ? "pick, " : "list, ") + nameOf(action));
            // Neither outcome uses 5: a confirmed pick gives 1 and an abandoned one 0, so the
            // later check for 0 shows that the pick itself wrote the value.
            dm().PickConfirmed = 5;
            // Has to be armed before the window opens, because the calls below return only once
            // the window has been closed.
            whenOpen([&](DictionaryWindow &window) {
                budgets().setCurrentRow(rowOf(kState));
                act(window, action);
            });
            if (pick) {
                // With nothing chosen the caller gets its own text back; "given" is no budget
                // code, so it cannot have been read from the cache.
                EXPECT_EQ(PickBudget(dm(), QStringLiteral("given")), QStringLiteral("given"));
            } else {
                ShowBudg(dm());
            }
            EXPECT_EQ(currentCode(), kCity);
            if (pick) {
                EXPECT_EQ(dm().PickConfirmed, 0);
            }
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(BudgetsTest, AStoredRowChosenBecomesCurrentAndAPendingOneNever)
{
    for (const Action action : {Action::DoubleClick, Action::Enter, Action::Ok}) {
        SCOPED_TRACE(nameOf(action));
        // The previous round left the state row current, so without this step the checks below
        // could pass with no choice made.
        budgets().setCurrentRow(rowOf(kCity));
        whenOpen([&](DictionaryWindow &window) {
            budgets().setCurrentRow(rowOf(kState));
            act(window, action);
        });
        EXPECT_EQ(PickBudget(dm(), kCity), kState);
        EXPECT_EQ(dm().PickConfirmed, 1);
        EXPECT_EQ(currentCode(), kState);
    }
    // A double click on a new row the list has not stored does what "OK"
    // does: the row's check refuses it, and the list stays open until closed.
    budgets().setCurrentRow(rowOf(kCity));
    // Set inside the callback and read after the dialog has gone: visibility must be asked between
    // the refused double click and the Close that ends the dialog.
    bool stayedOpen = false;
    whenOpen([&](DictionaryWindow &window) {
        window.addRow();
        act(window, Action::DoubleClick);
        stayedOpen = window.isVisible();
        act(window, Action::Close);
    });
    ShowBudg(dm());
    EXPECT_TRUE(stayedOpen);
    // The refusal is the one message expected: closing adds none of its own, and the cursor
    // returns to the row the list opened on.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Не вказано код бюджету!")});
    EXPECT_EQ(currentCode(), kCity);
}

// Takes one new row through three steps: add() appends it with code 0, a second add() refuses it
// because KVK 350 has three digits and ТКВМБ is a local kind, and with KVK 6 ok() stores it. ok()
// returns false even then, so success is read from the message and the table. The same code and
// KVK entered again are then refused as a duplicate.
TEST_F(BudgetsTest, AddStoresANewBudgetAndRefusesItsDuplicate)
{
    const DictionarySpec spec = BudgetDictionary(dm());
    GridEngine engine(spec);
    // Writes to whichever row is current, so it relies on the add() before it; the second call
    // overwrites the values of the first in the same row.
    const auto type = [&](const QString &code, int kvk) {
        budgets().edit();
        budgets().setFieldValue(u"Code", code);
        budgets().setFieldValue(u"Name", QStringLiteral("Бюджет міста Києва"));
        budgets().setFieldValue(u"Kvk", kvk);
        budgets().setFieldValue(u"Kpol", 70012);
        budgets().setFieldValue(u"Vidb", QStringLiteral("ТКВМБ"));
        budgets().setFieldValue(u"NaVk", QStringLiteral("Освіта"));
        budgets().post();
    };
    ASSERT_TRUE(engine.add());
    EXPECT_EQ(currentCode(), QStringLiteral("0"));
    type(QStringLiteral("2610000000"), 350);
    EXPECT_FALSE(engine.add()) << "a failed row check ends the action silently";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();

    type(QStringLiteral("2610000000"), 6);
    EXPECT_FALSE(engine.ok());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Бюджет внесено в довідник !")});
    // Counted in the table and not in the cache, where the row would be found even if it had never
    // been stored.
    EXPECT_EQ(folder
                  .scalar(QStringLiteral(
                      R"(SELECT COUNT(*) FROM "Budget.dbf" WHERE Code='2610000000' AND Kvk=6 AND Tag=0)"))
                  .toInt(),
              1);
    // Two budgets come with the fixture, as the count in the next test confirms, and the stored
    // one makes three.
    EXPECT_EQ(dm().tbBudgets.rowCount(), 3) << "the name lookups see the new budget";

    // The recorder gathers messages over the whole test; without clearing, the success message
    // would still stand before the duplicate's error and the exact comparison would fail.
    messages.shown.clear();
    ASSERT_TRUE(engine.add());
    type(QStringLiteral("2610000000"), 6);
    budgets().edit();
    budgets().setFieldValue(u"Kpol", 70012);
    budgets().post();
    EXPECT_FALSE(engine.ok());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Бюджет раніше вже внесено в довідник !")});
}

TEST_F(BudgetsTest, ManagerOfAStateRowIsWrittenAndALocalKvkRefused)
{
    const DictionarySpec spec = BudgetDictionary(dm());
    GridEngine engine(spec);
    // The name is typed with the Cyrillic і and read back with the Latin i. The two literals look
    // alike but are different strings, so retyping either one can break the test.
    engine.beforeCellWrite(rowOf(kState), QStringLiteral("NaVk"), QStringLiteral("Мінфін"));
    EXPECT_EQ(folder.scalar(QStringLiteral(R"(SELECT NaVk FROM "Budget.dbf" WHERE Code='9900000000')")).toString(),
              QStringLiteral("Мiнфiн"))
        << "in the table's letters";
    EXPECT_EQ(dm().tbBudgets.rowCount(), 2);
    // A refused cell write is reported by an exception, so getting past the call is itself a
    // failure. The last check reads KVK 7 from the table to show that 350 did not get there.
    try {
        engine.beforeCellWrite(rowOf(kCity), QStringLiteral("Kvk"), 350);
        ADD_FAILURE() << "a three-digit KVK of a local row was written";
    } catch (const qz::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Не допустиме значення КВК для МБ!"));
    }
    EXPECT_EQ(folder.scalar(QStringLiteral(R"(SELECT Kvk FROM "Budget.dbf" WHERE Code='2600000000')")).toInt(), 7);
}

} // namespace

namespace {

// The base class is complete before these members are built, so dm() can be handed to mainForm in
// its initialiser. Registering the commands waits for the constructor body because it needs both
// the gauge and the form.
class MainWindowBudgetTest : public BudgetsTest {
protected:
    MainWindowBudgetTest() { registerDictionaryCommands(testsupport::mainWindowSite(dm(), gauge, mainForm)); }

    // findChild returns null for a name the form lacks, so the object names in these helpers must
    // change together with the form's.
    QString label() { return mainForm.findChild<QLabel *>(QStringLiteral("cxBudget"))->text(); }
    void pressBudgetButton() { mainForm.findChild<QPushButton *>(QStringLiteral("btSelectBudget"))->click(); }
    void openBudgetsItem() { mainForm.findChild<QAction *>(QStringLiteral("N20"))->trigger(); }

    testsupport::RecordingGauge gauge;
    app::TfrmMainForm mainForm{dm()};
};

TEST_F(MainWindowBudgetTest, ConfirmedChoiceBecomesTheCurrentBudgetAndClosingKeepsIt)
{
    const QString city = common::CurrentBudgetLabel(dm());
    // Gives the settings a known starting text from the city row: code, KVK, kind and name joined
    // by hyphens. The label leaves the kind out, as the two texts expected for the state budget
    // show: "9900000000-350-Державний бюджет" against "9900000000-350-ДБ-Державний бюджет".
    common::ApplyCurrentBudget(dm(), false);
    const QString before = dm().settings.BUDG;
    ASSERT_TRUE(before.startsWith(QStringLiteral("2600000000-7-ПКВМБ-")));
    struct Case {
        const char *what;
        std::function<void()> open;
        Action action;
    };
    const Case cases[] = {
        {"button, Закрити", [this] { pressBudgetButton(); }, Action::Close},
        {"button, Esc", [this] { pressBudgetButton(); }, Action::Escape},
        {"list, Закрити", [this] { openBudgetsItem(); }, Action::Close},
        {"list, Esc", [this] { openBudgetsItem(); }, Action::Escape},
    };
    // Each way in is abandoned with the cursor on the state row, and neither the cache nor the
    // settings may keep a trace of it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        whenOpen([&](DictionaryWindow &window) {
            budgets().setCurrentRow(rowOf(kState));
            act(window, c.action);
        });
        c.open();
        EXPECT_EQ(currentCode(), kCity);
        EXPECT_EQ(budgets().fieldValue(u"Kpol").toInt(), 70011);
        EXPECT_EQ(dm().settings.BUDG, before);
    }

    // The table must still be empty here, so that the programme code 3501010 found later can only
    // have come from confirming the budget with KVK 350.
    ASSERT_EQ(dm().dxMemR_ZPP.rowCount(), 0);
    whenOpen([&](DictionaryWindow &window) {
        budgets().setCurrentRow(rowOf(kState));
        act(window, Action::DoubleClick);
    });
    pressBudgetButton();
    EXPECT_EQ(label(), QStringLiteral("9900000000-350-Державний бюджет"));
    EXPECT_EQ(dm().settings.BUDG, QStringLiteral("9900000000-350-ДБ-Державний бюджет"));
    EXPECT_EQ(qz::IniFile(dm().IniFileName).value(u"DBConnection", u"BUDG"),
              QStringLiteral("9900000000-350-ДБ-Державний бюджет"));
    EXPECT_NE(label(), city);
    EXPECT_EQ(columnOf(dm().dxMemR_ZPP, QStringLiteral("Kpk")), QStringList{QStringLiteral("3501010")})
        << "the programme codes of the chosen budget's department";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

} // namespace
