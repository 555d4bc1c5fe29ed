#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace common {
class Tdm;
struct Settings;
} // namespace common

namespace distributions {

// The orders of the local budget, one record a row in the program folder's
// "Order.dbf" (found without regard to case); dm.dxMemR_OR holds the rows of
// the order on screen, numbered in RecId, each with its record number in
// RecNo. Every read sees the live records only. Each function throws
// sql::SqlError (a missing or unreadable file, a value wider than its field)
// with the tables as they were, but where it says otherwise.
inline constexpr char kOrderFile[] = "Order.dbf";

// A number of the order list and its date.
struct OrderNumber {
    QString nrgl{};
    QDate dagl{};
};

// "SELECT distinct Nrgl, Dagl": a number saved with two dates comes twice.
std::vector<OrderNumber> orderNumbers(common::Tdm &dm);

// The number and date of the last record, in record order; none for an
// empty table.
std::optional<OrderNumber> lastOrder(common::Tdm &dm);

// The number a new order proposes: one more than the largest number of the
// live records, 1 when there is none. A number that is not a whole number is
// passed over, so that a new order never takes the number of another.
qint64 nextOrderNumber(common::Tdm &dm);

// Replaces the rows of dm.dxMemR_OR by the live records whose number,
// without its leading blanks, is `number` trimmed; the table keeps its fields.
void loadOrder(common::Tdm &dm, const QString &number);

// The insert of the register (acSaveDExecute): the current row of
// dm.dxMemR_OR is appended to Order.dbf, with NRGL as the decimal text of its
// whole number, the texts through ToOemLetters (NOB and NAZB trimmed first),
// the absent codes 0 and KVKD 0; the row then shows itself stored (Kvkd 0)
// and takes the record number in RecNo. Returns the number it was stored
// under, as NRGL holds it.
//
// The first row of a new order, whose number is still `proposed` (the number
// New proposed), takes that number for good: the number is looked for and
// the row stored under the table's lock (documents::insertNumbered). When
// another program stored an order under it meanwhile, the row takes the next
// free number (nextOrderNumber) instead, in the file and in its Nrgl.
QString insertOrderRow(common::Tdm &dm, std::optional<qint64> proposed = std::nullopt);

// Removes the stored record of the row of dm.dxMemR_OR (by its RecNo): KVKD 3
// first, then the deletion; a failed deletion takes the 3 back.
void deleteOrderRow(common::Tdm &dm, int row);

// Gives the active records of the loaded order `number` (trimmed, compared
// without leading blanks) and every row of dm.dxMemR_OR the date.
void changeOrderDate(common::Tdm &dm, const QString &number, const QDate &date);

// The patterns of the payer accounts of orders: "3241%" and its IBAN form.
QStringList orderAccountMasks(const common::Settings &settings);

// Loads dm.dxMemAccD with the accounts of AccDistr.dbf those patterns find.
// A failure is shown (LoadQueryToMem); false then, the cache as it was.
bool loadOrderAccounts(common::Tdm &dm);

} // namespace distributions
