#pragma once

#include <QString>
#include <QtGlobal>

namespace estimates {

// The files of the estimate exchange for a kind of schedule (prefix Zvdb_,
// Zkdb_, Zpdb_), the working year and a KPOL:
//
//     exchangeFileNames(1, "2026", 123)
//         workFile   "fZvdb_123.dbf"       the export written in the job folder
//         exportName "Zvdb_123.dbf"        the name the save dialog offers
//         backup     "Zvdb_26.bak"         the year table before an import
//         splitFile  "Zvdb_26_000123.dbf"  one unit's rows (KPOL padded, never cut)
struct ExchangeFileNames {
    QString workFile;
    QString exportName;
    QString backup;
    QString splitFile;
};

ExchangeFileNames exchangeFileNames(int kind, const QString &onYear, qint64 kpol);

} // namespace estimates
