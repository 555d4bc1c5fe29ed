/*
 * Checks the card view against an in-memory table: what each card says, how clicks and moves in
 * code keep the table's current row and the view's current card in step, and how cards follow new
 * content and grow with it. The fixture fills the table, hands it to the view and shows the view,
 * and the tests then change the table and look at the cards. Layout and scrolling are read after
 * pending events have been processed, while texts, counts and the current index are read at once.
 */
#include "platform/data/memtable.h"
#include "platform/ui/cardview.h"

#include <QApplication>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

using data::MemFieldKind;
using data::MemTable;
using ui::CardView;
using namespace Qt::Literals::StringLiterals;

namespace {

// Row 0 gets number 1 and 1 March 2024, row 1 number 2 and 2 March, and so on. The amount goes in
// as the text 12.5, which the Money field turns into a value shown as 12.50.
void fill(MemTable &table, int rows)
{
    std::vector<std::vector<QVariant>> values;
    for (int row = 0; row < rows; ++row)
        values.push_back({u"%1"_s.arg(row + 1), QDate(2024, 3, 1).addDays(row), u"12.5"_s});
    table.replaceContent({{u"NDOC"_s, MemFieldKind::Text},
                          {u"DATEDOC"_s, MemFieldKind::Date},
                          {u"S"_s, MemFieldKind::Money}},
                         std::move(values));
}

// A shown view of three cards over a table of `rows` rows.
class CardViewTest : public ::testing::Test {
protected:
    // The table is filled before the view receives it. The last caption asks for RRAX, a field
    // that fill does not create, so that the cards also show how a missing field looks.
    void show(int rows)
    {
        fill(table, rows);
        cards.setRows(
            {{u"Документ № "_s, u"NDOC"_s}, {u"від"_s, u"DATEDOC"_s}, {u"Сума"_s, u"S"_s}, {u"Рахунок"_s, u"RRAX"_s}});
        cards.setTable(&table);
        cards.resize(560, 200);
        cards.show();
        QCoreApplication::processEvents(); // the view lays out its cards
    }

    // The rectangle is in viewport coordinates and may lie outside the viewport when a card is
    // scrolled away. isVisible relies on that and counts a partly shown card as visible.
    QRect cardRect(int card) const { return cards.view()->visualRect(cards.view()->model()->index(card, 0)); }
    bool isVisible(int card) const { return cards.view()->viewport()->rect().intersects(cardRect(card)); }

    // Declared before the view, so the view is destroyed while its table still exists.
    MemTable table{u"dxMemR_ZU"_s};
    CardView cards;
};

TEST_F(CardViewTest, ShowsEveryRowAsTheCaptionsAndValuesGiven)
{
    show(3);
    EXPECT_EQ(cards.cardCount(), 3);
    // Card 1 is the second row: number 1 + 1 and 1 March plus one day. The captions are given with
    // and without a trailing space, and either way one space stands before the value.
    EXPECT_EQ(cards.cardLines(1), (QStringList{u"Документ № 2"_s, u"від 02.03.2024"_s, u"Сума 12.50"_s, u"Рахунок "_s}))
        << "the date and the amount as the model shows them; a field the table lacks is empty";
    EXPECT_EQ(cardRect(0).height(), cardRect(1).height());
    EXPECT_LT(cardRect(0).left(), cardRect(1).left()) << "cards stand side by side";
}

TEST_F(CardViewTest, ClickOnACardMakesItsRowCurrent)
{
    show(3);
    QTest::mouseClick(cards.view()->viewport(), Qt::LeftButton, {}, cardRect(2).center());
    EXPECT_EQ(table.currentRow(), 2);
}

TEST_F(CardViewTest, TheCurrentRowMovedInCodeIsMarkedAndScrolledTo)
{
    show(60);
    ASSERT_FALSE(isVisible(59)) << "the fixture needs more cards than the view shows";
    // The current index must follow within the call; the scroll position is checked only after
    // events have run.
    table.setCurrentRow(59);
    EXPECT_EQ(cards.view()->currentIndex().row(), 59);
    QCoreApplication::processEvents();
    EXPECT_TRUE(isVisible(59));
}

TEST_F(CardViewTest, FollowsTheTableReplacedWholesale)
{
    show(3);
    // The new content has RRAX alone, the reverse of the first filling: the three lines that had
    // values turn empty and the fourth gains one, though setRows is not called again.
    table.replaceContent({{u"RRAX"_s, MemFieldKind::Text}}, {{u"UA1"_s}, {u"UA2"_s}});
    EXPECT_EQ(cards.cardCount(), 2);
    EXPECT_EQ(cards.cardLines(1), (QStringList{u"Документ № "_s, u"від "_s, u"Сума "_s, u"Рахунок UA2"_s}));
    EXPECT_EQ(cards.view()->currentIndex().row(), 0) << "the first row is current after the replacement";

    table.close();
    EXPECT_EQ(cards.cardCount(), 0);
    cards.setTable(nullptr);
    EXPECT_EQ(cards.cardCount(), 0);
}

} // namespace

// The width is common to the cards: the long value is put in the second card and the first is
// measured. It grows with the longest line up to half the available screen width and is 250 when
// the lines need no more.
TEST_F(CardViewTest, CardsGrowToShowTheirLinesWithinTheScreen)
{
    show(3);
    const QFontMetrics metrics(cards.view()->font());
    const QString payee = u"ДУ «Центр обслуговування підрозділів»"_s;
    struct Case {
        const char *name;
        QString account;
        int least; // the card is at least this wide
        int most;  // and at most
    };
    const int half = cards.screen()->availableGeometry().width() / 2;
    // Without this the payee's text could reach the upper limit, and the middle case would no
    // longer differ from the cut one.
    ASSERT_LT(metrics.horizontalAdvance(payee), half - 100) << "the fixture's payee fits";
    const Case cases[] = {
        {"short lines keep the width set", u"UA1"_s, 250, 250},
        {"a long value widens every card", payee, metrics.horizontalAdvance(payee), half},
        {"a value longer than half the screen is cut there", QString(400, u'Ш'), half, half},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        table.replaceContent({{u"RRAX"_s, MemFieldKind::Text}}, {{u"UA2"_s}, {c.account}});
        QCoreApplication::processEvents();
        EXPECT_GE(cardRect(0).width(), c.least);
        EXPECT_LE(cardRect(0).width(), c.most);
        EXPECT_EQ(cardRect(0).width(), cardRect(1).width());
    }
    // This row arrives through append and post rather than replaceContent, so the measuring has to
    // react to single rows as well.
    table.append();
    table.setFieldValue(u"RRAX", QString(500, u'Щ'));
    table.post();
    QCoreApplication::processEvents();
    EXPECT_EQ(cardRect(0).width(), half) << "an added row is measured too";
}
