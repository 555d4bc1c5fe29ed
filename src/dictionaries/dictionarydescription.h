#pragma once

#include "common/formbuttonicons.h"
#include "platform/ui/gridcolumn.h"

#include <QKeySequence>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {
class MemTable;
}
class QWidget;

namespace sql {
class Connection;
class Query;
} // namespace sql

namespace dictionaries {

class DictionaryWindow;

// How the rows of a dictionary are changed.
enum class DictionaryKind {
    GridEdited,   // rows typed into the grid, each row with its Tag state (rowtag)
    DialogEdited, // a read-only list; rows added and changed in the ItemDialog
    Banks,        // rows added in the ItemDialog, cells of every row written from the grid
    PickList,     // read only
};

// Tag values of the rows of a grid-edited dictionary, the same in the table
// and in its cache; any other value marks a row that can be picked but not
// changed or deleted.
namespace rowtag {
inline constexpr int Stored = 0;
inline constexpr int Deleted = 3;
inline constexpr int Pending = 50;
} // namespace rowtag

// The form a text takes on its way into the table; the cache always keeps the
// text as typed.
enum class Letters {
    AsTyped, // the encoder of the table's code page writes І/і and Ґ/ґ as ToOemLetters would
    Oem,     // through ToOemLetters
};

// The values of one row by field name (the names as the description spells
// them), as the checks see them.
using RowValues = QVariantMap;

// A check of a whole row or of one value: the message refusing it, or an
// empty text to accept it. Pure: it reads nothing but its arguments.
using RowCheck = std::function<QString(const RowValues &row)>;
using ValueCheck = std::function<QString(const QVariant &value)>;
// A check of a value that also reads the other values of its row, as the row
// held them before the value was typed.
using CellCheck = std::function<QString(const QVariant &value, const RowValues &row)>;

// A field the dictionary writes. Its name is the only identifier a statement
// built in code takes (the line after SET, the parameter names), so it must
// be the table's field name, as the statements spell it.
struct DictionaryField {
    QString name{};
    Letters onInsert = Letters::AsTyped; // insert of a new row / dialog save
    Letters onCell = Letters::AsTyped;   // a cell of a stored row changed in the grid
    QVariant newRowValue{};              // value of a row appended in the grid
    ValueCheck check{};                  // run on a typed cell value before it is written
    CellCheck cellCheck{};               // run after `check`, likewise
    // Another field's value is written into this one: on insert, and with
    // every cell of that field written from the grid.
    QString follows{};
};

// An edit of the ItemDialog.
struct ItemEdit {
    QString name{};  // the control's objectName ("kfk", "Namek")
    QString field{}; // the table's field (and statement parameter) it saves; the cache field of that name
    QString label{};
    bool code = false; // digits only; its value is bound as the cache field's kind
    // The longest text: the given one for a code edit; for a text edit 0
    // takes the table field's width, and a given one is cut to that width.
    int maxLength = 0;
    // Exit check of a code edit: fewer characters (after trimming) than
    // minLength show shortMessage and give the focus back; 0 checks nothing.
    int minLength = 0;
    QString shortMessage{};
};

// One of the ordered checks of the ItemDialog's OK.
struct ItemCheck {
    RowCheck check{}; // over the typed texts by ItemEdit::field
    bool stop = true; // false: a refusal is shown and the next checks still run, and nothing is saved
};

struct ItemDialogSpec {
    QString caption{};
    QString hint{};
    std::vector<ItemEdit> edits{};
    std::vector<ItemCheck> checks{};
    QString added{};   // success of a new row
    QString changed{}; // success of a change
};

// The texts of the statements, each as its dictionary's SQL has it; the
// parameters are named after the fields (DictionaryField::name), the key
// before a change after the key field with "S" appended.
struct DictionaryStatements {
    QString insert{}; // every written field and, for grid-edited dictionaries, Tag
    // Grid-edited and banks: six lines, the fourth (empty) is written per cell
    // as "<Field>=:<Field>"; dialog-edited: every field, by the old key.
    QString update{};
    QString remove{};    // by the key; grid-edited: only the row just marked deleted (Tag 3)
    QString updateTag{}; // TAG of the stored row with the key
    // Grid-edited: run on the connection right before "OK" inserts a pending row.
    QString beforeOkInsert{};
};

// How the rows of a grid-edited dictionary reach its table. StatementWriter
// runs the description's statements; a dictionary whose rows are keyed and
// written otherwise gives its own (DictionarySpec::writer). Each call throws
// qz::Error with the message of its failure and leaves the table as it was.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    // A new row, by the values of the cache's fields.
    virtual void insert(const RowValues &row) = 0;
    // One field of the stored row whose key was `oldKey`.
    virtual void updateField(const QString &field, const QVariant &value, const RowValues &oldKey) = 0;
    // The stored row with the key.
    virtual void remove(const RowValues &key) = 0;
};

// Reloading the cache from its query when the window opens.
struct ReloadRule {
    sql::Query *query = nullptr; // nullptr: the cache is never reloaded here
    bool onShow = false;
    bool onPick = false;
    bool showOnFailure = false;   // false: a failed reload keeps the window from opening
    bool onPickWhenEmpty = false; // a pick reloads a closed cache or one without rows
    bool emptyOnFailure = false;  // a failed reload leaves the cache without rows
    QString failureText{};        // shown in a plain message box
};

struct DictionaryMessages {
    QString duplicate{};      // error box
    QString stored{};         // a row stored from the grid (plain box); the dialog's are in ItemDialogSpec
    QString storedByOk{};     // a row stored by "OK", when it differs from `stored`
    QString deleteQuestion{}; // Yes/No warning before a delete
};

// What a pick gives back.
struct PickRule {
    QString field{};    // of the cache's current row, as text
    QString nullText{}; // the text of a null field
    bool cancelGivesArgument = true;
    QVariant cancelValue{};  // when cancelGivesArgument is false
    bool listChooses = true; // false: in the list, Enter and a double click do nothing
};

// Named hooks where a dictionary does more than the common pattern.
struct DictionaryHooks {
    std::function<void(DictionaryWindow &window)> opened{}; // after building, before showing
    std::function<void(DictionaryWindow &window)> closed{}; // after the window closed, either way
    std::function<void()> written{};                        // after each statement of the grid that changed the table
    // Replaces the ItemDialog for "Додати" (mode 1), "Змінити" (0), "Клонувати" (2).
    std::function<void(DictionaryWindow &window, int mode)> editItem{};
    // A double click on a row of a pick does this instead of choosing it.
    std::function<void(DictionaryWindow &window)> doubleClicked{};
    // Grid-edited "OK", once the pending row is stored or when there is none,
    // before the window closes (it stays open after storing a row).
    std::function<void(DictionaryWindow &window)> okPassed{};
    // A typed or picked value passed its checks and writes and is about to be
    // posted into the cache's current row, which is being edited: sets the
    // fields that follow from it (the name of a code).
    std::function<void(data::MemTable &cache, const QString &field, const QVariant &value)> cellAccepted{};
    // The window of the help button; unset: the dictionaries' help.
    std::function<void(QWidget *parent)> help{};
};

// The actions on a row the popup menu offers.
enum class RowAction {
    Add,    // "Додати запис" (Ins)
    Change, // "Змінити запис" (Ctrl+Enter)
    Delete, // "Вилучити запис" (Ctrl+Del)
    Clone,  // "Клонувати запис" (Ctrl+Ins)
};

// A button of the tool bar of its own.
struct ToolButton {
    const char *name = ""; // objectName of its action
    QString text{};
    std::optional<common::FormPicture> picture{};
    QKeySequence shortcut{};
    bool inPick = true; // false: only the list has it
    std::function<void(DictionaryWindow &window)> run{};
};

// Everything one dictionary window differs by. A description is made by a
// function over the data module, so that it points to the module's cache,
// connection and queries:
//
//     DictionarySpec spec = RskDictionary(dm);
//     DictionaryWindow::show(dm, spec);
struct DictionarySpec {
    QString name{}; // the window's objectName ("TfrmRSK")
    QString caption{};
    QString hint{};
    QString statusText{}; // shown in a status bar under the grid; none when empty
    DictionaryKind kind = DictionaryKind::PickList;

    QString table{};                       // the file, as the statements name it ("Rsk.dbf")
    sql::Connection *connection = nullptr; // NDI, or the program folder
    data::MemTable *cache = nullptr;       // a data-module cache, or the caller's table
    QString tagField{};                    // grid-edited: the state field ("Tag")

    DictionaryStatements statements{};
    // Grid-edited: writes the rows in place of the statements.
    std::shared_ptr<RowWriter> writer{};
    QStringList keyFields{};               // the write key; also the duplicate key
    std::vector<DictionaryField> fields{}; // written fields, in the insert's order
    // Grid-edited: completes a pending row before rowCheck judges it; the
    // values it changes go into the cache row, whether the row is then
    // stored or not.
    std::function<void(RowValues &row)> completeRow{};
    RowCheck rowCheck{}; // grid-edited: before a pending row is stored
    // Grid-edited "Додати": true shows a failure of storing the pending row,
    // false ends the action silently (a duplicate is always shown).
    bool addShowsFailures = false;
    // Grid-edited "OK" closes the window also when the pending row could not
    // be stored; a pick closed on a row it cannot give (or "OK" on an empty
    // list) then gives what it was given, as when cancelled.
    bool okCloses = false;

    std::vector<ui::GridColumn> columns{};
    ItemDialogSpec itemDialog{}; // dialog-edited and banks
    bool canDelete = false;
    // Grid-edited: "Вилучити" on the pending row asks the question too and
    // marks it deleted in the cache only.
    bool deletesPending = false;
    bool zeroKeyKept = false; // delete leaves, without a word, a row whose key (null read as 0) is 0
    bool canClone = false;
    // The popup's items in this order; unset: "Додати", "Змінити" when
    // dialog-edited, "Вилучити" when the window deletes, "Клонувати" when it
    // clones (none for a pick list).
    std::optional<std::vector<RowAction>> popupItems{};
    bool popupActs = true;      // false: the popup items are there but do nothing
    bool popup = true;          // false: no popup menu at all
    bool toolBarEnabled = true; // false: the list shows its tool bar disabled
    QString addHint{};          // the hints of the add and delete buttons; their captions when empty
    QString deleteHint{};
    std::vector<ToolButton> tools{};

    ReloadRule reload{};
    DictionaryMessages messages{};
    PickRule pick{};
    DictionaryHooks hooks{};
};

// The "*" column of a grid-edited dictionary: image 2 of `images` on a
// deleted row (Tag 3), nothing on the others.
ui::GridColumn deletionImageColumn(const QString &tagField, const QList<QIcon> &images);

// A grid column of `field` with its caption, width and alignment.
ui::GridColumn fieldColumn(const char *field, const QString &caption, int width, Qt::Alignment alignment = {});

// Column normalisers (ui::GridColumn::normalise) of typed and picked values.
// An emptied cell (nothing but blanks, or null) taken as 0.
QVariant zeroWhenEmpty(const QVariant &value, const QVariant &current);
// An emptied cell taken as the row's own value: the cell is not changed.
QVariant currentWhenEmpty(const QVariant &value, const QVariant &current);
// An account beginning "ua" in any letter case, blanks before it kept, given
// those two letters in capitals: the IBAN checks and the account masks read
// only "UA".
QVariant ibanCapitals(const QVariant &value, const QVariant &current);

// Gives a pick list the popup items "Додати запис" and "Змінити запис",
// which do nothing.
void giveInertEditItems(DictionarySpec &spec);

// Makes the window put the cache back on the row it opened on (by record id)
// unless it was closed by choosing a row that is neither deleted nor pending;
// the description's opened and closed hooks are taken for this.
void keepRowUnlessChosen(DictionarySpec &spec);

// "Файл <file> не знайдено!" and where to look for it, as a failed reload
// of a cache from NDI shows it.
QString missingNdiFileText(const QString &fileName);

// The door of a text typed into the dictionary's field captioned `caption`:
// throws qz::Error when the table cannot store it as typed (a control
// character, a character its code page lacks; qz::checkEnteredText), and
// sql::SqlError when the table cannot be read. A value that is no text
// passes.
void checkTypedText(const DictionarySpec &spec, const QString &caption, const QVariant &value);

} // namespace dictionaries
