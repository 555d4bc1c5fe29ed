#pragma once

#include "platform/core/error.h"
#include "platform/dbf/fielddef.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {
class MemTable;
}
namespace sql {
class Connection;
}

namespace documents {

class ExchangeRow;

// One field of an exchange file; `convertLetters` marks the texts written
// through ToOemLetters.
struct ExchangeField {
    dbf::FieldDef def;
    bool convertLetters = false;
};

// A test a source's copy is taken under, on the text of a field of the row
// without the blanks around it.
struct ExchangeCondition {
    const char *column;
    bool (*holds)(QStringView text);
};

// Where a field of an exchange file takes its value from in a working row.
// A copy takes the row's field (by default of the same name) as the file's
// field takes it: a text (a null as empty, `trimmed` without the blanks
// around it, `length` its first characters only), a number (a null as 0) or
// a date (a null as blanks). A sum takes the amounts of two fields (a null
// as 0), a mapped copy what `mapped` makes of a whole number (a null as 0).
// A computed field takes what `compute` gives, a constant its `fixed` value.
// The layout's fields no source names get their type's empty value: blanks
// for a text or a date, 0 for a number.
struct ExchangeSource {
    const char *field;
    const char *column = nullptr;
    bool trimmed = false;
    std::function<QVariant(const ExchangeRow &row)> compute{};
    std::optional<QVariant> fixed{}; // the value of every row
    std::optional<ExchangeCondition> when{};
    int length = 0;                     // of a copied text, in characters; 0 for all of it
    const char *added = nullptr;        // the field whose amount a sum adds to the column's
    qint64 (*mapped)(qint64) = nullptr; // of a mapped copy

    // A copy where the condition holds, the field's empty value elsewhere.
    ExchangeSource onlyWhen(ExchangeCondition condition) const;
    // The copy with its text cut to its first `characters`.
    ExchangeSource cutTo(int characters) const;

    static ExchangeSource copy(const char *field, const char *column = nullptr);
    static ExchangeSource trimmedCopy(const char *field, const char *column = nullptr);
    static ExchangeSource sum(const char *field, const char *column, const char *added);
    static ExchangeSource mappedCopy(const char *field, qint64 (*mapped)(qint64), const char *column = nullptr);
    static ExchangeSource computed(const char *field, std::function<QVariant(const ExchangeRow &row)> compute);
    static ExchangeSource constant(const char *field, const QVariant &value);
};

// A kind of exchange file: its fields, where a working row's values go (in
// the order they are written), and how an error names the row's document.
struct ExchangeLayout {
    std::vector<ExchangeField> fields;
    std::vector<ExchangeSource> sources;
    std::function<QString(const data::MemTable &table, int row)> documentName;
};

// A row that could not be written; the text names the row's document and
// the failure: for a value its field cannot hold, the field and the value,
// never the file ("Фінансове зобов"язання № 5 реєстру № 3: поле NLSK:
// значення «…» довше за 19 символів").
class ExchangeWriteError : public qz::Error {
public:
    using qz::Error::Error;
};

// Appends working-table rows to exchange files of one layout through the
// connection of their folder. The rows a call gives one file are written as
// one change of it (sql::TableChange), straight into its records
// (sql::RowWriter): one lock, and the header and the end of the file written
// once, when the last row is in. The sources are matched to the row's fields
// once a call, and each value goes from the row into its field without a
// QVariant where its kind allows. A text or number longer than its field is
// refused, never cut, naming the row's document (ExchangeWriteError). A
// number the row leaves unfilled is written as 0 with the field's decimals
// ("      0.00"), as other readers of the files expect a number there, not
// blanks.
//
// It is the writer for rows a window holds in a working table, each value
// by its source's rule, a refused row named by its document (the payment
// documents, the distributions, the orders: markedexport.h). A file that
// takes a year table's rows as stored, in the fields of an empty template,
// is a WorkFileExport (workfileexport.h) instead.
//
//     common::createTable(dm.workPath(QStringLiteral("fplat00.dbf")), fields, 2);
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
