#pragma once

#include "platform/core/error.h"

namespace data {

// A misuse of a MemTable or a value that does not convert to its field. The
// message names the table and, where there is one, the field and the value.
class MemTableError : public qz::Error {
public:
    using qz::Error::Error;
};

} // namespace data
