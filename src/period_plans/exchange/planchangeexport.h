#pragma once

#include "common/documents/certificatemarks.h"
#include "common/documents/workfileexport.h"

#include <QString>

class QWidget;

namespace common {
class Tdm;
}

namespace period_plans {

// The exchange file of the plan changes: the live rows of the year table
// that `rows` selects, yearly and monthly of every KEKVB, in the 28 fields of
// the change row (common::PlanChangeFieldList) filled by position, made from
// the empty template "Zzmpv.Dbf" (code page 866, so NOM is written in that
// page whatever page the year table holds it in) as the job folder's work
// file "f" + the offered name of `ownKpol`.
//
//     planChangeExchangeFile(u"Zmpv_26.dbf"_s, u"123456"_s, marked).workFile   "fZmpv_123456.dbf"
//     planChangeExportName(u"123456"_s)                                      "Zmpv_123456.dbf"
documents::WorkFileExport planChangeExchangeFile(const QString &yearTable, const QString &ownKpol,
                                                 const documents::CertificateFilter &rows);
QString planChangeExportName(const QString &kpol);

// The register's export button (acSaveZmpv):
// - nothing loaded in dm.dxMemZmPv_gg (closed or empty, before any load too):
//   "Потрібно завантажити зміни до плану використання бюджетних коштів !";
// - dm.dxMemNDov filled with every certificate of the year table, each
//   distinct number and date with OP 0 (qrSelNDovA): none, nothing is said;
// - `mark` on it: unconfirmed, nothing is said; none marked, the message of
//   documents::chooseMarkedCertificates;
// - the work file, named by dm.OwnKpol, with the live rows whose NOM is a
//   marked number, dates apart, the marks cleared (writeExchangeFile); it is
//   removed whatever follows;
// - the save dialog offering planChangeExportName of documents::exportKpol;
//   cancelled, nothing is said; else the copy and "Файл змін до плану
//   використання бюджетних коштів <path> зформовано!".
// A failure (a missing template named, a failed copy) is shown with its own text
// and no completion message. The year table is never written.
void acSaveZmpvExecute(common::Tdm &dm, const QString &yearTable, const documents::CertificateMarker &mark,
                       QWidget *parent);

} // namespace period_plans
