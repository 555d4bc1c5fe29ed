#pragma once

#include "platform/core/error.h"
#include "platform/dbf/fielddef.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace data {
class MemTable;
}
namespace sql {
class Connection;
}

namespace documents {

// One field of an exchange file; `convertLetters` marks the texts written
// through ToOemLetters.
struct ExchangeField {
    dbf::FieldDef def;
    bool convertLetters = false;
};

// The values a working row gives the fields of a file, by field name, each
// time the same names in the same order. A field not named, or given a null,
// gets its type's empty value: blanks for a text or a date, 0 for a number.
using ExchangeValues = std::vector<std::pair<const char *, QVariant>>;

// A kind of exchange file: its fields, the values of a working row, and how
// an error names the row's document.
struct ExchangeLayout {
    std::vector<ExchangeField> fields;
    std::function<ExchangeValues(const data::MemTable &table, int row)> values;
    std::function<QString(const data::MemTable &table, int row)> documentName;
};

// A row that could not be written; the text names the document and the field.
class ExchangeWriteError : public qz::Error {
public:
    using qz::Error::Error;
};

// Appends working-table rows to exchange files of one layout through the
// connection of their folder. The rows a call gives one file are written as
// one change of it (sql::TableChange), straight into its records
// (sql::RowWriter): one lock, and the header and the end of the file written
// once, when the last row is in. A text or number longer than its field is
// refused, never cut. A number the row leaves
// unfilled is written as 0 with the field's decimals ("      0.00"), as
// other readers of the files expect a number there, not blanks.
//
//     common::createTable(dm.folders, QStringLiteral("fplat00.dbf"), fields, 2);
//     documents::ExchangeWriter writer(dm.ADOConnection2, layout);
//     writer.write(QStringLiteral("fplat00.dbf"), dm.dxMemR_ZP, rows); // throws ExchangeWriteError
class ExchangeWriter {
public:
    ExchangeWriter(sql::Connection &connection, ExchangeLayout layout);
    ~ExchangeWriter();
    ExchangeWriter(const ExchangeWriter &) = delete;
    ExchangeWriter &operator=(const ExchangeWriter &) = delete;

    // Writes the rows of the working table into the file, in their order.
    // Throws ExchangeWriteError, its text the document's name and the
    // failure (or, for a failed end of the change, the failure alone); the
    // file then holds none of the rows.
    void write(const QString &fileName, const data::MemTable &table, const std::vector<int> &rows);
    // The same for one row.
    void append(const QString &fileName, const data::MemTable &table, int row);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace documents
