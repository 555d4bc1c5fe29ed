/*
 * Runs a dictionary as one modal dialog over the cache its description points to. showDictionary
 * and pickFromDictionary reload the cache if asked, build the window, then run the opened hook,
 * the dialog and the closed hook in that order; the text functions turn a pick's result into a
 * string. The window keeps no rows itself: the grid shows spec.cache, and the cache's current row
 * supplies the picked value. Tool bar, popup menu and grid signals end in the same few methods,
 * which hand the row work to GridEngine, ItemDialog or ItemEditor according to the kind.
 */
#include "dictionaries/dictionarywindow.h"

#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/gridengine.h"
#include "dictionaries/itemdialog.h"
#include "dictionaries/itemeditor.h"
#include "dictionaries/ndihelp.h"
#include "dictionaries/okclosebuttons_p.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace dictionaries {

namespace {

// Decides whether the window gets a GridEngine. Banks counts although its rows are added in a
// dialog, because its cells are still written from the grid.
bool editsInGrid(DictionaryKind kind)
{
    return kind == DictionaryKind::GridEdited || kind == DictionaryKind::Banks;
}

// Applies when the description leaves popupItems unset. The order of the pushes is the order in
// the menu: DialogEdited with canDelete and canClone gives Add, Change, Delete, Clone.
std::vector<RowAction> usualPopupItems(const DictionarySpec &spec)
{
    if (spec.kind == DictionaryKind::PickList)
        return {};
    std::vector<RowAction> items{RowAction::Add};
    if (spec.kind == DictionaryKind::DialogEdited)
        items.push_back(RowAction::Change);
    if (spec.canDelete || spec.kind == DictionaryKind::Banks)
        items.push_back(RowAction::Delete);
    if (spec.canClone)
        items.push_back(RowAction::Clone);
    return items;
}

QIcon picture(const common::Tdm &dm, std::optional<common::FormPicture> picture)
{
    return picture ? common::formPicture(dm.ilFormButtons, *picture) : QIcon();
}

// Reloads the cache as the rule says; false when the window must not open.
bool reload(const DictionarySpec &spec, bool wanted)
{
    const ReloadRule &rule = spec.reload;
    // Nothing to reload counts as success, so the window opens on the cache as it stands.
    if (!wanted || !rule.query)
        return true;
    try {
        rule.query->close();
        rule.query->open();
        sql::fillMemTable(*rule.query, *spec.cache);
        rule.query->close();
        spec.cache->first();
    } catch (const qz::Error &) {
        // The error may come from opening or from halfway through the fill, so the query is closed
        // on this path too. Unless emptyOnFailure is set, the cache is left as the failed attempt
        // left it.
        rule.query->close();
        if (rule.emptyOnFailure)
            spec.cache->clear();
        // Shown whether or not the window opens afterwards; showOnFailure decides only that.
        ui::messages().message(rule.failureText);
        return rule.showOnFailure;
    }
    return true;
}

} // namespace

struct DictionaryWindow::Private {
    Private(common::Tdm &dm, const DictionarySpec &spec, DictionaryWindow::Mode mode)
        : dm(dm),
          spec(spec),
          mode(mode)
    {
    }

    common::Tdm &dm;
    // Held by reference, like dm: the caller's description must outlive the window, since hooks
    // and callbacks read it until the window is gone.
    const DictionarySpec &spec;
    DictionaryWindow::Mode mode;
    // Null for DialogEdited and PickList. It is present in a pick too, where choose() asks it
    // whether the current row may be given.
    std::unique_ptr<GridEngine> engine;
    ui::DataGrid *grid = nullptr;
    QToolBar *toolBar = nullptr;
};

DictionaryWindow::DictionaryWindow(common::Tdm &dm, const DictionarySpec &spec, Mode mode, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(dm, spec, mode))
{
    // Must precede build(), which puts the engine's raw pointer into the column callbacks.
    if (editsInGrid(spec.kind))
        d->engine = std::make_unique<GridEngine>(spec);
    build();
}

// Left to QWidget, the child grid would be deleted only after d, and with it the engine, had been
// destroyed, leaving its callbacks with a dangling pointer. Deleting it here also takes it off the
// parent's child list, so it is not deleted twice.
DictionaryWindow::~DictionaryWindow()
{
    // The grid's columns call the engine; the grid goes first.
    delete d->grid;
}

common::Tdm &DictionaryWindow::dm() const
{
    return d->dm;
}

const DictionarySpec &DictionaryWindow::spec() const
{
    return d->spec;
}

DictionaryWindow::Mode DictionaryWindow::mode() const
{
    return d->mode;
}

ui::DataGrid *DictionaryWindow::grid() const
{
    return d->grid;
}

void DictionaryWindow::build()
{
    const DictionarySpec &spec = d->spec;
    const bool pick = d->mode == Mode::Pick;
    setObjectName(spec.name);
    setWindowTitle(spec.caption);
    setToolTip(spec.hint);

    d->grid = ui::named(new ui::DataGrid(this), "cxGrid1");
    // A copy, because the read-only flags and callbacks set below belong to this window alone; the
    // same description can open as a list and as a pick.
    std::vector<ui::GridColumn> columns = spec.columns;
    for (ui::GridColumn &column : columns) {
        if (!editsInGrid(spec.kind) || pick) {
            column.readOnly = true;
        } else if (column.kind == ui::GridColumn::Kind::Field) {
            // The pointer and the field name are captured by value, as the callback lives on in
            // the grid after this loop variable is gone. Ownership of the engine stays with d.
            GridEngine *engine = d->engine.get();
            const QString field = column.field;
            column.beforeWrite = [engine, field](const data::MemTable &, int row, const QVariant &value) {
                engine->beforeCellWrite(row, field, value);
            };
        }
    }
    d->grid->setColumns(std::move(columns));
    d->grid->setTable(spec.cache);
    // True only for the list of a GridEdited or Banks dictionary. Every other window uses the grid
    // just to choose a row, and Enter follows the same split.
    const bool cellEditing = editsInGrid(spec.kind) && !pick;
    d->grid->setPickMode(!cellEditing);
    if (cellEditing && !spec.tagField.isEmpty()) {
        // Only the user's stored rows and the pending one take values: a
        // value typed into another row would reach the cache and every pick,
        // never the table.
        const QString tag = spec.tagField;
        // Tag 0 and 50 leave a row open to typing; 3, or any other number such as 7, locks it.
        d->grid->setRowReadOnly([tag](const data::MemTable &cache, int row) {
            const int state = cache.value(row, tag).toInt(); // null reads as 0
            return state != rowtag::Stored && state != rowtag::Pending;
        });
    }
    d->grid->setEnterKey(cellEditing ? ui::DataGrid::EnterKey::NextCell : ui::DataGrid::EnterKey::Choose);
    if (pick && spec.hooks.doubleClicked) {
        // Only the double click is taken over; Enter still chooses, through the signal connected
        // below.
        d->grid->setDoubleClickChooses(false);
        connect(d->grid, &ui::DataGrid::doubleClicked, this, [this] { d->spec.hooks.doubleClicked(*this); });
    }
    // A double click accepts in both modes, as "OK" does: a pending row is
    // stored and the window stays open, rather than closing on it unstored.
    if (cellEditing && spec.pick.listChooses)
        connect(d->grid, &ui::DataGrid::doubleClicked, this, &DictionaryWindow::okClicked);
    else if (pick || spec.pick.listChooses)
        connect(d->grid, &ui::DataGrid::chosen, this, &DictionaryWindow::choose);

    // The actions of the tool bar and the popup menu.
    const bool dialogEdited = spec.kind == DictionaryKind::DialogEdited;
    const bool acts = spec.popupActs;
    auto makeAction = [this](const char *name, const QString &text, const QKeySequence &key) {
        auto *action = ui::named(new QAction(text, this), name);
        action->setShortcut(key);
        return action;
    };
    QAction *add = makeAction("miAdd", QStringLiteral("Додати запис"), QKeySequence(Qt::Key_Insert));
    QAction *change = makeAction("miChange", QStringLiteral("Змінити запис"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    QAction *remove = makeAction("miDelete", QStringLiteral("Вилучити запис"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QAction *clone = makeAction("miClone", QStringLiteral("Клонувати запис"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // Left unconnected, the popup items and their keys do nothing. The tool bar buttons call the
    // methods directly and are not affected.
    if (acts) {
        connect(add, &QAction::triggered, this, &DictionaryWindow::addRow);
        connect(change, &QAction::triggered, this, &DictionaryWindow::changeRow);
        connect(remove, &QAction::triggered, this, &DictionaryWindow::deleteRow);
        connect(clone, &QAction::triggered, this, &DictionaryWindow::cloneRow);
    }
    // An unset list takes the usual items, while a list set but empty means no menu at all.
    const std::vector<RowAction> items = spec.popupItems.value_or(usualPopupItems(spec));
    QList<QAction *> popup;
    for (const RowAction item : items) {
        switch (item) {
        case RowAction::Add:
            popup << add;
            break;
        case RowAction::Change:
            popup << change;
            break;
        case RowAction::Delete:
            popup << remove;
            break;
        case RowAction::Clone:
            popup << clone;
            break;
        }
    }
    // Qt honours an action's shortcut only once the action belongs to a widget, so an action left
    // out of the popup gets no working key here either. With popup false, none of the four does.
    if (spec.popup && !popup.isEmpty()) {
        d->grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
        d->grid->view()->addActions(popup);
    }

    d->toolBar = ui::named(new QToolBar(this), "ToolBar1");
    std::vector<ui::ToolSpec> tools;
    if (spec.kind != DictionaryKind::PickList) {
        const auto tool = [this](const char *name, const QString &text, const QString &hint, common::FormPicture image,
                                 std::function<void()> run) {
            // The button carries no shortcut because the popup action already has it: Qt treats
            // one key on two active actions as ambiguous and triggers neither.
            return ui::ToolSpec{"", name, text, hint, QKeySequence(), picture(d->dm, image), std::move(run)};
        };
        tools.push_back(
            tool("tbAdd", QStringLiteral("Додати"), spec.addHint, common::FormPicture::Add, [this] { addRow(); }));
        if (dialogEdited)
            tools.push_back(tool("tbChange", QStringLiteral("Змінити"), QString(), common::FormPicture::Change,
                                 [this] { changeRow(); }));
        if (spec.canDelete)
            tools.push_back(tool("tbDelete", QStringLiteral("Вилучити"), spec.deleteHint, common::FormPicture::Removed,
                                 [this] { deleteRow(); }));
        if (!dialogEdited)
            tools.push_back(tool("tbHelp", QStringLiteral("Допомога"), QString(), common::FormPicture::Help, [this] {
                if (d->spec.hooks.help)
                    d->spec.hooks.help(this);
                else
                    ShowNdiHelp(this);
            }));
    }
    // Set only by a description's own button that passes the pick filter. One such button makes
    // the tool bar visible even in a pick, where the standard buttons alone leave it hidden.
    bool toolsGiven = false;
    for (const ToolButton &button : spec.tools) {
        if (pick && !button.inPick)
            continue;
        tools.push_back({"", button.name, button.text, QString(), button.shortcut, picture(d->dm, button.picture),
                         [this, run = button.run] { run(*this); }});
        toolsGiven = true;
    }
    ui::addTools(d->toolBar, this, tools);
    // A list that only picks has no buttons of its own but those it is given.
    d->toolBar->setVisible((!pick && (spec.kind != DictionaryKind::PickList || !spec.toolBarEnabled)) || toolsGiven);
    d->toolBar->setEnabled(spec.toolBarEnabled);

    QHBoxLayout *buttons = okCloseButtons(this, [this] { okClicked(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->toolBar);
    layout->addWidget(d->grid);
    layout->addLayout(buttons);
    if (!spec.statusText.isEmpty()) {
        auto *status = ui::named(new QStatusBar(this), "StatusBar1");
        status->showMessage(spec.statusText);
        layout->addWidget(status);
    }
    resize(600, 420);
}

// The engine alone is not enough to decide: Banks has one too, yet adds its rows through the
// dialog.
void DictionaryWindow::addRow()
{
    if (d->engine && d->spec.kind == DictionaryKind::GridEdited)
        d->engine->add();
    else
        editItem(AddItem);
}

// The kind is tested here because popupItems can list Change for any dictionary. A negative
// current row means there is nothing to change.
void DictionaryWindow::changeRow()
{
    if (d->spec.kind == DictionaryKind::DialogEdited && d->spec.cache->currentRow() >= 0)
        editItem(ChangeItem);
}

void DictionaryWindow::deleteRow()
{
    // Tested here as well as when the button is made, since the popup can offer the item without
    // canDelete.
    if (!d->spec.canDelete)
        return;
    if (d->engine)
        d->engine->remove();
    else
        ItemEditor::remove(d->spec);
}

void DictionaryWindow::cloneRow()
{
    if (d->spec.canClone && d->spec.cache->currentRow() >= 0)
        editItem(CloneItem);
}

void DictionaryWindow::editItem(int mode)
{
    // Set before the hook or the dialog runs, so that either can read the mode from the data
    // module.
    d->dm.EditMode = mode;
    // The hook replaces the dialog entirely. Neither way reports back here, so the callers do not
    // learn whether anything was saved.
    if (d->spec.hooks.editItem) {
        d->spec.hooks.editItem(*this, mode);
        return;
    }
    ItemDialog dialog(d->spec, mode, this);
    dialog.exec();
}

// Closes the window as accepted, except in a pick whose engine refuses the current row: that one
// is rejected with okCloses and otherwise stays open. Kinds without an engine, and every list,
// accept without asking about the row.
void DictionaryWindow::choose()
{
    if (d->mode == Mode::Pick && d->engine && !d->engine->canPick()) {
        if (d->spec.okCloses)
            reject();
        return;
    }
    accept();
}

// For a GridEdited dictionary the pending row is dealt with before anything closes. With okCloses
// false, a first OK that stores the row runs okPassed and leaves the window open; a second one,
// with nothing pending, runs okPassed again and goes on to choose().
void DictionaryWindow::okClicked()
{
    if (d->engine && d->spec.kind == DictionaryKind::GridEdited) {
        const GridEngine::OkOutcome outcome = d->engine->okOutcome();
        // A refused row skips the hook. When runGuarded returns false the click ends here, so the
        // window stays open even with okCloses.
        if (outcome != GridEngine::OkOutcome::Refused && d->spec.hooks.okPassed
            && !ui::runGuarded([this] { d->spec.hooks.okPassed(*this); }))
            return;
        // With okCloses even a refused row goes on to choose(), where a pick can still be turned
        // into a cancel.
        if (outcome != GridEngine::OkOutcome::NothingPending && !d->spec.okCloses)
            return;
    }
    choose();
}

void showDictionary(common::Tdm &dm, const DictionarySpec &spec, QWidget *parent)
{
    if (!reload(spec, spec.reload.onShow))
        return;
    DictionaryWindow window(dm, spec, DictionaryWindow::Mode::List, parent);
    // Runs on a fully built window, so the hook can already reach its grid.
    if (spec.hooks.opened)
        spec.hooks.opened(window);
    window.exec();
    // The window object still exists here, though closed, so the hook can ask it for its grid, its
    // mode and its result.
    if (spec.hooks.closed)
        spec.hooks.closed(window);
}

PickResult pickFromDictionary(common::Tdm &dm, const DictionarySpec &spec, QWidget *parent)
{
    // Taken before any reload. With only onPickWhenEmpty set, a cache holding 12 rows opens at
    // once, while a closed one or one with 0 rows is reloaded first.
    const bool empty = !spec.cache->isActive() || spec.cache->rowCount() == 0;
    // A reload that keeps the window from opening gives the same unconfirmed result as a cancel.
    if (!reload(spec, spec.reload.onPick || (spec.reload.onPickWhenEmpty && empty)))
        return {};
    DictionaryWindow window(dm, spec, DictionaryWindow::Mode::Pick, parent);
    if (spec.hooks.opened)
        spec.hooks.opened(window);
    const bool accepted = window.exec() == QDialog::Accepted;
    // Runs before the picked value is read below, so a hook that moves the cache's current row
    // after an accepted pick changes what is returned.
    if (spec.hooks.closed)
        spec.hooks.closed(window);
    if (!accepted)
        return {};
    // OK on an empty list is a confirmed pick of nothing.
    return {true, spec.cache->currentRow() < 0 ? QVariant() : spec.cache->fieldValue(spec.pick.field)};
}

// The text of a pick's result: its value, or what a cancel gives.
static QString pickResultText(const DictionarySpec &spec, const PickResult &result, const QString &current)
{
    // With current "5", a cancel gives back "5", or the text of cancelValue when
    // cancelGivesArgument is false.
    if (!result.confirmed)
        return spec.pick.cancelGivesArgument ? current : spec.pick.cancelValue.toString();
    // A null value covers both a null field and a confirmed pick from an empty list; either gives
    // nullText.
    return result.value.isNull() ? spec.pick.nullText : result.value.toString();
}

QString pickText(common::Tdm &dm, const DictionarySpec &spec, const QString &current)
{
    return pickResultText(spec, pickFromDictionary(dm, spec), current);
}

QString confirmedPickText(common::Tdm &dm, const DictionarySpec &spec, const QString &current)
{
    // Cleared first, so that it reads 0 while the list is open and stays 0 if an exception leaves
    // this function. The assignment after the pick overrides whatever was written to it meanwhile.
    dm.PickConfirmed = 0;
    const PickResult result = pickFromDictionary(dm, spec);
    dm.PickConfirmed = result.confirmed ? 1 : 0;
    return pickResultText(spec, result, current);
}

} // namespace dictionaries
