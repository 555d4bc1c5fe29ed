#pragma once

#include "payment_documents/core/exchangefiles.h"

class QString;

namespace data {
class MemTable;
}

namespace payment_documents {

// What the viewer of exchange files does to a file, without the window: it
// reads a file in place, in its own folder, and marks records deleted there.
//
//     OpenExchangeFile(ExchangeKind::Legal, path, table);  // throws ExchangeOpenError
//     if (CanDeleteExchangeRecord(ExchangeKind::Legal, path, table, row))
//         DeleteExchangeRecord(ExchangeKind::Legal, path, table, row);
//
// Nothing is copied, and a deleted record is never brought back.

// A file that is not an exchange file of the kind asked for; the text is the
// one the viewer shows, "Неможливо загрузити файл" CR " помилкова структура
// або відсутній драйвер", and on a line below it `reason`.
class ExchangeOpenError : public qz::Error {
public:
    explicit ExchangeOpenError(const QString &reason);
};

// Replaces the table's fields and rows by the file's own, the records marked
// deleted left out. The file may hold more fields than the kind's layout (a
// writer's memo column), but every field of the layout must be there, with
// values of its kind (text, integer, amount, date) whatever its width. On
// ExchangeOpenError, whose reason names the file and the missing or mistyped
// field or what the file layer found wrong, the table is left closed.
void OpenExchangeFile(ExchangeKind kind, const QString &path, data::MemTable &table);

// Whether the row may be marked deleted: its `OP` is 0 or empty, or it is 3
// while the file `path` still holds records of its key not marked deleted.
// Such records are what a deletion the program was killed in left behind
// (it gives them `OP` 3 before it marks them), and a deletion repeated on the
// row finishes it.
bool CanDeleteExchangeRecord(ExchangeKind kind, const QString &path, const data::MemTable &table, int row);

// Sets the row's `OP` to 3, then gives every record of the row's key in the
// file `OP` 3 and the deletion mark: the key is `ND` for instructions, `NP`,
// `RRAX` and `DATER` for obligations. On a failure (the file cannot be
// written, or holds no record of that key) the row gets its former `OP` back
// and qz::Error is thrown.
void DeleteExchangeRecord(ExchangeKind kind, const QString &path, data::MemTable &table, int row);

} // namespace payment_documents
