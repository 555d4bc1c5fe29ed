#pragma once

#include <functional>

namespace data {
class MemTable;
}

namespace estimate_change_registers {

// Lets the user mark the certificates of a list (OP 4): true when the list
// was confirmed. The registers give dictionaries::PickNDovW.
using CertificateMarker = std::function<bool(data::MemTable &list)>;

} // namespace estimate_change_registers
