#pragma once

// Helpers of the document prints; not public API.

#include <QString>

namespace payment_documents::printing {

// The trimmed text after its first `width` characters, when it is longer and
// has no blank among them: those characters, a blank and at most `rest` of
// the following ones; otherwise the trimmed text.
QString breakLongWord(const QString &text, int width, int rest);

} // namespace payment_documents::printing
