#pragma once

#include "estimate_change_editors/certificates/certificatefolder.h"

#include "platform/report/pages.h"

#include <QStringList>

#include <vector>

namespace consolidatedtests {

using certificatetests::Fields;

// The certificate folder with the network of two regional offices, 26 with
// the district 1 and its units 350021 and 350022, 27 with the district 2 and
// its unit 350031, and NDI's office dictionary; the working year 2025,
// offices by region (cxRiv "1").
class RegisterFolder : public certificatetests::CertificateFolder {
public:
    RegisterFolder();

    // "ZminrTmp.dbf" of the rows.
    void addRegister(const std::vector<Fields> &rows);
    // "ZminmTmp.dbf" of the rows.
    void addPlanRegister(const std::vector<Fields> &rows);
};

// A row of certificate "12/3" of 05.03.2025 in register 4 of KVK 350: the
// office, the unit, the economic code and the amounts of the general and
// special fund; the classifier puts the code in KPKR or KFKR.
Fields registerRow(const QString &vidB, int utrv, int vtrv, int kpol, int kekv, const char *general,
                   const char *special, int kvk = 350, int code = 1);

// Consolidated rows (a grand total of zero code under "ТКВМБ" first), then
// office 26/1 with two units, the first with a removed line (KVK 0), and
// office 27/2 with one unit.
std::vector<Fields> registerRows(const QString &vidB);

// The bands in the order they print, repeats of one band in a row told once,
// without those of each page.
QStringList bandSequence(const report::LaidOutDocument &document);

// Checks each footer's totals against the detail lines printed since the
// header of its level; gives how many footers it checked.
int checkFootersAddUp(const report::LaidOutDocument &document);

} // namespace consolidatedtests
