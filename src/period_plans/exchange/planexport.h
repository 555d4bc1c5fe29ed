#pragma once

#include "common/documents/workfileexport.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace common {
class Tdm;
}

namespace period_plans {

// The exchange file of the plan of use: every live row of the year table,
// yearly and monthly of every KEKVB, in the 26 fields of the plan-of-use row
// (common::PlanOfUseFieldList) filled by position, made from the empty
// template "ZzPvdb.Dbf" (code page 1251) as the job folder's work file
// "fPvdb__" + KPOL + ".dbf"; its offered name drops the leading "f".
//
//     planOfUseExchangeFile(u"Pvdb_26.dbf"_s, 123456).workFile   "fPvdb__123456.dbf"
//     planOfUseExportName(123456)                                "Pvdb__123456.dbf"
documents::WorkFileExport planOfUseExchangeFile(const QString &yearTable, qint64 kpol);
QString planOfUseExportName(qint64 kpol);

// Writes the work file of an exchange file (documents::WorkFileExport::write)
// once its template is found in the program folder; a missing template
// throws qz::Error "Файл <template> не знайдено!\rПеревірте його існування в
// папці <program folder>", nothing written.
documents::WorkFile writeExchangeFile(common::Tdm &dm, const documents::WorkFileExport &work);

// The general-fund totals of the yearly rows (SK 10, SUTVG) against those of
// the monthly rows (SK 11, SUTVR) of the year table, per KVK over every KVK
// either side holds: the lines the warning lists when any KVK differs, a KVK
// of one side only or a side without rows counting as different; empty when
// they agree. The special fund is not compared.
QString planTotalsMismatch(common::Tdm &dm, const QString &yearTable);

// Offers a written work file of the job folder to the save dialog
// "Зберегти документи в файлі DBF " (no filter, the overwrite asked) under
// `offeredName` in the last export folder; once chosen, the work file is
// copied over the chosen file (documents::copyWorkFile) and `done`, its %1
// the chosen path, is told. Cancelled: nothing. Throws qz::Error when the
// copy fails, before anything is told.
void offerExchangeFile(common::Tdm &dm, const QString &workFile, const QString &offeredName, const QString &done,
                       QWidget *parent);

// The register's export button: nothing loaded in dm.dxMemPvdb_gg is told;
// a mismatch of the totals asks whether to go on; the work file, named by
// the KPOL of the grid's current row, is written (writeExchangeFile) and
// offered to the save dialog, then removed whatever the choice. A failure is
// shown with its own text and no completion message.
void acSavePvdbExecute(common::Tdm &dm, const QString &yearTable, QWidget *parent);

} // namespace period_plans
