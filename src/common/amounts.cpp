/*
 * Turns money into print text, either as digits under a mask that shows or hides kopecks according
 * to the settings, or as Ukrainian words. For words the amount is first rounded to two decimals as
 * text, and its integer digits are cut into groups of three from the right. Each nonzero group
 * goes through triadWords, which picks the gender and the scale form, and the results are joined
 * with the highest group first.
 */
#include "common/amounts.h"

#include "common/settings.h"
#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"

#include <QString>
#include <QStringList>

namespace common {

QString SumMask(const Settings &settings)
{
    return settings.SumK == u"коп." ? QStringLiteral("### ### ### ### ##0.00") : QStringLiteral("### ### ### ### ##0");
}

QString FormatSum(data::Money amount, const Settings &settings)
{
    return data::NumberFormat::parse(SumMask(settings)).apply(amount);
}

namespace {

// Word tables of the amount in words, indexed by the digit; every word ends
// with a blank.
constexpr QStringView kFeminineUnits[10] = {
    u"", u"одна ", u"дві ", u"три ", u"чотири ", u"п'ять ", u"шість ", u"сім ", u"вісім ", u"дев'ять ",
};
constexpr QStringView kMasculineUnits[10] = {
    u"", u"один ", u"два ", u"три ", u"чотири ", u"п'ять ", u"шість ", u"сім ", u"вісім ", u"дев'ять ",
};
constexpr QStringView kTeens[10] = {
    u"",
    u"одинадцять ",
    u"дванадцять ",
    u"тринадцять ",
    u"чотирнадцять ",
    u"п'ятнадцять ",
    u"шістнадцять ",
    u"сімнадцять ",
    u"вісімнадцять ",
    u"дев'ятнадцять ",
};
constexpr QStringView kTens[10] = {
    u"",           u"десять ",    u"двадцять ", u"тридцять ",   u"сорок ",
    u"п'ятдесят ", u"шістдесят ", u"сімдесят ", u"вісімдесят ", u"дев'яносто ",
};
constexpr QStringView kHundreds[10] = {
    u"",         u"сто ",     u"двісті ", u"триста ",   u"чотириста ",
    u"п'ятсот ", u"шістсот ", u"сімсот ", u"вісімсот ", u"дев'ятсот ",
};
// By triad (0 units ... 4 trillions) and form: after a final 1, after a final
// 2 to 4, otherwise.
constexpr QStringView kScales[5][3] = {
    {u"", u"", u""},
    {u"тисяча ", u"тисячі ", u"тисяч "},
    {u"мільйон ", u"мільйони ", u"мільйонів "},
    {u"мільярд ", u"мільярди ", u"мільярдів "},
    {u"трильйон ", u"трильйони ", u"трильйонів "},
};
constexpr int kTriads = 5;

// n must lie in 0 to 999 and triad in 0 to 4, because both lead to table indexes. 342 in triad 1
// gives "триста сорок дві тисячі ".
QString triadWords(int n, int triad)
{
    const int h = n / 100;
    const int b = n % 100;
    const int t = b / 10;
    const int u = b % 10;
    QString words = kHundreds[h].toString();
    // 11 to 19 are single words and take the third scale form: 12 gives "дванадцять тисяч ",
    // although it ends in 2. 10 is not among them and comes from kTens.
    if (b >= 11 && b <= 19) {
        words += kTeens[b - 10];
        words += kScales[triad][2];
        return words;
    }
    words += kTens[t];
    // Hryvnias and thousands are feminine, the higher scales masculine: "дві тисячі" but "два
    // мільйони".
    words += (triad <= 1 ? kFeminineUnits : kMasculineUnits)[u];
    words += kScales[triad][u == 1 ? 0 : (u >= 2 && u <= 4 ? 1 : 2)];
    return words;
}

} // namespace

QString MoneyToWords(data::Money amount)
{
    const QString plain = amount.toString(2); // no sign once it rounds to zero
    if (plain.startsWith(u'-'))
        throw qz::Error(QStringLiteral("Від'ємну суму %1 не можна записати словами").arg(plain));
    const qsizetype point = plain.indexOf(u'.');
    // Money stays below 10^15, so the integer part fits the 15 digits.
    const QString whole = plain.left(point).rightJustified(3 * kTriads, u'0');

    QString words;
    for (int triad = 0; triad < kTriads; ++triad) {
        // 2000015.05 gives 15, 0 and 2 for triads 0, 1 and 2. The zero triad is skipped, or it
        // would leave a bare "тисяч ".
        const int n = QStringView(whole).mid(whole.size() - 3 * (triad + 1), 3).toInt();
        if (n != 0)
            words.prepend(triadWords(n, triad));
    }
    // With no whole hryvnias, 0.05 becomes "Нуль грн. 05 коп.".
    if (words.isEmpty())
        words = QStringLiteral("нуль ");
    words += QStringLiteral("грн. ") + plain.mid(point + 1) + QStringLiteral(" коп.");
    words[0] = words[0].toUpper();
    return words;
}

} // namespace common
