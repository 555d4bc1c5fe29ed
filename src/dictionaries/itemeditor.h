#pragma once

#include "dictionaries/dictionarydescription.h"

#include <memory>

namespace dictionaries {

class StatementWriter;

// Modes of the add-or-change dialog, as the data module's EditMode holds them.
enum ItemMode { ChangeItem = 0, AddItem = 1, CloneItem = 2 };

// What the add-or-change dialog of a dictionary does, without the dialog:
//
//     ItemEditor editor(spec, AddItem);
//     edit->setMaxLength(editor.maxLength(spec.itemDialog.edits[0]));
//     editor.save({{"KFK", "11020"}, {"NAMEK", "Освіта"}, ...});   // stays usable
//
// save() runs the description's checks in order, refuses a text the table
// cannot store as typed (checkTypedText; in a change, only texts that differ
// from the row's), searches the cache and the table for the key, writes the
// table (insert, or update by the key the row had) and then the cache row
// with the texts as typed. The table is searched and written under its lock
// (sql::TableChange), so that of two programs storing one key the second gets
// the duplicate message. Every refusal and a failed statement (which leaves
// the file and the cache as they were) are shown in the error box; success in
// a plain box.
class ItemEditor {
public:
    ItemEditor(const DictionarySpec &spec, int mode);
    ~ItemEditor();
    ItemEditor(const ItemEditor &) = delete;
    ItemEditor &operator=(const ItemEditor &) = delete;

    int mode() const;
    // The texts of the edits by ItemEdit::field: those of the cache's current
    // row in the change mode, empty texts otherwise.
    RowValues initialTexts() const;
    // The longest text of the edit: a code edit's own, a text edit's the
    // width of its table field (never more than the description gives).
    int maxLength(const ItemEdit &edit) const;
    // The exit check of a code edit: the message refusing `text`, or empty.
    static QString leaveCheck(const ItemEdit &edit, const QString &text);
    // OK: true when the row was written.
    bool save(const RowValues &typed);

    // Delete of the current row (none of a zero key where the description
    // keeps it): asks the description's question; on Yes the
    // table rows with its key are deleted, then the cache row. A failed
    // delete is shown and changes nothing. False when nothing was deleted.
    static bool remove(const DictionarySpec &spec);

private:
    void checkTypedTexts(const RowValues &typed) const;

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace dictionaries
