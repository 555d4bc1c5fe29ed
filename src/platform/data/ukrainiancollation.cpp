#include "platform/data/ukrainiancollation.h"

#include <QChar>
#include <QStringView>

namespace data {

namespace {

constexpr char16_t kAlphabet[] = u"абвгґдеёєжзиіїйклмнопрстуфхцчшщъыьэюя";
constexpr char16_t kFirstCyrillic = 0x0400;
constexpr char16_t kEndOfBasicCyrillic = 0x0460;

// Weights of the alphabet's letters are 0x400 + position. Lower-case letters
// (what the weights are taken from) never lie below U+0430, so a weight is
// never the code point of another character.
struct Weights {
    char32_t cyrillic[kEndOfBasicCyrillic - kFirstCyrillic]; // U+0400..U+045F, either case
    char32_t ghe;                                            // ґ, Ґ
};

constexpr char32_t alphabetWeight(char16_t lower)
{
    for (int i = 0; kAlphabet[i]; ++i) {
        if (kAlphabet[i] == lower)
            return kFirstCyrillic + char32_t(i);
    }
    return lower;
}

constexpr Weights makeWeights()
{
    Weights weights{};
    for (char16_t c = kFirstCyrillic; c < kEndOfBasicCyrillic; ++c) {
        const char16_t lower = c < 0x0410 ? char16_t(c + 0x50) : c < 0x0430 ? char16_t(c + 0x20) : c;
        weights.cyrillic[c - kFirstCyrillic] = alphabetWeight(lower);
    }
    weights.ghe = alphabetWeight(u'ґ');
    return weights;
}

constexpr Weights kWeights = makeWeights();

char32_t weightOf(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char32_t(c + 0x20) : char32_t(c);
    if (c == 0x0490 || c == 0x0491)
        return kWeights.ghe;
    // Folding also maps other characters (e.g. the old narrow forms at
    // U+1C80) onto the basic Cyrillic letters.
    const char32_t folded = c >= kFirstCyrillic && c < kEndOfBasicCyrillic ? c : QChar::toCaseFolded(char32_t(c));
    if (folded >= kFirstCyrillic && folded < kEndOfBasicCyrillic)
        return kWeights.cyrillic[folded - kFirstCyrillic];
    return folded;
}

} // namespace

int compareUkrainian(QStringView a, QStringView b)
{
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb)
            continue;
        const char32_t wa = weightOf(ca);
        const char32_t wb = weightOf(cb);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int exact = a.compare(b, Qt::CaseSensitive);
    return exact < 0 ? -1 : exact > 0 ? 1 : 0;
}

} // namespace data
