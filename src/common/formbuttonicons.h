#pragma once

#include <QIcon>
#include <QList>

namespace common {

// The image list of the form buttons (`ilFormButtons`): 20 places, of which 0
// (add), 2 (removed row), 3 (select, a marked row), 14 (exit) and 19 (help)
// hold pictures, drawn when a pixmap is
// asked for, so that the data module needs no window system of its own.
QList<QIcon> formButtonIcons();

} // namespace common
