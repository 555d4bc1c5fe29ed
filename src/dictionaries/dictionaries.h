#pragma once

#include "common/documents/certificatemarks.h"
#include "common/documents/commands.h"

#include <QString>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace dictionaries {

// The list and pick procedures of the dictionaries. A pick returns the
// chosen row's code as text, or `current` when the window was closed
// otherwise. PickBank, PickAccKr, PickUtrv and PickVtrv also set
// dm.PickConfirmed: 1 for a confirmed pick, 0 else.
void ShowRSK(common::Tdm &dm);
QString PickRsk(common::Tdm &dm, const QString &current);
void ShowKfk(common::Tdm &dm);
QString PickKfk(common::Tdm &dm, const QString &current);
void ShowKPK(common::Tdm &dm);
QString PickKpk(common::Tdm &dm, const QString &current);
void ShowKEKVn(common::Tdm &dm);
QString PickKekv(common::Tdm &dm, const QString &current);
void ShowBNK(common::Tdm &dm);
QString PickBank(common::Tdm &dm, const QString &current);
void ShowAcc(common::Tdm &dm);
// Lists the rows the caller loaded into dm.dxMemR_ACC.
QString PickAccount(common::Tdm &dm, const QString &current);

// The credit accounts. PickAccKr lists the accounts again; PickAccKrKpol
// picks the KPOL of a row the caller put into dm.dxMemAccKr.
void ShowAccKr(common::Tdm &dm);
QString PickAccKr(common::Tdm &dm, const QString &current);
QString PickAccKrKpol(common::Tdm &dm, const QString &current);

// The budgets. ShowBudg opens on the budget the main window's label names;
// PickBudget sets dm.PickConfirmed to 1 when a stored budget was chosen (it is
// then the cache's current row), else to 0 (the cache stays on its row).
void ShowBudg(common::Tdm &dm);
QString PickBudget(common::Tdm &dm, const QString &current);

// The recipients. ShowOTRIM gives NDI Otrim.dbf from its template when it is
// missing and lists the whole table; PickRecipient loads it only into a
// closed or empty cache, else shows the rows the caller loaded. It returns
// Scep and sets dm.PickConfirmed as PickBudget does; a cancelled pick leaves
// the cache on its row.
void ShowOTRIM(common::Tdm &dm);
QString PickRecipient(common::Tdm &dm, const QString &current);
// Gives NDI "Otrim.dbf" from its template "ZOtrim.Dbf" when it has none; a
// copy that fails is left for the reading that follows to report.
void MakeSureRecipientsExist(const common::Tdm &dm);

// The small picks. PickFpo opens on the network row of `current`, sorted by
// KPOL; ShowFpo lists the whole network of the program folder.
QString PickUtrv(common::Tdm &dm, const QString &current);
QString PickVtrv(common::Tdm &dm, const QString &current);
void ShowFpo(common::Tdm &dm);
QString PickFpo(common::Tdm &dm, const QString &current);
QString PickKfb(common::Tdm &dm, const QString &current);
QString PickKkd(common::Tdm &dm, const QString &current);
// The budgets of one region (its code padded to two digits); dm.tbBudMF
// keeps that region's filter afterwards.
QString PickBudMf(common::Tdm &dm, const QString &current, const QString &regionCode);
// NDOC of the chosen obligation; "" when the list was closed otherwise.
QString PickLegalObligation(common::Tdm &dm, const QString &account, data::MemTable &obligations);
// Kpol of the manager chosen by "OK"; 0 otherwise.
int PickKpol(common::Tdm &dm, data::MemTable &managers);

// The classifications of local budgets.
void ShowKpkMb(common::Tdm &dm);
QString PickKpkMb(common::Tdm &dm, const QString &current);
void ShowTPKlVKMB(common::Tdm &dm);
QString PickTPKlVKMB(common::Tdm &dm, const QString &current);
void ShowKvkmb(common::Tdm &dm);
QString PickKvkMb(common::Tdm &dm, const QString &current);

// The change notices: NOM of the chosen notice, "" when the list was closed
// otherwise; PickNDovW lets the user mark notices (Op 4). Each sets
// dm.PickConfirmed to 1 when the list was confirmed, else to 0. The lists
// show notices by register number (NR) when they have one, else in their
// own order. PickNDov shows each certificate's fund and kind of schedule
// (an annual certificate's assignments and credits share number and funds).
// PickNDovKpolFund lists the certificates of the monthly plan changes, which
// share a number between the funds, with their fund.
QString PickNDov(common::Tdm &dm, data::MemTable &notices);
QString PickNDovKpol(common::Tdm &dm, data::MemTable &notices);
QString PickNDovKpolFund(common::Tdm &dm, data::MemTable &notices);
void PickNDovW(common::Tdm &dm, data::MemTable &notices);
// PickNDovW as the certificate exports mark with it: true when
// dm.PickConfirmed is 1 afterwards.
documents::CertificateMarker certificateMarker(common::Tdm &dm);

// Gives the main window the dictionaries' commands, by the names of their
// procedures ("ShowRSK"), through the site.
void registerDictionaryCommands(const documents::CommandSite &site);

} // namespace dictionaries
