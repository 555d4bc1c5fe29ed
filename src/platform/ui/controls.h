#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QComboBox;
class QDateEdit;
class QKeySequence;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRect;
class QWidget;

namespace data {
class Money;
}

namespace ui {

// One way to build the controls of every window: each gets its name as its
// objectName, by which the window's code and the tests find it.
//
//     NameR = ui::lineEdit(page, "NameR", 38);
//     bSave = ui::pushButton(this, "bSave", QStringLiteral("Зберегти"));
//     form->addRow(QStringLiteral("Банк"), ui::pair(MFOA, NameA, 70));

// The widget, named.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Typing and pasting stop at `maxLength` characters, while a text put in by
// the program (such as "<невизначено>") is shown whole, which QLineEdit's own
// limit would cut. The edit says so in a tool tip when it drops characters.
void limitTyping(QLineEdit *edit, int maxLength);

// What a field takes: the texts a regular expression matches whole, and the
// words that say so.
struct FieldRule {
    QString pattern;
    QString hint;
};
// Up to `digits` digits (and blanks, which the checks remove).
FieldRule digitsRule(int digits);

// `edit` takes only the texts of `rule`: a character typed or a text pasted
// that would leave them is refused whole, never cut, and the edit says the
// rule's hint in a tool tip. A text the program puts in is shown as it is.
void takeOnly(QLineEdit *edit, const FieldRule &rule);

// The same for a multi-line memo, whose text is cut to `maxLength` also when
// the program puts a longer one in.
void limitTyping(QPlainTextEdit *memo, int maxLength);
// A named line edit; with maxLength > 0 typing stops there (limitTyping).
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength = 0);

// A text the program puts into `edit` shows from its beginning rather than
// its end, and the whole of it is the edit's tool tip, under the hint the edit
// had when this was called.
void showTextFromStart(QLineEdit *edit);

// `edit` never grows narrower than shows `digits` digits whole beside its
// frame and text margins (an EllipsisEdit's button included): a code beside
// a long name stays readable while the name gives way.
void showDigitsWhole(QLineEdit *edit, int digits);

// A click on the text of the editable `box` opens its list, as its arrow
// does; the list opens on the release and stays open.
void openListOnClick(QComboBox *box);

// A named push button, placed at `geometry` (pixels of the parent) when one
// is given.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption);
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);

// A field and the edit beside it on one form row; the first is `firstWidth`
// pixels wide, the second takes the rest.
QWidget *pair(QWidget *first, QWidget *second, int firstWidth);

// The amounts a money edit lets be typed.
struct MoneyRange {
    int wholeDigits = 14;
    int decimals = 2;
    bool signAllowed = true; // a leading "-"
    // The "-" takes the place of a whole digit, as in a number field of a
    // DBF table: a negative amount has one whole digit fewer.
    bool signTakesADigit = false;
};

// A named amount edit, right-aligned, that takes only the amounts of `range`.
// Both "," and "." are typed as the decimal point, which the edit holds and
// shows as "."; a character that would leave the range (a second point, one
// decimal too many) is refused, and the edit says why in a tool tip.
QLineEdit *moneyEdit(QWidget *parent, const char *name, MoneyRange range = {});
// The amount typed in a money edit; 0 when it is none.
data::Money moneyOfText(const QString &text);

// A named date picker with its calendar, dd.MM.yyyy. Tab leaves it; the
// arrow keys and the separators move between its day, month and year. The
// calendar's button "Сьогодні" (bToday) takes today's date (qz::today()).
QDateEdit *dateEdit(QWidget *parent, const char *name);

// An action of `window` named `name` with the caption of `button`, run by its
// shortcut anywhere in the window and by a click on the button.
QAction *buttonAction(QWidget *window, const char *name, const QKeySequence &shortcut, QAbstractButton *button);

} // namespace ui
