// The budgets (Budget.dbf), edited in the grid. The current row of their
// cache is the program's current budget: a window that did not end on a
// confirmed stored row puts the cache back on the row it opened on.

#include "common/currentbudget.h"
#include "common/dataaccess.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/budgetchecks.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/data/memtable.h"

namespace dictionaries {

namespace {

// Ties a column to its rule: the name is captured by value and passed to BudgetFieldCheck, which
// selects the test by it. The closure stays valid after the arguments are gone.
DictionaryField budgetField(const QString &name, const QVariant &newRowValue, Letters onInsert, Letters onCell)
{
    return {.name = name,
            .onInsert = onInsert,
            .onCell = onCell,
            .newRowValue = newRowValue,
            .cellCheck = [name](const QVariant &value, const RowValues &row) {
                return BudgetFieldCheck(name, value, row);
            }};
}

} // namespace

// Describes the budgets for both ShowBudg and PickBudget. It holds pointers into dm and callbacks
// that refer to it, so dm must outlive the description.
DictionarySpec BudgetDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmBudg");
    spec.caption = QStringLiteral("Довідник бюджетів");
    spec.kind = DictionaryKind::GridEdited;
    spec.table = QStringLiteral("Budget.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ZPBudg;
    spec.tagField = QStringLiteral("Tag");
    // The tag update and the delete touch only the user's own row.
    spec.statements = {
        .insert = QStringLiteral("INSERT into \"Budget.dbf\"\n ( Code, Name, Kvk, Kpol, Tag, NaVk, Vidb )\n\n"
                                 "  VALUES \n ( :Code, :Name, :Kvk, :Kpol, :Tag, :NaVk, :Vidb  )"),
        .update = QStringLiteral("UPDATE  \"Budget.dbf\"\n\nSET\n\n\n"
                                 "WHERE Code=:CodeS and Kvk =:KvkS and Kpol=:KpolS and Tag =0"),
        .remove =
            QStringLiteral(R"(DELETE FROM "Budget.dbf" WHERE Code=:Code and Kvk =:Kvk and Kpol=:Kpol and Tag =3)"),
        .updateTag = QStringLiteral(
            R"(UPDATE  "Budget.dbf" SET TAG=:TAG WHERE Code=:Code and Kvk =:Kvk and Kpol=:Kpol and Tag =0)"),
    };
    // A budget is identified by the three fields together, so the same Code may stand in several
    // rows with different Kvk or Kpol. The WHERE clauses name the same three; dropping one there
    // would let a change or delete reach a neighbouring row.
    spec.keyFields = {QStringLiteral("Code"), QStringLiteral("Kvk"), QStringLiteral("Kpol")};
    const QString empty = QStringLiteral("");
    // The starting values are ones BudgetRowCheck refuses: Code "0", Kvk 0 and Kpol 0 all count as
    // not given. A new row left untouched therefore cannot pass the row check.
    spec.fields = {
        budgetField(QStringLiteral("Code"), QStringLiteral("0"), Letters::AsTyped, Letters::AsTyped),
        budgetField(QStringLiteral("Name"), empty, Letters::Oem, Letters::Oem),
        budgetField(QStringLiteral("Kvk"), 0, Letters::AsTyped, Letters::AsTyped),
        budgetField(QStringLiteral("Kpol"), 0, Letters::AsTyped, Letters::AsTyped),
        budgetField(QStringLiteral("NaVk"), empty, Letters::Oem, Letters::Oem),
        budgetField(QStringLiteral("Vidb"), empty, Letters::AsTyped, Letters::Oem),
    };
    spec.rowCheck = BudgetRowCheck;
    // These spellings are the ones budgetchecks.cpp compares with exactly. If a local kind were
    // renamed only here, its rules on KVK and NaVk would silently stop applying.
    const QStringList kinds{QStringLiteral("ДБ"), QStringLiteral("ТКВМБ"), QStringLiteral("ПКВМБ")};
    // The pattern also accepts an empty text, and the length is only an upper limit. Emptied Kvk
    // or Kpol cells are caught later by the field check, which reads them as 0.
    const auto digits = [](int length) {
        return ui::GridEditor{.kind = ui::GridEditor::Kind::Masked,
                              .pattern = QStringLiteral("[0-9]*"),
                              .maxLength = length};
    };
    // The image column is built from spec.tagField, so that has to be assigned before this list.
    spec.columns = {
        deletionImageColumn(spec.tagField, dm.ilFormButtons),
        {.field = QStringLiteral("Code"), .caption = QStringLiteral("Код бюджету"), .width = 90},
        {.field = QStringLiteral("Name"), .caption = QStringLiteral("Назва бюджету"), .width = 250},
        {.field = QStringLiteral("Vidb"),
         .caption = QStringLiteral("Вид бюджету"),
         .width = 70,
         .editor = {.kind = ui::GridEditor::Kind::DropDown, .items = kinds}},
        {.field = QStringLiteral("Kvk"),
         .caption = QStringLiteral("КВК"),
         .width = 40,
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .editor = digits(3)},
        {.field = QStringLiteral("Kpol"),
         .caption = QStringLiteral("КПОЛ"),
         .width = 60,
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .editor = digits(6)},
        {.field = QStringLiteral("NaVk"),
         .caption = QStringLiteral("Найменування розпорядника коштів (МБ)"),
         .width = 250},
    };
    spec.canDelete = true;
    spec.messages = {
        .duplicate = QStringLiteral("Бюджет раніше вже внесено в довідник !"),
        .stored = QStringLiteral("Бюджет внесено в довідник !"),
        .deleteQuestion = QStringLiteral("Ви бажаєте вилучити запис \n з довідника ?"),
    };
    // A pick yields the Code alone. Since Code is only part of the key, the exact budget chosen is
    // known from the current row of the cache, not from the returned text.
    spec.pick.field = QStringLiteral("Code");
    // The name lookups by code read tbBudgets.
    spec.hooks.written = [&dm] { common::RefreshMem(dm.qrBudgets, dm.tbBudgets); };
    // Applied to the shared description, so showing and picking follow the same rule about the
    // current row.
    keepRowUnlessChosen(spec);
    return spec;
}

void ShowBudg(common::Tdm &dm)
{
    data::MemTable &budgets = dm.dxMemR_ZPBudg;
    // Moves the cache to the current budget before the window opens, because the row it opens on
    // is the one restored later. An empty cache has nothing to locate. The search uses Code and
    // Kvk without Kpol, so rows differing only in Kpol are not told apart.
    if (budgets.rowCount() > 0) {
        const QString label = common::CurrentBudgetLabel(dm);
        budgets.locate({QStringLiteral("Code"), QStringLiteral("Kvk")},
                       {common::FirstDashPart(label), common::SecondDashPart(label)});
    }
    showDictionary(dm, BudgetDictionary(dm));
}

QString PickBudget(common::Tdm &dm, const QString &current)
{
    // Cleared first so that a confirmation left from an earlier pick cannot be mistaken for this
    // one. It becomes 1 only after the window was confirmed and the cache stands on a row.
    dm.PickConfirmed = 0;
    const DictionarySpec spec = BudgetDictionary(dm);
    const PickResult result = pickFromDictionary(dm, spec);
    // A confirmed window with no current row, as with an empty dictionary, is treated like a
    // cancelled one: the caller gets its own text back and PickConfirmed stays 0.
    if (!result.confirmed || dm.dxMemR_ZPBudg.currentRow() < 0)
        return current;
    dm.PickConfirmed = 1;
    return result.value.toString();
}

} // namespace dictionaries
