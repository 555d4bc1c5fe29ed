#pragma once

#include "platform/xlsx/cellref.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace xlsx {

class Sheet;

// A defined name: of the workbook (sheet < 0) or local to the sheet at that
// position (from 0).
struct Name {
    QString name;
    int sheet = -1;
    QString refersTo; // a formula without "=": "'Звіт 2'!$A$2:$C$2", "\"text\""
};

// A box of cells on one sheet, as a name refers to it.
struct SheetRange {
    int sheet = -1; // from 0
    CellRange range;
};

// The look of a cell, for the cell formats a workbook is authored with.
struct CellStyle {
    enum class Align { General, Left, Center, Right };
    bool bold = false;
    bool italic = false;
    int fontSize = 0;    // points; 0 for the workbook's default font size
    bool border = false; // a thin line on all four sides
    bool wrap = false;
    Align align = Align::General;
    bool centerVertically = false;
    QString numberFormat; // "#,##0.00", "dd.mm.yyyy", "@"; empty for General
};

// What a saved file is: a workbook, or a template a workbook is made from.
enum class FileKind { Workbook, Template };

// The version text of the layer, written into the reports it fills.
QString layerVersion();

// An Office Open XML workbook held in memory: opened from an .xlsx or .xltx
// file, or blank, and saved as .xlsx.
//
//     xlsx::Workbook book = xlsx::Workbook::open(templatePath);
//     xlsx::Sheet sheet = book.sheet(0);
//     sheet.setText(xlsx::CellRef(2, 1), QStringLiteral("01234567"));
//     book.setName(QStringLiteral("Data"), QStringLiteral("'Звіт'!$A$2:$C$9"), 0);
//     book.save(outPath);
//
// Every failure is a qz::Error naming the file and, for a malformed package,
// the part.
class Workbook {
public:
    static Workbook open(const QString &path);
    // One empty sheet "Аркуш1".
    static Workbook blank();
    Workbook(Workbook &&) noexcept;
    Workbook &operator=(Workbook &&) noexcept;
    ~Workbook();

    // Writes an .xlsx (or, for FileKind::Template, an .xltx) that replaces
    // `path` at once; the formulas are recalculated when the file is opened.
    void save(const QString &path, FileKind kind = FileKind::Workbook) const;

    int sheetCount() const;
    // From 0; throws qz::Error out of range.
    Sheet sheet(int index);
    // Sheet names compare without regard to case, as the spreadsheet does.
    std::optional<Sheet> findSheet(const QString &name);

    // A new empty sheet after the last one. Throws qz::Error for a name the
    // spreadsheet does not accept (empty, over 31 characters, one of
    // : \\ / ? * [ ], starting or ending with an apostrophe) or one in use.
    Sheet addSheet(const QString &name);
    // A copy of the sheet after the last one, named `name`, with copies of
    // its sheet-local names; references in them to the sheet itself point to
    // the copy. Throws as addSheet.
    Sheet copySheet(int index, const QString &name);
    // Renames the sheet; the formulas and names of the whole workbook that
    // refer to it follow. Throws as addSheet.
    void renameSheet(int index, const QString &name);
    // Deletes the sheet and its sheet-local names; references to it in other
    // formulas and names become #REF!. Throws qz::Error for the last sheet.
    void removeSheet(int index);

    // Names compare without regard to case. A sheet-local name is found only
    // with its sheet, a workbook name only with sheet < 0. A name written
    // "Sheet!Name" or "'Sheet'!Name" is the local name of that sheet, whatever
    // `sheet` says; find, set and remove take every form.
    std::vector<Name> names() const;
    std::optional<QString> findName(const QString &name, int sheet = -1) const;
    // Adds the name or gives it a new formula. Throws qz::Error for a name
    // the spreadsheet does not accept or a sheet out of range.
    void setName(const QString &name, const QString &refersTo, int sheet = -1);
    // False when there was no such name.
    bool removeName(const QString &name, int sheet = -1);
    // The sheet's own name if it has one, else the workbook name, as the
    // spreadsheet looks a name up from a sheet.
    std::optional<Name> lookUpName(const QString &name, int sheet) const;

    // The box a formula such as "'Звіт'!$A$2:$C$9" or "Звіт!B4" refers to;
    // none for a constant, "#REF!", an unknown sheet or any other formula.
    std::optional<SheetRange> rangeOf(const QString &refersTo) const;
    // "'Звіт'!$A$2:$C$9" (one cell "'Звіт'!$B$4"), absolute, the sheet name
    // always in apostrophes with its own apostrophes doubled.
    QString rangeFormula(const SheetRange &range) const;
    // "\"text\"" with every quote doubled: the formula of a text constant.
    static QString textConstant(const QString &text);

    // The cell format of the look, added once; for Sheet::setStyle.
    int addStyle(const CellStyle &style);

    struct Private;

private:
    explicit Workbook(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace xlsx
