#pragma once

#include "platform/core/error.h"

namespace dbf {

// Every failure of the DBF layer: a malformed file, a value that does not fit
// its field, a failed read, write or lock. The message names the file and,
// where there is one, the record and the field.
class DbfError : public qz::Error {
public:
    using qz::Error::Error;
};

} // namespace dbf
