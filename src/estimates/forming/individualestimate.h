#pragma once

#include <QtGlobal>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// The annual estimate of one programme (`kpk`, `kfk`) of one spending unit
// (`kpol`) on the official form, in the print table "ZdbriTmp.dbf" of the
// job folder, row by row in the printed order:
//
//     if (acFormKoshtI2(dm, gauge, kpk, kfk, kpol)) {
//         ShowR_ikoshtPr2(...);
//         ShowR_ikoshtzsfPr2(...);
//     }
//
// It reads the assignments (Zvdb_), and when their tables exist the credits
// granted (Zkdb_), the credit repayment (Zpdb_) and the other receipts
// (Zvdbf_) of the working year, with the names of KLstt, kldoh (copied from
// NDI first) and klfin of NDI. The work tables "ZdbriT.dbf", "ZdbriTm.dbf",
// "ZdbriTmv.dbf" and the print table are removed before anything else, so
// that no preview can show an earlier run. A failure shows "Виникла помилка
// під час формування даних для друкованої форми індивідуального кошторису: "
// with the label of the stage it failed in and gives false; the caller then
// previews nothing. The progress window is hidden however the forming ends.
bool acFormKoshtI2(common::Tdm &dm, common::GaugeService &gauge, qint64 kpk, qint64 kfk, qint64 kpol);

} // namespace estimates
