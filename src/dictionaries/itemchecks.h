#pragma once

// Not public: small pieces the descriptions of dialog-edited dictionaries
// share.

#include "dictionaries/dictionaryspec.h"

namespace dictionaries {

// A check refusing a field that is empty after its leading blanks.
ItemCheck requiredField(const QString &field, const QString &message, bool stop = true);
// A check refusing a value that is null or blank.
ValueCheck requiredValue(const QString &message);

} // namespace dictionaries
