/*
 * Turns fixed arrays of UTF-8 text into help windows: the caller's lines become a string list,
 * which goes to the shared help window, and the general dictionary help is one such array.
 */
#include "dictionaries/ndihelp.h"

#include "platform/ui/helpwindow.h"

#include <QStringList>

namespace dictionaries {

namespace {

// Each entry is one line of the window, and an empty entry gives a blank line. The span takes its
// length from the array, so lines can be added or removed without changing a count.
const char *const kHelpLines[] = {
    "",
    "    Діалогове вікно \"Довідники\" має наступні кнопки на панелі інструментів:",
    " \"Додати\" - додає рядок в таблицю (Grid) для введення нового запису; при повторному",
    "   використанні кнопки \"Додати\" програма також перевіряє та записує дані попереднього",
    "   запису таблиці в DBF-файл;",
    " \"Вилучити\" - відмічає запис в таблиці та в Dbf-файлі як вилучений;",
    " \"Допомога\" - виводить інформація про роботу з даною екраною формою.",
    "    Операції \"Додати\" та \"Вилучити\" можна виконати за допомогою Popup-меню, яке",
    " активізується при натиснені на праву кнопку миші.",
    "    Корегування даних в полях записів довідника(Dbf-файл) відбувається паралельно",
    " з їх виправленням в таблиці(Grid) діалогового вікна;",
    "",
    "     На нижній панелі знаходяться наступні кнопки:",
    " \"OK\" - перевіряє та записує дані останього запису таблиці в DBF-файл;",
    " \"Закрити\" - закриває екранну форму.",
};

} // namespace

void showHelpLines(QWidget *parent, const QString &objectName, std::span<const char *const> lines)
{
    QStringList text;
    // The entries are plain char strings, so the Cyrillic text has to be decoded as UTF-8
    // explicitly.
    for (const char *line : lines)
        text << QString::fromUtf8(line);
    ui::showHelpText(parent, objectName, text);
}

void ShowNdiHelp(QWidget *parent)
{
    showHelpLines(parent, QStringLiteral("frmNdiHlp"), kHelpLines);
}

} // namespace dictionaries
