#pragma once

#include <QStringList>

namespace common {

// The kinds of schedule the estimate and change registers work on, by
// number: 1 assignments, 2 credits granted, 3 credit repayment.

// The items of a register's kind box cxNrgl, in order (the third with its
// blank).
const QStringList &kindItems();

// The kind of a kind box text: its first character as a number. Throws
// qz::Error when that is not 1, 2 or 3.
int kindOfText(const QString &text);

} // namespace common
