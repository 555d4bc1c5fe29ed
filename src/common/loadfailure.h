#pragma once

#include <QString>

namespace common {

// What the prints, checks, formings and loads say when their tables cannot
// be read: "Неможливо загрузити файл" CR " помилкова структура або невірні
// дані!". A form's own mark (" (#clR_koshtPr_001)") or the reasons follow it.
const QString &loadFailureText();

} // namespace common
