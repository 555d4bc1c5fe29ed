/*
 * Feeds formula text to the functions that rewrite cell references and compares the whole text
 * that comes out. The rewrites cover copying a formula by an offset, moving a block of rows,
 * renaming or deleting a sheet, and deleting a box of cells; two more tables cover writing a sheet
 * name and reading a single box. Formulas are passed without a leading "=". A reference that no
 * longer has a target becomes #REF!, while strings, function names, defined names and other
 * sheets' references must come through unchanged. Each test is a table whose first column or input
 * text is traced, so a failure names its row.
 */
#include "platform/xlsx/formulareferences_p.h"

#include <gtest/gtest.h>

using xlsx::moveRowBlockReferences;
using xlsx::RowBlockMove;
using xlsx::shiftFormulaReferences;

TEST(FormulaReferences, ShiftMovesTheRelativeParts)
{
    struct Case {
        const char *name;
        const char16_t *formula;
        int rows;
        int columns;
        const char16_t *shifted;
    };
    // Only parts without a $ move. In SUM(A3:$A$5) shifted by 4 rows, row 3 becomes 7 and passes
    // the fixed row 5, so the rows trade places together with their $ signs, while the column
    // parts stay where they were: A$5:$A7. A range with one end off the sheet is lost as a whole:
    // A1:A3 moved up by 2 is a single #REF!, not a half range.
    const Case cases[] = {
        {"a relative cell moves down", u"A1+1", 1, 0, u"A2+1"},
        {"a relative cell moves right", u"A1", 0, 2, u"C1"},
        {"lower case comes out upper case", u"b2", 1, 1, u"C3"},
        {"a $ column stays", u"$A1", 3, 3, u"$A4"},
        {"a $ row stays", u"A$1", 3, 3, u"D$1"},
        {"an absolute cell stays", u"$A$1*2", 3, 3, u"$A$1*2"},
        {"a range moves part by part", u"SUM(A1:$B$2)", 1, 0, u"SUM(A2:$B$2)"},
        {"a fixed end stays while the other moves", u"SUM($A$1:A3)", 1, 0, u"SUM($A$1:A4)"},
        {"a range whose moving row passes the fixed one swaps rows only", u"SUM(A3:$A$5)", 4, 0, u"SUM(A$5:$A7)"},
        {"a range of columns moves across only", u"SUM(A:$C)+COUNT(B:B)", 5, 1, u"SUM(B:$C)+COUNT(C:C)"},
        {"a range of rows moves down only", u"SUM(1:$3)+SUM($2:2)", 1, 4, u"SUM(2:$3)+SUM($2:3)"},
        {"a sheet name goes along", u"Sheet1!A1+Аркуш2!B$2", 2, 0, u"Sheet1!A3+Аркуш2!B$2"},
        {"a quoted sheet name goes along", u"'Мій аркуш'!A1:B2", 1, 0, u"'Мій аркуш'!A2:B3"},
        {"a quote in a sheet name is doubled", u"'Bob''s'!C3", 1, 0, u"'Bob''s'!C4"},
        {"a string is text", u"A1&\"A1 \"\"B2\"\" \"&B2", 1, 0, u"A2&\"A1 \"\"B2\"\" \"&B3"},
        {"functions named like cells stay", u"LOG10(A1)+ATAN2(B1,C1)", 1, 0, u"LOG10(A2)+ATAN2(B2,C2)"},
        {"a function name in a workbook namespace stays", u"_xlfn.CONCAT(A1)", 1, 0, u"_xlfn.CONCAT(A2)"},
        {"defined names stay", u"Rate*Total_1+A1", 1, 0, u"Rate*Total_1+A2"},
        {"a name that begins like a cell stays", u"A1B+A1_X+Аркуш1", 1, 0, u"A1B+A1_X+Аркуш1"},
        {"numbers stay", u"1.5E+3+2+.5*A1", 1, 0, u"1.5E+3+2+.5*A2"},
        {"error values stay", u"IFERROR(A1,#N/A)+#REF!", 1, 0, u"IFERROR(A2,#N/A)+#REF!"},
        {"table columns stay", u"SUM(Table1[A1])", 1, 0, u"SUM(Table1[A1])"},
        {"TRUE stays", u"IF(TRUE,A1)", 1, 0, u"IF(TRUE,A2)"},
        {"a cell above row 1 is #REF!", u"A1+A2", -1, 0, u"#REF!+A1"},
        {"a cell left of column A is #REF!", u"SUM(Sheet2!A1:B1)", 0, -1, u"SUM(#REF!)"},
        {"a cell past the last row is #REF!", u"A1048576+$A$1048576", 1, 0, u"#REF!+$A$1048576"},
        {"a cell past column XFD is #REF!", u"XFC1+XFD$1", 0, 1, u"XFD1+#REF!"},
        {"a range with one end past the edge is #REF!", u"SUM(A1:A3)", -2, 0, u"SUM(#REF!)"},
        {"a range of rows past the edge is #REF!", u"SUM(1:2)", -1, 0, u"SUM(#REF!)"},
        {"no move, no change", u"'Мій аркуш'!A1", 0, 0, u"'Мій аркуш'!A1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shiftFormulaReferences(c.formula, c.rows, c.columns), QString::fromUtf16(c.shifted));
    }
}

TEST(FormulaReferences, RowBlockMoveTakesReferencesIntoTheBlockAlong)
{
    // Rows 3..5 of "Дані" move down by 10.
    const RowBlockMove move{u"Дані"_qs, 3, 5, 10};
    struct Case {
        const char *name;
        const char16_t *formulaSheet;
        const char16_t *formula;
        const char16_t *moved;
    };
    // Here a $ does not hold a reference back, because the cell itself moves. Each end of a range
    // is looked at alone: in A4:A8 row 4 goes to 14 and row 8 stays, and the ends are then put in
    // order as A8:A14. A reference without a sheet name belongs to the sheet the formula stands
    // on, and sheet names match whatever their case.
    const Case cases[] = {
        {"a cell in the block follows it", u"Дані", u"A3+B5", u"A13+B15"},
        {"an absolute cell in the block follows it too", u"Дані", u"$A$4", u"$A$14"},
        {"cells outside the block stay", u"Дані", u"A2+A6+$A$1", u"A2+A6+$A$1"},
        {"a range inside the block follows it", u"Дані", u"SUM(A3:C5)", u"SUM(A13:C15)"},
        {"a range ending in the block changes its end", u"Дані", u"SUM(A1:A4)", u"SUM(A1:A14)"},
        {"a range starting in the block is kept top left first", u"Дані", u"SUM(A4:A8)", u"SUM(A8:A14)"},
        {"a range around the block stays", u"Дані", u"SUM(A1:A9)", u"SUM(A1:A9)"},
        {"a range of rows follows end by end", u"Дані", u"SUM(3:$5)+SUM(1:4)", u"SUM(13:$15)+SUM(1:14)"},
        {"a range of columns stays", u"Дані", u"SUM(A:C)", u"SUM(A:C)"},
        {"a reference naming the sheet follows", u"Інший", u"'Дані'!A3+дані!B4", u"'Дані'!A13+дані!B14"},
        {"an unnamed sheet is the formula's own", u"Інший", u"A3+Інший!A3", u"A3+Інший!A3"},
        {"another sheet's cells stay", u"Дані", u"Інший!A3", u"Інший!A3"},
        {"strings and functions stay", u"Дані", u"LOG10(A3)&\"A3\"", u"LOG10(A13)&\"A3\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moveRowBlockReferences(c.formula, QString::fromUtf16(c.formulaSheet), move),
                  QString::fromUtf16(c.moved));
    }
}

TEST(FormulaReferences, RowBlockMovedPastTheEdgeIsRef)
{
    struct Case {
        const char *name;
        RowBlockMove move;
        const char16_t *formula;
        const char16_t *moved;
    };
    // Moving rows 2 to 3 up by 2 sends A2 to row 0, which is lost, and A3 to A1; A4 is outside the
    // block and stays. With the last two rows moved down by 1, an end on row 1048575 still fits on
    // 1048576, but an end on 1048576 would need row 1048577 and takes the whole range with it.
    const Case cases[] = {
        {"above row 1", {u"S"_qs, 2, 3, -2}, u"A2+A3+A4", u"#REF!+A1+A4"},
        {"past the last row", {u"S"_qs, 1048575, 1048576, 1}, u"SUM(A1:A1048575)", u"SUM(A1:A1048576)"},
        {"a range end past the last row", {u"S"_qs, 1048576, 1048576, 1}, u"SUM(A1:A1048576)", u"SUM(#REF!)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moveRowBlockReferences(c.formula, u"S"_qs, c.move), QString::fromUtf16(c.moved));
    }
}

TEST(FormulaReferences, SheetNameIsQuotedWhenItIsNotAPlainWord)
{
    struct Case {
        const char16_t *name;
        const char16_t *written;
    };
    // Quotes are needed where a bare name could be read as something else: a cell (A1), a row and
    // column notation (R1C1, rc, C), a logical value (True), a number at the start or an operator
    // (a-b). ABCD1 goes without them, since no column has four letters. An apostrophe inside the
    // name is doubled.
    const Case cases[] = {
        {u"Дані", u"Дані"},      {u"Sheet_1.a", u"Sheet_1.a"}, {u"Звіт 2", u"'Звіт 2'"},
        {u"Bob's", u"'Bob''s'"}, {u"1st", u"'1st'"},           {u"A1", u"'A1'"},
        {u"xfd9x", u"'xfd9x'"},  {u"R1C1", u"'R1C1'"},         {u"rc", u"'rc'"},
        {u"C", u"'C'"},          {u"True", u"'True'"},         {u"a-b", u"'a-b'"},
        {u"Report", u"Report"},  {u"ABCD1", u"ABCD1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(xlsx::sheetNameInFormula(QString::fromUtf16(c.name)), QString::fromUtf16(c.written));
    }
}

TEST(FormulaReferences, RenamedSheetIsRenamedInEveryReferenceToIt)
{
    struct Case {
        const char *name;
        const char16_t *formula;
        const char16_t *to;
        const char16_t *renamed;
    };
    // The name counts as a sheet only in front of "!": the bare word in A1+Дані is a defined name
    // and stays. The whole name must match, so Даніх is left alone, and a workbook prefix in
    // square brackets makes it a sheet of another file. The quotes are decided anew from the new
    // name, so 'дАНІ' can become an unquoted Нові.
    const Case cases[] = {
        {"an unquoted reference", u"Дані!A1+1", u"Нові", u"Нові!A1+1"},
        {"a quoted one, case aside", u"SUM('дАНІ'!$A$1:B2)", u"Нові", u"SUM(Нові!$A$1:B2)"},
        {"the new name quoted when it needs it", u"Дані!A:A", u"Звіт 2", u"'Звіт 2'!A:A"},
        {"an apostrophe doubled", u"Дані!1:2", u"Bob's", u"'Bob''s'!1:2"},
        {"a sheet's name", u"Дані!Total*2", u"Нові", u"Нові!Total*2"},
        {"other sheets stay", u"Даніх!A1+'Дані 2'!A1", u"Нові", u"Даніх!A1+'Дані 2'!A1"},
        {"a reference without a sheet stays", u"A1+Дані", u"Нові", u"A1+Дані"},
        {"strings stay", u"\"Дані!A1\"&Дані!A1", u"Нові", u"\"Дані!A1\"&Нові!A1"},
        {"another workbook's sheet stays", u"[1]Дані!A1+'[Книга.xlsx]Дані'!A1", u"Нові",
         u"[1]Дані!A1+'[Книга.xlsx]Дані'!A1"},
        {"error values stay", u"#REF!+Дані!#REF!", u"Нові", u"#REF!+Нові!#REF!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xlsx::renameSheetReferences(c.formula, u"Дані"_qs, QString::fromUtf16(c.to)),
                  QString::fromUtf16(c.renamed));
    }
}

TEST(FormulaReferences, ReferencesToADeletedSheetAreRef)
{
    struct Case {
        const char *name;
        const char16_t *formula;
        const char16_t *dropped;
    };
    // The sheet name goes together with what follows it, so Дані!A1 turns into #REF! and not into
    // #REF!A1. A defined name behind the sheet name is lost the same way.
    const Case cases[] = {
        {"a cell", u"Дані!A1+1", u"#REF!+1"},
        {"a range, quoted, case aside", u"SUM('ДАНІ'!$A$1:B2,A1)", u"SUM(#REF!,A1)"},
        {"whole columns", u"COUNT(Дані!A:B)", u"COUNT(#REF!)"},
        {"a sheet's name", u"Дані!Total*2", u"#REF!*2"},
        {"other sheets stay", u"Інший!A1+'Дані 2'!A1+A1", u"Інший!A1+'Дані 2'!A1+A1"},
        {"strings stay", u"\"Дані!A1\"", u"\"Дані!A1\""},
        {"another workbook's sheet stays", u"[1]Дані!A1", u"[1]Дані!A1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xlsx::dropSheetReferences(c.formula, u"Дані"_qs), QString::fromUtf16(c.dropped));
    }
}

TEST(FormulaReferences, SheetBoxIsOneCellOrOneBoxOfANamedSheet)
{
    struct Case {
        const char *name;
        const char16_t *formula;
        // A null here means that the formula must give no box at all, and the two corner fields
        // are then not looked at.
        const char16_t *sheet; // null: none
        const char *first;
        const char *last;
    };
    // The corners come out top left first and without $ signs: b4:$a1 is read as A1 to B4, and a
    // single cell is a box whose two corners are equal. Text that holds more than one
    // sheet-qualified box, such as a sum or a list, gives no result.
    const Case cases[] = {
        {"an absolute box, quoted", u"'Звіт 2'!$A$2:$C$9", u"Звіт 2", "A2", "C9"},
        {"a relative cell, unquoted", u"Дані!B4", u"Дані", "B4", "B4"},
        {"an apostrophe doubled", u"'Bob''s'!b4:$a1", u"Bob's", "A1", "B4"},
        {"a text constant", u"\"Дані!A1\"", nullptr, "", ""},
        {"a number", u"12", nullptr, "", ""},
        {"no sheet", u"$A$1", nullptr, "", ""},
        {"a deleted reference", u"#REF!", nullptr, "", ""},
        {"a reference of a deleted sheet", u"#REF!$A$1", nullptr, "", ""},
        {"a formula", u"Дані!A1+1", nullptr, "", ""},
        {"whole columns", u"Дані!A:B", nullptr, "", ""},
        {"two boxes", u"Дані!A1,Дані!B2", nullptr, "", ""},
        {"an unclosed quote", u"'Дані!A1", nullptr, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<xlsx::SheetBox> box = xlsx::parseSheetBox(c.formula);
        // A mismatch ends the test here, because the comparisons below need both a box and an
        // expected sheet name.
        ASSERT_EQ(box.has_value(), c.sheet != nullptr);
        if (box) {
            EXPECT_EQ(box->sheet, QString::fromUtf16(c.sheet));
            EXPECT_EQ(box->range.first.toString(), QString::fromLatin1(c.first));
            EXPECT_EQ(box->range.last.toString(), QString::fromLatin1(c.last));
        }
    }
}

TEST(FormulaReferences, DeletedBoxTakesItsReferencesAndMovesTheCellsUnderIt)
{
    // B3:C4 of "Дані" deleted: B5:C… move up by 2.
    const xlsx::RangeDeletion deletion{u"Дані"_qs, 3, 4, 2, 3};
    struct Case {
        const char *name;
        const char16_t *formula;
        const char16_t *rewritten;
    };
    // In B4:B8 the start is deleted, so it takes row 3, where B5 lands, and row 8 becomes 6. In
    // B1:B3 the end is deleted and falls back to row 2, the last one above the box. A5:B6 stays
    // because only its column B would move, and no single range could describe the result.
    const Case cases[] = {
        {"a cell in the box is #REF!", u"B3+$C$4", u"#REF!+#REF!"},
        {"a cell under the box moves up", u"B5+$C$9", u"B3+$C$7"},
        {"a cell above the box stays", u"B2+C1", u"B2+C1"},
        {"a cell beside the box stays", u"A3+D5", u"A3+D5"},
        {"a range inside the box is #REF!", u"SUM(B3:C4)", u"SUM(#REF!)"},
        {"a range over the box shrinks", u"SUM(B1:C9)", u"SUM(B1:C7)"},
        {"a range ending in the box loses its rows there", u"SUM(B1:B3)", u"SUM(B1:B2)"},
        {"a range starting in the box starts where the cells under it go", u"SUM(B4:B8)", u"SUM(B3:B6)"},
        {"a range written bottom up comes out top down", u"SUM(B8:B4)", u"SUM(B3:B6)"},
        {"a range under the box moves up", u"SUM($B$5:C6)", u"SUM($B$3:C4)"},
        {"a range spanning the box's columns partly stays", u"SUM(A5:B6)+SUM(B5:D5)", u"SUM(A5:B6)+SUM(B5:D5)"},
        {"whole columns and rows stay", u"SUM(B:C)+SUM(5:6)", u"SUM(B:C)+SUM(5:6)"},
        {"another sheet's cells stay", u"Інший!B5+'Дані'!B5", u"Інший!B5+'Дані'!B3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xlsx::deleteRangeReferences(c.formula, u"Дані"_qs, deletion), QString::fromUtf16(c.rewritten));
    }
    // A box across all 16384 columns removes whole rows, so references to rows change too: 1:4
    // loses two of its rows and becomes 1:2, and 2:3 has nothing left. In the table above the box
    // covered just two columns and 5:6 had to stay.
    const xlsx::RangeDeletion fullRows{u"S"_qs, 2, 3, 1, 16384};
    EXPECT_EQ(xlsx::deleteRangeReferences(u"SUM(1:4)+SUM(2:3)+A:A", u"S"_qs, fullRows), u"SUM(1:2)+SUM(#REF!)+A:A"_qs);
}
