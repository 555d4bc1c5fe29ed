#include "common/subtotals.h"

#include <QString>

namespace common {

QString subtotalPrefix(qint64 kpk, int positions)
{
    QString prefix = QString::number(kpk).rightJustified(7, u' ').left(positions);
    prefix.remove(u' ');
    return prefix + u'%';
}

} // namespace common
