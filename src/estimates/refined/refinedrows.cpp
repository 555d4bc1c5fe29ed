#include "estimates/refined/refinedrows.h"

#include "estimates/refined/refinedforming.h"

#include "common/documents/officialforms.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/report/queryrows.h"
#include "platform/sql/query.h"

namespace estimates {

namespace {

// The row code of the refined table's annual rows of the kind of schedule.
int annualCode(int kind)
{
    return kind == 1 ? 10 : kind == 2 ? 20 : 21;
}

} // namespace

std::optional<report::LaidOutDocument> layOutRefinedRows(common::Tdm &dm, int kind, const QString &statement,
                                                         report::Report form)
{
    const documents::OfficeDictionaryCopy offices(dm, true);
    sql::Query query(&dm.ADOConnection2, QStringLiteral("qrUZvdb"));
    query.setSql(statement);
    common::setYearTableLine(query, QStringLiteral("UZvdb_gg.dbf"), refinedTableName(dm, kind));
    query.setParameter(u"paSk", annualCode(kind));
    return report::layOutRows(query, form);
}

} // namespace estimates
