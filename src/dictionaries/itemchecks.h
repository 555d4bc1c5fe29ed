#pragma once

// Not public: small pieces the descriptions of dialog-edited dictionaries
// share.

#include "dictionaries/dictionarydescription.h"

namespace dictionaries {

// A check refusing a field that is empty after its leading blanks.
ItemCheck requiredField(const QString &field, const QString &message, bool stop = true);
// A check refusing a value that is null or blank.
ValueCheck requiredValue(const QString &message);

// A digits-only edit of at most 7 characters; with `minLength`, fewer
// characters show `shortMessage` when the edit is left.
ItemEdit codeEdit(const char *name, const char *field, const QString &label, int minLength = 0,
                  const QString &shortMessage = QString());
// A text edit of at most `maxLength` characters.
ItemEdit textEdit(const char *name, const char *field, const QString &label, int maxLength);

} // namespace dictionaries
