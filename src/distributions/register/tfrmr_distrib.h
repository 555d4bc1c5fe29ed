#pragma once

#include <QDialog>

#include <memory>

namespace common {
class Tdm;
}

namespace distributions {

class DistributionRegister;
struct DistributionWindows;

// The register of distributions: the list of saved distributions (DBGrid1)
// on the left, the header and the rows (cxGrid1, over dm.dxMemR_DR) of the
// distribution being made or edited on the right, in one of the states of
// RegisterState.
//
//     TfrmR_Distrib window(dm, windows);
//     window.openRegister();  // the caption, the list, the caches, the columns
//     window.exec();
//
// The controls carry the names the program's parts know them by (DBGrid1,
// cxGrid1, cxNrgl, cxDagl, cxAccount, stSK, stBudget, cxDk, tbNew ... ,
// acNew ... acHelp, PopupMenu1). The shortcuts belong to the actions, which
// stay enabled whatever the buttons show; each handler checks the state.
class TfrmR_Distrib : public QDialog {
    Q_OBJECT
public:
    TfrmR_Distrib(common::Tdm &dm, DistributionWindows windows, QWidget *parent = nullptr);
    ~TfrmR_Distrib() override;

    // Steps 2 to 7 of the opening: caption, list, accounts of open
    // allocations, the reset working table, the offices and the network of the
    // regional office, the columns by the classifier, the browse state.
    // Throws when the list or the working table cannot be opened.
    void openRegister();

    // What the row editors read and call while the register is open.
    DistributionRegister &distributionRegister();

    // Enables the controls by the state (registerControls) and by the
    // editors given.
    void updateControls();

    // Refused with its message while a distribution is open.
    void done(int result) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The main window's "Розподіли": refuses without the organ code cxObl, else
// shows the register modally with the row editors of the subsystem, and
// closes the caches it filled, also on error.
void ShowR_Distrib(common::Tdm &dm, QWidget *parent = nullptr);

} // namespace distributions
