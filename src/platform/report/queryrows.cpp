/*
 * Runs a query for a report and turns an empty result away before any layout, since layOut throws
 * for a run without rows.
 */
#include "platform/report/queryrows.h"

#include "platform/report/report.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"

#include <memory>

namespace report {

bool openRows(sql::Query &query, Report &report)
{
    // Closed first, so that a query already open is opened anew.
    query.close();
    query.open();
    if (query.rowCount() == 0) {
        query.close();
        return false;
    }
    report.setRows(std::shared_ptr<sql::RowSource>(sql::rowSourceOf(query)));
    return true;
}

std::optional<LaidOutDocument> layOutRows(sql::Query &query, Report &form)
{
    if (!openRows(query, form))
        return std::nullopt;
    LaidOutDocument document = layOut(form);
    query.close();
    return document;
}

} // namespace report
