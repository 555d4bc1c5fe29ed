#pragma once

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

    // Writes an .xlsx (never a template) that replaces `path` at once; the
    // formulas are recalculated when the file is opened.
    void save(const QString &path) const;

    int sheetCount() const;
    // From 0; throws qz::Error out of range.
    Sheet sheet(int index);
    // Sheet names compare without regard to case, as the spreadsheet does.
    std::optional<Sheet> findSheet(const QString &name);

    // Names compare without regard to case. A sheet-local name is found only
    // with its sheet, a workbook name only with sheet < 0.
    std::vector<Name> names() const;
    std::optional<QString> findName(const QString &name, int sheet = -1) const;
    // Adds the name or gives it a new formula. Throws qz::Error for a name
    // the spreadsheet does not accept or a sheet out of range.
    void setName(const QString &name, const QString &refersTo, int sheet = -1);
    // False when there was no such name.
    bool removeName(const QString &name, int sheet = -1);

    struct Private;

private:
    explicit Workbook(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace xlsx
