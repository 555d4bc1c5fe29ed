/*
 * Implements the workbook as a layer over a Package held through a private pointer: its methods
 * check their arguments, then read or change sheets, defined names and styles in memory, and save
 * hands the package on to be written. A sheet is known by its position, which has to mean the same
 * in package.sheets, in package.workbook.sheets and in the localSheetId of names, so removing a
 * sheet renumbers the names behind it. Renaming and removing also rewrite formulas, since those
 * refer to sheets by name. Lookups of defined names pass through qualify, which settles the scope.
 */
#include "platform/xlsx/workbook.h"

#include "platform/core/error.h"
#include "platform/xlsx/cellref.h"
#include "platform/xlsx/formulareferences_p.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook_p.h"

#include <algorithm>
#include <functional>

namespace xlsx {

namespace {

// The case rule is not limited to Latin letters: "ЗВІТ" and "звіт" are one name.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Letters, digits, "_", "." and "\", not starting with a digit or ".", and
// not a cell address, as the spreadsheet asks of a name.
bool isValidName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255)
        return false;
    const QChar first = name.front();
    if (!first.isLetter() && first != u'_' && first != u'\\')
        return false;
    const bool allowed =
        std::ranges::all_of(name, [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'\\'; });
    if (!allowed)
        return false;
    // R and C alone stand for a row or a column in R1C1 notation, so neither can be a name.
    if (name.compare(u"R", Qt::CaseInsensitive) == 0 || name.compare(u"C", Qt::CaseInsensitive) == 0)
        return false;
    // A name such as "AB12" would read as a cell in a formula.
    return !CellRef::fromString(name).isValid();
}

// The scope has to agree as well as the name. Both sides bring "whole workbook" to -1: with sheet
// 2 only an item whose localSheetId is 2 matches, with -5 only one that has none.
bool matches(const DefinedName &item, const QString &name, int sheet)
{
    return sameName(item.name, name) && item.localSheetId.value_or(-1) == (sheet < 0 ? -1 : sheet);
}

struct QualifiedName {
    QString name;
    int sheet = -1;
};

// "Sheet!Name" and "'Sheet'!Name" are the local name of that sheet, whatever `sheet` says;
// none when the book has no such sheet.
std::optional<QualifiedName> qualify(const std::vector<SheetEntry> &sheets, const QString &name, int sheet)
{
    // The last "!" splits, since a sheet name may hold one while a defined name may not:
    // "'A!B'!Total" gives the sheet A!B and the name Total.
    const qsizetype bang = name.lastIndexOf(u'!');
    if (bang < 0)
        return QualifiedName{name, sheet < 0 ? -1 : sheet};
    QString sheetName = name.left(bang);
    // The length check keeps a lone apostrophe from counting as both the opening and the closing
    // one. Inside the pair a doubled apostrophe stands for one: "'It''s'" becomes "It's".
    if (sheetName.size() >= 2 && sheetName.startsWith(u'\'') && sheetName.endsWith(u'\''))
        sheetName = sheetName.mid(1, sheetName.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    const auto found =
        std::ranges::find_if(sheets, [&](const SheetEntry &entry) { return sameName(entry.name, sheetName); });
    if (found == sheets.end())
        return std::nullopt;
    return QualifiedName{name.mid(bang + 1), int(found - sheets.begin())};
}

// Throws for a name the spreadsheet does not take for a sheet, or one another sheet has.
void checkSheetName(const std::vector<SheetEntry> &sheets, const QString &name, int renamed = -1)
{
    if (name.isEmpty())
        throw qz::Error(QStringLiteral("Назва аркуша не може бути порожньою"));
    if (name.size() > 31)
        throw qz::Error(QStringLiteral("Назва аркуша «%1» довша за 31 символ").arg(name));
    for (const QChar c : name) {
        if (QStringView(u":\\/?*[]").contains(c))
            throw qz::Error(QStringLiteral("У назві аркуша «%1» не може бути символу «%2»").arg(name, c));
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        throw qz::Error(QStringLiteral("Назва аркуша «%1» не може починатися чи закінчуватися апострофом").arg(name));
    // A sheet being renamed is not compared with itself, so a change of case alone is possible.
    // The default -1 equals no index, so a new name is checked against every sheet.
    for (size_t index = 0; index < sheets.size(); ++index) {
        if (int(index) != renamed && sameName(sheets[index].name, name))
            throw qz::Error(QStringLiteral("Аркуш «%1» у книзі вже є").arg(name));
    }
}

// Rewrites every formula of the book's cells and names.
void rewriteFormulas(Package &package, const std::function<QString(const QString &)> &rewrite)
{
    for (Package::Sheet &sheet : package.sheets) {
        for (auto &[number, row] : sheet.data.rows) {
            for (auto &[column, cell] : row.cells) {
                // The value is formula text for this kind alone; a text cell that happens to read
                // "Звіт!A1" must stay as typed.
                if (cell.kind == CellData::Kind::Formula)
                    cell.value = rewrite(cell.value);
            }
        }
    }
    for (DefinedName &name : package.workbook.names)
        name.text = rewrite(name.text);
}

Name publicName(const DefinedName &item)
{
    return {item.name, item.localSheetId.value_or(-1), item.text};
}

} // namespace

QString layerVersion()
{
    return QStringLiteral("xlsx 1.0");
}

Workbook::Workbook(std::unique_ptr<Private> d)
    : d(std::move(d))
{
}

// Defined here, where Private is complete, because the unique_ptr has to delete it. A move hands
// over the same Private object, so its address does not change.
Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const QString &path)
{
    return Workbook(std::make_unique<Private>(Private{Package::open(path)}));
}

Workbook Workbook::blank()
{
    return Workbook(std::make_unique<Private>(Private{Package::blank()}));
}

void Workbook::save(const QString &path, FileKind kind) const
{
    d->package.save(path, kind);
}

int Workbook::sheetCount() const
{
    return int(d->package.sheets.size());
}

Sheet Workbook::sheet(int index)
{
    // Also the range check of copySheet, renameSheet and removeSheet, which call this before they
    // change anything. The message counts sheets from 1.
    if (index < 0 || index >= sheetCount())
        throw qz::Error(QStringLiteral("У книзі немає аркуша номер %1").arg(index + 1));
    return Sheet(d.get(), index);
}

std::optional<Sheet> Workbook::findSheet(const QString &name)
{
    const auto &entries = d->package.workbook.sheets;
    const auto found =
        std::ranges::find_if(entries, [&](const SheetEntry &entry) { return sameName(entry.name, name); });
    if (found == entries.end())
        return std::nullopt;
    return Sheet(d.get(), int(found - entries.begin()));
}

Sheet Workbook::addSheet(const QString &name)
{
    // Checked first, so that a refused name leaves the book as it was. The -1 stands for no sheet
    // to copy from, where copySheet passes an index.
    checkSheetName(d->package.workbook.sheets, name);
    d->package.appendSheet(name, -1);
    return Sheet(d.get(), sheetCount() - 1);
}

Sheet Workbook::copySheet(int index, const QString &name)
{
    const QString original = sheet(index).name();
    checkSheetName(d->package.workbook.sheets, name);
    d->package.appendSheet(name, index);
    const int copy = sheetCount() - 1;
    auto &names = d->package.workbook.names;
    // The count is fixed before the loop because the loop appends to the same vector; the new
    // copies must not be visited.
    const size_t count = names.size();
    for (size_t at = 0; at < count; ++at) {
        if (names[at].localSheetId != index)
            continue;
        // A copy, not a reference, because push_back can move the vector's elements. Workbook
        // names have no localSheetId, so they differ from any index and were passed over above.
        DefinedName local = names[at];
        local.localSheetId = copy;
        local.text = renameSheetReferences(local.text, original, name);
        names.push_back(local);
    }
    return Sheet(d.get(), copy);
}

void Workbook::renameSheet(int index, const QString &name)
{
    const QString original = sheet(index).name();
    // The sheet's own index is exempt from the duplicate check. A throw here comes before the
    // first formula is touched.
    checkSheetName(d->package.workbook.sheets, name, index);
    rewriteFormulas(d->package, [&](const QString &formula) { return renameSheetReferences(formula, original, name); });
    d->package.workbook.sheets[index].name = name;
}

void Workbook::removeSheet(int index)
{
    // Taken before the removal, since the formulas are searched for this name once the sheet is
    // gone.
    const QString name = sheet(index).name();
    if (sheetCount() == 1)
        throw qz::Error(QStringLiteral("Аркуш «%1» останній у книзі, його не можна видалити").arg(name));
    d->package.removeSheet(index);
    auto &names = d->package.workbook.names;
    // Erasing has to come before the renumbering: with sheet 1 removed, a name of sheet 2 becomes
    // one of sheet 1 and would be erased too.
    std::erase_if(names, [&](const DefinedName &item) { return item.localSheetId == index; });
    for (DefinedName &item : names) {
        // An empty optional compares less than any number, so workbook names are left alone.
        if (item.localSheetId > index)
            item.localSheetId = *item.localSheetId - 1;
    }
    rewriteFormulas(d->package, [&](const QString &formula) { return dropSheetReferences(formula, name); });
}

int Workbook::addStyle(const CellStyle &style)
{
    return d->package.styles.addStyle(style);
}

std::vector<Name> Workbook::names() const
{
    std::vector<Name> names;
    for (const DefinedName &item : d->package.workbook.names)
        names.push_back(publicName(item));
    return names;
}

std::optional<QString> Workbook::findName(const QString &name, int sheet) const
{
    const std::optional<QualifiedName> qualified = qualify(d->package.workbook.sheets, name, sheet);
    if (!qualified)
        return std::nullopt;
    const auto &items = d->package.workbook.names;
    const auto found = std::ranges::find_if(items, [&](const DefinedName &item) {
        return matches(item, qualified->name, qualified->sheet);
    });
    if (found == items.end())
        return std::nullopt;
    return found->text;
}

void Workbook::setName(const QString &name, const QString &refersTo, int sheet)
{
    const std::optional<QualifiedName> qualified = qualify(d->package.workbook.sheets, name, sheet);
    if (!qualified)
        throw qz::Error(QStringLiteral("Ім'я «%1» вказує на аркуш, якого в книзі немає").arg(name));
    if (!isValidName(qualified->name))
        throw qz::Error(QStringLiteral("«%1» не може бути ім'ям у книзі").arg(name));
    // Matters for a plain name with a sheet argument; a sheet written in the name was already
    // found by qualify.
    if (qualified->sheet >= sheetCount())
        throw qz::Error(QStringLiteral("У книзі немає аркуша номер %1").arg(qualified->sheet + 1));
    auto &items = d->package.workbook.names;
    const auto found = std::ranges::find_if(items, [&](const DefinedName &item) {
        return matches(item, qualified->name, qualified->sheet);
    });
    // An existing name keeps its spelling, its place in the list and its other attributes; only
    // the formula changes.
    if (found != items.end()) {
        found->text = refersTo;
        return;
    }
    DefinedName item;
    item.name = qualified->name;
    if (qualified->sheet >= 0)
        item.localSheetId = qualified->sheet;
    item.text = refersTo;
    items.push_back(item);
}

bool Workbook::removeName(const QString &name, int sheet)
{
    const std::optional<QualifiedName> qualified = qualify(d->package.workbook.sheets, name, sheet);
    if (!qualified)
        return false;
    return std::erase_if(d->package.workbook.names,
                         [&](const DefinedName &item) { return matches(item, qualified->name, qualified->sheet); })
        > 0;
}

std::optional<Name> Workbook::lookUpName(const QString &name, int sheet) const
{
    const std::optional<QualifiedName> qualified = qualify(d->package.workbook.sheets, name, sheet);
    if (!qualified)
        return std::nullopt;
    const auto &items = d->package.workbook.names;
    // With a negative sheet the first search covers the workbook names already, so a second one
    // would find nothing new.
    const bool local = qualified->sheet >= 0;
    const auto find = [&](int scope) {
        return std::ranges::find_if(items,
                                    [&](const DefinedName &item) { return matches(item, qualified->name, scope); });
    };
    auto found = find(qualified->sheet);
    // A name written with its sheet is that sheet's own only.
    if (found == items.end() && local && !name.contains(u'!'))
        found = find(-1);
    if (found == items.end())
        return std::nullopt;
    return publicName(*found);
}

std::optional<SheetRange> Workbook::rangeOf(const QString &refersTo) const
{
    const std::optional<SheetBox> box = parseSheetBox(refersTo);
    if (!box)
        return std::nullopt;
    const auto &sheets = d->package.workbook.sheets;
    const auto found =
        std::ranges::find_if(sheets, [&](const SheetEntry &entry) { return sameName(entry.name, box->sheet); });
    if (found == sheets.end())
        return std::nullopt;
    // The result holds a position, not the name, so it fits only until a sheet before it is
    // removed.
    return SheetRange{int(found - sheets.begin()), box->range};
}

QString Workbook::rangeFormula(const SheetRange &range) const
{
    if (range.sheet < 0 || range.sheet >= sheetCount())
        throw qz::Error(QStringLiteral("У книзі немає аркуша номер %1").arg(range.sheet + 1));
    if (!range.range.first.isValid() || !range.range.last.isValid())
        throw qz::Error(QStringLiteral("Неправильна адреса клітинки"));
    const auto absolute = [](const CellRef &ref) {
        return u'$' + CellRef::columnName(ref.column()) + u'$' + QString::number(ref.row());
    };
    QString sheet = d->package.workbook.sheets[range.sheet].name;
    // Doubled before the outer apostrophes are added, so that those stay single: the sheet It's
    // with A2:C9 gives 'It''s'!$A$2:$C$9.
    sheet.replace(u'\'', QStringLiteral("''"));
    QString formula = u'\'' + sheet + QStringLiteral("'!") + absolute(range.range.first);
    if (range.range.last != range.range.first)
        formula += u':' + absolute(range.range.last);
    return formula;
}

QString Workbook::textConstant(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace xlsx
