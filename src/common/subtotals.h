#pragma once

#include <QtGlobal>

class QString;

namespace common {

// The LIKE pattern that selects the programme codes of a subtotal: `kpk`
// written right-aligned in 7 positions padded with blanks, its first
// `positions` characters with the blanks removed, then "%". A seven-digit
// code gives its first `positions` digits; a six-digit code, stored without
// its leading zero, one digit fewer. The consolidated formings match it
// against ALLTRIM(STR(Kpk)).
//
//     subtotalPrefix(3501010, 4) == "3501%"
//     subtotalPrefix(611010, 4)  == "611%"
QString subtotalPrefix(qint64 kpk, int positions);

} // namespace common
