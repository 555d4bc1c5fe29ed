#pragma once

#include "documentwindows/editortotals.h"

#include "platform/data/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace estimate_change_editors {

// A received notice is keyed by the budget's kind, not by its classifier as
// a change line is: a local budget (BudgetKind "МБ") by the functional code
// KFK, storing KPK 0; the state budget by the programme code KPK, storing
// KFK 0. The register removes notices by the codes they were stored with.
bool noticeByFunction(const common::Tdm &dm);

// SK of a notice line of the kind of schedule (1 assignments, 2 credits
// granted, 3 credit repayment): annual 10, 20, 21; monthly 11, 22, 24 for
// the general fund and 12, 23, 25 for the special one.
int annualNoticeSk(int kind);
int monthlyNoticeSk(int kind, bool specialFund);
// The notice editors' captions by kind ("Довідка про зміни річного розпису
// асигнувань").
QString annualNoticeCaption(int kind);
QString monthlyNoticeCaption(int kind);

inline constexpr const char16_t *kNoEntryDate = u"Не вказано дату вводу довідки!";

// A notice line as its editor shows it: the texts of its boxes, the dates,
// and the amounts in thousands by field name.
struct NoticeInput {
    QString BUDGET, KVK, SK;
    QString NMIN;
    QDate DTSP, DATVV;
    QString KPK, KFK, KEKV;
    std::vector<std::pair<QString, data::Money>> amounts;
};

// The check of a notice line at its save (CheckRow): the code in use (KPK,
// or KFK of a local budget) and KEKV present, and in their dictionaries
// (dm.dxMemR_ZPP, dm.dxMemR_ZPF, dm.dxMemR_ZPK) though their boxes were not
// left; then the number present and at most 15 characters, the notice date
// and the entry date present. The texts are trimmed in `input`, for the
// window to put back. Returns the refusal (common::CollectedErrors), empty
// when the line may be written. Notices add up: a line another one repeats
// is written too.
QString CheckNotice(common::Tdm &dm, NoticeInput &input);

// Sets the fields of the current row of a notice sheet (dm.dxMemDvdrv_gg,
// dm.dxMemDvdmv_gg) from a checked line: the code not in use 0.
void fillNoticeRow(const common::Tdm &dm, data::MemTable &rows, const NoticeInput &input);

// The notice totals by the number within the departmental code: annual
// SUTVG and SUTVSG of any SK ("qrZvZS_kvk", "qrZvSS_kvk"); monthly SUTVR of
// the SK of the fund ("qrZvZS_kvk").
std::vector<documentwindows::EditorTotals::Spec> annualNoticeTotals();
std::vector<documentwindows::EditorTotals::Spec> monthlyNoticeTotals();

} // namespace estimate_change_editors
