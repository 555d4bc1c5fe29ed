#pragma once

#include "platform/report/pages.h"

#include <optional>

namespace sql {
class Query;
}

namespace report {

class Report;

// Opens the query and gives its rows to the report; false, with the query
// closed, when it returns none.
bool openRows(sql::Query &query, Report &report);
// The pages of the form over the rows of the query, which is closed again;
// nothing when it returns none.
std::optional<LaidOutDocument> layOutRows(sql::Query &query, Report &form);

} // namespace report
