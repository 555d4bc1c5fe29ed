#pragma once

#include "estimates/refined/refinedforming.h"

#include <QString>

#include <functional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// The refined estimate of a kind of schedule (1 to 3) and the working year:
// the estimate with every change of the year added, one row a key.
//
//     if (formRefinedEstimate(dm, kind))        // acSumAll, with its messages
//         loadRefinedEstimate(dm, kind, gauge); // acExec: into dm.dxMemZvdb_gg

// Forms the refined table (formRefinedTable) from the estimate table of the
// kind (missing: "Файл річного кошторису та помісячного плану %s
// відсутній!"); rows with a negative sum bring the warning; then "Уточнений
// кошторис %s зформовано!". A failure shows its message and leaves the old
// table. True when the table was formed.
bool formRefinedEstimate(common::Tdm &dm, int kind);

// Loads the refined table into dm.dxMemZvdb_gg, each row with its running
// number RecId: missing, "Файл уточненого річного кошторису та помісячного
// плану %s відсутній!"; without rows "Дані відсутні !". The progress window
// is hidden at the end; a failure shows "Неможливо загрузити файл
// \rпомилкова структура" and is thrown on.
void loadRefinedEstimate(common::Tdm &dm, int kind, common::GaugeService &gauge);

// The print forms of the refined estimate, each given the kind of schedule
// (and the plans their fund, 1 general, 2 special) by the part of the
// program that builds it; a form not given leaves its menu item disabled.
struct RefinedPrints {
    std::function<void(int kind)> ShowR_koshtUzPr{};
    std::function<void(int kind)> ShowR_koshtzsfUzPr{};
    std::function<void(int kind)> ShowR_ikoshtUzPr{};
    std::function<void(int kind)> ShowR_ikoshtzsfUzPr{};
    std::function<void(int kind, int fund)> ShowR_planUzPr{};
    std::function<void(int kind, int fund)> ShowR_iplanUzPr{};
};

// The items of the print menu: the annual estimate (acPrintKoshtZmF), the
// plans of the general (acPrintPlanZmZf) and special fund (acPrintPlanZmSf).
enum class RefinedPrint { Estimate, GeneralPlan, SpecialPlan };

// Whether the forms of the item in the mode of dm.settings.Vrosp are given.
bool refinedPrintGiven(const common::Tdm &dm, const RefinedPrints &prints, RefinedPrint item);

// Runs the forms of the item: the consolidated ones ("звед."), or in
// individual mode ("інд.") the individual ones when the refined table holds
// exactly one KPOL (several: "Уточнений кошторис містить дані по %s
// розпорядниках коштів. Звіт формуватися не буде!"). A failure shows
// "Виникли помилки під час формування !!!" (estimate) or the load-failure
// text (plans).
void printRefined(common::Tdm &dm, int kind, const RefinedPrints &prints, RefinedPrint item);

} // namespace estimates
