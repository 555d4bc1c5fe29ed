#pragma once

#include "dictionaries/dictionarydescription.h"

#include <memory>

namespace dictionaries {

// The statements of one dictionary over its connection: the description's
// texts, the line after SET written from its field names only, every value
// bound as a parameter typed as its cache field. Texts go through the
// description's letter form of their path; text keys are bound right-trimmed,
// as the table compares them.
//
//     StatementWriter writer(spec);
//     writer.insert({{"Sk", 4}, {"Nsk", "Інші"}});
//     writer.updateField(u"Nsk", "Загальний", {{"Sk", 1}});
//
// Every call throws sql::SqlError as the statement failed; a failed statement
// leaves the file as it was.
class StatementWriter : public RowWriter {
public:
    explicit StatementWriter(const DictionarySpec &spec);
    ~StatementWriter() override;
    StatementWriter(const StatementWriter &) = delete;
    StatementWriter &operator=(const StatementWriter &) = delete;

    // A new row: each written field (letters on insert) and, for a grid-edited
    // dictionary, Tag 0.
    void insert(const RowValues &row) override;
    // One field of the stored row whose key was `oldKey` (letters on a cell).
    // Throws qz::Error for a field the description does not write.
    void updateField(const QString &field, const QVariant &value, const RowValues &oldKey) override;
    // Every written field of the row whose key was `oldKey` (letters on insert).
    void updateAll(const RowValues &row, const RowValues &oldKey);
    // Deletes the rows with the key. With a state field, marks the stored row
    // deleted (Tag 3) first and deletes only it; when the delete fails the
    // mark is taken back.
    void remove(const RowValues &key) override;
    // Whether the table holds a row with the key.
    bool exists(const RowValues &key);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace dictionaries
