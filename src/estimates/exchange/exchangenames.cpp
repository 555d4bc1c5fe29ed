/*
 * Composes the file names of the estimate exchange from the kind's prefix, the year and a KPOL.
 */
#include "estimates/exchange/exchangenames.h"

#include "common/textroutines.h"
#include "common/yeartables.h"

namespace estimates {

ExchangeFileNames exchangeFileNames(int kind, const QString &onYear, qint64 kpol)
{
    // Kinds count from 1, the prefixes from 0.
    const QString prefix = QLatin1String(common::kEstimatePrefixes.at(kind - 1));
    const QString unit = QString::number(kpol);
    const QString yearPart = prefix + common::YearSuffix(onYear);
    // Only the split file pads KPOL: 123 becomes 000123 there and stays 123 in the work and export
    // names. The backup name does not use KPOL.
    return {
        .workFile = QStringLiteral("f") + prefix + unit + QStringLiteral(".dbf"),
        .exportName = prefix + unit + QStringLiteral(".dbf"),
        .backup = yearPart + QStringLiteral(".bak"),
        .splitFile = yearPart + QLatin1Char('_') + unit.rightJustified(6, QLatin1Char('0')) + QStringLiteral(".dbf"),
    };
}

} // namespace estimates
