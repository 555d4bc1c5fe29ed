#include "platform/dbf/languagebyte.h"

namespace dbf {

std::optional<CodePage> codePageOfLanguageByte(unsigned char languageByte)
{
    switch (languageByte) {
    case kLanguageByte866:
    case kLanguageByte866Dos:
        return CodePage::Cp866;
    case kLanguageByte1251:
    case kLanguageByte1251Ansi:
        return CodePage::Cp1251;
    default:
        return std::nullopt;
    }
}

unsigned char languageByteOf(CodePage page)
{
    return page == CodePage::Cp866 ? kLanguageByte866 : kLanguageByte1251;
}

} // namespace dbf
