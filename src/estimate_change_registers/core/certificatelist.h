#pragma once

#include <QStringList>

namespace estimate_change_registers {

class ChangeRegister;

// The items of the certificate box cxNom: kAllCertificates, then each
// distinct certificate number of the kind's tables in order, without the
// blanks around it (a number stored as "  Д-1" is "Д-1", listed once). The ministry's
// register gathers the numbers and dates of its annual notices, monthly
// notices and changes into "DvdTmp.Dbf", a copy of the template "ZDvd.Dbf"
// made anew each time; the main spending unit's register takes those of its
// change table. Throws when a table cannot be read or the template is
// missing.
QStringList certificateList(ChangeRegister &reg);

} // namespace estimate_change_registers
