/*
 * Shows a modal guide for one of three register sheets, its text assembled from constant UTF-8
 * lines. Each public function passes its window name and its own sheet's lines to showHelp, which
 * puts them between the general register lines and the button lines shared by all three. Nothing
 * is kept between calls: the dialog is built, run and destroyed within one call.
 */
#include "payment_documents/registerhelp.h"

#include "platform/ui/controls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <span>

namespace payment_documents {

namespace {

// Each entry is one line of the window, and an empty string gives a blank line that separates this
// part from the next.
const char *const kRegisterLines[] = {
    "",
    "    Вікно \"Документи\" має на панелі інструментів такі кнопки:",
    " \"Завантажити\" - завантажує документи обраного періоду, фонду та рахунку платника",
    "   (період, рахунок і фонд задаються на панелі відбору над таблицею);",
    " \"Допомога\" - виводить інформацію про роботу з відкритою закладкою;",
    " \"Вихід\" - закриває вікно.",
    "    Після зміни періоду, дат або рахунку документи потрібно завантажити знову:",
    " до того кнопки додавання та змінювання недоступні.",
    "",
};

// Shown for all three sheets, so the wording here must hold for each of them.
const char *const kSheetLines[] = {
    "    Кнопки закладки:",
    " \"Додати\" - додає новий документ;",
    " \"Змінити\" - відкриває поточний документ для змінювання;",
    " \"Відмітити\" - відмічає поточний документ або знімає з нього відмітку",
    "   (так само діє подвійне натискання миші на рядку);",
    " \"Відмітити всі записи\" - відмічає всі документи закладки;",
    " \"Зняти відмітку з записів\" - знімає відмітки з усіх документів закладки;",
    " \"Вилучити\" - вилучає відмічені документи, а коли відміток немає, поточний документ;",
    " \"Друк ПД\" - друкує поточну платіжну інструкцію;",
    " \"Залишки\" - показує залишки юридичних та фінансових зобов'язань.",
};

const char *const kLegalLines[] = {
    "    Закладка \"Юридичні зобов'язання\" містить бюджетні зобов'язання (договори та інші",
    " документи) обраного рахунку, внесені до реєстрів зобов'язань за обраний період.",
    "",
};

const char *const kFinancialLines[] = {
    "    Закладка \"Фінансові зобов'язання\" містить фінансові зобов'язання обраного рахунку,",
    " кожне з яких належить юридичному зобов'язанню з тим самим номером, датою та КЕКВ.",
    "    Під час вилучення фінансового зобов'язання програма пропонує вилучити також",
    " платіжні інструкції, які його оплачують.",
    "",
};

const char *const kPaymentLines[] = {
    "    Закладка \"Платіжні інструкції\" містить платіжні інструкції обраного рахунку.",
    " Кнопка \"Додати\" відкриває меню видів платежу; вид обирають також клавішами",
    " Ctrl+1 ... Ctrl+5.",
    "",
    "    Порядок заповнення вікна \"Платіжна інструкція\":",
    " 1. Номер та дата документа (номер пропонується наступний за останнім).",
    " 2. Коди класифікації: КПК, КЕКВ.",
    " 3. Фінансове зобов'язання, яке оплачується (кнопка вибору біля номера ФЗ).",
    " 4. Отримувач: код, найменування, рахунок отримувача.",
    " 5. Сума та призначення платежу.",
    " 6. Кнопка \"Зберегти\" перевіряє та записує документ.",
    "",
};

// The guide of the register, then of the sheet, then of the sheet's buttons.
void showHelp(const char *name, std::span<const char *const> sheetLines, QWidget *parent)
{
    // The lines are gathered in display order; for the legal sheet that is 9 register lines, 3 of
    // its own and 10 on the buttons, 22 in all.
    QStringList lines;
    // The arrays differ in length and so in type; wrapping them in spans gives the braced list one
    // element type and keeps each length, so no end marker is needed.
    for (const auto &part :
         {std::span<const char *const>(kRegisterLines), sheetLines, std::span<const char *const>(kSheetLines)}) {
        for (const char *line : part)
            lines << QString::fromUtf8(line);
    }

    // The dialog lives on the stack, which is enough because exec() below returns only after it is
    // closed; its child widgets are destroyed with it.
    QDialog window(parent);
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(QStringLiteral("Допомога"));
    auto *text = ui::named(new QTextBrowser(&window), "RichEdit1");
    // Set as plain text, so the quotes and leading spaces of the lines are not read as markup.
    text->setPlainText(lines.join(u'\n'));
    QPushButton *close = ui::pushButton(&window, "bCancel", QStringLiteral("Закрити"));
    // reject() ends the exec() loop, the same way the Esc key does; the result is not used.
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(text);
    layout->addLayout(buttons);
    window.resize(640, 420);
    window.exec();
}

} // namespace

void ShowR_ZUHlp(QWidget *parent)
{
    showHelp("frmR_ZUHlp", kLegalLines, parent);
}

void ShowR_ZFHlp(QWidget *parent)
{
    showHelp("frmR_ZFHlp", kFinancialLines, parent);
}

void ShowR_ZPHlp(QWidget *parent)
{
    showHelp("frmR_ZPHlp", kPaymentLines, parent);
}

} // namespace payment_documents
