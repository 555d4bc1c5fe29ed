#pragma once

#include <QDialog>

class QEvent;
class QLabel;
class QShowEvent;

namespace common {
class Tdm;
}

namespace documentwindows {

// The base of the year-table registers' windows (the estimate, the plan of
// use and its changes): the first show runs firstShow() once, a failure
// shown and the window left open; a status tip goes to the label hintsIn()
// named; closing, however it happens, reloads dm.dxMemR_ZPK with the whole
// list of economic codes, runs release() and gives back the memory its
// tables held (Tdm::releaseUnusedMemory()) before the dialog closes.
//
//     class TfrmR_PlanV : public documentwindows::RegisterWindow {
//         void firstShow() override { d->FormShow(); }
//         void release() override { d->dm.dxMemPvdb_gg.close(); }
//     };
class RegisterWindow : public QDialog {
    Q_OBJECT
public:
    RegisterWindow(common::Tdm &dm, QWidget *parent);
    ~RegisterWindow() override;

    void done(int result) override;

    // Whether the first show has begun.
    bool opened() const { return m_opened; }

protected:
    virtual void firstShow() = 0;
    // Lets go of what the register loaded: its tables closed.
    virtual void release() = 0;
    void hintsIn(QLabel *label) { m_hints = label; }

    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    common::Tdm &m_dm;
    bool m_opened = false;
    QLabel *m_hints = nullptr;
};

} // namespace documentwindows
