/*
 * Checks the data grid and the functions behind it: the layout of header bands, footer summaries,
 * and the grid as a view and editor of an in-memory table. Most tests share a fixture with four
 * rows and six columns; they act through synthetic key and mouse events or through the table, then
 * compare the table's values, the view's state and the messages recorded. An edited value runs
 * from the cell editor through the column's normalise function, conversion and the beforeWrite
 * hook into the table, and a refusal at any of these checks leaves the old value. The table and
 * the message recorder are created before the grids that use them and outlive them.
 */
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridbands.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/gridsummary.h"
#include "support/recordingmessages.h"

#include "support/printers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using data::MemFieldKind;
using data::MemTable;
using data::Money;
using ui::DataGrid;
using ui::GridBand;
using ui::GridColumn;
using ui::GridEditor;
using ui::GridSummary;
using namespace Qt::Literals::StringLiterals;

namespace {

// Takes ASCII text, as it is read as Latin-1, and wraps the exact amount in a QVariant so that it
// compares with what the table and summaries return.
QVariant money(const char *text)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(text)));
}

// Tests rely on the details of these rows: code 350 occurs twice, row 1 alone has OP 3, row 3 has
// no amount, and rows 1 and 3 have no date. Calling this again puts the starting content back
// between cases.
void fill(MemTable &table)
{
    table.replaceContent({{u"KOD"_s, MemFieldKind::Integer},
                          {u"NAME"_s, MemFieldKind::Text},
                          {u"S"_s, MemFieldKind::Money},
                          {u"DAT"_s, MemFieldKind::Date},
                          {u"OP"_s, MemFieldKind::Integer}},
                         {{350, u"Освіта"_s, u"0.1"_s, u"2024-03-01"_s, 0},
                          {410, u"Охорона здоров'я"_s, u"1234567.2"_s, QVariant(), 3},
                          {350, u"Оборона"_s, u"0.2"_s, u"2024-12-31"_s, 0},
                          {220, u"Культура"_s, QVariant(), QVariant(), 0}});
}

// Used as the table's filter, and reads with sourceValue like the other filter in these tests;
// notDeleted, a condition of a summary, reads with value.
bool kodIs350(const MemTable &table, int row)
{
    return table.sourceValue(row, u"KOD") == qint64(350);
}

bool notDeleted(const MemTable &table, int row)
{
    return table.value(row, u"OP") != qint64(3);
}

// Asks the model rather than the painted view, so rows scrolled out of sight are included, in the
// order they are shown.
QStringList column(const QTableView &view, int column)
{
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts << view.model()->index(row, column).data().toString();
    return texts;
}

// "row+rowSpan first-last caption" per cell.
QStringList describe(const ui::HeaderLayout &layout)
{
    QStringList cells;
    for (const ui::HeaderCell &cell : layout.cells)
        cells << u"%1+%2 %3-%4 %5"_s.arg(cell.row).arg(cell.rowSpan).arg(cell.first).arg(cell.last).arg(cell.caption);
    return cells;
}

// The caption serves as the name too. An empty band means the column stands under none.
GridColumn bandColumn(const QString &caption, const QString &band, bool visible = true)
{
    return GridColumn{.name = caption, .caption = caption, .visible = visible, .band = band};
}

// Delivers both events straight to the widget, without going through the focus. The widget has to
// survive the press, because the release goes to the same pointer.
void sendKey(QWidget *widget, Qt::Key key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Qt's key codes for Latin letters and digits equal their upper-case character codes, so "x" is
// sent as Key_X with the text "x". For Cyrillic letters the text is what gets typed.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        sendKey(widget, Qt::Key(c.toUpper().unicode()), QString(c));
}

// Positions are in the widget's own coordinates. A release reports no button still held, as Qt
// does for a real one; the other types report the left button down.
void mouse(QWidget *widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A shown grid over the fixture table: a running number, an image, the code,
// the name and the amount under a band, and the date.
class GridTest : public ::testing::Test {
protected:
    // The grid gets its columns before its table and is shown last, so the first layout already
    // has both.
    void SetUp() override
    {
        fill(table);
        grid.resize(500, 220);
        grid.setColumns(columns(), {{u"kpk"_s, u"Програма"_s}});
        grid.setTable(&table);
        grid.show();
        QCoreApplication::processEvents(); // the view lays out its rows
    }

    std::vector<GridColumn> columns()
    {
        QPixmap removed(12, 12);
        removed.fill(Qt::red);
        // The format groups thousands and keeps two decimals: 1234567.2 is shown as 1 234 567.20.
        // The summary has a format of its own.
        GridColumn sum{
            .field = u"S"_s, .caption = u"Сума"_s, .width = 110, .format = u",0.00;-,0.00"_s, .band = u"kpk"_s};
        sum.summary = {GridSummary::Kind::Sum, u",0.00"_s};
        GridColumn name{.field = u"NAME"_s, .caption = u"Назва"_s, .width = 160, .band = u"kpk"_s};
        name.summary.kind = GridSummary::Kind::Count;
        // The image function returns an index into `images`: 0 for a row with OP 3 and -1 for no
        // picture. The number and image columns have a name and no field, while the others are
        // looked up by their field. KOD, NAME and S lie under the band kpk.
        return {
            {.kind = GridColumn::Kind::RunningNumber, .name = u"N"_s, .caption = u"№"_s, .width = 30},
            {.kind = GridColumn::Kind::Image,
             .name = u"OP"_s,
             .caption = u"*"_s,
             .width = 24,
             .images = {QIcon(removed)},
             .image = [](const MemTable &t, int row) { return t.value(row, u"OP") == qint64(3) ? 0 : -1; }},
            {.field = u"KOD"_s, .caption = u"КПК"_s, .width = 60, .band = u"kpk"_s},
            std::move(name),
            std::move(sum),
            {.field = u"DAT"_s, .caption = u"Дата"_s, .width = 90},
        };
    }

    QTableView &view() { return *grid.view(); }
    // Looks the column up on each call, because moving columns changes their indexes. An index
    // kept from before a move would point at another column.
    QModelIndex cell(int row, QStringView name) { return view().model()->index(row, grid.columnIndex(name)); }

    // The grid hands out its columns as a copy, so a change takes effect when the whole set is
    // given back. setColumns takes the bands with it, which is why they are repeated here.
    void setEditor(QStringView column, GridEditor editor)
    {
        std::vector<GridColumn> columns = grid.columns();
        columns[size_t(grid.columnIndex(column))].editor = std::move(editor);
        grid.setColumns(std::move(columns), {{u"kpk"_s, u"Програма"_s}});
    }

    // Opens the cell's editor.
    QWidget *edit(int row, QStringView name)
    {
        view().setCurrentIndex(cell(row, name));
        view().edit(cell(row, name));
        // Null when the cell opened no editor, so callers check the result before typing into it.
        return view().indexWidget(cell(row, name));
    }

    testsupport::RecordingMessages messages; // outlives the grid
    // Stands before the grid so that the grid is destroyed first.
    MemTable table{u"dxMemTest"_s};
    DataGrid grid;
};

// Enter in an editor: the view writes it and closes it.
void commit(QWidget *editor)
{
    // Item delegates in Qt may put off the writing and closing until the key press has been
    // handled. Processing the events lets both finish before a caller looks at the table.
    sendKey(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

// Checks the header layout without a widget. Bands come first in the list, row by row, then the
// captions in column order; hidden columns keep their index but get no caption cell.
TEST(GridBands, SpanTheVisibleColumnsUnderThem)
{
    // The last two have a third value, the name of the band they lie inside: q1 and q2 are parts
    // of year.
    const std::vector<GridBand> bands = {{u"doc"_s, u"Документ"_s},
                                         {u"pay"_s, u"Оплата"_s},
                                         {u"year"_s, u"Рік"_s},
                                         {u"q1"_s, u"I кв."_s, u"year"_s},
                                         {u"q2"_s, u"II кв."_s, u"year"_s}};
    struct Case {
        const char *name;
        std::vector<GridColumn> columns;
        int rows;
        QStringList cells;
    };
    // A caption fills the rows its bands leave free. In the nested case there are two levels of
    // bands and so three rows: the column without a band starts at row 0 and spans 3, one directly
    // under year starts at row 1 and spans 2, and one under q1 starts at row 2 and spans 1. The
    // band "DOC" counts as "doc", since case does not matter.
    const Case cases[] = {
        {"without bands one row of captions",
         {bandColumn(u"N"_s, {}), bandColumn(u"S"_s, {})},
         1,
         {u"0+1 0-0 N"_s, u"0+1 1-1 S"_s}},
        {"a column outside the band reaches down through its row",
         {bandColumn(u"№"_s, {}), bandColumn(u"Номер"_s, u"doc"_s), bandColumn(u"Дата"_s, u"DOC"_s)},
         2,
         {u"0+1 1-2 Документ"_s, u"0+2 0-0 №"_s, u"1+1 1-1 Номер"_s, u"1+1 2-2 Дата"_s}},
        {"a hidden column of another band does not split a band",
         {bandColumn(u"Номер"_s, u"doc"_s), bandColumn(u"X"_s, u"pay"_s, false), bandColumn(u"Дата"_s, u"doc"_s)},
         2,
         {u"0+1 0-2 Документ"_s, u"1+1 0-0 Номер"_s, u"1+1 2-2 Дата"_s}},
        {"a shown column of another band splits a band in two",
         {bandColumn(u"A"_s, u"doc"_s), bandColumn(u"B"_s, u"pay"_s), bandColumn(u"C"_s, u"doc"_s)},
         2,
         {u"0+1 0-0 Документ"_s, u"0+1 1-1 Оплата"_s, u"0+1 2-2 Документ"_s, u"1+1 0-0 A"_s, u"1+1 1-1 B"_s,
          u"1+1 2-2 C"_s}},
        {"nested bands make three rows",
         {bandColumn(u"КЕКВ"_s, {}), bandColumn(u"Січ"_s, u"q1"_s), bandColumn(u"Лют"_s, u"q1"_s),
          bandColumn(u"Кві"_s, u"q2"_s), bandColumn(u"Всього"_s, u"year"_s)},
         3,
         {u"0+1 1-4 Рік"_s, u"1+1 1-2 I кв."_s, u"1+1 3-3 II кв."_s, u"0+3 0-0 КЕКВ"_s, u"2+1 1-1 Січ"_s,
          u"2+1 2-2 Лют"_s, u"2+1 3-3 Кві"_s, u"1+2 4-4 Всього"_s}},
        {"a band over hidden columns only is not shown",
         {bandColumn(u"A"_s, u"doc"_s, false), bandColumn(u"B"_s, {})},
         1,
         {u"0+1 1-1 B"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ui::HeaderLayout layout = ui::layoutHeader(c.columns, bands);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(describe(layout), c.cells);
    }
}

// Wrong bands must raise an error that quotes the offending name. Two of the cases put the column
// under no band at all, so the list of bands is checked by itself; two bands that are each other's
// parents must end in an error, not an endless walk.
TEST(GridBands, RefuseBandsThatAreNotThereOrInsideThemselves)
{
    struct Case {
        const char *name;
        std::vector<GridBand> bands;
        QString band;
        QString named;
    };
    const Case cases[] = {
        {"a column under a band not given", {{u"doc"_s, u"Документ"_s}}, u"pay"_s, u"pay"_s},
        {"a band under a parent not given", {{u"doc"_s, u"Документ"_s, u"top"_s}}, u"doc"_s, u"top"_s},
        {"a band inside itself", {{u"a"_s, u"A"_s, u"b"_s}, {u"b"_s, u"B"_s, u"a"_s}}, {}, u"a"_s},
        {"a band given twice", {{u"doc"_s, u"Документ"_s}, {u"Doc"_s, u"Док."_s}}, {}, u"Doc"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_THROW would show only that an error came; catching it here lets the test look for
        // the name inside the message.
        try {
            ui::layoutHeader({bandColumn(u"A"_s, c.band)}, c.bands);
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &error) {
            EXPECT_TRUE(error.message().contains(u"«%1»"_s.arg(c.named))) << error.what();
        }
    }
}

// Checks the value and its text separately, straight on the table and with no grid involved.
TEST(GridSummaries, AddUpExactlyTheRowsTheFilterLetsThrough)
{
    MemTable table(u"dxMemTest"_s);
    fill(table);
    struct Case {
        const char *name;
        GridColumn column;
        bool filtered;
        QVariant value;
        QString text;
    };
    // The amounts 0.1, 1234567.2 and 0.2 add up to exactly 1234567.5, and the two rows with code
    // 350 to 0.3, which binary fractions would miss. The codes give 350 + 410 + 350 + 220 = 1330.
    // Counting DAT gives 2, as two dates are null, while a running number has no field and counts
    // rows. Leaving out the row with OP 3 gives 3 rows and again 0.3.
    const Case cases[] = {
        {"a sum of amounts is exact",
         {.field = u"S"_s, .summary = {GridSummary::Kind::Sum, u",0.00"_s}},
         false,
         money("1234567.5"),
         u"1 234 567.50"_s},
        {"a sum over the filtered rows",
         {.field = u"s"_s, .summary = {GridSummary::Kind::Sum}},
         true,
         money("0.3"),
         u"0.30"_s},
        {"a sum of integers",
         {.field = u"KOD"_s, .summary = {GridSummary::Kind::Sum, u",0"_s}},
         false,
         qint64(1330),
         u"1 330"_s},
        {"a count skips nulls", {.field = u"DAT"_s, .summary = {GridSummary::Kind::Count}}, false, qint64(2), u"2"_s},
        {"a count of filtered rows",
         {.kind = GridColumn::Kind::RunningNumber, .summary = {GridSummary::Kind::Count}},
         true,
         qint64(2),
         u"2"_s},
        {"a sum leaves out the rows it does not count",
         {.field = u"S"_s, .summary = {GridSummary::Kind::Sum, u",0.00"_s, {}, notDeleted}},
         false,
         money("0.3"),
         u"0.30"_s},
        {"a count leaves them out too",
         {.kind = GridColumn::Kind::RunningNumber, .summary = {GridSummary::Kind::Count, {}, {}, notDeleted}},
         false,
         qint64(3),
         u"3"_s},
        {"a sum of text is nothing",
         {.field = u"NAME"_s, .summary = {GridSummary::Kind::Sum}},
         false,
         QVariant(),
         QString()},
        {"a field the table lacks is nothing",
         {.field = u"SUMA"_s, .summary = {GridSummary::Kind::Sum}},
         false,
         QVariant(),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One table serves the whole list, so a case without a filter has to clear the one set
        // before it.
        table.setFilter(c.filtered ? MemTable::Filter(kodIs350) : MemTable::Filter());
        const QVariant value = ui::summaryValue(table, c.column);
        EXPECT_EQ(value, c.value);
        // Numeric variants of different types can compare equal, an int 2 with a qint64 2 for
        // instance, so the type is checked as well.
        EXPECT_EQ(value.metaType(), c.value.metaType());
        EXPECT_EQ(ui::summaryText(value, c.column), c.text);
    }
}

// Each step works on the table as the previous one left it, so their order matters. The footer
// must be right immediately after the change, with no events processed in between.
TEST_F(GridTest, FooterFollowsAppendEditDeleteAndTheFilter)
{
    struct Step {
        const char *name;
        std::function<void()> change;
        QString sum;
        QString count;
    };
    // Writes the amount and posts the row. The table must already be appending or editing when
    // this is called.
    auto setS = [&](const QString &amount) {
        table.setFieldValue(u"S", amount);
        table.post();
    };
    // The small negative amount makes the sum 1234567.4951, still shown as 1 234 567.50. Raising
    // 0.1 to 100.1 adds 100; deleting row 1 takes away 1234567.2 and leaves 100.2951, shown as
    // 100.30. The filter then drops the added row, which has no code: the sum is 100.1 + 0.2,
    // shown the same, but the count falls from 4 to 2.
    const Step steps[] = {
        {"as filled", [] {}, u"1 234 567.50"_s, u"4"_s},
        {"append",
         [&] {
             table.append();
             table.setFieldValue(u"NAME", u"Резерв"_s);
             setS(u"-0.0049"_s);
         },
         u"1 234 567.50"_s, u"5"_s},
        {"edit",
         [&] {
             table.first();
             table.edit();
             setS(u"100.1"_s);
         },
         u"1 234 667.50"_s, u"5"_s},
        {"delete",
         [&] {
             table.setCurrentRow(1);
             table.deleteCurrent();
         },
         u"100.30"_s, u"4"_s},
        {"filter", [&] { table.setFilter(kodIs350); }, u"100.30"_s, u"2"_s},
        {"close", [&] { table.close(); }, QString(), QString()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(grid.footerText(u"S"), step.sum);
        EXPECT_EQ(grid.footerText(u"name"), step.count);
    }
    EXPECT_EQ(grid.footerText(u"KOD"), QString()); // no summary
}

// The running number belongs to the place in the view and not to the record: after the sort and
// the filter it still goes 1, 2, 3. The row with no amount shows an empty cell and not a zero.
TEST_F(GridTest, NumbersRowsInTheOrderShownAfterAFilterAndASort)
{
    EXPECT_EQ(column(view(), 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    table.sortBy({u"NAME"_s});
    table.setFilter([](const MemTable &t, int row) { return t.sourceValue(row, u"KOD") != qint64(410); });
    EXPECT_EQ(column(view(), 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(column(view(), grid.columnIndex(u"NAME")), (QStringList{u"Культура"_s, u"Оборона"_s, u"Освіта"_s}));
    EXPECT_EQ(column(view(), grid.columnIndex(u"S")), (QStringList{QString(), u"0.20"_s, u"0.10"_s}));
    EXPECT_EQ(view().columnWidth(grid.columnIndex(u"NAME")), 160); // the table's resets keep the columns
}

TEST_F(GridTest, ShowsImagesAndPaintsBandsAndFooter)
{
    const QModelIndex removed = cell(1, u"OP");
    EXPECT_FALSE(removed.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(cell(0, u"OP").data(Qt::DecorationRole).isNull());
    EXPECT_EQ(cell(1, u"S").data().toString(), u"1 234 567.20"_s);
    EXPECT_EQ(cell(0, u"DAT").data().toString(), u"01.03.2024"_s);

    // Moving DAT to the front shifts the other indexes, so the checks that follow ask for them
    // anew. The width of 160 must travel with NAME instead of staying at its old position.
    grid.moveColumn(u"DAT", 0);
    grid.setColumnVisible(u"KOD", false);
    EXPECT_EQ(view().model()->headerData(0, Qt::Horizontal).toString(), u"Дата"_s);
    EXPECT_TRUE(view().isColumnHidden(grid.columnIndex(u"KOD")));
    EXPECT_EQ(view().columnWidth(grid.columnIndex(u"NAME")), 160);
    EXPECT_EQ(view().currentIndex().row(), table.currentRow());
    // Grabbing the widget makes it paint itself, bands and footer included. The picture is not
    // compared; painting just has to work with a moved and a hidden column.
    EXPECT_FALSE(grid.grab().isNull());
    EXPECT_THROW(grid.setColumnVisible(u"NONE", true), qz::Error);
}

// The two directions are checked in turn: a click in the view moves the table's row, and moves
// made on the table take the view's current cell, selection and scroll position along.
TEST_F(GridTest, KeepsTheCurrentRowInStepWithTheTable)
{
    // Forty rows on top of four make 44, far more than fit in a height of 220, so the moves below
    // require scrolling.
    for (int i = 0; i < 40; ++i) {
        table.append();
        table.setFieldValue(u"KOD", 500 + i);
        table.post();
    }
    const QRect second = view().visualRect(cell(1, u"NAME"));
    mouse(view().viewport(), QEvent::MouseButtonPress, second.center());
    mouse(view().viewport(), QEvent::MouseButtonRelease, second.center());
    EXPECT_EQ(table.currentRow(), 1);

    struct Case {
        const char *name;
        std::function<void()> move;
        int row;
    };
    // The cases run on the same table in turn. The last index is 43, so deleting that row leaves
    // 42 as the last and current one. Code 520 belongs to the twenty-first added row, at index 4 +
    // 20 = 24.
    const Case cases[] = {
        {"a row far below", [&] { table.setCurrentRow(38); }, 38},
        {"back to the first", [&] { table.first(); }, 0},
        {"the last row deleted",
         [&] {
             table.last();
             table.deleteCurrent();
         },
         42},
        {"found by locate", [&] { table.locate({u"KOD"_s}, {520}); }, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        ASSERT_EQ(table.currentRow(), c.row);
        EXPECT_EQ(view().currentIndex().row(), c.row);
        EXPECT_EQ(view().selectionModel()->selectedIndexes(), QModelIndexList{view().currentIndex()})
            << "the current cell alone is selected";
        EXPECT_TRUE(view().viewport()->rect().intersects(view().visualRect(view().currentIndex())));
    }
}

// A double click reaches the widget as press, release, double click, release, and this sequence
// must report its row once. Enter then reports row 3, made current through the table instead of
// the mouse.
TEST_F(GridTest, DoubleClickAndEnterChooseTheRow)
{
    QList<int> chosen;
    QObject::connect(&grid, &DataGrid::chosen, &grid, [&](int row) { chosen << row; });
    const QPoint third = view().visualRect(cell(2, u"NAME")).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
        mouse(view().viewport(), type, third);
    table.setCurrentRow(3);
    sendKey(&view(), Qt::Key_Return);
    EXPECT_EQ(chosen, (QList<int>{2, 3}));
    EXPECT_EQ(table.currentRow(), 3);
}

// Runs each kind of editor on row 2, whose name is Оборона and whose code is 350, and checks what
// reaches the table.
TEST_F(GridTest, EditorsWriteWhatTheyOffer)
{
    QStringList asked;
    // Makes a pick function that notes the text it is given and returns a fixed answer. An empty
    // optional stands for a choice called off and must leave the cell as it was.
    auto pick = [&asked](std::optional<QVariant> value) {
        return [&asked, value](const QString &text) {
            asked << text;
            return value;
        };
    };
    auto pressEllipsis = [](QWidget *editor) { editor->findChild<QToolButton *>(u"ellipsis"_s)->click(); };
    // Selects the old text first so the first accepted character replaces it. The text is compared
    // before the commit, so characters are shown to be refused while typing and not dropped on
    // writing.
    auto typeIn = [](const QString &text, const QString &shown) {
        return [text, shown](QWidget *editor) {
            auto *line = qobject_cast<QLineEdit *>(editor);
            line->selectAll();
            type(line, text);
            EXPECT_EQ(line->text(), shown);
            commit(line);
        };
    };
    // The editor must open on the item matching the stored 350, which is item 0. Item 2 then
    // stands for 220: what is stored comes from `values`, not from the item's text.
    auto chooseThird = [](QWidget *editor) {
        auto *combo = qobject_cast<QComboBox *>(editor);
        EXPECT_EQ(combo->currentIndex(), 0); // the item of the stored value
        combo->setCurrentIndex(2);
        commit(combo);
    };
    using Kind = GridEditor::Kind;
    struct Case {
        const char *name;
        const char16_t *column;
        GridEditor editor;
        std::function<void(QWidget *)> act;
        QVariant stored;
    };
    // In "1a2b34" the letters are refused and the limit of three cuts the 4, leaving 123. The mask
    // "9-9" supplies its own dash, so x4y5 becomes 4-5. An ellipsis editor obeys the same limits:
    // "x7 8" under a mask of one digit gives 7, and "4x56" with a length of 2 gives 45.
    const Case cases[] = {
        {"an ellipsis writes what its pick returns",
         u"NAME",
         {.kind = Kind::Ellipsis, .pick = pick(u"Культура"_s)},
         pressEllipsis,
         u"Культура"_s},
        {"an ellipsis whose pick gives nothing",
         u"NAME",
         {.kind = Kind::Ellipsis, .pick = pick(std::nullopt)},
         pressEllipsis,
         u"Оборона"_s},
        {"a drop-down stores its item's value",
         u"KOD",
         {.kind = Kind::DropDown,
          .items = {u"350 Освіта"_s, u"410 Охорона"_s, u"220 Культура"_s},
          .values = {350, 410, 220}},
         chooseThird,
         qint64(220)},
        {"a masked editor refuses letters and a fourth digit",
         u"KOD",
         {.kind = Kind::Masked, .pattern = u"[0-9]*"_s, .maxLength = 3},
         typeIn(u"1a2б34"_s, u"123"_s),
         qint64(123)},
        {"an input mask",
         u"NAME",
         {.kind = Kind::Masked, .inputMask = u"9-9"_s},
         typeIn(u"x4y5"_s, u"4-5"_s),
         u"4-5"_s},
        {"an ellipsis held to its input mask",
         u"KOD",
         {.kind = Kind::Ellipsis, .pick = pick(std::nullopt), .inputMask = u"0"_s},
         typeIn(u"x7 8"_s, u"7"_s),
         qint64(7)},
        {"an ellipsis held to its pattern and length",
         u"NAME",
         {.kind = Kind::Ellipsis, .pick = pick(std::nullopt), .pattern = u"[0-9]*"_s, .maxLength = 2},
         typeIn(u"4x56"_s, u"45"_s),
         u"45"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled because the cases write to the same row; the unchanged and preselected values
        // depend on it.
        fill(table);
        setEditor(c.column, c.editor);
        QWidget *editor = edit(2, c.column);
        ASSERT_NE(editor, nullptr);
        c.act(editor);
        QCoreApplication::processEvents();
        EXPECT_EQ(table.value(2, c.column), c.stored);
        // The row must be posted along with the value and not left in editing.
        EXPECT_EQ(table.state(), MemTable::State::Browse);
    }
    // Just the two cases that press the button call their pick, each with the cell's text; typing
    // into an ellipsis editor does not.
    EXPECT_EQ(asked, (QStringList{u"Оборона"_s, u"Оборона"_s}));
    EXPECT_EQ(messages.shown, QStringList());
}

// Fixes the order for a written value: normalise first sees the raw text and the row's current
// value, then beforeWrite receives the outcome converted to the field's type, and the table is
// written last.
TEST_F(GridTest, AColumnMayChangeAValueBeforeItIsCheckedAndWritten)
{
    // An emptied code is taken as 0, a typed "-" as the row's own value.
    QVariantList currents;
    QVariantList checked;
    std::vector<GridColumn> columns = grid.columns();
    // A reference into the local vector, good until the vector is moved into setColumns below.
    GridColumn &kod = columns[size_t(grid.columnIndex(u"KOD"))];
    kod.normalise = [&currents](const QVariant &value, const QVariant &current) {
        currents << current;
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? QVariant(0) : text == u"-" ? current : value;
    };
    kod.beforeWrite = [&checked](const MemTable &, int, const QVariant &value) { checked << value; };
    // The field is a whole number and would take digits alone, so the pattern has to let the "-"
    // through for normalise to see it. The pick returns an empty text, which must go through
    // normalise like a typed one.
    kod.editor = {.kind = GridEditor::Kind::Ellipsis,
                  .pick = [](const QString &) { return QVariant(u""_s); },
                  .pattern = u"-|[0-9]*"_s};
    grid.setColumns(std::move(columns), {{u"kpk"_s, u"Програма"_s}});

    struct Case {
        const char *name;
        QString typed; // empty: the ellipsis picks an empty text
        bool pick;
        QVariant stored;
    };
    // All cases edit row 1, whose code is 410. A "-" therefore stores 410 again, and 0420 is
    // stored as the number 420.
    const Case cases[] = {
        {"an emptied cell", QString(), false, qint64(0)},
        {"a picked empty text", QString(), true, qint64(0)},
        {"the row's own value", u"-"_s, false, qint64(410)},
        {"any other value as typed", u"0420"_s, false, qint64(420)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(table);
        currents.clear();
        checked.clear();
        auto *editor = qobject_cast<QLineEdit *>(edit(1, u"KOD"));
        ASSERT_NE(editor, nullptr);
        if (c.pick) {
            editor->findChild<QToolButton *>(u"ellipsis"_s)->click();
        } else {
            editor->clear();
            type(editor, c.typed);
            // When nothing is typed, no key press marks the line as changed. Setting the flag by
            // hand makes the emptied cell count as edited.
            editor->setModified(true);
            commit(editor);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(table.value(1, u"KOD"), c.stored);
        // One entry in each list shows that both functions ran exactly once per edit, though the
        // editor was both written and closed.
        EXPECT_EQ(currents, QVariantList{qint64(410)});
        EXPECT_EQ(checked, QVariantList{c.stored});
    }
    EXPECT_EQ(messages.shown, QStringList());
}

// A value that cannot be converted leaves the cell as it was and gives one message, which names
// the column by its caption and repeats the typed text. A value that converts gives no message.
TEST_F(GridTest, ShowsARefusedValueInTheColumnsWordsAndKeepsTheOldOne)
{
    struct Case {
        const char *name;
        const char16_t *column;
        QString typed;
        QVariant stored;
        QString shown; // empty: no message
    };
    // The amount keeps its three decimals in the table although the column shows two; the format
    // affects display and not what is stored.
    const Case cases[] = {
        {"no such day", u"DAT", u"31.02.2024"_s, QDate(2024, 3, 1),
         u"error: У колонці «Дата» має бути дата у вигляді дд.мм.рррр, а не «31.02.2024»."_s},
        {"an amount", u"S", u"-12.345"_s, money("-12.345"), QString()},
        {"a date as shown", u"DAT", u"02.01.2025"_s, QDate(2025, 1, 2), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(table);
        messages.shown.clear();
        auto *editor = qobject_cast<QLineEdit *>(edit(0, c.column));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        type(editor, c.typed);
        commit(editor);
        EXPECT_EQ(table.value(0, c.column), c.stored);
        EXPECT_EQ(table.state(), MemTable::State::Browse);
        EXPECT_EQ(messages.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
    }
}

// An integer field brings a digits-only rule to its editor, and a pattern given by the column
// replaces that rule. So "1a2б-3 " is reduced to 123 in a plain editor, while a pattern with an
// optional minus lets "-7x" become -7.
TEST_F(GridTest, AWholeNumberCellTakesDigitsOnlyUnlessItsEditorSaysOtherwise)
{
    struct Case {
        const char *name;
        GridEditor editor;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"a plain editor", {}, u"1a2б-3 "_s, u"123"_s},
        {"an ellipsis",
         {.kind = GridEditor::Kind::Ellipsis, .pick = [](const QString &) { return std::nullopt; }},
         u"x45"_s,
         u"45"_s},
        {"a pattern of its own", {.kind = GridEditor::Kind::Masked, .pattern = u"-?[0-9]*"_s}, u"-7x"_s, u"-7"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(table);
        setEditor(u"KOD", c.editor);
        auto *editor = qobject_cast<QLineEdit *>(edit(1, u"KOD"));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        type(editor, c.typed);
        EXPECT_EQ(editor->text(), c.shown);
        commit(editor);
        EXPECT_EQ(table.value(1, u"KOD"), c.shown.toLongLong());
    }
    EXPECT_EQ(messages.shown, QStringList());
}

// Closing a grid in the middle of typing must neither write the unfinished text nor report it as a
// wrong value.
TEST_F(GridTest, DroppedWithAnEditorOpenWritesAndShowsNothing)
{
    {
        // Lives in an inner block so that it is destroyed with its editor still open, while the
        // table and the recorder remain to be checked.
        DataGrid other;
        other.setColumns({{.field = u"KOD"_s}});
        other.setTable(&table);
        other.show();
        QCoreApplication::processEvents(); // its window becomes active
        const QModelIndex cell = other.view()->model()->index(0, 0);
        other.view()->edit(cell);
        type(other.view()->indexWidget(cell), u"x"_s);
    }
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(table.value(0, u"KOD"), qint64(350));
}

// The fixed columns are a second table view laid over the main one. The test checks that it stays
// at the left edge, scrolls up and down together with the main view, and shares its current row.
TEST_F(GridTest, FixedColumnsStayWhenTheGridScrolls)
{
    for (int i = 0; i < 40; ++i) {
        table.append();
        table.setFieldValue(u"KOD", 500 + i);
        table.post();
    }
    grid.setFixedColumns(2);
    // Narrower than the columns need, so there is something to scroll sideways; the rows added
    // above do the same for the vertical direction.
    grid.resize(300, 220);
    QCoreApplication::processEvents();
    // Found by its object name among the main view's children.
    auto *fixed = view().findChild<QTableView *>(u"fixedColumns"_s);
    ASSERT_TRUE(fixed);
    ASSERT_TRUE(fixed->isVisible());
    EXPECT_EQ(fixed->width(), view().columnWidth(0) + view().columnWidth(1));
    EXPECT_TRUE(fixed->isColumnHidden(2));

    QScrollBar *sideways = view().horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
    // With the main view scrolled fully to the right, the overlay must still begin just inside the
    // frame.
    EXPECT_EQ(fixed->geometry().left(), view().frameWidth());
    EXPECT_EQ(fixed->verticalScrollBar()->value(), view().verticalScrollBar()->value());
    table.setCurrentRow(3);
    EXPECT_EQ(fixed->currentIndex().row(), 3) << "one selection for both";

    // OP is the second fixed column. Once hidden it is not replaced by the next one: the fixed
    // part shrinks to the running number alone.
    grid.setColumnVisible(u"OP", false);
    EXPECT_EQ(fixed->width(), view().columnWidth(0));
    grid.setFixedColumns(0);
    EXPECT_FALSE(fixed->isVisible());
}

// doubleClicked is sent whatever the setting, while chosen follows it. In neither mode may a
// double click open an editor.
TEST_F(GridTest, DoubleClickIsApartFromChoosing)
{
    for (const bool chooses : {true, false}) {
        SCOPED_TRACE(chooses);
        grid.setDoubleClickChooses(chooses);
        QList<int> chosen;
        QList<int> doubleClicked;
        // The handlers write to lists that live for one round of the loop, so both connections are
        // cut at its end.
        const auto a = QObject::connect(&grid, &DataGrid::chosen, &grid, [&](int row) { chosen << row; });
        const auto b = QObject::connect(&grid, &DataGrid::doubleClicked, &grid, [&](int row) { doubleClicked << row; });
        const QPoint third = view().visualRect(cell(2, u"NAME")).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease})
            mouse(view().viewport(), type, third);
        EXPECT_EQ(doubleClicked, QList<int>{2});
        EXPECT_EQ(chosen, chooses ? QList<int>{2} : QList<int>{});
        EXPECT_EQ(view().indexWidget(cell(2, u"NAME")), nullptr) << "a double click opens no editor";
        QObject::disconnect(a);
        QObject::disconnect(b);
    }
}

// In this mode Enter walks through the cells and does not choose a row; inside an editor the same
// key also writes the value before moving.
TEST_F(GridTest, EnterMovesToTheNextCellOrWritesAndMovesOn)
{
    grid.setEnterKey(DataGrid::EnterKey::NextCell);
    QList<int> chosen;
    QObject::connect(&grid, &DataGrid::chosen, &grid, [&](int row) { chosen << row; });
    struct Case {
        const char *name;
        int row;
        const char16_t *from;
        int toRow;
        const char16_t *to;
    };
    // The step from DAT in row 1 lands on KOD in row 2, passing over the running number and the
    // image, which take no values. In the last row's last cell there is nowhere to go and the cell
    // stays current.
    const Case cases[] = {
        {"to the right", 0, u"KOD", 0, u"NAME"},
        {"over the band's end", 0, u"S", 0, u"DAT"},
        {"from the last column to the next row's first field", 1, u"DAT", 2, u"KOD"},
        {"the last cell stays", 3, u"DAT", 3, u"DAT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view().setCurrentIndex(cell(c.row, c.from));
        sendKey(&view(), Qt::Key_Return);
        EXPECT_EQ(view().currentIndex(), cell(c.toRow, c.to));
        EXPECT_EQ(table.currentRow(), c.toRow);
    }

    // With S hidden, the next cell after NAME is DAT.
    grid.setColumnVisible(u"S", false);
    auto *editor = qobject_cast<QLineEdit *>(edit(1, u"NAME"));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    type(editor, u"Спорт"_s);
    commit(editor);
    EXPECT_EQ(table.value(1, u"NAME"), u"Спорт"_s);
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(view().currentIndex(), cell(1, u"DAT")) << "the hidden column is passed over";
    EXPECT_EQ(view().indexWidget(cell(1, u"NAME")), nullptr);
    EXPECT_EQ(chosen, QList<int>{});
}

// Covers the remaining two meanings of Enter, choosing the row and passing the focus on. The
// second must neither report a choice nor move the current row.
TEST(Grid, EnterCanChooseOrGoToTheNextControl)
{
    testsupport::RecordingMessages messages;
    MemTable table(u"dxMemTest"_s);
    fill(table);
    QWidget window;
    auto *grid = new DataGrid(&window);
    // Created after the grid under the same parent, which makes it the next widget in the window's
    // tab order.
    auto *next = new QLineEdit(&window);
    grid->setColumns({{.field = u"NAME"_s}});
    grid->setTable(&table);
    QList<int> chosen;
    QObject::connect(grid, &DataGrid::chosen, grid, [&](int row) { chosen << row; });
    window.show();
    QApplication::setActiveWindow(&window);
    // The grid itself is given the focus, and its inner view must receive it; the assertion below
    // makes sure before keys are sent.
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->view()->hasFocus());

    table.setCurrentRow(1);
    sendKey(grid->view(), Qt::Key_Return); // Choose unless set
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_TRUE(grid->view()->hasFocus());

    grid->setEnterKey(DataGrid::EnterKey::NextControl);
    sendKey(grid->view(), Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_EQ(table.currentRow(), 1);
}

TEST_F(GridTest, AColumnHookSeesTheOldRowAndMayRefuseTheValue)
{
    struct Call {
        QVariant old;
        QVariant value;
        int row;
    };
    std::vector<Call> calls;
    // Makes a hook for one field. It reads the row from the table during the call, so the recorded
    // old value shows that the hook runs before the write. Throwing qz::Error is how a hook
    // refuses; here it does so for the name Оборона and the code 999.
    auto hook = [&](const char16_t *field) {
        return [&calls, field](const MemTable &t, int row, const QVariant &value) {
            calls.push_back({t.value(row, field), value, row});
            if (value == u"Оборона"_s || value == qint64(999))
                throw qz::Error(u"Такий запис уже є!"_s);
        };
    };
    std::vector<GridColumn> columns = grid.columns();
    columns[size_t(grid.columnIndex(u"NAME"))].beforeWrite = hook(u"NAME");
    columns[size_t(grid.columnIndex(u"NAME"))].editor = {.kind = GridEditor::Kind::Ellipsis,
                                                         .pick = [](const QString &) { return u"Оборона"_s; }};
    columns[size_t(grid.columnIndex(u"KOD"))].beforeWrite = hook(u"KOD");
    columns[size_t(grid.columnIndex(u"DAT"))].beforeWrite = hook(u"DAT");
    grid.setColumns(std::move(columns), {{u"kpk"_s, u"Програма"_s}});

    struct Case {
        const char *name;
        const char16_t *column;
        QString typed; // empty: the ellipsis picks
        QVariant stored;
        QList<Call> expected; // old and value; the row is 0
        QString shown;        // how the only message begins; empty: no message
    };
    // Each case edits row 0. The code typed as 0420 arrives at the hook as the number 420. The
    // impossible date fails at conversion, so no hook call is expected and the message is the
    // column's own, not the hook's.
    const Case cases[] = {
        {"a typed value passes", u"NAME", u"Спорт"_s, u"Спорт"_s, {{u"Освіта"_s, u"Спорт"_s, 0}}, QString()},
        {"the hook has the value converted",
         u"KOD",
         u"0420"_s,
         qint64(420),
         {{qint64(350), qint64(420), 0}},
         QString()},
        {"a typed value refused",
         u"KOD",
         u"999"_s,
         qint64(350),
         {{qint64(350), qint64(999), 0}},
         u"error: Такий запис уже є!"_s},
        {"a picked value refused",
         u"NAME",
         QString(),
         u"Освіта"_s,
         {{u"Освіта"_s, u"Оборона"_s, 0}},
         u"error: Такий запис уже є!"_s},
        {"a value the table refuses never reaches the hook",
         u"DAT",
         u"31.02.2024"_s,
         QDate(2024, 3, 1),
         {},
         u"error: У колонці «Дата»"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(table);
        calls.clear();
        messages.shown.clear();
        auto *editor = qobject_cast<QLineEdit *>(edit(0, c.column));
        ASSERT_NE(editor, nullptr);
        if (c.typed.isEmpty()) {
            editor->findChild<QToolButton *>(u"ellipsis"_s)->click();
        } else {
            editor->clear();
            type(editor, c.typed);
            commit(editor);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(table.value(0, c.column), c.stored);
        EXPECT_EQ(table.state(), MemTable::State::Browse);
        // The view must also show the stored value, so that a refused one does not linger in the
        // cell.
        EXPECT_EQ(cell(0, c.column).data(Qt::EditRole), c.stored);
        // Stops on a difference in number before the loop indexes the expected list.
        ASSERT_EQ(calls.size(), size_t(c.expected.size()));
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].old, c.expected[qsizetype(i)].old);
            EXPECT_EQ(calls[i].value, c.expected[qsizetype(i)].value);
            EXPECT_EQ(calls[i].row, 0);
        }
        ASSERT_EQ(messages.shown.size(), c.shown.isEmpty() ? 0 : 1);
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(messages.shown[0].startsWith(c.shown)) << messages.shown[0].toStdString();
        }
    }
}

// Clicks on captions sort the table itself. The row that was current must stay current by its
// content, so its index changes with each sort.
TEST_F(GridTest, HeaderClicksSortAndTurnTheOrderRound)
{
    QHeaderView *header = view().horizontalHeader();
    // Aims at the middle of the column, 3 pixels above the header's lower edge for the caption or
    // 2 pixels below the upper edge for the band over it.
    auto click = [&](QStringView column, bool bandRow = false) {
        const int section = grid.columnIndex(column);
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        bandRow ? 2 : header->height() - 3);
        mouse(header->viewport(), QEvent::MouseButtonPress, at);
        mouse(header->viewport(), QEvent::MouseButtonRelease, at);
    };
    auto names = [&] { return column(view(), grid.columnIndex(u"NAME")); };
    const QStringList loaded = names();
    table.setCurrentRow(1);

    click(u"NAME");
    EXPECT_EQ(names(), loaded) << "off unless set";

    grid.setHeaderSorting(true);
    struct Step {
        const char *name;
        std::function<void()> act;
        QStringList names;
        const char16_t *indicator; // nullptr: none
        Qt::SortOrder order;
    };
    // Every step starts from the order the previous one left. Sorting by code puts 220 first and
    // 410 last; the two rows with 350 stay as Оборона, Освіта, the order of the sort by name,
    // although they were loaded the other way round.
    const Step steps[] = {
        {"a caption sorts ascending",
         [&] { click(u"NAME"); },
         {u"Культура"_s, u"Оборона"_s, u"Освіта"_s, u"Охорона здоров'я"_s},
         u"NAME",
         Qt::AscendingOrder},
        {"again: descending",
         [&] { click(u"NAME"); },
         {u"Охорона здоров'я"_s, u"Освіта"_s, u"Оборона"_s, u"Культура"_s},
         u"NAME",
         Qt::DescendingOrder},
        {"and back",
         [&] { click(u"NAME"); },
         {u"Культура"_s, u"Оборона"_s, u"Освіта"_s, u"Охорона здоров'я"_s},
         u"NAME",
         Qt::AscendingOrder},
        {"another column starts ascending, ties as they stood",
         [&] { click(u"KOD"); },
         {u"Культура"_s, u"Оборона"_s, u"Освіта"_s, u"Охорона здоров'я"_s},
         u"KOD",
         Qt::AscendingOrder},
        {"a band caption does not sort",
         [&] { click(u"NAME", true); },
         {u"Культура"_s, u"Оборона"_s, u"Освіта"_s, u"Охорона здоров'я"_s},
         u"KOD",
         Qt::AscendingOrder},
        {"nor does the image column",
         [&] { click(u"OP"); },
         {u"Культура"_s, u"Оборона"_s, u"Освіта"_s, u"Охорона здоров'я"_s},
         u"KOD",
         Qt::AscendingOrder},
        {"load order takes the indicator away", [&] { table.restoreLoadOrder(); }, loaded, nullptr, Qt::AscendingOrder},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(names(), step.names);
        // The name read through the table's current row is the one selected before the first
        // click.
        EXPECT_EQ(table.fieldValue(u"NAME"), u"Охорона здоров'я"_s) << "the current row stays";
        EXPECT_EQ(view().currentIndex().row(), table.currentRow());
        EXPECT_EQ(header->isSortIndicatorShown(), step.indicator != nullptr);
        if (step.indicator) {
            EXPECT_EQ(header->sortIndicatorSection(), grid.columnIndex(step.indicator));
            EXPECT_EQ(header->sortIndicatorOrder(), step.order);
        }
    }
    EXPECT_FALSE(grid.grab().isNull());
}

// In this mode the grid serves for choosing: typing opens no editor, the whole row is selected and
// Enter reports it. Leaving the mode must bring editing back.
TEST_F(GridTest, PickModeChoosesWholeRowsAndEditsNothing)
{
    grid.setPickMode(true);
    view().setCurrentIndex(cell(2, u"NAME"));
    type(&view(), u"x"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(view().indexWidget(cell(2, u"NAME")), nullptr);
    EXPECT_EQ(table.value(2, u"NAME"), u"Оборона"_s);
    // selectedRows lists a row only when all its columns are selected and gives its index in
    // column 0, hence the comparison with cell 0 and not with the current cell.
    EXPECT_EQ(view().selectionModel()->selectedRows(), QModelIndexList{view().model()->index(2, 0)});
    const QPalette palette = view().palette();
    // Equal colours for both states keep the chosen row recognisable when another window or
    // control has the focus.
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
              palette.color(QPalette::Active, QPalette::Highlight));

    QList<int> chosen;
    QObject::connect(&grid, &DataGrid::chosen, &grid, [&](int row) { chosen << row; });
    sendKey(&view(), Qt::Key_Return);
    EXPECT_EQ(chosen, QList<int>{2});

    grid.setPickMode(false);
    type(&view(), u"x"_s);
    EXPECT_NE(view().indexWidget(cell(2, u"NAME")), nullptr) << "editable again";
}

// Compares painted pixels for three states: the current cell in the highlight colour, its
// neighbours in the row in a tint that is neither highlight nor background, and other rows in the
// plain background.
TEST_F(GridTest, TheCurrentCellStandsOutOfItsTintedRow)
{
    view().setCurrentIndex(cell(1, u"NAME"));
    QCoreApplication::processEvents();
    // The colour a cell is filled with, above its text.
    auto colourOf = [&](int row, QStringView name) {
        // Takes one pixel, halfway across the cell and one pixel below its top edge, after
        // painting the viewport into an image.
        const QRect rect = view().visualRect(cell(row, name));
        return view().viewport()->grab().toImage().pixelColor(rect.center().x(), rect.top() + 1);
    };
    // The style may shade a selection a little.
    const auto near = [](const QColor &a, const QColor &b) {
        // Compares the channel that differs most and allows 12 steps out of 255.
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())})
            <= 12;
    };
    const QPalette palette = view().palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    EXPECT_TRUE(near(colourOf(1, u"NAME"), highlight));
    const QColor neighbour = colourOf(1, u"KOD");
    EXPECT_FALSE(near(neighbour, highlight)) << "the row's other cells are not the current one";
    EXPECT_FALSE(near(neighbour, base)) << "but they show the current row";
    EXPECT_EQ(colourOf(2, u"NAME"), base);
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), highlight) << "shown without the focus too";

    // The row is moved through the table, which knows nothing of columns; the view has to keep
    // NAME as the current column by itself, and the old row has to lose its tint.
    table.setCurrentRow(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(near(colourOf(3, u"NAME"), highlight)) << "the column stays when the row moves";
    EXPECT_EQ(colourOf(1, u"KOD"), base);
}

TEST_F(GridTest, EditingStartsInTheCurrentCellAndEscLeavesItAsItWas)
{
    struct Case {
        const char *name;
        std::function<void()> start;
        QString typed;
        bool escape;
        QString stored;
    };
    // Typing opens the editor with the typed letter in place of the old text, so С and порт make
    // Спорт. F2 opens it with the text kept, so "!" is added to Оборона. Esc gives the old value
    // back in both situations.
    const Case cases[] = {
        {"typing replaces the current cell", [&] { type(&view(), u"С"_s); }, u"порт"_s, false, u"Спорт"_s},
        {"F2 edits the current cell", [&] { sendKey(&view(), Qt::Key_F2); }, u"!"_s, false, u"Оборона!"_s},
        {"Esc after typing", [&] { type(&view(), u"С"_s); }, u"порт"_s, true, u"Оборона"_s},
        {"Esc after F2", [&] { sendKey(&view(), Qt::Key_F2); }, u"!"_s, true, u"Оборона"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(table);
        view().setCurrentIndex(cell(2, u"NAME"));
        c.start();
        auto *editor = qobject_cast<QLineEdit *>(view().indexWidget(cell(2, u"NAME")));
        ASSERT_NE(editor, nullptr);
        // Puts the cursor at the end without selecting, so the typing below adds to the text and
        // does not replace a selected one.
        editor->end(false);
        type(editor, c.typed);
        if (c.escape)
            sendKey(editor, Qt::Key_Escape);
        else
            commit(editor);
        QCoreApplication::processEvents();
        EXPECT_EQ(table.value(2, u"NAME"), c.stored);
        EXPECT_EQ(table.state(), MemTable::State::Browse);
        EXPECT_EQ(view().indexWidget(cell(2, u"NAME")), nullptr);
        // The whole column is compared so that a value shown in a wrong row would be noticed too.
        EXPECT_EQ(column(view(), grid.columnIndex(u"NAME")),
                  (QStringList{u"Освіта"_s, u"Охорона здоров'я"_s, c.stored, u"Культура"_s}));
    }
    EXPECT_EQ(messages.shown, QStringList());
}

// Tab writes an open editor and moves within the same row; from the last cell, with no editor
// open, it goes on to the next control. In no case may it reach or change another row.
TEST(Grid, TabMovesAlongTheRowAndNeverEditsAnother)
{
    testsupport::RecordingMessages messages;
    MemTable table(u"dxMemTest"_s);
    fill(table);
    QWidget window;
    auto *grid = new DataGrid(&window);
    auto *next = new QLineEdit(&window);
    grid->setColumns({{.kind = GridColumn::Kind::RunningNumber, .name = u"N"_s, .caption = u"№"_s},
                      {.field = u"KOD"_s, .caption = u"КПК"_s},
                      {.field = u"NAME"_s, .caption = u"Назва"_s}});
    grid->setTable(&table);
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    QCoreApplication::processEvents();
    QTableView *view = grid->view();
    // Indexes are given by number here: column 0 is the running number, 1 the code, 2 the name.
    const auto cell = [view](int row, int column) { return view->model()->index(row, column); };
    ASSERT_EQ(view->currentIndex(), cell(0, 1)) << "the first cell that takes values is current";

    // Tab in an editor writes it and moves on in the row with no editor open.
    table.setCurrentRow(1);
    view->edit(cell(1, 1));
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell(1, 1)));
    ASSERT_NE(editor, nullptr);
    type(editor, u"411"_s);
    sendKey(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(table.value(1, u"KOD"), qint64(411));
    EXPECT_EQ(view->currentIndex(), cell(1, 2));
    EXPECT_EQ(view->indexWidget(cell(1, 2)), nullptr);

    // At the row's end, an editor's Tab stays in the row; then Tab leaves the grid.
    view->edit(cell(1, 2));
    editor = qobject_cast<QLineEdit *>(view->indexWidget(cell(1, 2)));
    ASSERT_NE(editor, nullptr);
    // The editor is now in the last column, where an ordinary table view's Tab would go on to the
    // next row.
    type(editor, u"Спорт"_s);
    sendKey(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(table.value(1, u"NAME"), u"Спорт"_s);
    EXPECT_EQ(view->currentIndex(), cell(1, 2));
    EXPECT_EQ(view->indexWidget(cell(2, 1)), nullptr) << "no editor in the next row";
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_TRUE(view->hasFocus());
    sendKey(view, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.value(2, u"NAME"), u"Оборона"_s);
    EXPECT_EQ(messages.shown, QStringList());
}

// The condition is asked for each row: row 1 has OP 3 and is closed, row 0 is open. The model's
// flags must agree with what typing does.
TEST_F(GridTest, RowsMadeReadOnlyTakeNoValues)
{
    grid.setRowReadOnly([](const MemTable &t, int row) { return t.value(row, u"OP") == qint64(3); });
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        view().setCurrentIndex(cell(row, u"NAME"));
        type(&view(), u"x"_s);
        QCoreApplication::processEvents();
        EXPECT_EQ(view().indexWidget(cell(row, u"NAME")) != nullptr, row == 0);
        EXPECT_EQ(bool(cell(row, u"NAME").flags() & Qt::ItemIsEditable), row == 0);
        // Sends Esc to the editor when one is open, so the "x" typed into row 0 is thrown away,
        // and to the view when there is none.
        sendKey(view().indexWidget(cell(row, u"NAME")) ? view().indexWidget(cell(row, u"NAME")) : &view(),
                Qt::Key_Escape);
    }
    EXPECT_EQ(table.value(1, u"NAME"), u"Охорона здоров'я"_s);
}

// A shown grid over rows with texts of every length, in a window of 300
// pixels: the columns and the window grow to show them, within the screen.
TEST(Grid, ColumnsAndTheirWindowGrowToShowTheTextsWithinTheScreen)
{
    MemTable table(u"dxMemTest"_s);
    const QString iban = u"UA213223130000026007233566001"_s;
    // Four hundred wide letters, meant to pass half the width of the screen, the most a column may
    // grow to.
    const QString endless = QString(400, u'Ш');
    table.replaceContent({{u"ACC"_s, MemFieldKind::Text},
                          {u"NOTE"_s, MemFieldKind::Text},
                          {u"K"_s, MemFieldKind::Integer}},
                         {{iban, u"коротко"_s, 1}, {u"UA1"_s, endless, 22}});
    QDialog window;
    auto *grid = new DataGrid(&window);
    // The widths set are too small for the contents. The column K needs its room for the caption,
    // as its values have one or two digits.
    grid->setColumns({{.field = u"ACC"_s, .caption = u"Рахунок"_s, .width = 40},
                      {.field = u"K"_s, .caption = u"Залишок суми фінансових зобов'язань"_s, .width = 30},
                      {.field = u"NOTE"_s, .caption = u"Примітка"_s, .width = 60}});
    grid->setTable(&table);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    window.resize(300, 200);
    window.show();
    QCoreApplication::processEvents();

    const QRect screen = window.screen()->availableGeometry();
    QHeaderView *header = grid->view()->horizontalHeader();
    const QFontMetrics metrics = grid->view()->fontMetrics();
    EXPECT_GT(header->sectionSize(0), metrics.horizontalAdvance(iban)) << "the account shows whole";
    EXPECT_GT(header->sectionSize(1), header->fontMetrics().horizontalAdvance(u"Залишок суми фінансових зобов'язань"_s))
        << "and the caption";
    EXPECT_EQ(header->sectionSize(2), screen.width() / 2) << "a text longer than half the screen is cut there";
    EXPECT_GT(window.width(), 300) << "the window grew";
    EXPECT_LE(window.frameGeometry().width(), screen.width());

    // New rows with a longer text widen their column; none narrows.
    const int account = header->sectionSize(0);
    // The account is now twice as long, while NOTE becomes empty: the first column must widen
    // further and the third must not shrink back.
    table.replaceContent({{u"ACC"_s, MemFieldKind::Text},
                          {u"NOTE"_s, MemFieldKind::Text},
                          {u"K"_s, MemFieldKind::Integer}},
                         {{iban + iban, QString(), 1}});
    EXPECT_GT(header->sectionSize(0), account);
    EXPECT_EQ(header->sectionSize(2), screen.width() / 2);

    // So do a row added later and a value changed later.
    const int note = header->sectionSize(2);
    // Narrowed by hand, since a column already at its limit could not show any further growth.
    header->resizeSection(2, 40);
    table.append();
    table.setFieldValue(u"NOTE", u"Розпорядження"_s);
    table.post();
    EXPECT_GT(header->sectionSize(2), metrics.horizontalAdvance(u"Розпорядження"_s)) << "the added row";
    const int added = header->sectionSize(2);
    // The row just posted is still the current one, so this edits it again with a longer text.
    table.edit();
    table.setFieldValue(u"NOTE", u"Розпорядження про виділення коштів"_s);
    table.post();
    EXPECT_GT(header->sectionSize(2), added) << "the changed row";
    // The earlier width was half the screen, so this keeps the growth within the same limit.
    EXPECT_LE(header->sectionSize(2), note);
}

// The counterpart of the test above: columns of 60 and 200 fit into 500 pixels, so showing the
// window must change neither its width nor the columns.
TEST(Grid, AWindowWithRoomKeepsItsSize)
{
    MemTable table(u"dxMemTest"_s);
    fill(table);
    QDialog window;
    auto *grid = new DataGrid(&window);
    grid->setColumns({{.field = u"KOD"_s, .caption = u"КПК"_s, .width = 60},
                      {.field = u"NAME"_s, .caption = u"Назва"_s, .width = 200}});
    grid->setTable(&table);
    (new QVBoxLayout(&window))->addWidget(grid);
    window.resize(500, 200);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), 500);
    EXPECT_EQ(grid->view()->columnWidth(1), 200) << "a column wider than its texts keeps its width";
}
