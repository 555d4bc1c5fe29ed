#pragma once

#include "period_plans/planfixture.h"

#include "period_plans/core/planregister.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class QLineEdit;

namespace plantests {

// Types `text` into `box` and leaves it for the next field, as a user does:
// the checks of the field left before and of `box` run.
void enter(QLineEdit *box, const QString &text);

// A state budget of KVK 350 (classifier "ДБ") at network level 2 of office
// 26, whose network holds recipients 123 (VTRV 1) and 350022 (VTRV 3);
// office 27 holds 350031 (VTRV 5) alone; each recipient is named
// "Одержувач " and its code. The dictionaries know KPK 3501010
// and 3501020, KFK 10116, the yearly KEKV 2210, 2240 and 2282, offices 26 and
// 27. The plan-of-use table holds, under KEKVB 2281, recipient 123 of KPK
// 3501010: KEKV 2210 of SK 10 with 100 and 40, KEKV 2240 of SK 20 with 30, a
// monthly row of SK 11 with 50 a year; and recipient 350022 of KPK 3501020,
// KEKV 2240 of SK 10 with 200. The rows of KEKVB 2281 are loaded into the
// working table, the register's box holds 2281.
class YearlyFolder {
public:
    // `storedRows` false: the plan-of-use table holds no row.
    explicit YearlyFolder(bool storedRows = true);
    // The plan-of-use table holds `rows` instead, those `deletedRows` lists
    // carrying the deletion mark.
    YearlyFolder(const std::vector<fixtures::Row> &rows, const std::vector<int> &deletedRows);

    common::Tdm &dm() { return folder.dm(); }
    // Makes the working row of KEKV `kekv` and SK `sk` current.
    void goToRow(qint64 kekv, qint64 sk);

    PlanFolder folder;
    period_plans::PlanRegister reg{folder.dm(), period_plans::PlanTable::PlanOfUse,
                                   [] { return QStringLiteral("2281"); }};
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
};

} // namespace plantests
