#pragma once

#include "common/yearrowkey.h"
#include "platform/data/money.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace documentwindows {

// What a year-table row editor shows, as the texts of its code fields and
// the amounts it writes, by field name.
struct YearRowInput {
    QString SK, BUDGET, KVK, KPK, KFK, UTRV, KPOL, SRK, KEKV;
    std::vector<std::pair<QString, data::Money>> amounts;
};

// The stored row an edit started from: its key and its record number.
struct EditedRow {
    common::YearRowKey key;
    qint64 recordNumber = 0;
};

// A network of an office that cannot be read.
inline constexpr const char16_t *kNetworkUnreadable = u"Неможливо загрузити файл \rпомилкова структура";

// The wordings of the duplicate message by editor.
inline constexpr const char16_t *kAnnualDuplicate = u" показники кошторису раніше внесені в базу!";
inline constexpr const char16_t *kPlanDuplicate = u" показники місячного плану раніше внесені в базу!";

// Trims the code `text` and adds `empty` when it is empty, or `unknown` when
// `field` of `table` does not hold it.
void checkCode(QStringList &failures, QString &text, const QString &empty, const data::MemTable &table,
               const QString &field, const QString &unknown);

// The code items of a row check, in this order: the programme code (KFK for
// "ТКВМБ", else KPK) present and in its dictionary, KEKV, UTRV, KPOL in the
// network of the office (reloaded into dm.dxMemR_FPO), the level. Codes are
// trimmed and KPOL stripped of blanks in `input`, for the window to put back.
QStringList codeRefusals(common::Tdm &dm, YearRowInput &input);

// An item for each amount its field of `widthOf(field)` characters with two
// decimals cannot hold.
QStringList capacityRefusals(const std::vector<std::pair<QString, data::Money>> &amounts,
                             const std::function<int(const QString &)> &widthOf);

// The row check of the year-table row editors (CheckRow), run by their save
// whether or not the fields were left: the codes in use present and in
// their dictionaries (dm.dxMemR_ZPP, dm.dxMemR_ZppMb or dm.dxMemR_ZPF by the
// classifier, dm.dxMemR_ZPK, dm.dxMemR_Utrv, the network of the office,
// reloaded into dm.dxMemR_FPO), the level, no other row of the year table
// with the same key (KPOL, UTRV, KPK, KFK, KEKV, SK; the edited row itself
// left out, looked up only for a new row or a changed key), and every
// amount within its field. Codes are trimmed and KPOL stripped of blanks in
// `input`, for the window to put back. Returns the refusal
// (common::CollectedErrors), empty when the row may be written.
QString CheckRow(common::Tdm &dm, const QString &yearTable, YearRowInput &input, const std::optional<EditedRow> &edited,
                 const char16_t *duplicateWording);

// The width of an amount field of a year table's row: 17 for the totals
// (SUTVG, SUTVSG, SUTVS, SUTVD, SUTVI, SUTVR), 15 for the others.
int amountWidth(const QString &field);

// The totals of an annual row from their parts, as stored: SUTVS of
// S101..S104, SUTVD of S201..S205 with S204 as the 0 it is stored as, SUTVSG
// of SUTVS, SUTVD and SUTVI. The amounts missing read 0.
struct AnnualSums {
    data::Money SUTVS, SUTVD, SUTVSG;
};
AnnualSums annualSums(const std::vector<std::pair<QString, data::Money>> &amounts);
// SUTVR of a plan row: the sum of the twelve months.
data::Money planYearTotal(const std::vector<std::pair<QString, data::Money>> &amounts);

} // namespace documentwindows
