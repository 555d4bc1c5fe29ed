#pragma once

#include "estimate_change_registers/core/changeregisterwindows.h"

#include <QDialog>

#include <memory>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_registers {

class ChangeRegister;
struct ChangeProfile;

// The register of changes by the finance ministry's certificates, "Зміни
// кошторису та плану асигнувань ... за довідками Мінфіну": the kind box
// cxNrgl and the certificate box cxNom, the sheets of cxGrid1 (annual notices
// tvDvdrv, monthly notices tvDvdmv, changes tvZminv) over dm.dxMemDvdrv_gg,
// dm.dxMemDvdmv_gg and dm.dxMemZminv_gg, the tool bar ToolBar1 with its hints
// in the status bar sb, the add menu PopupMenu5 and the print menu
// PopupMenu2.
//
//     TfrmR_KoshtZm window(dm, gauge, windows);
//     window.FormShow();          // throws when a year table cannot be made
//     window.exec();
//
// Controls, buttons and actions carry the names the program's parts know them
// by (ToolButton6 ... ToolButton27, acExec, acInsertItemDov, acInsertItem,
// acInsertItem1, acUpdateItem, acDelete, acExit ...). Buttons the sheet hides
// keep their keys. However the window closes, dm.dxMemR_ZPK takes back the
// full list of economic codes and the change table (with the notices of the
// ministry's register) is closed, its rows let go.
class TfrmR_KoshtZm : public QDialog {
    Q_OBJECT
public:
    TfrmR_KoshtZm(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows = {},
                  QWidget *parent = nullptr);
    ~TfrmR_KoshtZm() override;

    ChangeRegister &changeRegister();

    // Selects the first kind (making its year tables) and builds the
    // certificate list; once, also when the window is shown without it.
    void FormShow();

    void done(int result) override;

protected:
    TfrmR_KoshtZm(const ChangeProfile &profile, common::Tdm &dm, common::GaugeService &gauge,
                  ChangeRegisterWindows windows, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The register of changes by the main spending unit's certificates, "Зміни
// ... за довідками ГРК": one sheet of changes tvZmglv, every button always
// shown, amounts with kopecks when the setting SumK is "коп.".
class TfrmR_KoshtZmGl : public TfrmR_KoshtZm {
    Q_OBJECT
public:
    TfrmR_KoshtZmGl(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows = {},
                    QWidget *parent = nullptr);
};

// Show the registers modally and free them; a register whose year tables
// cannot be made shows the error and does not open.
void ShowKoshtZmRegister(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows,
                         QWidget *parent = nullptr);
void ShowKoshtZmGlRegister(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows,
                           QWidget *parent = nullptr);

} // namespace estimate_change_registers
