#include "dictionaries/itemchecks.h"

namespace dictionaries {

ItemCheck requiredField(const QString &field, const QString &message, bool stop)
{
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

} // namespace dictionaries
