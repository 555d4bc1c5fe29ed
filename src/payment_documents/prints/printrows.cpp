/*
 * Splits a text whose first `width` characters hold no blank; with 20 and 30 the split text has at
 * most 51 characters.
 */
#include "payment_documents/prints/printrows_p.h"

namespace payment_documents::printing {

QString breakLongWord(const QString &text, int width, int rest)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= width || trimmed.left(width).contains(QLatin1Char(' ')))
        return trimmed;
    return trimmed.left(width) + QLatin1Char(' ') + trimmed.mid(width, rest);
}

} // namespace payment_documents::printing
