/*
 * Maps a DK to its distribution kind and reads the fund code from the header text.
 */
#include "distributions/core/distributionregister.h"

namespace distributions {

DistributionKind kindOfDk(int dk)
{
    switch (dk) {
    case 0:
        return DistributionKind::Allocations;
    case 30:
        return DistributionKind::Transfers;
    default:
        return DistributionKind::Crediting;
    }
}

DistributionRegister::DistributionRegister(common::Tdm &dm)
    : m_dm(&dm)
{
}

int DistributionRegister::fundCode() const
{
    const QString text = fund.trimmed();
    // Only one character is read, so "1-Загальний фонд" gives 1; a first character that is no
    // digit gives 0.
    return text.isEmpty() ? 0 : text.left(1).toInt();
}

} // namespace distributions
