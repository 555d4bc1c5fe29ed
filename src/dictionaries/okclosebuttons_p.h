#pragma once

// Not public: a part the dictionary windows share.

#include <functional>

class QDialog;
class QHBoxLayout;

namespace dictionaries {

// The "OK" (bOK) and "Закрити" (bCancel) buttons at the bottom right of a
// dictionary window or dialog: OK runs `ok`, "Закрити" rejects and is never
// held back by a leave check.
QHBoxLayout *okCloseButtons(QDialog *dialog, const std::function<void()> &ok);

} // namespace dictionaries
