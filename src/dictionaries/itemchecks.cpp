/*
 * Builds the checks and edit descriptions that dialog-edited dictionaries put in their item
 * dialogs.
 */
#include "dictionaries/itemchecks.h"

namespace dictionaries {

ItemCheck requiredField(const QString &field, const QString &message, bool stop)
{
    // The lambda keeps its own copies of the field and message, as it runs long after this call. A
    // field absent from the typed values reads as empty text and is refused too.
    return {.check =
                [field, message](const RowValues &typed) {
                    return typed.value(field).toString().trimmed().isEmpty() ? message : QString();
                },
            .stop = stop};
}

ValueCheck requiredValue(const QString &message)
{
    return [message](const QVariant &value) {
        return value.isNull() || value.toString().trimmed().isEmpty() ? message : QString();
    };
}

ItemEdit codeEdit(const char *name, const char *field, const QString &label, int minLength, const QString &shortMessage)
{
    // A minLength of 0 turns the length check off, and the short message is then not used.
    return {.name = QString::fromLatin1(name),
            .field = QString::fromLatin1(field),
            .label = label,
            .code = true,
            .maxLength = 7,
            .minLength = minLength,
            .shortMessage = shortMessage};
}

ItemEdit textEdit(const char *name, const char *field, const QString &label, int maxLength)
{
    return {.name = QString::fromLatin1(name),
            .field = QString::fromLatin1(field),
            .label = label,
            .maxLength = maxLength};
}

} // namespace dictionaries
