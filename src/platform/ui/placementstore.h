#pragma once

#include <QString>

class QWidget;

namespace ui {

// Keeps a window's placement in the settings file, in a section named after
// the window's objectName:
//
//     [TfrmMainForm]
//     Left=120
//     Top=80
//     Width=435
//     Height=332
//     State=0
//
// Left and Top are the client area's position on the desktop, Width and
// Height its size, in pixels; State is 0 for a normal window and 2 for a
// maximised one (its normal placement is what Left..Height keep). Every other
// line of the file stays as it was.
//
//     ui::PlacementStore store;
//     store.bind(iniPath);       // until then save() and restore() do nothing
//     store.restore(window);     // before the window is first shown
//     ...
//     store.save(window);        // when it closes
class PlacementStore {
public:
    void bind(const QString &iniPath);
    bool isBound() const { return !m_iniPath.isEmpty(); }
    const QString &iniPath() const { return m_iniPath; }

    // Writes the window's placement. Throws qz::Error naming the file when it
    // cannot be read or written; the file is then as it was.
    void save(const QWidget &window) const;

    // Gives the window the stored placement. False, and the window untouched,
    // when the store is not bound, the section or one of its numbers is
    // missing or not a number, or the stored area lies on no screen (the
    // desktop changed since). Throws qz::Error when the file cannot be read.
    bool restore(QWidget &window) const;

private:
    QString m_iniPath;
};

} // namespace ui
