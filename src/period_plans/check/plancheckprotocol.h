#pragma once

#include "platform/report/pages.h"
#include "platform/report/report.h"

#include <QString>

#include <optional>

namespace common {
class Tdm;
struct Settings;
} // namespace common
namespace data {
class Money;
}

namespace period_plans {

// How the protocol prints an amount: with the setting BudgetKind "МБ" as
// "0.00"; otherwise as the plan forms' wholeOrFractional: whole in groups of
// three digits however many, or with two decimals when it has kopecks, so
// that a deviation of a kopeck never reads 0.
QString planCheckAmountText(const data::Money &amount, const common::Settings &settings);

// TfrmPvZfCheckPr, "ПРОТОКОЛ відхилень" of the yearly plan of use from the
// monthly one in the general fund (A4 portrait, zoom 80), over the rows of
// qrSelChKekv: per BUDGET, UTRV, KPOL, KPK, KFK, KEKVB, KEKVR (VTRV the
// highest) the yearly amount SUTVGR_, the monthly SUTVRR_ and their
// difference; a row prints only when the difference is not 0, the three
// totals count every row. The programme column is KFK under the
// classification "ТКВМБ", KPK otherwise (a blank one as 0).
report::Report planCheckProtocol(const common::Settings &settings);

// The protocol over "ZpvChTmp.Dbf" as the check has just filled it, ordered
// by its key; nothing when the table has no row. Throws what reading the
// table throws.
std::optional<report::LaidOutDocument> layOutPvZfCheckPr(common::Tdm &dm);

// The preview of the general fund's protocol: "Інформація відсутня !" for
// no row, any failure as the message "Неможливо загрузити файл\r помилкова
// структура або невірні дані!".
void ShowPvZfCheckPr(common::Tdm &dm);

} // namespace period_plans
