#include "platform/xlsx/workbook.h"

#include "platform/core/error.h"
#include "platform/xlsx/cellref.h"
#include "platform/xlsx/sheet.h"
#include "platform/xlsx/workbook_p.h"

#include <algorithm>

namespace xlsx {

namespace {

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
    if (name.compare(u"R", Qt::CaseInsensitive) == 0 || name.compare(u"C", Qt::CaseInsensitive) == 0)
        return false;
    return !CellRef::fromString(name).isValid();
}

bool matches(const DefinedName &item, const QString &name, int sheet)
{
    return sameName(item.name, name) && item.localSheetId.value_or(-1) == (sheet < 0 ? -1 : sheet);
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

std::vector<Name> Workbook::names() const
{
    std::vector<Name> names;
    for (const DefinedName &item : d->package.workbook.names)
        names.push_back({item.name, item.localSheetId.value_or(-1), item.text});
    return names;
}

std::optional<QString> Workbook::findName(const QString &name, int sheet) const
{
    const auto &items = d->package.workbook.names;
    const auto found = std::ranges::find_if(items, [&](const DefinedName &item) { return matches(item, name, sheet); });
    if (found == items.end())
        return std::nullopt;
    return found->text;
}

void Workbook::setName(const QString &name, const QString &refersTo, int sheet)
{
    if (!isValidName(name))
        throw qz::Error(QStringLiteral("«%1» не може бути ім'ям у книзі").arg(name));
    if (sheet >= sheetCount())
        throw qz::Error(QStringLiteral("У книзі немає аркуша номер %1").arg(sheet + 1));
    auto &items = d->package.workbook.names;
    const auto found = std::ranges::find_if(items, [&](const DefinedName &item) { return matches(item, name, sheet); });
    if (found != items.end()) {
        found->text = refersTo;
        return;
    }
    DefinedName item;
    item.name = name;
    if (sheet >= 0)
        item.localSheetId = sheet;
    item.text = refersTo;
    items.push_back(item);
}

bool Workbook::removeName(const QString &name, int sheet)
{
    return std::erase_if(d->package.workbook.names, [&](const DefinedName &item) { return matches(item, name, sheet); })
        > 0;
}

} // namespace xlsx
