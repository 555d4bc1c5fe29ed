#pragma once

// The small routines every window uses, in one include.
#include "common/amounts.h"
#include "common/codenames.h"
#include "common/letterforms.h"
#include "common/textroutines.h"

class QString;

namespace common {

// The error box with one OK button.
void ShowError(const QString &text);

// Returns when the folder exists; otherwise, without `create`, throws
// qz::Error "Відсутній каталог: " + folder; with it, makes the folder and its
// parents and throws "Помилка утворення каталогу: " + folder when it cannot.
void EnsureDir(const QString &folder, bool create);

} // namespace common
