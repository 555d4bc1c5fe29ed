#pragma once

#include <QString>

class QDate;
class QVariant;

namespace data {
class Money;
}

namespace distributions {

// The value rules of the distribution and order prints, each from the
// values of one row of an exchange file (a field the file lacks reads as a
// null).

// The code's digits left-filled with "0" to `width`; a longer code unchanged.
QString zeroFill(const QVariant &code, int width);

// KPK filled to seven digits, or only its last four when the third is "0"
// (813 prints "0813", 1200180 "0180", 1010180 unchanged).
QString programmeCode(const QVariant &kpk);

// The fund as "Код коштів" prints it: 1 → "0", 6 and 7 → "1", any other
// unchanged.
QString printedFund(const QVariant &sk);

// The account trimmed, unless it is null, blank or "0": then the IBAN
// trimmed (NLSK else IBANK, NLSA else IBANA).
QString accountOrIban(const QVariant &account, const QVariant &iban);

// UTRV × 100 + VTRV.
qint64 territoryCode(const QVariant &utrv, const QVariant &vtrv);

// The name of a territory group: at network level "2" or "3" NRA, or NOB
// when NRA is blank, through FixUkrLettersPrint; at any other level NOB as
// it is.
QString territoryName(const QString &cxRiv, const QVariant &nra, const QVariant &nob);

// "05 березня 2026 р."; nothing for no date.
QString dateText(const QDate &date);
// "від 05 березня 2026 року № 3"; nothing for no date.
QString distributionDateLine(const QDate &date, const QVariant &nrgl);

// The amount in words as the forms write it: MoneyToWords, a negative
// amount as "Мінус " and the words of its absolute value.
QString wordsOf(data::Money amount);

// The order's fund line and the head of its account column by the first
// row's Sk: 6 to 9 the special fund's line, any other the general fund's;
// 0 and 1 the head of the general account, any other the special one's.
QString orderFundLine(const QVariant &sk);
QString orderAccountHead(const QVariant &sk);

} // namespace distributions
