#pragma once

#include <QApplication>

namespace testsupport {

// Fills a row editor from its working row and shows it as the active
// window, where its shortcuts work, as its register opens it.
template <typename Window>
void showFilled(Window &window)
{
    window.fill();
    window.show();
    QApplication::setActiveWindow(&window);
}

} // namespace testsupport
