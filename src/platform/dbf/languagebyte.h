#pragma once

#include "platform/core/codepage.h"

#include <optional>

namespace dbf {

using qz::CodePage;
using qz::codePageOfNumber;
using qz::decode;
using qz::encode;
using qz::guessCodePage;

// Language bytes (offset 29 of a DBF header) that name a code page.
constexpr unsigned char kLanguageByte866 = 0x65;      // the program's tables
constexpr unsigned char kLanguageByte866Dos = 0x26;   // written by TDBF, kind 1
constexpr unsigned char kLanguageByte1251 = 0xC9;     // templates, exchange files
constexpr unsigned char kLanguageByte1251Ansi = 0x57; // written by TDBF, kind 0

// The page a language byte names; nothing for 0 and other bytes.
std::optional<CodePage> codePageOfLanguageByte(unsigned char languageByte);
unsigned char languageByteOf(CodePage page);

} // namespace dbf
