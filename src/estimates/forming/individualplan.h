#pragma once

#include "common/documents/leftoutcodes.h"

#include <QtGlobal>

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// The monthly plan of one programme (`kpk`, `kfk`) of one spending unit
// (`kpol`) and one fund (`sk` 11 general, 12 special) for the plan form, in
// the print table "ZdbmiTmp.dbf" of the job folder:
//
//     if (const auto leftOut = acFormPlanI2(dm, gauge, 11, kpk, kfk, kpol))
//         ShowR_iplanPr2(..., *leftOut);   // adds its line to the progress window and hides it
//
// One row per plan code of the program folder's "KLstt.dbf" (2110, 2120,
// 2220, 2230, 2270, 2281, 2282, 2700, 5000; copied from NDI first), in the
// dictionary's order: the year and months of all the plan rows of that code
// summed, with the identifying fields of the first of them; a code without
// plan rows gets a zero row with the identifying fields of the programme's
// first plan row. Removed rows (KVK 0) are left out. The print table is
// removed before anything else, so that no preview can show an earlier run;
// without plan rows it is left empty. The progress window is shown with the
// programme's (for "ТКВМБ" the functional) code and left open for the form.
// Gives back the codes of the plan rows no line takes (their year's sums)
// for the form to say. A failure hides it, shows "Неможливо загрузити
// файл\r помилкова структура або невірні дані!" and gives nothing; the
// caller then previews nothing.
std::optional<documents::LeftOutCodes> acFormPlanI2(common::Tdm &dm, common::GaugeService &gauge, int sk, qint64 kpk,
                                                    qint64 kfk, qint64 kpol);

} // namespace estimates
