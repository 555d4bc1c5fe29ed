#include "platform/ui/controls.h"
#include "platform/ui/optionaldate.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Controls, MemoStopsAtItsLimitWhereverTheTextComesFrom)
{
    QPlainTextEdit memo;
    ui::limitTyping(&memo, 5);
    memo.setPlainText(u"abc"_s);
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(1);
    memo.setTextCursor(cursor);

    QTest::keyClicks(&memo, u"XYZ"_s);
    EXPECT_EQ(memo.toPlainText(), u"aXYbc"_s); // the character past the limit is dropped where it was typed

    memo.setPlainText(u"1234567"_s);
    EXPECT_EQ(memo.toPlainText(), u"12345"_s);
}

TEST(Controls, OptionalDateHoldsNoDateUntilOneIsGiven)
{
    QWidget parent;
    QDateEdit *edit = ui::optionalDateEdit(&parent, "Note");
    EXPECT_FALSE(ui::optionalDate(edit).isValid());
    EXPECT_EQ(edit->text().trimmed(), QString());

    ui::setOptionalDate(edit, QDate(2026, 3, 5));
    EXPECT_EQ(ui::optionalDate(edit), QDate(2026, 3, 5));
    EXPECT_EQ(edit->text(), u"05.03.2026"_s);

    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_FALSE(ui::optionalDate(edit).isValid());

    ui::setOptionalDate(edit, QDate(2026, 3, 5));
    ui::setOptionalDate(edit, QDate());
    EXPECT_FALSE(ui::optionalDate(edit).isValid());
}
