#pragma once

class QStringView;

namespace data {

// Orders texts alphabetically for Ukrainian, the way the program sorts names
// and the SQL layer's collation orders text columns:
//
//     а б в г ґ д е (ё) є ж з и і ї й к л м н о п р с т у ф х ц ч ш щ (ъ ы) ь (э) ю я
//
// The Russian letters in brackets stand where the Russian alphabet puts them
// relative to their neighbours. Letters compare without regard to case first
// (Latin ones too); only texts equal that way are then ordered by their exact
// UTF-16 code units, so only identical texts compare equal. Any other
// character keeps its code-point order, so blanks, most punctuation and
// digits come before Latin letters, and those before Cyrillic ones; a text
// comes before any longer text it begins.
//
// Returns a negative number, zero or a positive number, like strcmp.
int compareUkrainian(QStringView a, QStringView b);

} // namespace data
