#pragma once

#include "estimate_change_editors/certificates/certificatefolder.h"

#include <vector>

namespace registerprinttests {

using certificatetests::Fields;

// The certificate folder of a state budget with what the register prints
// read besides: the
// network "fpo.dbf" (unit 350021 of KVK 350 under office 26, district 1),
// NDI's office dictionary (office 26, its districts 1 and 2) and the
// register work table the test adds.
class RegisterPrintFolder : public certificatetests::CertificateFolder {
public:
    RegisterPrintFolder();

    // "ZminrTmp.dbf" of the rows.
    void addRegister(const std::vector<Fields> &rows);
    // "ZminmTmp.dbf", the monthly plan's register, of the rows.
    void addPlanRegister(const std::vector<Fields> &rows);
};

// A row of the register of certificate "12" (register 3 of 05.03.2025),
// KVK 350, unit 350021 of office 26/1: the programme and economic codes and
// the amounts named.
Fields registerRow(const QString &kpk, const QString &kekv, const Fields &amounts = {});

} // namespace registerprinttests
