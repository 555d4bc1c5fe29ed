#include "platform/ui/controls.h"

#include "platform/core/clock.h"
#include "platform/data/money.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTextCursor>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The amounts of a range, with "," taken for the decimal point.
class MoneyValidator : public QValidator {
public:
    MoneyValidator(const MoneyRange &range, QObject *parent)
        : QValidator(parent),
          m_amount(QRegularExpression::anchoredPattern(pattern(range)))
    {
    }

    State validate(QString &input, int &) const override
    {
        input.replace(u',', u'.');
        return m_amount.match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    static QString pattern(const MoneyRange &range)
    {
        const QString digits = QStringLiteral("\\d{0,%1}").arg(range.wholeDigits);
        QString pattern = !range.signAllowed ? digits
            : range.signTakesADigit
            ? QStringLiteral("(%1|-\\d{0,%2})").arg(digits).arg(std::max(range.wholeDigits - 1, 0))
            : QStringLiteral("-?") + digits;
        if (range.decimals > 0)
            pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(range.decimals);
        return pattern;
    }

    QRegularExpression m_amount;
};

// What a money edit of `range` takes, said when it refuses a character.
QString moneyHint(const MoneyRange &range)
{
    QString hint = range.decimals > 0
        ? QStringLiteral("Сума: до %1 цифр цілої частини, кома або крапка і до %2 знаків після неї")
              .arg(range.wholeDigits)
              .arg(range.decimals)
        : QStringLiteral("Сума: ціле число до %1 цифр").arg(range.wholeDigits);
    if (!range.signAllowed)
        hint += QStringLiteral(", без знака «-»");
    else if (range.signTakesADigit)
        hint += QStringLiteral(" (зі знаком «-» до %1)").arg(std::max(range.wholeDigits - 1, 0));
    return hint;
}

// Tab and Shift+Tab leave the field, as from any other control; the arrow
// keys and the separators still walk its day, month and year.
class DateEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QDateEdit::event(event);
    }
};

// The calendar of a date box with the button "Сьогодні" (bToday) under its
// days, which takes today's date as a click on its day does.
class TodayCalendar : public QCalendarWidget {
public:
    explicit TodayCalendar(QWidget *parent)
        : QCalendarWidget(parent)
    {
        auto *button = named(new QPushButton(QStringLiteral("Сьогодні"), this), "bToday");
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this] {
            const QDate today = qz::today();
            setSelectedDate(today);
            emit clicked(today);
        });
        static_cast<QBoxLayout *>(layout())->addWidget(button);
    }
};

// Says `hint` under the edit, which has the focus.
void sayRefused(QLineEdit *edit, const QString &hint)
{
    if (edit->hasFocus())
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), hint, edit);
}

// Opens its combo box's list when the left button, pressed on the edit, is
// released. A list opened on the press would take the release as a click
// outside itself and close again; a press that closes the open list is not
// passed on to the edit, so its release leaves the list closed.
class ListOnClick : public QObject {
public:
    explicit ListOnClick(QComboBox *box)
        : QObject(box),
          m_box(box)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (!press && event->type() != QEvent::MouseButtonRelease)
            return false;
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        if (press)
            m_pressed = true;
        else if (std::exchange(m_pressed, false))
            m_box->showPopup();
        return false;
    }

private:
    QComboBox *m_box;
    bool m_pressed = false;
};

} // namespace

void limitTyping(QLineEdit *edit, int maxLength)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxLength](const QString &text) {
        const int over = int(text.size()) - maxLength;
        if (over <= 0)
            return;
        const int cursor = edit->cursorPosition();
        const int from = cursor >= over ? cursor - over : maxLength; // the characters just typed
        edit->setText(QString(text).remove(from, over));
        edit->setCursorPosition(from);
        sayRefused(edit, QStringLiteral("Не більше %1 знаків").arg(maxLength));
    });
}

FieldRule digitsRule(int digits)
{
    return {QStringLiteral("[0-9 ]{0,%1}").arg(digits), QStringLiteral("До %1 цифр").arg(digits)};
}

void takeOnly(QLineEdit *edit, const FieldRule &rule)
{
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QRegularExpression::anchoredPattern(rule.pattern)), edit));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, hint = rule.hint] { sayRefused(edit, hint); });
}

void limitTyping(QPlainTextEdit *memo, int maxLength)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        QString text = memo->toPlainText();
        const int over = int(text.size()) - maxLength;
        if (over <= 0)
            return;
        QTextCursor cursor = memo->textCursor();
        const int position = cursor.position();
        const int from = position >= over ? position - over : maxLength;
        memo->setPlainText(text.remove(from, over));
        cursor = memo->textCursor();
        cursor.setPosition(from);
        memo->setTextCursor(cursor);
    });
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        limitTyping(edit, maxLength);
    return edit;
}

void showTextFromStart(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, hint = edit->toolTip()](const QString &text) {
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
        edit->setToolTip(text.isEmpty() || hint.isEmpty() ? hint + text : hint + u'\n' + text);
    });
}

void showDigitsWhole(QLineEdit *edit, int digits)
{
    // QLineEdit keeps this margin either side of its text, inside the frame.
    constexpr int kTextMargin = 2;
    const QFontMetrics metrics = edit->fontMetrics();
    int digit = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        digit = std::max(digit, metrics.horizontalAdvance(QChar(d)));
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins();
    edit->setMinimumWidth(digits * digit + margins.left() + margins.right() + 2 * (kTextMargin + frame));
}

void openListOnClick(QComboBox *box)
{
    box->lineEdit()->installEventFilter(new ListOnClick(box));
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    QPushButton *button = pushButton(parent, name, caption);
    button->setGeometry(geometry);
    return button;
}

QWidget *pair(QWidget *first, QWidget *second, int firstWidth)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    first->setFixedWidth(firstWidth);
    layout->addWidget(first);
    layout->addWidget(second, 1);
    return row;
}

QLineEdit *moneyEdit(QWidget *parent, const char *name, MoneyRange range)
{
    QLineEdit *edit = lineEdit(parent, name);
    edit->setValidator(new MoneyValidator(range, edit));
    edit->setAlignment(Qt::AlignRight);
    // The edit also refuses a text the program puts in; only typing is told.
    QObject::connect(edit, &QLineEdit::inputRejected, edit,
                     [edit, hint = moneyHint(range)] { sayRefused(edit, hint); });
    return edit;
}

data::Money moneyOfText(const QString &text)
{
    return data::Money::tryParse(text).value_or(data::Money());
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = named(new DateEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setCalendarWidget(new TodayCalendar(edit));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return edit;
}

QAction *buttonAction(QWidget *window, const char *name, const QKeySequence &shortcut, QAbstractButton *button)
{
    auto *action = named(new QAction(button->text(), window), name);
    action->setShortcut(shortcut);
    window->addAction(action);
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    return action;
}

} // namespace ui
