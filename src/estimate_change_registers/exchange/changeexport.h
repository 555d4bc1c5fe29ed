#pragma once

#include "common/documents/certificatemarks.h"

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;

// The export of the change register's marked certificates into a change
// exchange file (changeExchangeFile):
// - without loaded rows the profile's message (exportNotLoaded);
// - dm.dxMemNDov filled from reg.qrSelNDovA: none, nothing is said;
// - `mark` on it: unconfirmed, nothing is said; none marked, "Відсутні
//   відмічені довідки для запису на магнітний носій !";
// - the work file "f" + the kind's export prefix + dm.OwnKpol + ".dbf" with
//   the live rows of the marked certificates, by number and date, the marks
//   cleared;
// - the save dialog "Зберегти документи в файлі DBF " offering the change
//   table's prefix + KPOL + ".dbf" (KPOL of the current budget in "інд."
//   mode, else dm.OwnKpol) in the last export folder; cancelled, nothing is
//   said; else the copy and the profile's exportDone.
// A failure (a missing template, a failed copy) is shown instead of the done
// message. The year table is never written; the work file is removed when
// the export ends, however it ends.
void exportChanges(ChangeRegister &reg, const documents::CertificateMarker &mark, QWidget *parent);

} // namespace estimate_change_registers
