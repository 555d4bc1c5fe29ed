#pragma once

#include <QStringList>
#include <QtGlobal>

namespace common {

// The kinds of schedule the estimate and change registers work on, by
// number: 1 assignments, 2 credits granted, 3 credit repayment.

// The items of a register's kind box cxNrgl, in order (the third with its
// blank).
const QStringList &kindItems();

// The kind of a kind box text: its first character as a number. Throws
// qz::Error when that is not 1, 2 or 3.
int kindOfText(const QString &text);

// The fund a row code (SK) of the change tables is of, as a list of
// certificates names it: a monthly row's one fund (11, 22, 24 "загальний";
// 12, 23, 25 "спеціальний"); an annual row (10, 20, 21) carries both
// ("загальний і спеціальний"); any other code is shown as it is.
QString fundOfRowCode(qint64 sk);

// The row codes of the year tables: an annual row (10, 20, 21, one per kind
// of schedule), a monthly row (11, 12, 22 to 25, each kind's two funds).
bool isAnnualRowCode(qint64 sk);
bool isMonthlyRowCode(qint64 sk);

// The row codes of a kind of schedule (1 to 3): the annual estimate and the
// plans of the general and the special fund (1: 10, 11, 12; 2: 20, 22, 23;
// 3: 21, 24, 25).
struct KindCodes {
    int annual;
    int generalPlan;
    int specialPlan;
};
KindCodes kindCodes(int kind);

// The kind of schedule a row code is of (kindCodes); 0 for any other code.
int kindOfRowCode(qint64 sk);

} // namespace common
