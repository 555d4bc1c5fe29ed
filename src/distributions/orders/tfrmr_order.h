#pragma once

#include <QDialog>

#include <memory>

namespace common {
class Tdm;
}

namespace distributions {

// The register of the orders of the local budget ("Order.dbf"): the header
// of the order on screen (payer account cxAccount, territory cxTer, date
// cxDagl, number cxNrgl, budget code cxBudget), the tool bar of its actions
// (acNew ... acExit) and the rows of dm.dxMemR_OR in cxGrid1.
//
//     TfrmR_Order window(dm);
//     window.openRegister(); // the numbers, the last order, the payer accounts
//     window.exec();
//
// Closing the window, by Exit or by its frame, closes dm.dxMemAccD,
// dm.dxMemR_OR and dm.dxMemAccKr.
class TfrmR_Order : public QDialog {
    Q_OBJECT
public:
    explicit TfrmR_Order(common::Tdm &dm, QWidget *parent = nullptr);
    ~TfrmR_Order() override;

    // Steps 1 to 3 of the opening. Throws sql::SqlError when Order.dbf cannot
    // be read.
    void openRegister();

    // Stores the current row of dm.dxMemR_OR, which the row editor appended,
    // and says so; gives the number of the order it was stored under. The
    // first row of a new order takes the number New proposed for good
    // (insertOrderRow); when another program took it meanwhile, the order
    // gets the next free number, shown in cxNrgl and told in the message.
    // Throws on failure, with nothing stored.
    QString acSaveDExecute();

    void done(int result) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The main window's "Розпорядження (МБ)". Throws qz::Error "В налаштуванні
// не задано код ГУТРВ !" without the organ code cxObl; otherwise shows the
// register modally.
void ShowR_Order(common::Tdm &dm, QWidget *parent = nullptr);

} // namespace distributions
