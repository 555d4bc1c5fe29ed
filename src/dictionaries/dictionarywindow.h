#pragma once

#include <QDialog>
#include <QVariant>

#include <memory>

class QAction;
class QPushButton;
class QToolBar;

namespace common {
class Tdm;
}
namespace ui {
class DataGrid;
}

namespace dictionaries {

struct DictionarySpec;
class GridEngine;

// What a pick gives back: whether it was confirmed, and the pick field of the
// cache's current row then.
struct PickResult {
    bool confirmed = false;
    QVariant value{};
};

// The one window of every dictionary list and pick, built from its
// description: a tool bar (list mode only), the grid over the cache, its
// popup menu with shortcuts (in both modes), "OK" and "Закрити".
//
//     DictionaryWindow window(dm, spec, DictionaryWindow::Mode::Pick);
//     if (window.exec() == QDialog::Accepted) use(spec.cache->fieldValue(spec.pick.field));
//
// Closing: "OK" accepts (a grid-edited dictionary first stores a pending
// row and stays open then); "Закрити" and Esc reject; a double click and
// Enter in the grid accept, except that Enter in the list of a grid-edited
// dictionary moves to the next cell, a double click there does what "OK"
// does (nothing when the list does not choose, PickRule::listChooses), and a
// pick may be set to close by "OK" only. A pick never accepts a
// deleted or pending row (with DictionarySpec::okCloses it closes as
// cancelled instead of staying open). In the list of a grid-edited
// dictionary only the stored rows and the pending one take values.
class DictionaryWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { List, Pick };

    DictionaryWindow(common::Tdm &dm, const DictionarySpec &spec, Mode mode, QWidget *parent = nullptr);
    ~DictionaryWindow() override;

    common::Tdm &dm() const;
    const DictionarySpec &spec() const;
    Mode mode() const;
    ui::DataGrid *grid() const;

    // The actions of the tool bar and the popup menu.
    void addRow();
    void changeRow();
    void deleteRow();
    void cloneRow();

private:
    void build();
    void editItem(int mode);
    void choose();
    void okClicked();

    struct Private;
    std::unique_ptr<Private> d;
};

// Shows the dictionary's list modally, after reloading its cache where the
// description says so (a failed reload shows the description's text and,
// unless it says otherwise, keeps the window from opening).
void showDictionary(common::Tdm &dm, const DictionarySpec &spec, QWidget *parent = nullptr);
// Shows the dictionary as a pick.
PickResult pickFromDictionary(common::Tdm &dm, const DictionarySpec &spec, QWidget *parent = nullptr);
// The pick as text: the picked value's digits or text when confirmed, else
// `current` (or the description's cancel value).
QString pickText(common::Tdm &dm, const DictionarySpec &spec, const QString &current);
// As pickText, and dm.PickConfirmed says which it was: 1 a confirmed pick,
// 0 a cancel (also when the list failed to open), so that a caller can tell
// a cancel from a pick of the value it gave.
QString confirmedPickText(common::Tdm &dm, const DictionarySpec &spec, const QString &current);

} // namespace dictionaries
