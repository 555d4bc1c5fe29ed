/*
 * Operates the real receipts window through its actions, buttons and grid model. Showing it blocks
 * until it closes, so the test's step is queued on the event loop beforehand and runs while the
 * window is open; what follows the call sees the state after closing. The window makes its own
 * list from the line's texts, which is why the steps look at window.spec().cache and not at the
 * fixture's `receipts`. The folder, the total and the recorded messages are shared between the
 * fixture and the window.
 */
#include "receiptsfolder.h"

#include "estimate_change_editors/receipts/tfrmsutvfzm.h"

#include "common/tdm.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/datagrid.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace receipttests;
using dictionaries::DictionaryWindow;

// Same order and values as the texts in ReceiptsFolder::open() for KVK 350, so rows from
// storedReceipt() with its default keys belong to this line.
const QStringList kLine = {u"9900000000"_qs, u"10"_qs,     u"1"_qs,       u"12"_qs, u"26"_qs,  u"2"_qs,
                           u"350"_qs,        u"350021"_qs, u"3501010"_qs, u"0"_qs,  u"2240"_qs};

DictionaryWindow *modalWindow()
{
    // Null when no modal window is open or the topmost one is of another class, such as a pick
    // dialog.
    return qobject_cast<DictionaryWindow *>(QApplication::activeModalWidget());
}

void trigger(DictionaryWindow &window, const char *action)
{
    // Found by object name, so renaming the action in the window means changing it here too.
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

void save(DictionaryWindow &window)
{
    window.findChild<QPushButton *>(u"BitBtn2"_qs)->click();
}

// Types into the current row's cell as the grid's editor does.
void typeInto(DictionaryWindow &window, const QString &field, const QVariant &value)
{
    // Going through the model's setData() takes the same way as a user's edit. The cache's current
    // row serves as the model's row number, so the two must stay in the same order.
    QAbstractItemModel *model = window.grid()->view()->model();
    model->setData(model->index(window.spec().cache->currentRow(), window.grid()->columnIndex(field)), value,
                   Qt::EditRole);
}

class SutvfZmWindow : public ::testing::Test {
protected:
    // Opens the window over the line and runs `step` on it; a step that
    // leaves it open closes it with "Закрити".
    void run(const std::function<void(DictionaryWindow &)> &step)
    {
        // A test may call run() several times, as the footer test does; the fixture is opened once
        // and later windows find the file as the earlier ones left it.
        if (!m_opened) {
            f.open();
            m_opened = true;
        }
        // Has to be queued before the window is shown, since that call does not return until
        // closing. The step is copied into the timer's function, which runs in the modal loop.
        QTimer::singleShot(0, [step] {
            DictionaryWindow *window = modalWindow();
            ASSERT_NE(window, nullptr);
            step(*window);
            // A step that saved may have closed the window already. One still open must be closed
            // here, or the call below would not return.
            if (window->isVisible())
                window->findChild<QPushButton *>(u"bCancel"_qs)->click();
        });
        estimate_change_editors::ShowSutvfZm(f.dm(), 1, kLine, QDate(2026, 3, 2), f.total);
    }

    // Leaves the row pending: it is typed but not yet written, and January is its one month, so
    // its year sum equals `january`.
    void newRow(DictionaryWindow &window, qint64 code, const char *january)
    {
        trigger(window, "miAdd");
        typeInto(window, u"Kr"_qs, code);
        typeInto(window, u"Sutvf1"_qs, QString::fromLatin1(january));
    }

    ReceiptsFolder f;

private:
    bool m_opened = false;
};

TEST_F(SutvfZmWindow, SaveWritesTheCurrentNewRowAndStaysOpenThenCloses)
{
    // Below the 300 about to be added, so saving must raise it and show the warning after the
    // message about the written row.
    f.total.value = data::Money::parse(u"10");
    run([this](DictionaryWindow &window) {
        EXPECT_EQ(window.windowTitle(), u"Інші надходження ( доходи, фінансування )"_qs);
        newRow(window, 11010100, "300");
        save(window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(f.live().size(), 1u);
        EXPECT_EQ(f.messages.shown,
                  (QStringList{u"message: Запис внесено в базу змін інших надходжень ( доходи, фінансування )!"_qs,
                               u"message: УВАГА!!! Сума інші надходження менша за 300"_qs}));
        // The row is now stored and the total already equals 300, so the second save has nothing
        // left to do but close.
        save(window);
        EXPECT_FALSE(window.isVisible());
    });
    // The raised total reaches the caller through the object passed in, even though the last step
    // was closing the window.
    EXPECT_EQ(f.total.value, data::Money::parse(u"300"));
}

TEST_F(SutvfZmWindow, SaveLeavesANewRowThatIsNotCurrent)
{
    f.stored = {storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"SUTVF"_qs, u"5"_qs}, {u"SUTVF1"_qs, u"5"_qs}})};
    run([this](DictionaryWindow &window) {
        newRow(window, 11010100, "300");
        // Moves from the new row to the stored one. Saving looks at the current row alone, so the
        // window closes and the 300 is not written.
        window.spec().cache->first();
        save(window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(f.live().size(), 1u);
}

TEST_F(SutvfZmWindow, AddTwiceWithoutACodeAndACancelledPickRefuse)
{
    run([this](DictionaryWindow &window) {
        trigger(window, "miAdd");
        // The second add first tries to write the pending row and is refused for lack of a code,
        // so no further row appears and the count stays at 1.
        trigger(window, "miAdd");
        EXPECT_EQ(f.messages.shown, QStringList{u"error: Не вказано код класифікації доходів!"_qs});
        EXPECT_EQ(window.spec().cache->rowCount(), 1);
        f.messages.shown.clear();
        const ui::GridColumn *code = nullptr;
        for (const ui::GridColumn &column : window.spec().columns)
            code = column.field == u"Kr"_qs ? &column : code;
        ASSERT_NE(code, nullptr);
        // The pick opens a dialog of its own and blocks in turn. By the time this timer fires that
        // dialog is the active modal widget, so it is closed and not the receipts window.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); }); // the pick cancelled
        EXPECT_FALSE(code->editor.pick(u"0"_qs).has_value());
        EXPECT_EQ(f.messages.shown, QStringList{u"error: Не вірний код класифікації доходів!"_qs});
    });
    EXPECT_TRUE(f.live().empty());
}

TEST_F(SutvfZmWindow, SwitchingTheKindAndBackDiscardsANewRow)
{
    f.stored = {storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"SUTVF"_qs, u"5"_qs}, {u"SUTVF1"_qs, u"5"_qs}})};
    run([](DictionaryWindow &window) {
        trigger(window, "miAdd");
        // One stored row and one new. Financing has no rows of this line, and returning to the
        // incomes loads the stored one alone, so the counts go 2, 0, 1.
        EXPECT_EQ(window.spec().cache->rowCount(), 2);
        window.findChild<QRadioButton *>(u"rbFinancing"_qs)->click();
        EXPECT_EQ(window.spec().cache->rowCount(), 0);
        window.findChild<QRadioButton *>(u"rbIncomes"_qs)->click();
        EXPECT_EQ(window.spec().cache->rowCount(), 1);
    });
}

TEST_F(SutvfZmWindow, RemovalAsksOnceAndNoChangesNothing)
{
    f.stored = {storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"SUTVF"_qs, u"5"_qs}, {u"SUTVF1"_qs, u"5"_qs}})};
    run([this](DictionaryWindow &window) {
        // A single "no": the question must be the sole message, and the row keeps its Stored tag.
        f.messages.answers = {false};
        trigger(window, "miDelete");
        EXPECT_EQ(f.messages.shown,
                  QStringList{u"question: Ви бажаєте вилучити запис \r з бази змін інших надходжень "
                              "( доходи, фінансування ) ?"_qs});
        EXPECT_EQ(window.spec().cache->fieldValue(u"Tag").toInt(), dictionaries::rowtag::Stored);
    });
    EXPECT_EQ(f.live().size(), 1u);
}

TEST_F(SutvfZmWindow, TheFooterShowsKopecksOnlyWhenThereAreAny)
{
    struct Case {
        const char *sumK;
        const char *amount;
        const char *footer;
    };
    // With "коп." the fraction is shown when it isn't zero, so 1234.50 keeps it and 1234 goes
    // without. With "грн." the sum is rounded to whole units: 1234.50 becomes 1 235.
    const Case cases[] = {{"коп.", "1234.50", "1 234.50"}, {"коп.", "1234", "1 234"}, {"грн.", "1234.50", "1 235"}};
    f.stored = {storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"SUTVF"_qs, u"1000"_qs}, {u"SUTVF1"_qs, u"1000"_qs}})};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.footer);
        f.dm().settings.SumK = QString::fromUtf8(c.sumK);
        run([&c](DictionaryWindow &window) {
            // January is the row's one filled month, so overwriting it makes the year sum equal
            // the typed amount whatever the previous case left in the file.
            typeInto(window, u"Sutvf1"_qs, QString::fromLatin1(c.amount));
            EXPECT_EQ(window.grid()->footerText(u"SUTVF"), QString::fromUtf8(c.footer));
        });
    }
}

TEST_F(SutvfZmWindow, TheEditorsButtonOpensTheLinesReceiptsInItsRegistersTable)
{
    f.stored = {storedReceipt({{u"KFD"_qs, u"208100"_qs}, {u"SUTVF"_qs, u"5"_qs}, {u"SUTVF1"_qs, u"5"_qs}})};
    f.open();
    // The same line as kLine except for KFK, which is empty here and "0" there. The stored row has
    // KFK 0, so listing it shows that an empty box is matched as 0.
    const estimate_change_editors::ChangeLineInput line{.certificate = {.NR = 1,
                                                                        .NOM = u"12"_qs,
                                                                        .DAT = QDate(2026, 3, 2)},
                                                        .codes = {.SK = u"10"_qs,
                                                                  .BUDGET = u"9900000000"_qs,
                                                                  .KVK = u"350"_qs,
                                                                  .KPK = u"3501010"_qs,
                                                                  .KFK = u""_qs, // the box the classifier leaves unused
                                                                  .UTRV = u"26"_qs,
                                                                  .KPOL = u"350021"_qs,
                                                                  .SRK = u"2"_qs,
                                                                  .KEKV = u"2240"_qs}};
    const estimate_change_editors::OtherReceipts open = estimate_change_editors::sutvfZmOpener(f.dm());
    // -1 tells a step that did not run from an empty list, which would give 0.
    int listed = -1;
    QTimer::singleShot(0, [&listed] {
        DictionaryWindow *window = modalWindow();
        ASSERT_NE(window, nullptr);
        listed = window->spec().cache->rowCount();
        window->findChild<QPushButton *>(u"bCancel"_qs)->click();
    });
    open(1, line, f.total);
    EXPECT_EQ(listed, 1);
    // The main spending unit's editor reads Zmnvg_26.dbf, which is not there.
    EXPECT_THROW(open(11, line, f.total), qz::Error);
}

} // namespace
