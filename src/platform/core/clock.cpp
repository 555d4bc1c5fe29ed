/*
 * Gives the current moment or the one a test has fixed; an invalid QDateTime in the single
 * function-local static means the system clock is used.
 */
#include "platform/core/clock.h"

#include <QDateTime>

namespace qz {

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime now()
{
    const QDateTime &fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setClockForTesting(const QDateTime &moment)
{
    fixedMoment() = moment;
}

void resetClock()
{
    fixedMoment() = QDateTime();
}

} // namespace qz
