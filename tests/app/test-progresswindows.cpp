/*
 * Checks the program's progress windows, the information panel shown beside a form, and the window
 * with the version history. The progress tests drive GaugeWindows through its show, step and hide
 * calls and read the widgets afterwards, with a clock passed in where remaining time is computed.
 * The panel tests compare its position and text with the form and control it was called for. The
 * version tests build the window from a file in a temporary folder and record the messages instead
 * of showing them.
 */
#include "app/progresswindows.h"
#include "app/tfrminfopanel.h"
#include "app/tfrmversions.h"
#include "platform/ui/messageservice.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>

#include <memory>

#include <gtest/gtest.h>

using namespace app;

using testsupport::RecordingMessages;
using testsupport::TempFolder;

namespace {

TEST(GaugeWindows, MemoHoldsTheLastShownTextAndTheLinesAddedAfterIt)
{
    // The window can be reached before anything is shown, so its hidden state can be checked
    // first.
    GaugeWindows gauge;
    TfrmGauge *window = gauge.frmGauge();
    EXPECT_FALSE(window->isVisible());
    gauge.HideGauge(); // harmless while hidden

    gauge.ShowGauge(0, 10, 1, QStringLiteral("Перша операція"));
    gauge.AddGaugeLine(QStringLiteral("крок 1"));
    // A second ShowGauge without a HideGauge between them starts the memo again: the first title
    // and its line must be gone from the text below.
    gauge.ShowGauge(0, 10, 1, QStringLiteral("Завантаження довідників"));
    gauge.AddGaugeLine(QStringLiteral("Бюджети"));
    gauge.AddGaugeLine(QStringLiteral("Банки"));

    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("Завантаження довідників\nБюджети\nБанки"));
    EXPECT_TRUE(window->isVisible());
    // The frame with its title bar is centred, not just the inner area, and the centre is that of
    // the screen without its taskbar.
    EXPECT_EQ(window->frameGeometry().center(), window->screen()->availableGeometry().center());

    gauge.HideGauge();
    EXPECT_FALSE(window->isVisible());
}

TEST(GaugeWindows, StepShowsTheRemainingTimeOncePastTheFifthPosition)
{
    const QDateTime start(QDate(2024, 3, 1), QTime(9, 0));
    struct Case {
        const char *name;
        int minimum, maximum, steps;
        qint64 elapsedMs; // from ShowGauge1 to the steps
        int position;
        const char *remaining;
    };
    // The remaining time is elapsed x (maximum - position) / position. In the second case 6000 ms
    // x 94 / 6 is 94 s, or 1 min 34 s; in the third 1000 x 7 / 6 is 1166 ms, shown as 1 s. With a
    // minimum of 10, one step gives position 11, and 1100 x 99 / 11 is 9900 ms, shown as 9 s.
    // Counting from the minimum would give 108 s instead.
    const Case cases[] = {
        {"fifth position shows nothing yet", 0, 100, 5, 5000, 5, ""},
        {"sixth position shows elapsed x 94 / 6", 0, 100, 6, 6000, 6, "Залишилось 00 год. 01 хв. 34 сек."},
        {"fractions of a second are dropped", 0, 13, 6, 1000, 6, "Залишилось 00 год. 00 хв. 01 сек."},
        {"hours keep counting past a day", 0, 36, 6, 6 * 3600 * 1000, 6, "Залишилось 30 год. 00 хв. 00 сек."},
        {"position counts from zero, not from the minimum", 10, 110, 1, 1100, 11, "Залишилось 00 год. 00 хв. 09 сек."},
        {"bar stops at its maximum", 0, 6, 8, 3000, 6, "Залишилось 00 год. 00 хв. 00 сек."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDateTime now = start;
        // The clock reads the local variable by reference, so changing now moves the time that the
        // windows see. The variable is declared first and so outlives the windows.
        GaugeWindows gauge([&now] { return now; });
        TfrmGauge1 *window = gauge.frmGauge1();

        gauge.ShowGauge1(c.minimum, c.maximum, 1, QStringLiteral("Видалення документів"));
        // Time moves once, after the start and before the steps, so every step sees the same
        // elapsed time and the last one decides the text.
        now = start.addMSecs(c.elapsedMs);
        for (int i = 1; i <= c.steps; ++i)
            gauge.StepGauge1(QStringLiteral("Документ %1").arg(i));

        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Header->text(), QStringLiteral("Видалення документів"));
        // The label follows the steps and not the bar: after 8 steps with a maximum of 6 it names
        // document 8 while the bar stands at 6.
        EXPECT_EQ(window->Variable->text(), QStringLiteral("Документ %1").arg(c.steps));
        EXPECT_EQ(window->pb->value(), c.position);
        EXPECT_EQ(window->Elaps->text(), QString::fromUtf8(c.remaining));

        // A new run starts from its minimum with no remaining time.
        gauge.ShowGauge1(c.minimum, c.maximum, 1, QStringLiteral("Ще раз"));
        EXPECT_EQ(window->pb->value(), c.minimum);
        EXPECT_EQ(window->Elaps->text(), QString());
        gauge.HideGauge1();
        EXPECT_FALSE(window->isVisible());
    }
}

// Both windows step aside for a question and come back with the next call
// that shows them.
TEST(GaugeWindows, StepAsideForAQuestionUntilShownAgain)
{
    GaugeWindows gauge;
    // In place before the question is asked, so that the test does not stop at a dialog waiting
    // for an answer.
    RecordingMessages messages;
    gauge.ShowGauge(0, 0, 0, QStringLiteral("Формування даних для звіту ..."));
    gauge.ShowGauge1(0, 10, 1, QStringLiteral("Видалення документів"));

    ui::messages().question(QStringLiteral("Продовжити?"));

    EXPECT_FALSE(gauge.frmGauge()->isVisible());
    EXPECT_FALSE(gauge.frmGauge1()->isVisible());
    // Each window is shown by its own call, so both calls are needed before both are visible
    // again.
    gauge.ShowGauge(0, 0, 0, QStringLiteral("Наступна програма"));
    gauge.ShowGauge1(0, 10, 1, QStringLiteral("Видалення документів"));
    EXPECT_TRUE(gauge.frmGauge()->isVisible());
    EXPECT_TRUE(gauge.frmGauge1()->isVisible());
}

TEST(TfrmInfoPanel, StaysWithinTheScreenBesideAFormAtItsEdge)
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *name;
        QPoint formCorner; // of a 300 x 200 form
    };
    // The usual place of the panel is 15 pixels to the right of the form. Here that would begin at
    // area.right() + 15, outside the screen, so the panel has to move back. The second form also
    // stands at the bottom, which tests the height.
    const Case cases[] = {
        {"form at the right edge", QPoint(area.right() - 300, area.top() + 50)},
        {"form at the bottom right", QPoint(area.right() - 300, area.bottom() - 200)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.setObjectName(QStringLiteral("frmPayOrder"));
        form.setGeometry(QRect(c.formCorner, QSize(300, 200)));
        TfrmInfoPanel panel;

        panel.ShowInfo(&form, QStringLiteral("bCode"));

        // The whole frame has to fit, including any border the window system adds.
        EXPECT_TRUE(area.contains(panel.frameGeometry()));
        panel.HideInfo();
    }
}

TEST(TfrmInfoPanel, FillsTheRecipientCodeRulesOnlyForTheirFormsAndControl)
{
    // \u0063 is the Latin c the program's text has in "cерія".
    const QString rules = QStringLiteral("Код отримувача (код ЄДРПОУ кредитора)\r\n"
                                         "може приймати наступні значення:\r\n"
                                         "\r\n"
                                         "- 8 цифр коду коду ЄДРПОУ - для юридичної особи;\r\n"
                                         "- 000000000 (дев'ять нулів) - для юридичної особи, якій не\r\n"
                                         "  присвоєно код ЄДРПОУ;\r\n"
                                         "- 10 цифр реєстраційного (облікового) номера платника\r\n"
                                         "  податків - для фізичної особи;\r\n"
                                         "- \u0063ерія та номер паспорта (ССНННННН) - для фізичної особи,\r\n"
                                         "  яка відмовилася від реєстраційного (облікового) номера\r\n"
                                         "  платника податків;\r\n"
                                         "- 9 цифр номеру ID-картки - для фізичної особи,\r\n"
                                         "  яка відмовилася від реєстраційного (облікового) номера\r\n"
                                         "  платника податків;\r\n"
                                         "- 99999 (п'ять дев'яток) - якщо платник не знає ні\r\n"
                                         "  коду ЄДРПОУ, ні реєстраційного (облікового) номера\r\n"
                                         "  платника податків, ні серії й номера паспорта");
    // Put into the label before ShowInfo, so that a form or control without rules can be seen to
    // leave the text alone.
    const QString previous = QStringLiteral("попередній текст");
    struct Case {
        const char *formName;
        const char *control;
        bool fillsRules;
    };
    // The form and the control must both match. The right control on another form, or on one
    // without a name, changes nothing, and neither does another control of the right form. The
    // control's name comes as BCODE from one form and as bCode from the other.
    const Case cases[] = {
        {"frmCommitFin", "BCODE", true},     {"frmPayOrder", "bCode", true}, {"frmCommitFin", "eSum", false},
        {"frmDistribution", "BCODE", false}, {"", "BCODE", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.formName) + " / " + c.control);
        QWidget form;
        form.setObjectName(QString::fromUtf8(c.formName));
        form.setGeometry(10, 50, 300, 200);
        TfrmInfoPanel panel;
        panel.lInformation->setText(previous);

        panel.ShowInfo(&form, QString::fromUtf8(c.control));

        EXPECT_EQ(panel.lInformation->text(), c.fillsRules ? rules : previous);
        // The panel remembers the form's object name in every case, even where its text is left as
        // it was.
        EXPECT_EQ(panel.formName(), form.objectName());
        EXPECT_TRUE(panel.isVisible());
        // The left edge is the form's 10 plus its width 300 plus a gap of 15, and the top is the
        // form's 50.
        EXPECT_EQ(panel.pos(), QPoint(10 + 300 + 15, 50));

        panel.HideInfo();
        EXPECT_FALSE(panel.isVisible());
    }
}

TEST(TfrmVersions, ShowsVersionsTxtReadAsCp1251)
{
    TempFolder folder;
    // "Версія 2.1" CR LF "Виправлено друк" CR LF in code page 1251, under
    // another letter case.
    testsupport::writeFile(folder.file(QStringLiteral("VERSIONS.TXT")),
                           testsupport::fromHex("C2 E5 F0 F1 B3 FF 20 32 2E 31 0D 0A"
                                                "C2 E8 EF F0 E0 E2 EB E5 ED EE 20 E4 F0 F3 EA 0D 0A"));
    RecordingMessages messages;

    // The file is named VERSIONS.TXT, so it has to be found although the program spells the name
    // in another letter case.
    const std::unique_ptr<TfrmVersions> window = CreateVersionsWindow(folder.path());

    // Stops the test if there is no window, since the next lines use the pointer.
    ASSERT_NE(window, nullptr);
    // Each CR LF of the file becomes one line break in the memo, and the last one leaves an empty
    // line at the end.
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("Версія 2.1\nВиправлено друк\n"));
    EXPECT_TRUE(window->Memo1->isReadOnly());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TfrmVersions, MissingFileGivesAnErrorAndNoWindow)
{
    TempFolder folder;
    RecordingMessages messages;

    // Creating the window and showing it are both tried on a folder without the file, and each
    // must report the error once, which makes the two equal messages expected below.
    EXPECT_EQ(CreateVersionsWindow(folder.path()), nullptr);
    ShowVersions(folder.path()); // no window to block on

    const QString expected =
        QStringLiteral("error: Не знайдено файл Versions.txt у папці ") + QDir::toNativeSeparators(folder.path());
    EXPECT_EQ(messages.shown, QStringList({expected, expected}));
}

} // namespace
