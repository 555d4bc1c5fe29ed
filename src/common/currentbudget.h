#pragma once

class QString;

namespace common {

class Tdm;

// The current budget is the current row of the budgets cache dm.dxMemR_ZPBudg.

// What the main window's budget label shows: Code-Kvk-Name of the current
// budget (three parts), or "Заповніть довідник бюджетів" when the cache is empty;
// nothing when the cache lacks a field the current budget is taken from (see
// ApplyCurrentBudget), as no budget is taken from it.
QString CurrentBudgetLabel(const Tdm &dm);

// Makes the current row of the budgets cache the current budget: BUDG in memory
// in the file's four parts (Code-Kvk-VidB-Name), BudgetKind, BudgetVidB and
// OwnKpol from that row; the programme codes of a state budget are reloaded
// (ReloadBudgetKpk), the local classifiers of a local budget reopened, with their
// messages. With `writeToFile` BUDG is written into the settings file, as the
// budget button and the budgets dictionary do (not when the cache is at its end).
// Throws qz::Error naming NDI's Budget.dbf when the cache lacks a field of
// those (CODE, NAME, KVK, KPOL, VIDB), nothing applied.
void ApplyCurrentBudget(Tdm &dm, bool writeToFile);

// The choice of the start-up: finds the code and the departmental code of
// dm.settings.BUDG in the budgets cache (rows without a departmental code are
// passed over) and makes that row the current budget as ApplyCurrentBudget
// does, without writing the file; the programme codes are loaded for every
// kind of budget. When BUDG is unset the first row is taken; when it names no
// row or its departmental part is no number, the message is shown and the
// first row is taken. The local classifiers are left to the loading sequence,
// which reopens them once the dictionaries are loaded
// (ReopenLocalClassifiers). False (nothing applied) when the cache is empty;
// throws as ApplyCurrentBudget does for a missing field.
bool ChooseBudgetFromSettings(Tdm &dm);

// Reopens the classifiers a local budget reads directly: qrSelKVK_MB when
// BudgetKind is "МБ" and NDI holds Kvk_mb.dbf, qrSelTPklvkmb when BudgetVidB
// is "ТКВМБ" or "ПКВМБ"; each failure shows the missing-file message of its file.
void ReopenLocalClassifiers(Tdm &dm);

} // namespace common
