#pragma once

#include "platform/report/pages.h"
#include "platform/report/report.h"

#include <QString>

#include <optional>

namespace common {
class Tdm;
}

namespace estimates {

// The pages of a form of the refined estimate: `form` over the rows that
// `statement` reads from "UZvdb_gg.dbf", the refined table of the kind of
// schedule (1 to 3), with the kind's annual code as :paSk, while a fresh
// copy of the office dictionary is at hand; nothing when there is no row.
std::optional<report::LaidOutDocument> layOutRefinedRows(common::Tdm &dm, int kind, const QString &statement,
                                                         report::Report form);

} // namespace estimates
