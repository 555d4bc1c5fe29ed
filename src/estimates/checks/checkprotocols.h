#pragma once

#include "estimates/checks/checktables.h"

#include "platform/report/pages.h"

#include <optional>

namespace common {
class Tdm;
}

namespace estimates {

// The protocols of the estimate checks (A4 at zoom 80), each read anew from
// the work table its check has just filled through one grouping query on
// the program-folder connection. Amounts print whole with blanks between
// thousands, or with the setting BudgetKind "МБ" as "0.00"; a line's
// deviation and whether it prints are decided on the exact amounts.
//
// The layOut functions give the pages without the preview, or nothing when
// the query returns no row; they throw what reading the table throws.
//
// TfrmKoshtZfCheckPr, "ПРОТОКОЛ відхилень" of the plan checks over
// "ZZdbchTm.Dbf" (portrait): per BUDGET, UTRV, KPOL, KPK, KFK, KEKVR the
// estimate sum of the fund, the plan and their deviation, a line only when
// the deviation is not 0; the totals count every line.
std::optional<report::LaidOutDocument> layOutKoshtZfCheckPr(common::Tdm &dm, CheckFund fund);
// TfrmRvSfCheckPr, "Протокол відхилення" of the special-fund schedule over
// "ZZrvsfTm.Dbf" (portrait): per KVK and KPK three lines, the schedule, the
// estimate and the deviation in six income-code columns.
std::optional<report::LaidOutDocument> layOutRvSfCheckPr(common::Tdm &dm);
// TfrmRvdbCheckPr, "Протокол відхилень кошторису від розпису" over
// "ZdbATmp.Dbf" (landscape): per BUDGET, KPK, KFK, KEKV, SK the fifteen
// differences, a line when any is not 0; the title shows the budget code and
// KVK of the table's first line by BUDGET, KPK, KEKV, SK.
std::optional<report::LaidOutDocument> layOutRvdbCheckPr(common::Tdm &dm);

// The show procedures: "Інформація відсутня !" without rows, else the
// preview. ShowKoshtZfCheckPr and ShowRvdbCheckPr show any failure as
// "Неможливо загрузити файл\r помилкова структура або невірні дані!";
// ShowRvSfCheckPr throws it to its check.
void ShowKoshtZfCheckPr(common::Tdm &dm, CheckFund fund);
void ShowRvSfCheckPr(common::Tdm &dm);
void ShowRvdbCheckPr(common::Tdm &dm);

} // namespace estimates
