#pragma once

#include <stdexcept>

class QString;

namespace qz {

// Base of every error the program raises. The message is the text shown to the
// user as it stands: it names what failed and where (file, record, field).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString message() const;
};

} // namespace qz
