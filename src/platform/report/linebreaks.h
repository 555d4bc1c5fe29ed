#pragma once

// Where the texts of a form may break into lines, apart from how wide they
// are: the words of a paragraph and the places inside a word.
//
//     wordsOf(u"Сума 35 856 515 351.60 грн");  // {"Сума", "35 856 515 351.60", "грн"}
//     wordBreaks(u"кредитування");             // before "ди", "ту", "ва", "ня", each with a hyphen

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace report {

// The words of a paragraph, split at its blanks but for a blank that groups
// a figure's thousands (whole digits, the blank, three digits and no fourth):
// a figure is one word and never breaks.
QStringList wordsOf(QStringView paragraph);

// A place where a word may end a line: the line takes the word's characters
// before `at`, then a hyphen unless the word has its own there.
struct WordBreak {
    qsizetype at = 0;
    bool hyphen = true;

    friend bool operator==(const WordBreak &, const WordBreak &) = default;
};

// The places of a word, in order: after a hyphen of its own between letters,
// and between syllables by a simple rule of Ukrainian: before a consonant that
// a vowel follows, when a vowel stands before it in the word. A soft sign or
// an apostrophe stays with the letter before it; none leaves a single letter
// on a line. A word without vowels (a figure, a code) has no place.
std::vector<WordBreak> wordBreaks(QStringView word);

} // namespace report
