#pragma once

#include <QStringList>

namespace estimate_change_registers {

class ChangeRegister;

// The items of the certificate box cxNom: kAllCertificates, then each
// distinct certificate number of the kind's tables in order, without the
// blanks around it (a number stored as "  Д-1" is "Д-1", listed once). The ministry's
// register takes the numbers of its annual notices, monthly notices and
// changes, the main spending unit's register those of its change table, each
// read from the year table itself: a number of a field another program
// widened is listed whole.
// Throws when a table cannot be read.
QStringList certificateList(ChangeRegister &reg);

} // namespace estimate_change_registers
