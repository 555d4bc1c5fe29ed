#pragma once

#include <QtGlobal>

#include <functional>

class QString;

namespace sql {
class Connection;
}

namespace documents {

// Stores a new row under a number read from its own table (the next number
// of a document, of a register), so that two programs saving into one
// folder never give one number twice: `number` reads the number and
// `insert` writes the row with it, both in one change of the table under
// its lock (sql::TableChange).
//
//     const qint64 np = documents::insertNumbered(dm.ADOConnection2, u"URZB.dbf"_s,
//         [&] { return largestNp(dm, row) + 1; },
//         [&](qint64 np) { insert.setParameter(u"NP", np); insert.execute(); });
//
// Both run their statements on `connection`, which names the table
// `table`. The lock is waited for while another program writes the table.
// Whatever fails (the table or its lock, a number that `number` refuses by
// throwing, the insert) writes nothing and is thrown on. Returns the number
// stored.
qint64 insertNumbered(sql::Connection &connection, const QString &table, const std::function<qint64()> &number,
                      const std::function<void(qint64)> &insert);

} // namespace documents
