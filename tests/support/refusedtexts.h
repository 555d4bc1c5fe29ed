#pragma once

#include <QString>

#include <vector>

namespace testsupport {

// The texts an editor's save refuses when typed into a text field of a table
// of code page 866 (documents::saveWorkingRow): a character of its own by
// the field's caption, a value wider than the field by the table, naming the
// field. Each editor's table test types them into its fields:
//
//     for (const RefusedText &refused : refusedTexts()) {
//         ...type refused.text into "Примітка", save...
//         EXPECT_TRUE(shown.contains(refused.says(u"Примітка"_s, u"NAZ"_s)));
//     }
struct RefusedText {
    const char *name;
    QString text;
    bool tooLong = false; // refused by the table
    QString fault{};      // what the door says of the character

    // A part of the refusal's message for the field shown as `caption` and
    // stored in `field`.
    QString says(const QString &caption, const QString &field) const
    {
        if (tooLong)
            return QStringLiteral("поле %1: значення «%2…» довше за").arg(field, text.left(60));
        return QStringLiteral("Поле «%1»: %2 не можна зберегти.").arg(caption, fault);
    }
};

inline std::vector<RefusedText> refusedTexts()
{
    return {
        {"a tab", QStringLiteral("Іспит\tдва"), false, QStringLiteral("символ табуляції")},
        {"NUL", QStringLiteral("Іспит") + QChar(0), false, QStringLiteral("керуючий символ (код 0)")},
        {"the euro sign", QStringLiteral("100 €"), false,
         QStringLiteral("символ «€» (U+20AC), якого немає в кодовій сторінці 866,")},
        {"an emoji", QStringLiteral("😀"), false,
         QStringLiteral("символ «😀» (U+1F600), якого немає в кодовій сторінці 866,")},
        {"10 000 characters", QString(10000, u'Р'), true},
    };
}

} // namespace testsupport
