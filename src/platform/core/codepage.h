#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <optional>

class QByteArray;
class QString;

namespace qz {

// The two single-byte code pages of the program's tables and text files.
enum class CodePage { Cp866, Cp1251 };

// Every byte decodes to one character. Encoding never fails: І/і missing from
// code page 866 become Latin I/i, Ґ/ґ become Г/г, the dots read as ї
// (U+2219, U+00B7, U+2022) become the one the page holds, apostrophes, quotes
// and dashes the page lacks become ' " and -, and any other character the page lacks becomes "?". One character is
// always written as one byte.
QString decode(CodePage page, QByteArrayView bytes);
QByteArray encode(CodePage page, QStringView text);
// encode() into `out`, which has room for text.size() bytes; gives the number
// of bytes written.
qsizetype encodeInto(CodePage page, QStringView text, char *out);

// Whether encode() writes the character as itself or as its look-alike
// (the substitutes above) rather than as "?". ASCII, control characters
// included, is held by both pages.
bool holds(CodePage page, char32_t character);

// Guess of the code page of a block of Cyrillic text (a table's first record).
CodePage guessCodePage(QByteArrayView bytes);

// The page of a code-page number as settings and field lists give it:
// 101 or 866, 201 or 1251.
std::optional<CodePage> codePageOfNumber(int number);

} // namespace qz
