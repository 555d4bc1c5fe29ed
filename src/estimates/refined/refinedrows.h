#pragma once

#include "platform/report/pages.h"
#include "platform/report/report.h"
#include "platform/ui/reportpreview.h"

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

// The pages of a refined estimate form by layOutRefinedRows: the rows of the
// general and special fund (Sutvg, Sutvsg), with the level of the spending
// unit (Srk) when `withLevel`, each with its unit's name in the network of
// its office and its office's name, ordered by `order` (the ORDER BY list).
std::optional<report::LaidOutDocument> layOutRefinedEstimate(common::Tdm &dm, int kind, bool withLevel,
                                                             const QString &order, report::Report form);

// The texts the refined forms' preview shows for no rows and for a failure.
ui::FormTexts refinedFormTexts();

} // namespace estimates
