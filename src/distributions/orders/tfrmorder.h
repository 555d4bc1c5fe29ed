#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace common {
class Tdm;
}

namespace distributions {

struct OrderHeader;

// The order row editor "Введення розпорядження": the recipient (cxKpol,
// cxCode, cxPolut, cxKvk), the row (cxKekv, cxKfk, cxMfo, cxNlsk, cxS, cxNaz)
// and bSave (also F4), bClear, bCancel. Each save appends a row to
// dm.dxMemR_OR and has the register store it (`save`, which gives the number
// of the order the row was stored under: the editor shows it and gives it to
// the rows after); a row the register could not store leaves the working
// table, and the editor keeps its values.
// The offices of the recipient account accepted last are kept from one
// opening to the next.
class TfrmOrder : public QDialog {
    Q_OBJECT
public:
    TfrmOrder(common::Tdm &dm, const OrderHeader &header, std::function<QString()> save, QWidget *parent = nullptr);
    ~TfrmOrder() override;

    // Steps 1 to 7 of the opening for a new row.
    void prepareNewRow();

    // The save of the row: its checks, the row appended, stored; then Clear.
    // False when the row was refused or not stored.
    bool saveRow();

protected:
    bool event(QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// Sets dm.EditMode to `mode` and shows the editor modally, prepared for a new
// row when the mode is 1.
void ShowOrder(common::Tdm &dm, int mode, const OrderHeader &header, const std::function<QString()> &save,
               QWidget *parent = nullptr);

} // namespace distributions
