/*
 * These tests drive the message log through Add and check the box it asks with, the row it records
 * and the exception that stops the caller. RecordingMessages takes the place of the real boxes:
 * answers are queued in choiceAnswers before Add runs, and what was asked or shown is read back
 * afterwards. The final list is a modal window, so showFinalList prepares its reading and closing
 * before opening it. The MesLogWindow tests need no log manager and build the window straight over
 * a filled TLogMem.
 */
#include "excel_reports/tfrmmeslog.h"
#include "excel_reports/tlogmem.h"
#include "excel_reports/warnmanager.h"
#include "platform/core/clock.h"
#include "platform/ui/datagrid.h"
#include "support/recordingmessages.h"
#include "support/texts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace excel_reports;

using testsupport::u8;

namespace {

// The labels serve twice, as the expected button texts and as the queued answers, so a label
// changed in the box has to change here as well.
const QString kContinue = QStringLiteral("Продовжити");
const QString kRefuse = QStringLiteral("Відмовитись");
const QString kQuiet = QStringLiteral("Не турбувати");

// What the list window showed while it was open; the test closes it at once.
struct SeenList {
    // Stays false when no list window was up as the timer fired; the other fields are then empty
    // and say nothing.
    bool shown = false;
    QString title;
    QString description;
    QStringList rows; // "type | operation | message" of each row
};

QString cell(const QAbstractItemModel *model, int row, int column, int role = Qt::DisplayRole)
{
    return model->data(model->index(row, column), role).toString();
}

// ShowFinalList does not return while its window is open, so the timer is armed first and fires
// inside the window's own event loop. If no window opens, nothing here runs an event loop, and the
// timer is destroyed unfired on return.
SeenList showFinalList(IWarnManager &log)
{
    SeenList seen;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        // The cast gives null both when no modal window is up and when it is of another class, so
        // either case leaves `shown` false.
        auto *window = qobject_cast<TFrmMesLog *>(QApplication::activeModalWidget());
        if (!window)
            return;
        seen.shown = true;
        seen.title = window->windowTitle();
        seen.description = window->m_lbDescr->toPlainText();
        const QAbstractItemModel *model = window->m_gr->view()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            seen.rows << cell(model, row, 1) + QStringLiteral(" | ") + cell(model, row, 3) + QStringLiteral(" | ")
                    + cell(model, row, 4);
        // Everything is copied before the click, because the click ends the modal loop and lets
        // ShowFinalList return.
        window->m_btClose->click();
    });
    closer.start(0);
    log.ShowFinalList();
    return seen;
}

QStringList labels(const testsupport::RecordingMessages::Choice &choice)
{
    QStringList result;
    for (const ui::ChoiceButton &button : choice.buttons)
        result << button.label;
    return result;
}

} // namespace

TEST(WarnManager, AsksWithThreeButtonsAndRecordsOnOneLine)
{
    testsupport::RecordingMessages messages;
    // A fixed clock lets the recorded time be compared to the millisecond. It is reset right after
    // Add, before the first ASSERT, which could otherwise leave the test with the clock still
    // fixed for the next ones.
    qz::setClockForTesting(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 456)));
    messages.choiceAnswers = {kContinue};
    auto log = std::make_shared<TWarnManagerNotif>();

    // Going on is reported as false; a refusal comes out as SilentAbort instead, unless the
    // message carries wmnrAbortExit.
    EXPECT_FALSE(log->Add(wkWarning, {}, QStringLiteral("Urzb.xltx!URZB"), u8("Рядок 1\r\nрядок 2"), 7));
    qz::resetClock();

    ASSERT_EQ(messages.choices.size(), 1u);
    const auto &choice = messages.choices[0];
    EXPECT_EQ(choice.caption, u8("Зауваження"));
    EXPECT_EQ(choice.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(choice.text, u8("Urzb.xltx!URZB\r\nРядок 1\r\nрядок 2"));
    EXPECT_EQ(labels(choice), (QStringList{kContinue, kRefuse, kQuiet}));
    for (const ui::ChoiceButton &button : choice.buttons)
        EXPECT_FALSE(button.tip.isEmpty()) << button.label.toStdString();
    EXPECT_EQ(choice.buttons[1].tipIcon, ui::MessageIcon::Error);

    const TLogMem *table = log->table();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->value(0, u"ID").toInt(), 1);
    EXPECT_EQ(table->value(0, u"Type").toInt(), 1);
    EXPECT_EQ(TLogMem::timeText(table->value(0, u"Time").toDateTime().time()), QStringLiteral("10:20:30.456"));
    EXPECT_EQ(table->value(0, u"ObjName").toString(), QStringLiteral("Urzb.xltx!URZB"));
    // The box keeps the line break, while the record turns the "\r\n" pair into one space, not
    // two.
    EXPECT_EQ(table->value(0, u"Mes").toString(), u8("Рядок 1 рядок 2"));
    EXPECT_EQ(log->mode(), 1);
    EXPECT_FALSE(log->IsEmpty());
}

// A kind outside 0 to 2, here 5, is asked about as an error.
TEST(WarnManager, CaptionAndIconByKind)
{
    struct Case {
        int kind;
        const char *caption;
        ui::MessageIcon icon;
    };
    const Case cases[] = {
        {0, "Помилка", ui::MessageIcon::Error},
        {1, "Зауваження", ui::MessageIcon::Warning},
        {2, "Інформація", ui::MessageIcon::Information},
        {5, "Помилка", ui::MessageIcon::Error},
    };
    testsupport::RecordingMessages messages;
    TWarnManagerNotif log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // No answer is queued, so the recorder's default must leave the log asking. Had it gone
        // quiet, back() would still hold the previous kind's box and the caption would not match.
        log.Add(c.kind, {}, QString(), QStringLiteral("text"), 0);
        ASSERT_FALSE(messages.choices.empty());
        EXPECT_EQ(messages.choices.back().caption, u8(c.caption));
        EXPECT_EQ(messages.choices.back().icon, c.icon);
        EXPECT_EQ(messages.choices.back().text, QStringLiteral("text")) << "an empty context shows the text alone";
    }
}

// The two flags act apart: wmnrContinueAbort replaces the question with a plain error box, and
// wmnrAbortExit keeps the exception from being thrown. With both set, the error is shown and the
// operation goes on.
TEST(WarnManager, StopsTheOperationUnlessTheMessageNeverStopsIt)
{
    struct Case {
        const char *name;
        WarnMgrNtf_Rez_E flags;
        const char *answer; // empty: no box with buttons
        bool stops;
        bool errorBox;
    };
    const Case cases[] = {
        {"refused", {}, "Відмовитись", true, false},
        {"refused, but never stopped by this message", wmnrAbortExit, "Відмовитись", false, false},
        {"continued", {}, "Продовжити", false, false},
        {"cannot go on", wmnrContinueAbort, "", true, true},
        {"cannot go on, but never stopped by this message", wmnrContinueAbort | wmnrAbortExit, "", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        if (*c.answer)
            messages.choiceAnswers = {u8(c.answer)};
        // A new log for each case keeps the expected row count at 1.
        TWarnManagerNotif log;
        bool stopped = false;
        try {
            log.Add(wkError, c.flags, QStringLiteral("Book!Sheet"), QStringLiteral("failed"), 3);
        } catch (const SilentAbort &) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stops);
        EXPECT_EQ(messages.choices.size(), *c.answer ? 1u : 0u);
        EXPECT_EQ(messages.shown.contains(QStringLiteral("error: Book!Sheet\r\nfailed")), c.errorBox)
            << messages.shown.join(u'|').toStdString();
        EXPECT_EQ(log.table()->rowCount(), 1) << "recorded whatever the answer";
    }
}

TEST(WarnManager, QuietModeCollectsUntilTheFinalList)
{
    testsupport::RecordingMessages messages;
    messages.choiceAnswers = {kQuiet};
    auto log = std::make_shared<TWarnManagerNotif>();
    log->Notifier().setCaption(u8("Реєстр документів"));

    log->Add(wkWarning, {}, QStringLiteral("Book!A"), QStringLiteral("first"), 1);
    log->Add(5, {}, QString(), QStringLiteral("second\r\nline"), 2);
    // While asking, wmnrContinueAbort would show an error box and throw. In quiet mode it must do
    // neither; nothing here catches SilentAbort, so a throw would fail the test.
    log->Add(wkError, wmnrContinueAbort, QStringLiteral("Book!B"), QStringLiteral("third"), 3);
    EXPECT_EQ(messages.shown.size(), 1) << "no box after the first answer";
    EXPECT_EQ(log->mode(), 3);

    const SeenList seen = showFinalList(*log);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, u8("Реєстр документів"));
    EXPECT_EQ(seen.description, u8("Реєстр документів"));
    // The list words a warning differently from the caption of the box, and a kind without a name
    // appears as its number. The empty context of the second row leaves two spaces between the
    // bars.
    EXPECT_EQ(seen.rows,
              (QStringList{u8("Попередження | Book!A | first"), QStringLiteral("5 |  | second line"),
                           u8("Помилка | Book!B | third")}));
    EXPECT_TRUE(log->IsEmpty());
    EXPECT_EQ(log->mode(), 1);

    log->Add(wkInformation, {}, QString(), QStringLiteral("next operation"), 0);
    EXPECT_EQ(messages.choices.size(), 2u) << "asks again";
}

TEST(WarnManager, NoListWindowWhileAskingOrWithoutMessages)
{
    testsupport::RecordingMessages messages;
    TWarnManagerNotif log;
    log.Add(wkWarning, {}, QString(), QStringLiteral("kept"), 0);
    EXPECT_FALSE(showFinalList(log).shown) << "asking mode";
    EXPECT_FALSE(log.IsEmpty()) << "the list stays while asking";

    TWarnManagerNotif quiet;
    quiet.SetMode(3);
    EXPECT_FALSE(showFinalList(quiet).shown) << "no table yet";
    messages.choiceAnswers = {kQuiet};
    log.Add(wkWarning, {}, QString(), QStringLiteral("again"), 0);
    // Showing the list empties the table but does not remove it, so the next call meets a table
    // without rows, a different case from `quiet`, which never had one.
    EXPECT_TRUE(showFinalList(log).shown);
    log.SetMode(3);
    EXPECT_FALSE(showFinalList(log).shown) << "an emptied table";
    EXPECT_EQ(log.mode(), 3) << "the initial mode SetMode gave";
}

TEST(MesLogWindow, ColoursKindsAndShadesEverySecondRow)
{
    TLogMem table;
    // The kinds land in rows 0 to 3 in this order, so row 3 below is kind 5.
    for (int kind : {0, 1, 2, 5})
        table.addMessage(kind, QDateTime::currentDateTime(), QString(), QStringLiteral("m"));
    TFrmMesLog window(nullptr, &table, QString());
    const QAbstractItemModel *model = window.m_gr->view()->model();
    const auto colour = [model](int row, int column) {
        // A missing background would still give a colour here, that of a default brush, so its
        // absence is tested with isValid() instead.
        return model->data(model->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(colour(0, 1), QColor(255, 153, 153));
    EXPECT_EQ(colour(1, 1), QColor(255, 250, 17));
    EXPECT_EQ(colour(2, 1), QColor(153, 255, 255));
    EXPECT_FALSE(model->data(model->index(3, 1), Qt::BackgroundRole).isValid()) << "another kind: the window's";
    EXPECT_EQ(cell(model, 3, 1), QStringLiteral("5"));
    EXPECT_FALSE(model->data(model->index(0, 4), Qt::BackgroundRole).isValid());
    // Shading starts with the second row: row 0 has no background in the message column, row 1 has
    // one. The type column keeps its kind's colour in both.
    EXPECT_EQ(colour(1, 4), QColor(204, 204, 153));
    EXPECT_FALSE(model->flags(model->index(1, 4)) & Qt::ItemIsEditable);
}

TEST(MesLogWindow, LastColumnFillsTheWidthAndNamesDoNotClash)
{
    QWidget owner;
    TLogMem table;
    table.addMessage(0, QDateTime::currentDateTime(), QString(), QStringLiteral("m"));
    TFrmMesLog first(&owner, &table, QString());
    // Both windows live under one owner at the same time, which is what forces the suffix on the
    // second name.
    TFrmMesLog second(&owner, &table, QString());
    EXPECT_EQ(first.objectName(), QStringLiteral("FrmGrid"));
    EXPECT_EQ(second.objectName(), QStringLiteral("FrmGrid_1"));

    first.show();
    // The narrower width comes second, so the last column must also give space back, not just take
    // it.
    for (int width : {900, 700}) {
        SCOPED_TRACE(width);
        first.resize(width, 400);
        QApplication::processEvents();
        const QTableView *view = first.m_gr->view();
        const QHeaderView *header = view->horizontalHeader();
        EXPECT_EQ(header->length(), view->viewport()->width());
        EXPECT_EQ(header->sectionSize(0), 30) << "the others keep their widths";
    }
}
