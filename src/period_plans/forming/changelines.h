#pragma once

#include "period_plans/forming/combinationrows.h"

#include "common/documents/leftoutcodes.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace period_plans {

// A certificate of changes of one spending unit as the pick list gives it:
// its number, date, row code and unit.
struct PlanChangeCertificate {
    QString nom;
    QDate dat;
    int sk = 0;
    int kpol = 0;
};

// Shows the certificates and leaves the table on the chosen row, as
// dictionaries::PickNDovKpol does; dm.PickConfirmed tells whether one was.
using CertificatePicker = std::function<QString(common::Tdm &, data::MemTable &)>;

// qrSelNdKpol: the certificates of the change table `table` with the row
// code `sk1` or `sk2` (one row per certificate, date, row code and unit,
// ascending), with the unit's name Npor of "Fpo.dbf" by its office, empty
// when "Fpo.dbf" has none, shown by `pick`. The row chosen, none when the
// list is closed without a choice. Throws when the table cannot be read.
std::optional<PlanChangeCertificate> pickPlanChangeCertificate(common::Tdm &dm, const QString &table, int sk1, int sk2,
                                                               const CertificatePicker &pick);

// The change rows of `certificate` in `table`: its row code, its number
// (trimmed, matched exactly) and its unit.
LivePlanRows certificateRows(const QString &table, const PlanChangeCertificate &certificate);

// The yearly changes of one combination of a certificate into "ZmvriTmp.Dbf"
// (an empty copy of "Zzmpvri.Dbf") for its certificate: "Klstt.Dbf" copied
// from NDI when newer or missing; the sums of every stored row of the
// combination into "ZmvriTm.Dbf" (from "Zzmpvri.Dbf"); from them the
// indicator lines, the total line carrying the certificate's NOMR and DATR.
// Without rows the table stays empty. Throws what the copies and statements
// throw.
void formYearlyChangeLines(common::Tdm &dm, const QString &table, const PlanChangeCertificate &certificate,
                           const PlanCombination &combination);

// The monthly changes of one combination of a certificate into
// "ZmvmiTmp.Dbf" (an empty copy of "Zzmpvmi.Dbf"): the fixed lines of the
// codes `codes` over every stored row of the combination; gives back the
// codes of its rows it left out. Throws what the copy and the statements
// throw.
documents::LeftOutCodes formMonthlyChangeLines(common::Tdm &dm, const QString &table,
                                               const PlanChangeCertificate &certificate,
                                               const PlanCombination &combination, const std::vector<int> &codes);

} // namespace period_plans
