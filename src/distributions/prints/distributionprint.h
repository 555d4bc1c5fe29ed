#pragma once

class QString;
class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace report {
struct LaidOutDocument;
}

namespace distributions {

// The print forms of a distribution, read from a distribution exchange file
// the user picks (never from the register's tables):
//
//     printDistribution(dm, transfers, this); // the register's print command
//     report::LaidOutDocument pages = layOutDistributionFile(dm, path, DistributionForm::LocalBudget);
enum class DistributionForm {
    LocalBudget,     // TfrmR_DistrPr: allocations of a local budget with its summary
    OpenAllocations, // TfrmR_DistrPrDbSF: open allocations of the state budget with its summary
    Transfers,       // TfrmR_DistrPrDbMF: the register of interbudget transfers
};

// The form of the classifier (BudgetVidB) and the register's kind.
DistributionForm distributionFormOf(const QString &budgetVidB, bool transfers);

// Reads the rows of the file at `path` where it lies, in the forms' order
// (UTRV, VTRV, KPOL, KEKV). Throws what the SQL layer throws when it cannot.
void readDistributionFile(const QString &path, data::MemTable &rows);

// The pages of the form over the rows (the main report, then the summary of
// LocalBudget and OpenAllocations); none for no rows. Budget names come
// from dm.dxMemR_ZPBudg and dm.tbBudMF, whatever filter they have, the
// settings from dm.settings. Throws qz::Error for rows that lack a field the
// summary needs (KPK, KEKV, S0, KFK), or of Transfers the income code KKD
// (never printed as "0000000").
report::LaidOutDocument layOutDistribution(common::Tdm &dm, data::MemTable &rows, DistributionForm form);
report::LaidOutDocument layOutDistributionFile(common::Tdm &dm, const QString &path, DistributionForm form);

// The show procedures: the file dialog, opening at the run's export folder
// (ui::exportFolder), then the preview over `parent`. A
// cancelled dialog does nothing; an empty file says "Інформація відсутня !";
// a failure shows the forms' message and, on a line below it, the reason
// (what the file layer found wrong, the field the file lacks); no file is
// changed.
void ShowR_DistrPr(common::Tdm &dm, QWidget *parent);
void ShowR_DistrPrDbSF(common::Tdm &dm, QWidget *parent);
void ShowR_DistrPrDbMF(common::Tdm &dm, QWidget *parent);

// The register's print command: the show procedure of distributionFormOf.
void printDistribution(common::Tdm &dm, bool transfers, QWidget *parent);

} // namespace distributions
