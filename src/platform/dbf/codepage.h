#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <optional>

class QByteArray;
class QString;

namespace dbf {

// The two single-byte code pages of the program's tables.
enum class CodePage { Cp866, Cp1251 };

// Language bytes (offset 29 of a DBF header) that name a code page.
constexpr unsigned char kLanguageByte866 = 0x65;     // the program's tables
constexpr unsigned char kLanguageByte866Dos = 0x26;  // written by TDBF, kind 1
constexpr unsigned char kLanguageByte1251 = 0xC9;    // templates, exchange files
constexpr unsigned char kLanguageByte1251Ansi = 0x57; // written by TDBF, kind 0

// Every byte decodes to one character. Encoding never fails: І/і missing from
// code page 866 become Latin I/i, Ґ/ґ become Г/г, the dots read as ї
// (U+2219, U+00B7, U+2022) become the one the page holds, and any other
// character the page lacks becomes "?".
QString decode(CodePage page, QByteArrayView bytes);
QByteArray encode(CodePage page, QStringView text);

// Guess of the code page of a block of Cyrillic text (a table's first record).
CodePage guessCodePage(QByteArrayView bytes);

// The page a language byte names; nothing for 0 and other bytes.
std::optional<CodePage> codePageOfLanguageByte(unsigned char languageByte);
unsigned char languageByteOf(CodePage page);

// The page of a code-page number as settings and field lists give it:
// 101 or 866, 201 or 1251.
std::optional<CodePage> codePageOfNumber(int number);

} // namespace dbf
