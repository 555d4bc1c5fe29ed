/*
 * Turns budget, department, programme and functional codes into names for display by scanning
 * in-memory tables from the top, the first match winning. The functions that take NameCaches
 * choose their table by the budget code; those that take Tdm choose by its settings and check that
 * a table is active before searching it. The private finders answer -1 for a missing table, field
 * or row alike, and the callers turn that into their own fallback: another dictionary, a general
 * name, asterisks, NameR or an empty string.
 */
#include "common/codenames.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace common {

// Rows are read by index, never located: the current row of a cache belongs
// to the windows that show it.

namespace {

// Tested on the trimmed text, so " 9900" is the state budget and "0199" is local; an empty code
// counts as local.
bool isStateBudget(const QString &budgetCode)
{
    return budgetCode.trimmed().startsWith(u"99");
}

// Compares as numbers, so the text "0100" matches 100.
bool holdsCode(const QVariant &value, qint64 code)
{
    bool ok = false;
    const qint64 held = value.toLongLong(&ok);
    // A failed conversion also yields 0, so without `ok` unreadable text would match code 0.
    return ok && held == code;
}

// The index of the field; -1 when the cache is missing or lacks the field.
int fieldOf(const data::MemTable *table, QStringView field)
{
    return table == nullptr ? -1 : table->fieldIndex(field);
}

// The first row whose field `key` holds the code; -1 when there is none.
int findByCode(const data::MemTable *table, QStringView key, qint64 code)
{
    const int field = fieldOf(table, key);
    // Also covers a null table, which the loop below would dereference.
    if (field < 0)
        return -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (holdsCode(table->value(row, field), code))
            return row;
    }
    return -1;
}

// The first budget row of that code and, when given, that departmental code.
int findBudget(const data::MemTable *budgets, const QString &budgetCode, std::optional<qint64> kvk = std::nullopt)
{
    const int codeField = fieldOf(budgets, u"Code");
    const int kvkField = fieldOf(budgets, u"Kvk");
    // A missing Kvk field matters only when the caller filters by department.
    if (codeField < 0 || (kvk && kvkField < 0))
        return -1;
    const QString code = budgetCode.trimmed();
    for (int row = 0; row < budgets->rowCount(); ++row) {
        // The budget code is compared as text, so its leading zeros count, while the department is
        // compared as a number.
        if (budgets->value(row, codeField).toString().trimmed() == code
            && (!kvk || holdsCode(budgets->value(row, kvkField), *kvk)))
            return row;
    }
    return -1;
}

// Needs a row returned by one of the finders, which also proves that the table is not null.
QString textAt(const data::MemTable *table, int row, QStringView field)
{
    return table->value(row, field).toString();
}

// The row of `kvk` in the local departmental codes; -1 when it is not there.
int localDepartmentRow(const sql::Query &names, qint64 kvk)
{
    const int kvkColumn = names.columnIndex(u"Kvk");
    for (int row = 0; row < names.rowCount(); ++row) {
        if (holdsCode(names.value(row, kvkColumn), kvk))
            return row;
    }
    return -1;
}

} // namespace

QString BudgetName(const NameCaches &caches, const QString &budgetCode)
{
    // A row that is found decides the result even if its name is empty; the general names serve
    // only unlisted codes.
    if (const int row = findBudget(caches.tbBudgets, budgetCode); row >= 0)
        return textAt(caches.tbBudgets, row, u"Name");
    return FixUkrLetters(isStateBudget(budgetCode) ? QStringLiteral("Державний бюджет")
                                                   : QStringLiteral("Місцевий бюджет"));
}

QString KpkName(const NameCaches &caches, qint64 kpk, const QString &budgetCode)
{
    if (isStateBudget(budgetCode)) {
        const int row = findByCode(caches.tbKpkAll, u"Kpk", kpk);
        return row < 0 ? QString() : FixUkrLetters(textAt(caches.tbKpkAll, row, u"Namep"));
    }
    if (const int row = findByCode(caches.tbKpkMb, u"Kpk", kpk); row >= 0)
        return FixUkrLetters(textAt(caches.tbKpkMb, row, u"Namep"));
    // The last resort drops the department part and looks up the last four digits: 611010 gives
    // 1010.
    if (const int row = findByCode(caches.tbTKpkMB, u"Ktpk", kpk % 10000); row >= 0)
        return FixUkrLetters(textAt(caches.tbTKpkMB, row, u"Namep"));
    return QString();
}

QString KfkName(const NameCaches &caches, qint64 kfk)
{
    const int row = findByCode(caches.tbKFK, u"Kfk", kfk);
    return row < 0 ? QString() : FixUkrLetters(textAt(caches.tbKFK, row, u"Namep"));
}

QString ClassificationName(const NameCaches &caches, qint64 kpk, qint64 kfk, const QString &budgetCode)
{
    // A non-zero functional code settles it for a local budget: if it is unknown the result is
    // empty, with no fallback to the programme.
    if (!isStateBudget(budgetCode) && kfk != 0)
        return KfkName(caches, kfk);
    return KpkName(caches, kpk, budgetCode);
}

QString KvkName(const NameCaches &caches, qint64 kvk, const QString &budgetCode)
{
    const QString notFound = QStringLiteral("******");
    if (isStateBudget(budgetCode)) {
        // A department is listed among the programmes under its code followed by four zeros: 35 is
        // sought as 350000.
        const int row = findByCode(caches.tbKpkAll, u"Kpk", kvk * 10000);
        return row < 0 ? notFound : FixUkrLetters(textAt(caches.tbKpkAll, row, u"Namep"));
    }
    if (const int budget = findBudget(caches.tbBudgets, budgetCode, kvk); budget >= 0) {
        const QString name = textAt(caches.tbBudgets, budget, u"NaVk");
        // A blank NaVk falls through to the local department list.
        if (!name.trimmed().isEmpty())
            return name;
    }
    const int row = findByCode(caches.tbKvkMb, u"Kvk", kvk);
    return row < 0 ? notFound : FixUkrLetters(textAt(caches.tbKvkMb, row, u"Namep"));
}

QString getKKKName(const Tdm &dm, qint64 kpkr, qint64 kfkr, ProgrammeDictionary dictionary)
{
    const QString &classifier = dm.settings.BudgetVidB;
    // Table, key and code start as the functional classification; the programme classifiers must
    // replace all three together.
    const data::MemTable *codes = &dm.dxMemR_ZPF;
    QStringView key = u"Kfk";
    qint64 code = kfkr;
    if (classifier == u"ДБ" || classifier == u"ПКВМБ") {
        const bool all = dictionary == ProgrammeDictionary::AllCodes;
        if (classifier == u"ДБ")
            codes = all ? &dm.tbKpkAll : &dm.dxMemR_ZPP;
        else
            codes = all ? &dm.tbKpkMb : &dm.dxMemR_ZppMb;
        key = u"Kpk";
        code = kpkr;
    }
    const int row = codes->isActive() ? findByCode(codes, key, code) : -1;
    return row < 0 ? QString() : FixUkrLetters(textAt(codes, row, u"Namep").trimmed());
}

QString mainSpendingUnitName(Tdm &dm, qint64 kvk, const MainUnitNameRule &rule)
{
    const auto shaped = [&rule](const QString &text) { return rule.trimmed ? text.trimmed() : text; };
    const QString nameR = shaped(dm.settings.NameR);
    if ((rule.stateByBudgetKind ? dm.settings.BudgetKind : dm.settings.BudgetVidB) == u"ДБ") {
        const data::MemTable &codes = dm.dxMemR_ZPP;
        const int row = codes.isActive() ? findByCode(&codes, u"Kpk", kvk * 10000) : -1;
        // NameR stands in only for a missing row; a row with a blank name gives that blank.
        if (row < 0)
            return nameR;
        const QStringView field = rule.programmeField == MainUnitNameRule::Field::Namek ? u"Namek" : u"Namep";
        return shaped(FixUkrLetters(textAt(&codes, row, field)));
    }
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // Depends on the budget table's current row, unlike the searches by code; with no current row
    // the list decides.
    const QString own = rule.ownNameFirst && budget.isActive() && budget.currentRow() >= 0
        ? budget.fieldValue(u"NaVk").toString()
        : QString();
    if (!own.trimmed().isEmpty())
        return rule.ownNameAsStored ? own : shaped(FixUkrLetters(own));
    const sql::Query &names = dm.qrSelKVK_MB;
    // The rule decides only when there is no list to search; a list that lacks `kvk` gives NameR
    // under every rule.
    if (!names.isOpen() || names.isEof())
        return rule.nameRWithoutList ? nameR : QString();
    const int row = localDepartmentRow(names, kvk);
    return row < 0 ? nameR : shaped(FixUkrLetters(names.value(row, names.columnIndex(u"Namep")).toString()));
}

} // namespace common
