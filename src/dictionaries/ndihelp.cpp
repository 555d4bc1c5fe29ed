#include "dictionaries/ndihelp.h"

#include "platform/ui/controls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace dictionaries {

namespace {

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

void ShowNdiHelp(QWidget *parent)
{
    QDialog window(parent);
    window.setObjectName(QStringLiteral("frmNdiHlp"));
    window.setWindowTitle(QStringLiteral("Допомога"));
    QStringList lines;
    for (const char *line : kHelpLines)
        lines << QString::fromUtf8(line);
    auto *text = ui::named(new QTextBrowser(&window), "RichEdit1");
    text->setPlainText(lines.join(u'\n'));
    QPushButton *close = ui::pushButton(&window, "bCancel", QStringLiteral("Закрити"));
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(text);
    layout->addLayout(buttons);
    window.resize(620, 360);
    window.exec();
}

} // namespace dictionaries
