#pragma once

#include "common/documents/certificatemarks.h"
#include "common/documents/workfileexport.h"

#include <QString>

namespace estimate_change_registers {

class ChangeRegister;

// The change exchange file: the 42 fields of the change row
// (common::ChangeRowFieldList) in their order, made from the empty template
// "Zmin.Dbf" (code page 1251, so BUDGET and NOM are written in that page)
// and filled with the rows of a table by one INSERT … SELECT on
// dm.ADOConnection2 (documents::WorkFileExport); a blank number of the table
// is written as 0.
//
//     const documents::CertificateFilter marked =
//         documents::markedCertificates(dm.dxMemNDov, documents::CertificateKey::NumberAndDate);
//     const documents::WorkFileExport work = changeExchangeFile(u"fZmnv_350021.dbf"_s, reg.changeTable(), marked);
//     const documents::WorkFile made = work.write(dm);
documents::WorkFileExport changeExchangeFile(const QString &workFile, const QString &source,
                                             const documents::CertificateFilter &rows);

// The files of a change exchange for the register's kind (ministry: change
// table Zminv_, export prefix Zmnv_; main spending unit: Zmglv_, Zmgv_):
//
//     changeExchangeNames(reg, u"350021"_s, 350021)   kind 1, year 2026
//         workFile   "fZmnv_350021.dbf"   the export written in the job folder
//         exportName "Zminv_350021.dbf"   the name the save dialog offers
//         backup     "Zminv_26.bak"       the change table before an import
struct ChangeExchangeNames {
    QString workFile;
    QString exportName;
    QString backup;
};
ChangeExchangeNames changeExchangeNames(const ChangeRegister &reg, const QString &ownKpol, qint64 kpol);

} // namespace estimate_change_registers
