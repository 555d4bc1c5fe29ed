#pragma once

#include "platform/data/money.h"

#include <QString>

#include <vector>

namespace report {
class Report;
}

namespace documents {

// A code the fixed lines of a form have no line for, and the year's sum of
// the rows at that code the form leaves out.
struct LeftOutCode {
    qint64 code = 0;
    data::Money amount;

    friend bool operator==(const LeftOutCode &, const LeftOutCode &) = default;
};
using LeftOutCodes = std::vector<LeftOutCode>;

// Adds the amount of a row at `code` to that code's entry; the codes stay
// ascending.
void addLeftOut(LeftOutCodes &codes, qint64 code, const data::Money &amount);

// What a form says under its table of the rows it left out, e.g.
// "Не включено до форми (у формі немає рядків цих кодів): 2210 — 252 120.00
// грн"; empty for none.
QString leftOutText(const LeftOutCodes &codes);

// Prints that text under the form's table, before its summary, in a box
// `width` mm wide; no band for none.
void addLeftOutNote(report::Report &form, const LeftOutCodes &codes, double width);

} // namespace documents
