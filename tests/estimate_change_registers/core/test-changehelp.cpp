/*
 * Opens the two help windows of the change registers and compares their text line by line. The
 * shownHelp function runs one modal window, reads its name, caption and lines from inside the
 * window's event loop, and closes it so that the test can go on. The ministry's text is checked at
 * chosen lines; the main unit's text is compared as a whole with a list put together from its own
 * lines and lines borrowed from the ministry's window.
 */
#include "estimate_change_registers/core/changehelp.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

using namespace estimate_change_registers;

namespace {

struct ShownHelp {
    QString window;
    QString caption;
    QStringList lines;
};

// What the help window shows, read once it is open; then it is closed.
ShownHelp shownHelp(void (*show)(QWidget *))
{
    ShownHelp shown;
    // Queued before the window opens, because show does not return until the window closes; the
    // timer fires once the modal loop runs. The reference to shown stays valid for the same
    // reason.
    QTimer::singleShot(0, [&shown] {
        QWidget *help = QApplication::activeModalWidget();
        ASSERT_NE(help, nullptr);
        shown = {help->objectName(), help->windowTitle(),
                 help->findChild<QTextBrowser *>(u"RichEdit1"_qs)->toPlainText().split(u'\n')};
        // Ends the modal loop, which lets show return below.
        help->findChild<QPushButton *>(u"bCancel"_qs)->click();
    });
    show(nullptr);
    return shown;
}

const QString kFirstLine =
    u"        Діалогове вікно \"Зміни кошторису та плану асигнувань видатків, надання і повернення кредитів"_qs;
const QString kUpdateLine =
    u" \"Змінити\" - дозволяє вивести діалогове вікно \"Зміни кошторису\" або \"Зміни планів асигнувань\" для"_qs;
const QString kExcelLine = u" \"Зберегти в Excel\" - зберігає документи в форматі Excel;"_qs;
const QString kEntryLine = u"        Введення даних:"_qs;

TEST(ChangeHelp, TheMinistrysTextLineByLine)
{
    const ShownHelp help = shownHelp(ShowKoshtZmHelp);
    EXPECT_EQ(help.window, u"frmR_KoshtZmHlp"_qs);
    EXPECT_EQ(help.caption, u"Допомога"_qs);
    // One blank line, 47 lines of text at positions 1 to 47, and two blank lines at 48 and 49.
    ASSERT_EQ(help.lines.size(), 1 + 47 + 2);
    EXPECT_EQ(help.lines[0], QString());
    EXPECT_EQ(help.lines[1], kFirstLine);
    EXPECT_EQ(help.lines[2],
              u" за довідками Мінфіну\" складається з трьох листів: \"Довідки про зміни розпису "
              "асигнувань\","_qs);
    EXPECT_EQ(help.lines[24], kUpdateLine);
    EXPECT_EQ(help.lines[27],
              u" \"Перевірка відповідності змін кошторису та плану асигнувань довідкам МФУ\" - "
              "виконується перевірка на"_qs);
    EXPECT_EQ(help.lines[47], u" асигнувань видатків, надання і повернення кредитів за довідками Мінфіну\"."_qs);
    EXPECT_EQ(help.lines[48], QString());
    EXPECT_EQ(help.lines[49], QString());
}

// The main spending unit's text: its own head, the ministry's change-sheet
// lines told of its certificates and without the check, its own help and
// exit lines, the ministry's data entry, its own last line.
TEST(ChangeHelp, TheMainUnitsTextBorrowsTheMinistrysLines)
{
    // Read from the live window, so a change of wording in the borrowed lines needs no second edit
    // here.
    const ShownHelp ministry = shownHelp(ShowKoshtZmHelp);
    const ShownHelp help = shownHelp(ShowKoshtZmGlHelp);
    EXPECT_EQ(help.window, u"frmR_KoshtZmGHlp"_qs);
    EXPECT_EQ(help.caption, u"Допомога"_qs);

    QStringList expected = {QString(), kFirstLine};
    const QStringList head = {
        u" за довідками ГРК\" включає лист: \"Зміни кошторису та помісячного плану за довідками ГРК\""_qs,
        u" та має наступні кнопки на панелі інструментів:"_qs,
        u" \"Завантажити\" - завантажуються дані змін річного кошторису та помісячного плану за довідками ГРК "
        "відповідно"_qs,
        u" до вибраного виду розпису: асигнування, кредити, повернення кредитів;"_qs,
        u" \"Додати запис\" - виводить діалогове вікно \"Зміни кошторису\" або \"Зміни планів асигнувань\" для "
        "введення"_qs,
        u" даних змін річного кошторису або місячного плану до бази змін зведеного річного кошторису асигнувань,"_qs,
        u" надання чи повернення кредитів за довідками ГРК(файли Zmglv_gg.dbf, Zmglk_gg.dbf, Zmglp_gg.dbf);"_qs,
    };
    expected << head << kUpdateLine
             << u" корегування змін річного кошторису та помісячного плану згідно довідок ГРК;"_qs << ministry.lines[26]
             << ministry.lines.mid(29, 7)
             << u" \"Допомога\" - виводиться інформація про роботу з даною екраною формою;"_qs
             << u" \"Вихід\" - закриває екрану форму."_qs << QString() << ministry.lines.mid(37, 10)
             << u" асигнувань видатків, надання і повернення кредитів за довідками ГРК\"."_qs << QString() << u" "_qs
             << u" "_qs << u" "_qs;
    EXPECT_EQ(help.lines, expected);
    // Pins the edges of the borrowed ranges: 35 ends the first and 37 starts the second. If the
    // ministry's text gains or loses a line before them, these checks show that the numbers above
    // have shifted.
    EXPECT_EQ(ministry.lines[35], kExcelLine);
    EXPECT_EQ(ministry.lines[37], kEntryLine);
}

} // namespace
