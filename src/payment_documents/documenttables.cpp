/*
 * Formats numbers as the fixed-width texts the document tables hold.
 */
#include "payment_documents/documenttables.h"

#include "platform/core/error.h"

#include <QString>

namespace payment_documents {

QString NdText(qint64 number)
{
    // Pads on the left with spaces; a number wider than kNdWidth is not cut.
    return QString::number(number).rightJustified(kNdWidth, u' ');
}

QString InstructionRrax(qint64 kpol)
{
    // 12345 becomes "000000012345".
    return QString::number(kpol).rightJustified(12, u'0');
}

QString TwinAccount(const QString &, int)
{
    throw qz::Error(QStringLiteral("TwinAccount: not built yet"));
}

qint64 NextInstructionNumber(sql::Connection &, const QString &)
{
    throw qz::Error(QStringLiteral("NextInstructionNumber: not built yet"));
}

} // namespace payment_documents
