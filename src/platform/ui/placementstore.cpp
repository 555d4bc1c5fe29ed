/*
 * Saves a window's position, size and maximised state to an ini section and puts them back. Both
 * directions do nothing until bind() gives a path, and both take the section from the window's
 * object name. restore() checks all the numbers and the screens before it touches the window, so a
 * refused placement changes nothing.
 */
#include "platform/ui/placementstore.h"

#include "platform/core/error.h"
#include "platform/core/inifile.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace ui {

namespace {

enum StoredState { Normal = 0, Maximized = 2 };

// An unnamed window throws, as it would have no section; both callers check isBound() first, so
// this shows up once a path is bound.
QString sectionOf(const QWidget &window)
{
    const QString section = window.objectName();
    if (section.isEmpty())
        throw qz::Error(QStringLiteral("Вікно без імені не має місця в файлі налаштувань"));
    return section;
}

// A missing key and a text that is no number both end as nullopt, which keeps them apart from a
// stored 0.
std::optional<int> intValue(const qz::IniFile &ini, const QString &section, QStringView key)
{
    bool ok = false;
    const int value = ini.value(section, key).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Any overlap with a screen's available area is enough. With one screen of 0 to 1919 across, a
// window stored at Left=2000 on a screen since removed is refused.
bool liesOnAScreen(const QRect &area)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(area))
            return true;
    return false;
}

} // namespace

void PlacementStore::bind(const QString &iniPath)
{
    m_iniPath = iniPath;
}

void PlacementStore::save(const QWidget &window) const
{
    if (!isBound())
        return;
    const QString section = sectionOf(window);
    const bool maximized = window.isMaximized();
    // A maximised or minimised window keeps the place it returns to.
    const QRect area = (maximized || window.isMinimized()) ? window.normalGeometry() : window.geometry();

    qz::IniFile ini(m_iniPath);
    ini.setValue(section, u"Left", QString::number(area.x()));
    ini.setValue(section, u"Top", QString::number(area.y()));
    ini.setValue(section, u"Width", QString::number(area.width()));
    ini.setValue(section, u"Height", QString::number(area.height()));
    // A minimised window is stored as normal, so it does not come back minimised.
    ini.setValue(section, u"State", QString::number(maximized ? Maximized : Normal));
    ini.save();
}

bool PlacementStore::restore(QWidget &window) const
{
    if (!isBound())
        return false;
    const QString section = sectionOf(window);
    const qz::IniFile ini(m_iniPath);
    const auto left = intValue(ini, section, u"Left");
    const auto top = intValue(ini, section, u"Top");
    const auto width = intValue(ini, section, u"Width");
    const auto height = intValue(ini, section, u"Height");
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return false;
    const QRect area(*left, *top, *width, *height);
    if (!liesOnAScreen(area))
        return false;

    window.setGeometry(area); // a fixed-size window keeps its size
    // The geometry is set first, so that it is what the window returns to from maximised. A
    // missing State never equals Maximized and leaves the window normal.
    if (intValue(ini, section, u"State") == Maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}

} // namespace ui
