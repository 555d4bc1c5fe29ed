#include "platform/report/linebreaks.h"

namespace report {

namespace {

bool isDigit(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at].isDigit();
}

// The blank at `at` between whole digits (no decimals) and a group of
// exactly three. The digits before may be more than three: a figure larger
// than its mask writes its extra places in front ("20000 000 000").
bool groupsThousands(QStringView text, qsizetype at)
{
    qsizetype before = 0;
    while (isDigit(text, at - 1 - before))
        ++before;
    const qsizetype runStart = at - before;
    const bool decimals = runStart > 0 && (text[runStart - 1] == u'.' || text[runStart - 1] == u',');
    return before >= 1 && !decimals && isDigit(text, at + 1) && isDigit(text, at + 2) && isDigit(text, at + 3)
        && !isDigit(text, at + 4);
}

// Ukrainian vowels, with the Latin i that texts kept in CP866 print for і.
bool isVowel(QChar c)
{
    return QStringView(u"аеєиіїоуюяi").contains(c.toLower());
}

bool isConsonant(QChar c)
{
    return QStringView(u"бвгґджзйклмнпрстфхцчшщ").contains(c.toLower());
}

} // namespace

QStringList wordsOf(QStringView paragraph)
{
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        if (paragraph[i] != u' ' || groupsThousands(paragraph, i))
            continue;
        words << paragraph.mid(start, i - start).toString();
        start = i + 1;
    }
    words << paragraph.mid(start).toString();
    return words;
}

std::vector<WordBreak> wordBreaks(QStringView word)
{
    std::vector<WordBreak> breaks;
    bool vowelBefore = false;
    for (qsizetype k = 1; k + 1 < word.size(); ++k) {
        vowelBefore = vowelBefore || isVowel(word[k - 1]);
        if (word[k - 1] == u'-') {
            if (k >= 2 && word[k - 2].isLetter() && word[k].isLetter())
                breaks.push_back({k, false});
            vowelBefore = false;
            continue;
        }
        const bool syllable = vowelBefore && isConsonant(word[k]) && isVowel(word[k + 1]) && word[k - 1].isLetter()
            && (k >= 2 && word[k - 2].isLetter());
        if (syllable)
            breaks.push_back({k, true});
    }
    return breaks;
}

} // namespace report
