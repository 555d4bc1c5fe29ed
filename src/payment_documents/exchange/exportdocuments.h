#pragma once

#include <QtContainerFwd>

class QDate;
class QString;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace payment_documents {

// What the export window does apart from its controls: the list of accounts
// it offers, the loading of the documents of one date and account, the marks.

// The account masks of the export window's account list, in the order of
// the parameters pa1NLSA … pa6NLSA, pa11NLSA … pa16NLSA: "UA__" + bank code
// + pattern, by the classification kind of the budget.
QStringList ExportAccountMasks(const QString &budgetVidB, const QString &mfoa, const QString &mfoca);

// Runs `qrSelACC` (given the window's query on dm.ADOConnection1; its text is
// set here) with the masks of the settings and fills dm.dxMemR_ACC, first row
// current. A failure shows the missing-file message; false then.
bool LoadExportAccounts(common::Tdm &dm, sql::Query &qrSelACC);

// Loads the documents of the date and payer account that are not deleted
// into dm.dxMemR_ZU, dm.dxMemR_ZF and dm.dxMemR_ZP (first rows current). A
// failure shows the loading message; false then, the working tables keeping
// what was loaded before it.
bool LoadExportDocuments(common::Tdm &dm, const QDate &date, const QString &account);

} // namespace payment_documents
