/*
 * Checks entered text character by character and throws at the first one that cannot be stored, so
 * a message names one fault even when there are several. Empty text passes.
 */
#include "platform/core/enteredtext.h"

#include "platform/core/error.h"

#include <QString>

namespace qz {

namespace {

QString pageNumber(CodePage page)
{
    return page == CodePage::Cp866 ? QStringLiteral("866") : QStringLiteral("1251");
}

// What cannot be stored, as the message says it; empty when the character
// can be.
QString fault(CodePage page, char32_t c, LineBreaks lineBreaks)
{
    if (c == u'\r' || c == u'\n')
        return lineBreaks == LineBreaks::Allowed ? QString() : QStringLiteral("перехід на новий рядок");
    if (c == u'\t')
        return QStringLiteral("символ табуляції");
    // Line breaks and tabs are control characters too, so their own wording has to be tried before
    // this test.
    if (QChar::category(c) == QChar::Other_Control)
        return QStringLiteral("керуючий символ (код %1)").arg(quint32(c));
    if (holds(page, c))
        return QString();
    return QStringLiteral("символ «%1» (U+%2), якого немає в кодовій сторінці %3,")
        .arg(QString::fromUcs4(&c, 1), QString::number(c, 16).toUpper().rightJustified(4, u'0'), pageNumber(page));
}

} // namespace

void checkEnteredText(CodePage page, const QString &caption, QStringView text, LineBreaks lineBreaks)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // Printable ASCII, 0x20 to 0x7E, is held by both pages and skips the checks.
        if (c < 0x20 || c >= 0x7F) {
            // A surrogate pair is joined so that the message shows one whole character. An
            // unpaired half goes on alone and is refused, as neither page holds it.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            const QString what = fault(page, c, lineBreaks);
            if (!what.isEmpty()) {
                throw Error(QStringLiteral("Поле «%1»: %2 не можна зберегти. Значення: %3")
                                .arg(caption, what, quotedValue(text)));
            }
        }
    }
}

} // namespace qz
