/*
 * Turns amounts of money into the text the plan forms print, choosing between whole and
 * two-decimal masks by the amount itself or by the SumK setting.
 */
#include "period_plans/prints/planamounts.h"

#include "common/amounts.h"
#include "common/certificateprint.h"
#include "common/settings.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"

namespace period_plans {

namespace {

// Every group of three separated, however many digits the amount has.
const QString kWhole = QStringLiteral("#,##0");

} // namespace

QString wholeOrFractional(const data::Money &amount)
{
    // Compared at two decimals: 1500.50 differs from its whole rounding and prints with kopecks,
    // while 1500.004 gives 1500 both ways and prints whole.
    const bool whole = amount.rounded(0) == amount.rounded(2);
    return data::NumberFormat::parse(whole ? kWhole : QStringLiteral("#,##0.00")).apply(amount);
}

QString individualPlanAmount(const common::Settings &settings, const data::Money &amount)
{
    if (settings.SumK == u"коп.")
        return wholeOrFractional(amount);
    return data::NumberFormat::parse(kWhole).apply(amount);
}

QString changeCertificateAmount(const common::Settings &settings, const data::Money &amount)
{
    return common::certificateAmount(settings, common::SumMask(settings), amount);
}

} // namespace period_plans
