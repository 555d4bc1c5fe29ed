/*
 * Holds one shared message, built on the first call and returned by reference.
 */
#include "common/loadfailure.h"

namespace common {

const QString &loadFailureText()
{
    static const QString text = QStringLiteral("Неможливо загрузити файл\r помилкова структура або невірні дані!");
    return text;
}

} // namespace common
