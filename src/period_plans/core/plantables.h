#pragma once

#include <QString>

namespace common {
class Tdm;
}
namespace dbf {
struct FieldList;
}

namespace period_plans {

// The year tables of the period plans in the program folder, named by the
// working year (characters 3 and 4 of dm.settings.OnYear, never the clock).
inline constexpr const char *kPlanOfUsePrefix = "Pvdb_";
inline constexpr const char *kPlanChangePrefix = "Zmpv_";

// The plan-of-use and the change table as the statements' texts name them,
// replaced by the working year's (common::setYearTableLine).
inline const QString kPlanOfUsePlaceholder = QStringLiteral("Pvdb_gg.dbf");
inline const QString kPlanChangePlaceholder = QStringLiteral("Zmpv_gg.dbf");

// "Pvdb_26.dbf" and "Zmpv_26.dbf" in the working year 2026.
QString planOfUseTable(const common::Tdm &dm);
QString planChangeTable(const common::Tdm &dm);

// Makes the empty year table `name` of the program folder from `layout`
// through TDBF (the fields in order, the language byte 0x57; the file is
// written beside and renamed into place), when the folder holds no file of
// that name in any letter case; an existing file is used as it is, whatever
// its fields. True when the table was made. A failure of the component
// throws its common::ED and leaves no table.
//
//     makePlanTable(dm, planOfUseTable(dm), common::PlanOfUseFieldList());
bool makePlanTable(const common::Tdm &dm, const QString &name, const dbf::FieldList &layout);

} // namespace period_plans
