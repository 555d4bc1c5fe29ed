#pragma once

#include "platform/report/pages.h"
#include "platform/report/report.h"

#include <optional>

namespace common {
class Tdm;
struct Settings;
} // namespace common

namespace estimate_change_editors {

// The protocols of deviations of changes from a received notice, read from
// the work table the ministry register's check has just filled on the
// program-folder connection: the notice's rows (KPOL 0) and the change rows
// of its number and date, a group per programme, functional and economic
// code (the codes as stored), and per group and for the whole protocol the
// deviation, the notice minus its changes. Under "ПКВМБ" in a local budget
// a notice is keyed by KFK and its changes by KPK, so a group is the
// economic code alone. Amounts print whole in groups of three digits, or
// with the setting BudgetKind "МБ" as "0.00"; column 4 is KFK under
// "ТКВМБ", otherwise KPK, as stored. The totals are the run's own: a run
// that failed leaves nothing for the next.
//
// TfrmChZmDovRPr over "ZmChRTmp.dbf" (A4 portrait, zoom 80): the general
// and special fund of the annual row codes.
report::Report annualDeviationProtocol(const common::Settings &settings);
// TfrmChZmDovMPr over "ZmChMTmp.dbf" (A4 landscape, zoom 80): the year and
// the twelve months, odd months above even ones. The year of a detail line
// prints also when 0. The group deviations of the state budget print the
// year and March in groups of three digits, the other months as "0"; a
// local budget's print all thirteen as "0.00", as its summary does.
report::Report monthlyDeviationProtocol(const common::Settings &settings);

// The pages of the protocols without the preview, or nothing when the work
// table has no row; they throw what reading the table throws.
std::optional<report::LaidOutDocument> layOutChZmDovRPr(common::Tdm &dm);
std::optional<report::LaidOutDocument> layOutChZmDovMPr(common::Tdm &dm);

// The previews: "Інформація відсутня !" for no row, any failure as the
// message "Неможливо загрузити файл\r помилкова структура або невірні дані!".
void ShowChZmDovRPr(common::Tdm &dm);
void ShowChZmDovMPr(common::Tdm &dm);

} // namespace estimate_change_editors
