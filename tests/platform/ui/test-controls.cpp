/*
 * Checks the small input helpers of the user interface: the length limit of a memo, date boxes
 * that may be empty, the calendar's button for today, amount fields held to a range, Tab and arrow
 * keys in date fields, long texts in short fields and combo boxes that open on a click. The tests
 * build real widgets and mostly drive them with simulated keys and clicks, then compare text,
 * value, focus or tool tip. Focus, the active window, the tool tip and the test clock are shared
 * by the whole process, so tests set them up before use, and those that change the clock or tool
 * tip put it back.
 */
#include "platform/core/clock.h"
#include "platform/data/money.h"
#include "platform/ui/controls.h"
#include "platform/ui/optionaldate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Controls, MemoStopsAtItsLimitWhereverTheTextComesFrom)
{
    QPlainTextEdit memo;
    ui::limitTyping(&memo, 5);
    memo.setPlainText(u"abc"_s);
    // textCursor returns a copy, so moving it has no effect on the memo until it is set back.
    // Position 1 puts the typing between "a" and "bc": X and Y bring the length to the limit of 5,
    // and Z no longer fits.
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(1);
    memo.setTextCursor(cursor);

    QTest::keyClicks(&memo, u"XYZ"_s);
    EXPECT_EQ(memo.toPlainText(), u"aXYbc"_s); // the character past the limit is dropped where it was typed

    // Text set in code is cut as well: of seven characters the first five stay.
    memo.setPlainText(u"1234567"_s);
    EXPECT_EQ(memo.toPlainText(), u"12345"_s);
}

TEST(Controls, OptionalDateHoldsNoDateUntilOneIsGiven)
{
    QWidget parent;
    QDateEdit *edit = ui::optionalDateEdit(&parent, "Note");
    EXPECT_FALSE(ui::optionalDate(edit).isValid());
    // Trimmed because an empty date box may display blanks in place of a date.
    EXPECT_EQ(edit->text().trimmed(), QString());

    ui::setOptionalDate(edit, QDate(2026, 3, 5));
    EXPECT_EQ(ui::optionalDate(edit), QDate(2026, 3, 5));
    EXPECT_EQ(edit->text(), u"05.03.2026"_s);

    // The date can be taken away in two ways, by the Delete key here and by setting an invalid
    // QDate below; both must give an invalid date back.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_FALSE(ui::optionalDate(edit).isValid());

    ui::setOptionalDate(edit, QDate(2026, 3, 5));
    ui::setOptionalDate(edit, QDate());
    EXPECT_FALSE(ui::optionalDate(edit).isValid());
}

TEST(Controls, TheCalendarsTodayButtonFillsADateBoxEmptyOrNot)
{
    // The button takes today from this clock, so the expected date does not depend on the day the
    // test runs.
    qz::setClockForTesting(QDateTime(QDate(2026, 4, 17), QTime(9, 0)));
    QWidget parent;
    QDateEdit *given = ui::dateEdit(&parent, "Given");
    given->setDate(QDate(2025, 1, 2));
    QDateEdit *empty = ui::optionalDateEdit(&parent, "Empty");
    for (QDateEdit *edit : {given, empty}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        // The button is found in the calendar by its object name, which the control has to keep.
        auto *today = edit->calendarWidget()->findChild<QPushButton *>(u"bToday"_s);
        ASSERT_NE(today, nullptr);
        EXPECT_EQ(today->text(), u"Сьогодні"_s);
        today->click();
        EXPECT_EQ(edit->date(), QDate(2026, 4, 17));
        EXPECT_EQ(ui::optionalDate(edit), QDate(2026, 4, 17));
    }
    qz::resetClock();
}

// Types each text key by key and compares three things: what the field shows, the amount read from
// that text, and whether a tool tip explained a refused character.
TEST(Controls, MoneyEditTakesOnlyTheAmountsOfItsRangeAndSaysWhatItRefuses)
{
    struct Case {
        const char *name;
        ui::MoneyRange range;
        const char *typed;
        const char *shown;
        const char *amount;
        bool refused; // a character of `typed` was refused, with a word why
    };
    // Refusal works on single characters, and typing goes on after it. In "12,345" the comma
    // becomes a point, 3 and 4 are taken and 5 is refused, leaving 12.34. With no decimals
    // allowed, "12,5" loses its comma and becomes 125. With three whole digits and a sign that
    // takes one, "-123" stops at -12, while 123.45 fits.
    const Case cases[] = {
        {"the usual range takes 14 whole digits, 2 decimals and a sign",
         {},
         "-12345678901234.56",
         "-12345678901234.56",
         "-12345678901234.56",
         false},
        {"a decimal comma is the decimal point", {}, "1234,56", "1234.56", "1234.56", false},
        {"a decimal point", {}, "1234.56", "1234.56", "1234.56", false},
        {"a second separator is refused", {}, "1,2,3", "1.23", "1.23", true},
        {"a third decimal after a comma is refused", {}, "12,345", "12.34", "12.34", true},
        {"a fifteenth whole digit is refused", {}, "123456789012345", "12345678901234", "12345678901234", true},
        {"a third decimal is refused", {}, "7.125", "7.12", "7.12", true},
        {"a sign alone is no amount", {}, "-", "-", "0", false},
        {"a range without sign refuses the minus", {.signAllowed = false}, "-5.5", "5.5", "5.5", true},
        {"a range of whole amounts refuses the comma", {.wholeDigits = 3, .decimals = 0}, "12,5", "125", "125", true},
        {"a field's range takes all its whole digits above zero",
         {.wholeDigits = 3, .signTakesADigit = true},
         "123.45",
         "123.45",
         "123.45",
         false},
        {"and one fewer below, the sign taking a place",
         {.wholeDigits = 3, .signTakesADigit = true},
         "-123",
         "-12",
         "-12",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        QLineEdit *edit = ui::moneyEdit(&parent, "Amount", c.range);
        // The field is shown, its window active and the focus in it before typing, as it would be
        // for a user; the tool tip is part of what is checked.
        parent.show();
        QApplication::setActiveWindow(&parent);
        edit->setFocus();
        // The tool tip is one for the whole application, so one left by the previous case would
        // count as a refusal in this one.
        QToolTip::hideText();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(ui::moneyOfText(edit->text()), data::Money::parse(QString::fromLatin1(c.amount)));
        // Works in both directions: a refused character must bring up a tip with text, and an
        // accepted text must bring up none.
        EXPECT_EQ(QToolTip::isVisible() && !QToolTip::text().isEmpty(), c.refused);
    }
    QToolTip::hideText();
}

// Tab must leave a date field in one press even though it consists of day, month and year
// sections, while the arrow and separator keys still move between those sections.
TEST(Controls, TabLeavesADateFieldWhoseKeysStillWalkItsParts)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    QDateEdit *date = ui::dateEdit(&window, "Date");
    QDateEdit *optional = ui::optionalDateEdit(&window, "Optional");
    auto *after = new QLineEdit(&window);
    for (QWidget *widget : {static_cast<QWidget *>(before), static_cast<QWidget *>(date),
                            static_cast<QWidget *>(optional), static_cast<QWidget *>(after)})
        layout->addWidget(widget);
    date->setDate(QDate(2026, 3, 5));
    ui::setOptionalDate(optional, QDate(2026, 3, 5));
    window.show();
    QApplication::setActiveWindow(&window);
    struct Case {
        const char *name;
        QDateEdit *from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
        QWidget *to;
        QDateTimeEdit::Section section; // of `from` afterwards
    };
    const Case cases[] = {
        {"Tab from the day", date, Qt::Key_Tab, Qt::NoModifier, 1, optional, QDateTimeEdit::DaySection},
        {"Shift+Tab from the day", date, Qt::Key_Backtab, Qt::ShiftModifier, 1, before, QDateTimeEdit::DaySection},
        {"Tab from an optional date", optional, Qt::Key_Tab, Qt::NoModifier, 1, after, QDateTimeEdit::DaySection},
        {"the right arrow walks past the point to the month", date, Qt::Key_Right, Qt::NoModifier, 3, date,
         QDateTimeEdit::MonthSection},
        {"the separator walks to the month", date, Qt::Key_Period, Qt::NoModifier, 1, date,
         QDateTimeEdit::MonthSection},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.from->setFocus(Qt::OtherFocusReason);
        // Earlier cases may leave the field in its month section, so each case starts again from
        // the day.
        c.from->setCurrentSection(QDateTimeEdit::DaySection);
        ASSERT_EQ(QApplication::focusWidget(), c.from);
        for (int press = 0; press < c.presses; ++press)
            QTest::keyClick(c.from, c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
        EXPECT_EQ(c.from->currentSection(), c.section);
    }
    // None of the keys above may alter the date while moving through it.
    EXPECT_EQ(date->date(), QDate(2026, 3, 5));
}

TEST(Controls, AFieldShowsTheBeginningOfAPutTextAndTheWholeInItsToolTip)
{
    QLineEdit edit;
    edit.setToolTip(u"(область, місто, район)"_s);
    // Far too narrow for the name below, so the field can show only part of it.
    edit.setFixedWidth(60);
    ui::showTextFromStart(&edit);
    edit.show();
    const QString name = u"Управління Державної казначейської служби України у Шевченківському р-ні м. Києва"_s;
    edit.setText(name);
    EXPECT_EQ(edit.cursorPosition(), 0);
    // The tip the field already had stays as the first line and the text follows it; clearing the
    // field brings back that tip alone, so the text is not piled onto it with each change.
    EXPECT_EQ(edit.toolTip(), u"(область, місто, район)\n"_s + name);
    edit.clear();
    EXPECT_EQ(edit.toolTip(), u"(область, місто, район)"_s);

    // With no tip of its own, the text stands alone, with no empty line before it.
    QLineEdit bare;
    ui::showTextFromStart(&bare);
    bare.setText(name);
    EXPECT_EQ(bare.cursorPosition(), 0);
    EXPECT_EQ(bare.toolTip(), name);
}

// The list must open on the click and still be open after the button is let go. Item 0 is current
// from the start, so an index still at 0 shows that the release did not choose another item.
TEST(Controls, AClickOnAnEditableBoxsTextOpensItsList)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QComboBox(&window);
    box->setEditable(true);
    box->addItems({QStringLiteral("ВСІ довідки"), QStringLiteral("Д-1")});
    ui::openListOnClick(box);
    layout->addWidget(box);
    window.show();
    QApplication::processEvents();
    ASSERT_FALSE(box->view()->isVisible());
    // As the user clicks: through the window, so that the list's grab sees
    // the release, which comes a moment after the press.
    const QPoint text = box->lineEdit()->mapTo(&window, box->lineEdit()->rect().center());
    // The events go to the window's handle instead of the widget, so the position is given in
    // window coordinates.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, text);
    QTest::qWait(50);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, text);
    QApplication::processEvents();
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_EQ(box->currentIndex(), 0) << "the release picks nothing";
    box->hidePopup();
}
