#pragma once

#include "platform/ui/placementstore.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <span>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace common {
class Tdm;
struct ProgramFolders;
struct Settings;
} // namespace common

namespace app {

// The main window "Ларимена (QZ)": a column of command buttons, three of
// which drop down the menus pmPlans, pmDictionaries and pmService, and beside
// them the current budget, the settings, help and version-notes buttons, the
// program folder and the version. Every control and menu item carries its name
// as objectName.
//
//     TfrmMainForm window(dm);
//     window.setCommand(QStringLiteral("ShowR_Docum"), [&] { ShowR_Docum(dm); });
//     window.FormStorage1.bind(dm.IniFileName);
//     window.show();
//
// Commands. Each button or menu item that opens the window of a subsystem is
// bound to a command named after its show procedure (commandNames() lists
// them); it stays disabled until setCommand() gives the procedure. Every
// command runs through ui::runGuarded, so an error it raises is shown in the
// error box and leaves the main window as it was; once it returns, its
// windows closed, what their tables held goes back to the system
// (Tdm::releaseUnusedMemory()). Around some procedures the window does its
// own part:
// - ShowR_Order ("Розпорядження (МБ)") runs only for a local budget
//   (BudgetVidB "ТКВМБ" or "ПКВМБ"); otherwise a message says so;
// - ShowR_Docum ("Платіжні документи") asks first when KPOL of the current
//   budget is 0, 1 or empty, and runs only on Yes;
// - ShowBudg (menu "Бюджети") is followed by ApplyCurrentBudget, written to
//   the settings file;
// - PickBudget (button "...") sets dm.PickConfirmed to 1 when the user
//   confirmed a row of the budgets cache; the window then makes that row the
//   current budget, written to the settings file. A cancelled pick changes
//   nothing.
// ShowVersions is given by the window itself. "Вихід" closes the window;
// "Налаштування" runs the settings window and the help button opens
// "help.chm" of the program folder.
//
// Closing the window closes both connections of the data module and saves
// its placement through FormStorage1 (once bound); the first show restores it,
// or centres the window.
class TfrmMainForm : public QWidget {
    Q_OBJECT
public:
    using Procedure = std::function<void()>;

    // The table the window's buttons are built from: name, caption, place in
    // pixels of the client area, and the command the button runs (null: its
    // own click, or none).
    struct ButtonSpec {
        QPushButton *TfrmMainForm::*control;
        const char *name;
        const char *caption;
        int left;
        int top;
        int width;
        int height;
        const char *command;
    };
    static std::span<const ButtonSpec> buttonTable();
    // The table of the menus' items, in their order: the menu, the item's
    // name, caption and hint, and the command it runs.
    struct MenuItemSpec {
        QMenu *TfrmMainForm::*menu;
        const char *name;
        const char *caption;
        const char *hint;
        const char *command;
    };
    static std::span<const MenuItemSpec> menuItemTable();

    // The window works on dm, which must outlive it.
    explicit TfrmMainForm(common::Tdm &dm, QWidget *parent = nullptr);
    ~TfrmMainForm() override;

    // Gives the command its procedure and enables its controls; an empty
    // procedure disables them again. Throws qz::Error for a name no control of
    // the window is bound to.
    void setCommand(const QString &name, Procedure procedure);
    bool hasCommand(const QString &name) const;
    QStringList commandNames() const;

    // Puts the current budget (CurrentBudgetLabel) into cxBudget.
    void showCurrentBudget();

    // The window's placement in the settings file; the start-up binds it.
    ui::PlacementStore FormStorage1;

    // The settings window; by default ShowNastr. Tests put their own.
    std::function<std::optional<QString>(common::Settings &, const common::ProgramFolders &)> showSettings;

    QPushButton *cxButton10;
    QPushButton *cxButton9;
    QPushButton *cxButton1;
    QPushButton *cxButton3;
    QPushButton *cxButton4;
    QPushButton *cxButton5;
    QPushButton *cxButton6;
    QPushButton *cxButton7;
    QPushButton *cxButton8;
    QPushButton *cxButton2;
    QPushButton *btNastr;
    QLabel *Label2;
    QLabel *cxBudget;
    QPushButton *btSelectBudget;
    QToolButton *dxfPictureButton1;
    QLabel *Label1;
    QLineEdit *edDir1;
    QPushButton *cxButtonVersions;
    QLabel *LabelVersion;
    QMenu *pmDictionaries;
    QMenu *pmService;
    QMenu *pmPlans;

public slots:
    void btNastrClick();
    void dxfPictureButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // A command: its procedure, the controls it enables and what the window
    // does around the procedure (nothing but calling it when empty).
    struct Command {
        Procedure procedure;
        QList<QObject *> controls;
        std::function<void(const Procedure &)> around;
    };

    void buildControls();
    void buildMenus();
    void bindCommands();
    void addDropDown(QPushButton *button, QMenu *menu);
    void bind(const QString &command, QObject *control, std::function<void(const Procedure &)> around = nullptr);
    void invoke(const QString &command);

    void openOrders(const Procedure &showOrders);
    void openPaymentDocuments(const Procedure &showDocuments);
    void pickBudget(const Procedure &pick);
    void editBudgets(const Procedure &showBudgets);
    void prepareDictionariesMenu();

    common::Tdm &m_dm;
    std::map<QString, Command> m_commands;
    bool m_placed = false;
};

} // namespace app
