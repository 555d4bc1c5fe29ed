#pragma once

#include <functional>

class QWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// What other parts of the program open of the period plans. Each register
// makes its year table of the working year when the program folder holds
// none (plantables.h), shows its window modally over `parent` and frees it;
// its loads report their progress through `gauge`.

// The register of the plan of use of budget funds ("План використання
// бюджетних коштів") over Pvdb_ + yy + ".dbf".
void ShowR_PlanV(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent = nullptr);

// The basis dialog of the certificates of changes, a window of the estimate
// changes: it leaves the basis in dm.BasisText.
using BasisDialog = std::function<void(common::Tdm &dm, QWidget *parent)>;

// The register of the changes of the plan of use ("Зміни до плану
// використання бюджетних коштів") over Zmpv_ + yy + ".dbf", with the
// certificate statements the certificate picks receive: distinct OP 0, NOM,
// DAT for PickNDovW, and NOM, DAT, SK, Kpol with Npor of "Fpo.dbf" for
// PickNDovKpol. Declared for the change register, which brings them. Its
// yearly certificate asks its basis through `askBasis`.
void ShowR_PlanvZm(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent = nullptr, BasisDialog askBasis = {});

} // namespace period_plans
