#pragma once

class QString;

namespace data {
class Money;
}

namespace common {

struct Settings;

// Amounts as text and in words.

// "### ### ### ### ##0.00" when SumK is "коп.", else "### ### ### ### ##0".
QString SumMask(const Settings &settings);
// The amount by SumMask through data::NumberFormat: groups of three digits
// separated by one blank, no leading blanks, "-" before the first digit,
// rounded half away from zero.
QString FormatSum(data::Money amount, const Settings &settings);
// The amount in Ukrainian words, hryvnias and kopecks: "Два мільйони ... грн. 05 коп.".
// Throws qz::Error for an amount below zero once rounded to kopecks.
QString MoneyToWords(data::Money amount);

} // namespace common
