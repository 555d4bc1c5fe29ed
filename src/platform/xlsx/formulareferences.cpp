/*
 * Walks a formula's text token by token and rewrites the references in it, copying everything else
 * as it stands. There are two walkers: one hands parsed cells and ranges to a callback that moves
 * them, the other hands over a sheet name with the text after its "!". Both skip strings, error
 * values and bracketed parts with the same helpers and recognise cells with the same parser. The
 * public functions are thin callbacks on top of one walker or the other, except for quoting a
 * sheet name and parsing a lone box, which stand on their own.
 */
#include "platform/xlsx/formulareferences_p.h"

#include "platform/xlsx/cellref.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace xlsx {

namespace {

// One end of a reference: a cell has both a column and a row, a whole column or row has
// only one of them (the other is 0).
struct Part {
    int column = 0;
    int row = 0;
    bool columnFixed = false;
    bool rowFixed = false;
};

// `last` is absent for a single cell. Whole columns and rows have both ends, even for one column,
// as in A:A.
struct Reference {
    Part first;
    std::optional<Part> last;
};

// Changes a reference in place; false when it no longer points inside the sheet.
using Fix = std::function<bool(const QString *sheet, Reference &)>;

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\\' || c == u'$';
}

// Past the far edge; the near one is for `Fix` to see, as a part's 0 means "whole row or column".
bool inSheet(const Part &part)
{
    return part.column <= CellRef::maxColumn && part.row <= CellRef::maxRow;
}

// "$A$1", "A", "$3" at `at`; nothing when the text there is none of them.
std::optional<Part> parsePart(QStringView text, qsizetype &at)
{
    // Works on a copy of the position: `at` moves only on success, so a caller can try something
    // else from the same place.
    qsizetype i = at;
    Part part;
    const auto dollar = [&] {
        if (i < text.size() && text[i] == u'$') {
            ++i;
            return true;
        }
        return false;
    };
    // A leading "$" belongs to the column if letters follow, else to the row. In "$3" no letters
    // are found, so the flag is still set when the digits are read and becomes rowFixed.
    bool fixed = dollar();
    const qsizetype columnStart = i;
    // Letters are digits in base 26 counted from 1: "AB" is 1 * 26 + 2 = 28. A fourth letter is
    // read just to tell that the word is too long for a column.
    while (i < text.size() && isAsciiLetter(text[i]) && i - columnStart < 4) {
        part.column = part.column * 26 + (QChar::toUpper(text[i].unicode()) - u'A' + 1);
        ++i;
    }
    if (i > columnStart) {
        if (i - columnStart > 3 || part.column > CellRef::maxColumn)
            return std::nullopt;
        part.columnFixed = fixed;
        fixed = dollar();
    }
    const qsizetype rowStart = i;
    // Eight digits still fit an int. A ninth stays unread and then fails endsWord, since a digit
    // continues a word.
    while (i < text.size() && isDigit(text[i]) && i - rowStart < 8) {
        part.row = part.row * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (i > rowStart) {
        // A row never starts with 0, so "A01" is no reference.
        if (text[rowStart] == u'0' || part.row > CellRef::maxRow)
            return std::nullopt;
        part.rowFixed = fixed;
    } else if (fixed || part.column == 0) {
        // Either a "$" is left with no row after it, as in "A$", or there were neither letters nor
        // digits.
        return std::nullopt;
    }
    at = i;
    return part;
}

// Tells a reference from the start of something longer: "A1" in "A1_total", "LOG10" before "(" or
// a sheet named like a cell before "!".
bool endsWord(QStringView text, qsizetype at)
{
    return at >= text.size() || !(isNameChar(text[at]) || text[at] == u'(' || text[at] == u'!');
}

// Both ends must be cells, columns or rows alike: A1:B2, A:C and 1:3 pass, A:3 and A1:B do not.
bool sameKind(const Part &a, const Part &b)
{
    return (a.column > 0) == (b.column > 0) && (a.row > 0) == (b.row > 0);
}

std::optional<Reference> parseReference(QStringView text, qsizetype &at)
{
    qsizetype i = at;
    const std::optional<Part> first = parsePart(text, i);
    if (!first)
        return std::nullopt;
    // When what follows ":" is no matching end, the first part is still tried alone. In
    // "A1:INDEX(B1:B9,2)" that gives A1, and the caller goes on from the ":".
    if (i < text.size() && text[i] == u':') {
        qsizetype end = i + 1;
        const std::optional<Part> last = parsePart(text, end);
        if (last && sameKind(*first, *last) && endsWord(text, end)) {
            at = end;
            return Reference{*first, last};
        }
    }
    // Without a second end, "A" is a name and "3" a number, so a lone reference needs both a
    // column and a row.
    if (first->column == 0 || first->row == 0 || !endsWord(text, i))
        return std::nullopt;
    at = i;
    return Reference{*first, std::nullopt};
}

QString partText(const Part &part)
{
    QString text;
    if (part.column > 0) {
        if (part.columnFixed)
            text += u'$';
        text += CellRef::columnName(part.column);
    }
    if (part.row > 0) {
        if (part.rowFixed)
            text += u'$';
        text += QString::number(part.row);
    }
    return text;
}

// Needs `last` to be set. Columns and rows are ordered separately, so the result may use corners
// neither end had. A4:A$5 shifted by 3 rows becomes A7:A$5 and comes out as A$5:A7.
void putFirstTopLeft(Reference &ref)
{
    Part &a = ref.first;
    Part &b = *ref.last;
    if (a.column > b.column) {
        std::swap(a.column, b.column);
        std::swap(a.columnFixed, b.columnFixed);
    }
    if (a.row > b.row) {
        std::swap(a.row, b.row);
        std::swap(a.rowFixed, b.rowFixed);
    }
}

// The end of a quoted text from `at` (on its opening quote), a doubled quote standing for
// itself; `unquoted` gets the text within.
qsizetype quotedEnd(QStringView text, qsizetype at, QString *unquoted = nullptr)
{
    const QChar quote = text[at];
    qsizetype end = at + 1;
    while (end < text.size()) {
        if (text[end] == quote) {
            if (end + 1 < text.size() && text[end + 1] == quote) {
                if (unquoted)
                    *unquoted += quote;
                end += 2;
                continue;
            }
            return end + 1;
        }
        if (unquoted)
            *unquoted += text[end];
        ++end;
    }
    // No closing quote: the rest of the text counts as quoted.
    return end;
}

// The end of a bracketed part from `at` (on its "["): a table's column or
// another workbook, never a reference to change.
qsizetype bracketEnd(QStringView text, qsizetype at)
{
    qsizetype end = at;
    int depth = 0;
    // The first pass reads the "[" itself and makes the depth 1, so the loop must test afterwards.
    // Nested brackets, as in Table[[#Headers],[Sum]], end at the outer "]", unclosed ones at the
    // end of the text.
    do {
        if (text[end] == u'[')
            ++depth;
        else if (text[end] == u']')
            --depth;
        ++end;
    } while (end < text.size() && depth > 0);
    return end;
}

// The end of an error value from `at` (on its "#"): #REF!, #DIV/0!, #N/A, #NAME?
qsizetype errorValueEnd(QStringView text, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'/'))
        ++end;
    if (end < text.size() && (text[end] == u'!' || text[end] == u'?'))
        ++end;
    return end;
}

// Copies `formula`, handing each reference in it to `fix`.
QString rewrite(QStringView formula, const Fix &fix)
{
    QString out;
    out.reserve(formula.size());
    qsizetype at = 0;
    const auto copyUntil = [&](qsizetype end) {
        out += formula.mid(at, end - at);
        at = end;
    };
    // A reference at `refAt`, after the sheet name from `start` on, if any.
    const auto tryReference = [&](qsizetype start, qsizetype refAt, const QString *sheet) {
        qsizetype end = refAt;
        std::optional<Reference> ref = parseReference(formula, end);
        if (!ref)
            return false;
        // `fix` answers for the near edge and inSheet for the far one. Nothing has been copied yet
        // at this point, so #REF! takes the place of the sheet name too.
        if (!fix(sheet, *ref) || !inSheet(ref->first) || (ref->last && !inSheet(*ref->last))) {
            out += u"#REF!";
        } else {
            // The sheet name and its "!" are copied as written, apostrophes included. Without a
            // sheet name start equals refAt and nothing is added.
            out += formula.mid(start, refAt - start);
            if (ref->last)
                putFirstTopLeft(*ref);
            out += partText(ref->first);
            if (ref->last)
                out += u':' + partText(*ref->last);
        }
        at = end;
        return true;
    };
    while (at < formula.size()) {
        const QChar c = formula[at];
        if (c == u'"' || c == u'\'') {
            // A string, or a quoted sheet name.
            QString quoted;
            const qsizetype end = quotedEnd(formula, at, &quoted);
            // If no reference follows the "!", as with a sheet's own defined name, just the quoted
            // name is copied and the walk resumes at the "!".
            if (c == u'\'' && end < formula.size() && formula[end] == u'!' && tryReference(at, end + 1, &quoted))
                continue;
            copyUntil(end);
        } else if (c == u'#') {
            copyUntil(errorValueEnd(formula, at));
        } else if (c == u'[') {
            copyUntil(bracketEnd(formula, at));
        } else if (isDigit(c) || (c == u'.' && at + 1 < formula.size() && isDigit(formula[at + 1]))) {
            // Whole rows such as 1:3 start with a digit too, so a reference is tried before a
            // number. A plain 12 fails there for want of a column.
            if (tryReference(at, at, nullptr))
                continue;
            // A number: 12, 1.5, 2E-3
            qsizetype end = at;
            while (end < formula.size() && (isDigit(formula[end]) || formula[end] == u'.'))
                ++end;
            // The exponent has to be taken with its number: left behind, the "E3" of "2E3" would
            // be read as a cell on the next pass. Without digits after it the "E" is not part of
            // the number.
            if (end < formula.size() && (formula[end] == u'E' || formula[end] == u'e')) {
                qsizetype exponent = end + 1;
                if (exponent < formula.size() && (formula[exponent] == u'+' || formula[exponent] == u'-'))
                    ++exponent;
                if (exponent < formula.size() && isDigit(formula[exponent])) {
                    end = exponent;
                    while (end < formula.size() && isDigit(formula[end]))
                        ++end;
                }
            }
            copyUntil(end);
        } else if (isNameChar(c)) {
            qsizetype end = at;
            // The word is measured whole so that its tail is not read on its own: in "my_A1" the
            // A1 is no cell.
            while (end < formula.size() && isNameChar(formula[end]))
                ++end;
            if (end < formula.size() && formula[end] == u'!') {
                const QString sheet = formula.mid(at, end - at).toString();
                if (tryReference(at, end + 1, &sheet))
                    continue;
            } else if (tryReference(at, at, nullptr)) {
                continue;
            }
            copyUntil(end);
        } else {
            copyUntil(at + 1);
        }
    }
    return out;
}

} // namespace

QString shiftFormulaReferences(QStringView formula, int rows, int columns)
{
    const auto shift = [&](Part &part) {
        // Noted before anything is added, because 0 means "no column". A1 shifted one column left
        // gets column 0, which must count as outside the sheet and not turn the cell into a whole
        // row.
        const bool hasColumn = part.column > 0;
        const bool hasRow = part.row > 0;
        if (hasColumn && !part.columnFixed)
            part.column += columns;
        if (hasRow && !part.rowFixed)
            part.row += rows;
        return (!hasColumn || part.column >= 1) && (!hasRow || part.row >= 1);
    };
    return rewrite(formula, [&](const QString *, Reference &ref) {
        const bool firstInside = shift(ref.first);
        return firstInside && (!ref.last || shift(*ref.last));
    });
}

QString moveRowBlockReferences(QStringView formula, const QString &formulaSheet, const RowBlockMove &move)
{
    // Each end moves on its own. With rows 3 to 5 moved by 10, A4 becomes A14 and A6 stays, so
    // A4:A6 turns into A14:A6 and is then written as A6:A14. Whole columns have row 0, which lies
    // above a block that starts at row 1 or below.
    const auto follow = [&](Part &part) {
        if (part.row < move.firstRow || part.row > move.lastRow)
            return true;
        part.row += move.delta;
        return part.row >= 1;
    };
    return rewrite(formula, [&](const QString *sheet, Reference &ref) {
        // A reference without a sheet name means the sheet the formula is on.
        if (QString::compare(sheet ? *sheet : formulaSheet, move.sheet, Qt::CaseInsensitive) != 0)
            return true;
        const bool firstInside = follow(ref.first);
        return firstInside && (!ref.last || follow(*ref.last));
    });
}

QString deleteRangeReferences(QStringView formula, const QString &formulaSheet, const RangeDeletion &deletion)
{
    const int height = deletion.lastRow - deletion.firstRow + 1;
    return rewrite(formula, [&](const QString *sheet, Reference &ref) {
        if (QString::compare(sheet ? *sheet : formulaSheet, deletion.sheet, Qt::CaseInsensitive) != 0)
            return true;
        Part &top = ref.first;
        // For a single cell both names refer to the same part, so it is handled as a range one row
        // high.
        Part &bottom = ref.last ? *ref.last : ref.first;
        if (top.row == 0)
            return true; // whole columns
        // Whole rows have no column and count as spanning the full width, so they change only when
        // the box is that wide.
        const int leftColumn = top.column == 0 ? 1 : std::min(top.column, bottom.column);
        const int rightColumn = top.column == 0 ? CellRef::maxColumn : std::max(top.column, bottom.column);
        if (leftColumn < deletion.firstColumn || rightColumn > deletion.lastColumn)
            return true;
        // The comparisons below take `top` as the smaller row, which a formula written as A5:A2
        // would break.
        if (top.row > bottom.row) {
            std::swap(top.row, bottom.row);
            std::swap(top.rowFixed, bottom.rowFixed);
        }
        if (bottom.row < deletion.firstRow)
            return true;
        // Nothing of the reference is left; false makes it #REF!.
        if (top.row >= deletion.firstRow && bottom.row <= deletion.lastRow)
            return false;
        // With rows 3 to 5 deleted the height is 3: A7 becomes A4, A1:A9 becomes A1:A6, A4:A9
        // becomes A3:A6 and A1:A4 becomes A1:A2.
        if (top.row > deletion.lastRow)
            top.row -= height;
        else if (top.row > deletion.firstRow)
            top.row = deletion.firstRow;
        // A single cell has already moved through `top` and must not move twice. An end inside the
        // box falls back to the row above it; the range then starts above the box, so the ends
        // cannot cross.
        if (&bottom != &top)
            bottom.row = bottom.row > deletion.lastRow ? bottom.row - height : deletion.firstRow - 1;
        return true;
    });
}

} // namespace xlsx

namespace xlsx {

namespace {

// What stands in place of a reference to `sheet` whose text after "!" is `reference`; none to
// keep it.
using SheetFix = std::function<std::optional<QString>(const QString &sheet, QStringView reference)>;

// Copies `formula`, handing each reference that names a sheet of this workbook to `fix`.
QString rewriteSheetReferences(QStringView formula, const SheetFix &fix)
{
    QString out;
    out.reserve(formula.size());
    qsizetype at = 0;
    bool afterBook = false; // just past "[1]": the sheet is another workbook's
    const auto copyUntil = [&](qsizetype end) {
        out += formula.mid(at, end - at);
        at = end;
    };
    // The sheet name from `at` on ends just before the "!" at `bang`.
    const auto sheetReference = [&](qsizetype bang, const QString &sheet) {
        qsizetype end = bang + 1;
        // What follows "!" may also be a name, as in Звіт!Total; then the word is taken whole.
        if (!parseReference(formula, end)) {
            while (end < formula.size() && isNameChar(formula[end]))
                ++end;
        }
        if (const std::optional<QString> replaced = fix(sheet, formula.mid(bang + 1, end - bang - 1))) {
            out += *replaced;
            at = end;
        } else {
            copyUntil(end);
        }
    };
    while (at < formula.size()) {
        const QChar c = formula[at];
        // The flag holds for one token. In "[1]Sheet1!A1+Sheet1!A1" the first Sheet1 belongs to
        // the other workbook and is copied, the second is handed to `fix`.
        const bool external = std::exchange(afterBook, false);
        if (c == u'"') {
            copyUntil(quotedEnd(formula, at));
        } else if (c == u'\'') {
            QString sheet;
            const qsizetype end = quotedEnd(formula, at, &sheet);
            // In apostrophes the other workbook stands inside the name, as in '[1]Sheet 1'!A1, so
            // a "[" there marks it as external.
            if (end < formula.size() && formula[end] == u'!' && !sheet.contains(u'['))
                sheetReference(end, sheet);
            else
                copyUntil(end);
        } else if (c == u'[') {
            copyUntil(bracketEnd(formula, at));
            afterBook = true;
        } else if (c == u'#') {
            copyUntil(errorValueEnd(formula, at));
        } else if (isNameChar(c)) {
            qsizetype end = at;
            while (end < formula.size() && isNameChar(formula[end]))
                ++end;
            if (end < formula.size() && formula[end] == u'!' && !external)
                sheetReference(end, formula.mid(at, end - at).toString());
            else
                copyUntil(end);
        } else {
            copyUntil(at + 1);
        }
    }
    return out;
}

bool sameSheet(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString sheetNameInFormula(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[\p{L}_][\p{L}\p{N}_.]*$)"));
    // Read as a cell ("A1", "XFD9"), an R1C1 address ("R", "RC2", "C") or a truth value.
    static const QRegularExpression address(QStringLiteral(R"(^([A-Z]{1,3}\d|R\d*(C\d*)?$|C\d*$|TRUE$|FALSE$))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // "A1" passes as a plain word but would be read as a cell, so both patterns are asked. The
    // cell pattern looks just at the start, so "Q1report" gets apostrophes as well, which a
    // formula accepts.
    if (plain.match(name).hasMatch() && !address.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString renameSheetReferences(QStringView formula, const QString &from, const QString &to)
{
    const QString prefix = sheetNameInFormula(to) + u'!';
    return rewriteSheetReferences(formula, [&](const QString &sheet, QStringView reference) -> std::optional<QString> {
        if (!sameSheet(sheet, from))
            return std::nullopt;
        // The text after "!" is put back as written, so its "$" signs and case stay.
        return prefix + reference.toString();
    });
}

QString dropSheetReferences(QStringView formula, const QString &sheet)
{
    return rewriteSheetReferences(formula, [&](const QString &named, QStringView) -> std::optional<QString> {
        if (!sameSheet(named, sheet))
            return std::nullopt;
        return QStringLiteral("#REF!");
    });
}

std::optional<SheetBox> parseSheetBox(QStringView formula)
{
    if (formula.isEmpty())
        return std::nullopt;
    SheetBox box;
    qsizetype bang = 0;
    if (formula.front() == u'\'') {
        bang = quotedEnd(formula, 0, &box.sheet);
        // quotedEnd also returns when the text runs out, so the character before its end must be
        // the closing apostrophe. A lone apostrophe would pass that test as its own closing one,
        // hence the minimum of 2.
        if (bang < 2 || formula[bang - 1] != u'\'')
            return std::nullopt;
    } else {
        // "$" counts as a name character elsewhere but stops the sheet name here, so "$A$1" yields
        // an empty name and no box.
        while (bang < formula.size() && isNameChar(formula[bang]) && formula[bang] != u'$')
            ++bang;
        box.sheet = formula.left(bang).toString();
    }
    if (box.sheet.isEmpty() || bang >= formula.size() || formula[bang] != u'!')
        return std::nullopt;
    const QStringView cells = formula.mid(bang + 1);
    const qsizetype colon = cells.indexOf(u':');
    const CellRef first = CellRef::fromString(colon < 0 ? cells : cells.left(colon));
    // A single cell is a box whose two corners are the same.
    const CellRef last = colon < 0 ? first : CellRef::fromString(cells.mid(colon + 1));
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    // The corners may be written in any order: Дані!C9:A2 gives A2 to C9.
    box.range = {CellRef(std::min(first.row(), last.row()), std::min(first.column(), last.column())),
                 CellRef(std::max(first.row(), last.row()), std::max(first.column(), last.column()))};
    return box;
}

} // namespace xlsx
