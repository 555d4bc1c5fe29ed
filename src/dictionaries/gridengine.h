#pragma once

#include "dictionaries/dictionarydescription.h"

#include <memory>

namespace dictionaries {

// The rows of a grid-edited dictionary (and the cells of the banks) over the
// description's cache and table, without a window: the Tag states of new,
// stored and deleted rows, written to the table first and to the cache after
// it. Messages go through ui::messages().
//
//     GridEngine engine(spec);
//     engine.add();                        // a pending row (Tag 50) to type in
//     ... the grid fills the pending row ...
//     if (engine.ok()) accept();           // stores it, or lets the window close
//
// A statement that fails leaves the file as it was and the cache row as it
// was, and its message is shown in the error box.
class GridEngine {
public:
    explicit GridEngine(const DictionarySpec &spec);
    ~GridEngine();
    GridEngine(const GridEngine &) = delete;
    GridEngine &operator=(const GridEngine &) = delete;

    // "Додати": stores the last row when it is pending (a duplicate is shown,
    // other failures as the description says), then appends a pending row
    // with the description's new-row values; false when nothing was appended.
    bool add();
    // "OK": a pending current row is completed and stored (every failure
    // shown) and false keeps the window open; true on any other row.
    bool ok();
    // As ok(), telling a stored row from a refused one.
    enum class OkOutcome { NothingPending, Stored, Refused };
    OkOutcome okOutcome();
    // Whether a pick may return the current row: not a deleted or pending one.
    bool canPick() const;
    // Runs before a typed value reaches the cache row `row`: on a stored or
    // pending row the door of typed texts (checkTypedText, naming the column
    // by its caption); then on a stored row (every row of the banks) the
    // field's check, the duplicate search of a changed key field, and the
    // write by the key the row had (none of a value the row holds already).
    // Throws qz::Error with the message refusing the value; nothing is
    // written then.
    void beforeCellWrite(int row, const QString &field, const QVariant &value);
    // "Вилучити": asks the description's question about a stored current row;
    // on Yes the table row is marked deleted and deleted, then the cache row
    // takes Tag 3. A pending row is asked about and marked in the cache alone
    // when the description says so; rows in another state are left alone.
    void remove();

private:
    bool storePending(bool showFailures, bool byOk);
    QString captionOf(const QString &fieldName) const;
    void written() const;
    void accepted(const QString &field, const QVariant &value) const;
    RowValues rowValues(int row) const;
    RowValues keyValues(int row) const;
    int tagOf(int row) const;

    const DictionarySpec &m_spec;
    std::shared_ptr<RowWriter> m_writer;
};

} // namespace dictionaries
