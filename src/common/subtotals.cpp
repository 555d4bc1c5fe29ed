/*
 * Builds both sides of a LIKE filter on Kpk, each padded to seven digits so that positions match.
 */
#include "common/subtotals.h"

#include <QString>

namespace common {

QString subtotalPrefix(qint64 kpk, int positions)
{
    return QString::number(kpk).rightJustified(7, u'0').left(positions) + u'%';
}

QString subtotalCondition(QStringView pattern)
{
    return QStringLiteral("printf('%07d', Kpk) like ").append(pattern);
}

} // namespace common
