#include "common/letterforms.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <span>

namespace common {

// The tables keep Ukrainian text in a legacy form: І and і as Latin I and i,
// and some letters as look-alikes (Ў ў ° and the dots · • ∙). Each routine
// converts every character once, left to right; FixUkrLetters and
// FixUkrLettersPrint look at the neighbours as they stand in the input. A
// look-alike of ї or Ї always stands for that letter (ToLegacyLetters writes
// ї as ·, and CP1125's ї read as CP866 is ∙), so only a ї or Ї that stood in
// the input may be shown as є or Є.

namespace {

struct LetterPair {
    char16_t from;
    char16_t to;
};
using LetterMap = std::span<const LetterPair>;

constexpr char16_t kBigI = u'І';    // U+0406
constexpr char16_t kSmallI = u'і';  // U+0456
constexpr char16_t kBigYi = u'Ї';   // U+0407
constexpr char16_t kSmallYi = u'ї'; // U+0457
constexpr char16_t kBigYe = u'Є';   // U+0404
constexpr char16_t kSmallYe = u'є'; // U+0454
constexpr char16_t kBigU = u'Ў';    // U+040E
constexpr char16_t kSmallU = u'ў';  // U+045E
constexpr char16_t kDegree = 0x00B0;
constexpr char16_t kMiddleDot = 0x00B7;
constexpr char16_t kBullet = 0x2022;
constexpr char16_t kBulletOperator = 0x2219; // CP866 byte 0xF9

constexpr LetterPair kToOem[] = {{kBigU, kBigI}, {kSmallU, kSmallI}, {kBigI, u'I'}, {kSmallI, u'i'}};

constexpr LetterPair kToLegacy[] = {
    {kBigYe, kBigYi},   {kBigYi, kDegree},    {kBigI, kBigU},
    {kSmallI, kSmallU}, {kSmallYe, kSmallYi}, {kSmallYi, kMiddleDot},
};

char16_t mapLetter(LetterMap map, char16_t c)
{
    for (const LetterPair &pair : map)
        if (pair.from == c)
            return pair.to;
    return c;
}

// The text itself, shared, when no letter of it changes: an export maps
// every name and purpose it writes.
QString mapLetters(const QString &text, LetterMap map)
{
    const auto changes = [map](QChar c) { return mapLetter(map, c.unicode()) != c.unicode(); };
    const auto first = std::find_if(text.begin(), text.end(), changes);
    if (first == text.end())
        return text;
    QString result = text;
    for (qsizetype i = first - text.begin(); i < result.size(); ++i)
        result[i] = QChar(mapLetter(map, result[i].unicode()));
    return result;
}

// A word the text must hold from `offset` characters before the ї being
// converted (the ї may be one of its letters).
struct Window {
    int offset;
    QStringView word;
};

// How the screen form and the print form differ.
struct FixRules {
    LetterMap letters;        // look-alikes, converted first
    bool yeAfterBlankOrPoint; // Ї after a blank or a point is Є
    QStringView family;       // the exception word ending in ї, from 4 before it
};

constexpr LetterPair kScreenLetters[] = {
    {u'I', kBigI},      {u'_', kBigI},       {kBigU, kBigI},         {u'i', kSmallI},
    {kSmallU, kSmallI}, {kBullet, kSmallYi}, {kMiddleDot, kSmallYi}, {kBulletOperator, kSmallYi},
    {kDegree, kBigYi},
};
constexpr FixRules kScreenRules = {kScreenLetters, true, u"сім'ї"};

constexpr LetterPair kPrintLetters[] = {
    {kBigU, kBigI},      {u'_', kSmallI},        {kSmallU, kSmallI},
    {kBullet, kSmallYi}, {kMiddleDot, kSmallYi}, {kBulletOperator, kSmallYi},
    {kDegree, kBigYe},
};
constexpr FixRules kPrintRules = {kPrintLetters, false, u"сім'ї "};

// An ї after one of these becomes є, unless an exception word holds it.
constexpr QStringView kBeforeYe = u"'аеуюя";
constexpr Window kExceptions[] = {{-4, u"Укра"}, {-4, u"укра"}, {-2, u"київ"}, {-1, u"аїв "}, {-1, u"аївс"}};
// An ї becomes є in these words whatever comes before it.
constexpr Window kAlwaysYe[] = {{-2, u"Київі"}, {-2, u"Київў"}, {-2, u"Київi"}, {-6, u"Миколаївi"}};

// A letter of the text as a letter of an exception word: the words are
// matched as the screen shows them, because the tables keep і as Latin i
// (ToOemLetters) or ў (ToLegacyLetters), and a stored «сім'ї» must be
// recognised as one.
bool sameLetter(QChar inText, QChar inWord)
{
    return mapLetter(kScreenLetters, inText.unicode()) == mapLetter(kScreenLetters, inWord.unicode());
}

// True when the text holds the window's word around the ї at position p. A
// word ending in a blank also matches at the end of the text, because the
// tables give their texts back without trailing blanks.
bool holds(const QString &text, qsizetype p, const Window &window)
{
    QStringView word = window.word;
    const qsizetype start = p + window.offset;
    if (start + word.size() == text.size() + 1 && word.endsWith(u' '))
        word.chop(1);
    if (start < 0 || start + word.size() > text.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (start + k != p && !sameLetter(text[start + k], word[k]))
            return false;
    }
    return true;
}

// Whether the ї at p (after conversion) is to be shown as є.
bool becomesYe(const QString &text, qsizetype p, const FixRules &rules)
{
    if (p < 1)
        return false;
    const auto holdsAt = [&](const Window &window) { return holds(text, p, window); };
    if (kBeforeYe.contains(text[p - 1])) {
        const bool exception =
            std::any_of(std::begin(kExceptions), std::end(kExceptions), holdsAt) || holdsAt(Window{-4, rules.family});
        if (!exception)
            return true;
    }
    return std::any_of(std::begin(kAlwaysYe), std::end(kAlwaysYe), holdsAt);
}

QString fixLetters(const QString &text, const FixRules &rules)
{
    QString result = text;
    for (qsizetype p = 0; p < text.size(); ++p) {
        const char16_t original = text[p].unicode();
        char16_t c = mapLetter(rules.letters, original);
        if (original == kBigYi && rules.yeAfterBlankOrPoint && p > 0 && (text[p - 1] == u' ' || text[p - 1] == u'.'))
            c = kBigYe;
        else if (original == kSmallYi && becomesYe(text, p, rules))
            c = kSmallYe;
        result[p] = QChar(c);
    }
    return result;
}

} // namespace

// Ў → І, ў → і, І → Latin I, і → Latin i.
QString ToOemLetters(const QString &text)
{
    return mapLetters(text, kToOem);
}

void ToOemLettersInto(QStringView text, QString &out)
{
    // Each pair a select on the character as it stood, written out: with no
    // branch (a loop over the pairs becomes one) the compiler converts many
    // characters at once.
    static_assert(std::size(kToOem) == 4);
    out.resize(text.size());
    const char16_t *const from = text.utf16();
    auto *const to = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i];
        char16_t mapped = c;
        mapped = c == kToOem[0].from ? kToOem[0].to : mapped;
        mapped = c == kToOem[1].from ? kToOem[1].to : mapped;
        mapped = c == kToOem[2].from ? kToOem[2].to : mapped;
        mapped = c == kToOem[3].from ? kToOem[3].to : mapped;
        to[i] = mapped;
    }
}

QString trimmedOemLetters(const QString &text)
{
    return ToOemLetters(text.trimmed());
}

// The look-alikes become the letters they stand for (Latin I and i, "_" and
// Ў as І or і, the dots as ї, ° as Ї); Ї after a blank or a point is Є; ї is
// shown as є after an apostrophe or а е у ю я, except in the words of
// kExceptions, and always in the words of kAlwaysYe.
QString FixUkrLetters(const QString &text)
{
    return fixLetters(text, kScreenRules);
}

// As FixUkrLetters, but Latin I and i stay, "_" and ў are і, ° is Є, Ї after a
// blank stays, and the family exception is "сім'ї " with its blank.
QString FixUkrLettersPrint(const QString &text)
{
    return fixLetters(text, kPrintRules);
}

// Є → Ї, Ї → °, І → Ў, і → ў, є → ї, ї → ·.
QString ToLegacyLetters(const QString &text)
{
    return mapLetters(text, kToLegacy);
}

} // namespace common
