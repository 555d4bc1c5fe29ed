#pragma once

#include <QString>

class QDate;
class QVariant;

namespace data {
class Money;
}

namespace estimate_change_editors {

// What the deviation protocols print of a row of their work tables, apart
// from the reports. A row whose KPOL is 0 (or blank) is the notice's own;
// every other row is a change entered under the notice's number and date.

// "Довідка Мінфіну" for the notice's row, "Зміни згідно довідки" for a change.
QString rowKindText(const QVariant &kpol);

// A row's part in a deviation (the notice minus its changes): the notice's
// amount as it is, a change's negated.
data::Money deviationPart(const QVariant &kpol, const QVariant &amount);

// "довідка № 12 від 05 березня 2025р.": the number as the table keeps it
// (right-trimmed), the day in two digits, the month in the genitive.
QString noticeLine(const QVariant &number, const QDate &date);

// The fund a monthly notice's row code names: "загального фонду державного
// бюджету" for 11, 22 and 24, else "спеціального фонду державного бюджету"
// (a local budget's notice reads so too).
QString fundLine(qint64 sk);

} // namespace estimate_change_editors
