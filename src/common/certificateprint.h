#pragma once

// What the certificate and register prints of several subsystems share: the
// texts of amounts by SumMask, the names of the main spending unit and of a
// regional office as the official forms print them. No widgets.

#include "common/codenames.h"
#include "platform/report/report.h"

#include <QString>

namespace common {

class Tdm;
struct Settings;

// The text of an amount by SumMask; nothing when `blankZero` and the amount
// shows as zero by the mask.
QString sumText(const Settings &settings, const data::Money &amount, bool blankZero);
// Engine sums by SumMask, zero included.
report::Formatter sumFormatter(const Settings &settings);

// Where the title of a consolidated form puts the main spending unit: its
// name from `left` to `right` under the element "year", a rule and the
// caption under the name, "(грн)" at the right under the caption.
struct MainUnitPlace {
    double left;
    double right;
    double row;
    double captionRow;
    double points;
    MainUnitNameRule rule;
};
void addMainUnitName(report::Band &title, Tdm &dm, const MainUnitPlace &place);

// The name of the regional office `utrv` (district 0) in dm.dxMemR_Utrv;
// nothing when the table is closed or holds no such office.
QString regionalOfficeName(const Tdm &dm, qint64 utrv);

} // namespace common
