#pragma once

#include "platform/core/codepage.h"

#include <QStringView>

class QString;

namespace qz {

// Whether a field keeps the line breaks typed into it (a memo may).
enum class LineBreaks { Refused, Allowed };

// The check of a text typed or pasted into a field, before it is stored in a
// table or file of code page `page`:
//
//     qz::checkEnteredText(qz::CodePage::Cp866, u"Назва банку"_s, typed);
//
// Throws qz::Error naming the field by `caption`, as its window shows it,
// and the character at fault, with the value quoted (quotedValue), when the
// text holds a control character (NUL, 0x1A, a tab, any other of C0 and C1,
// DEL; CR and LF unless `lineBreaks` allows them) or a character the page
// holds neither as itself nor as a look-alike (holds()), which would be
// written as "?". Stored text is never checked again: this is the door for
// what a user enters.
void checkEnteredText(CodePage page, const QString &caption, QStringView text,
                      LineBreaks lineBreaks = LineBreaks::Refused);

} // namespace qz
