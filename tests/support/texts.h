#pragma once

#include <QString>

namespace testsupport {

// A QString of UTF-8 source text: the tests write Ukrainian literally.
inline QString u8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace testsupport
