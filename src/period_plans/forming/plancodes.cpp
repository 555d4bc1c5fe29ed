/*
 * Lists the economic codes for which a caller forms one report each, read from the live rows of
 * one row code.
 */
#include "period_plans/forming/plancodes.h"

#include "period_plans/core/plantables.h"

#include "common/formingtables.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

namespace period_plans {

std::vector<int> planCodes(common::Tdm &dm, int sk)
{
    sql::Query qrDiKekvb(&dm.ADOConnection2, QStringLiteral("qrDiKekvb"));
    qrDiKekvb.setSql(QStringLiteral("SELECT DISTINCT kekvb from\n%1\nwhere Sk = :paSk and %2\nORDER BY kekvb")
                         .arg(sql::quoteTableName(planOfUseTable(dm)), common::liveRows()));
    qrDiKekvb.setParameter(u"paSk", sk);
    qrDiKekvb.open();
    // Collected in full before returning, so the caller's loop over the codes does not run inside
    // this query.
    std::vector<int> codes;
    for (qrDiKekvb.first(); !qrDiKekvb.isEof(); qrDiKekvb.next())
        codes.push_back(qrDiKekvb.value(0).toInt());
    return codes;
}

} // namespace period_plans
