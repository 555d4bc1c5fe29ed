#pragma once

#include <QtGlobal>

class QString;

namespace data {
class MemTable;
}

namespace common {

class Tdm;

// Names of codes from the dictionary caches (empty when not found, "******"
// for KvkName); the caches are those of the data module, passed in.
struct NameCaches {
    const data::MemTable *tbBudgets = nullptr;
    const data::MemTable *tbKpkAll = nullptr;
    const data::MemTable *tbKpkMb = nullptr;
    const data::MemTable *tbTKpkMB = nullptr;
    const data::MemTable *tbKFK = nullptr;
    const data::MemTable *tbKvkMb = nullptr;
};
QString BudgetName(const NameCaches &caches, const QString &budgetCode);
QString KpkName(const NameCaches &caches, qint64 kpk, const QString &budgetCode);
QString KfkName(const NameCaches &caches, qint64 kfk);
QString ClassificationName(const NameCaches &caches, qint64 kpk, qint64 kfk, const QString &budgetCode);
QString KvkName(const NameCaches &caches, qint64 kvk, const QString &budgetCode);

// Where a form looks a programme code up: among all the codes of its kind
// (dm.tbKpkAll, dm.tbKpkMb) or among the current budget's (dm.dxMemR_ZPP,
// dm.dxMemR_ZppMb).
enum class ProgrammeDictionary { AllCodes, CurrentBudget };

// The name of a row's programme by the classifier dm.settings.BudgetVidB:
// "ДБ" Namep of `kpkr` in the state codes, "ПКВМБ" of `kpkr` in the local
// codes of `dictionary`, any other of the functional code `kfkr` in
// dm.dxMemR_ZPF; trimmed, letters fixed; empty when not found.
QString getKKKName(const Tdm &dm, qint64 kpkr, qint64 kfkr,
                   ProgrammeDictionary dictionary = ProgrammeDictionary::AllCodes);

// How a form names the main spending unit; the forms differ in these.
struct MainUnitNameRule {
    enum class Field { Namep, Namek };
    Field programmeField = Field::Namep; // of the programme kvk × 10000 ("ДБ")
    bool trimmed = true;                 // every source trimmed, NameR too
    bool ownNameFirst = true;            // other classifiers: the budget's NaVk before the list
    bool ownNameAsStored = false;        // a non-empty NaVk as stored
    bool nameRWithoutList = false;       // NameR, not empty, when dm.qrSelKVK_MB has no rows
    bool stateByBudgetKind = false;      // the state budget told by BudgetKind, not BudgetVidB
};

// The name of the main spending unit `kvk`. Classifier "ДБ" (or budget kind, by the rule): the
// programme-field of the code kvk × 10000 in dm.dxMemR_ZPP (letters fixed),
// else the setting NameR. Other classifiers: the current budget's NaVk when
// not blank and the rule looks there (letters fixed, unless the rule keeps it
// as stored); else, when
// dm.qrSelKVK_MB is open with rows, Namep of `kvk` there (letters fixed) or
// NameR when it is not there; empty when nothing names it, or NameR by the
// rule.
QString mainSpendingUnitName(Tdm &dm, qint64 kvk, const MainUnitNameRule &rule);

} // namespace common
