#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace payment_documents {

class DocumentRegister;
enum class Sheet;

// The windows the register opens that belong to other parts of the
// subsystem: the editors, the remainders, the print and the Excel report.
// Each is given by the caller; while one is missing, the buttons that would
// open it stay disabled (their shortcuts still run the register's checks).
struct RegisterWindows {
    // The payment-instruction editor over dm.dxMemR_ZP, with the kind of
    // payment; dm.EditMode says new (1) or edit (0).
    std::function<void(DocumentRegister &, int kind)> ShowPayOrder{};
    // The obligation editors over dm.dxMemR_ZU and dm.dxMemR_ZF.
    std::function<void(DocumentRegister &)> ShowCommitUr{};
    std::function<void(DocumentRegister &)> ShowCommitFin{};
    // The remainders of legal (1) or financial (2) obligations.
    std::function<void(DocumentRegister &, int kind)> ShowR_ZalDoc{};
    // The print of dm.dxMemR_ZP's current instruction.
    std::function<void(DocumentRegister &)> PrintR_ZPD{};
    // The Excel report of the three sheets.
    std::function<void(DocumentRegister &)> ExcelReport{};
};

// The register of documents "Платіжні документи": the period, account and
// fund of the selection panel, three sheets over the working tables
// dm.dxMemR_ZU, dm.dxMemR_ZF and dm.dxMemR_ZP, and the tool bar that loads,
// marks and deletes the documents and opens the editors.
//
//     TfrmR_Docum window(dm, gauge);
//     window.exec();
//
// The controls carry the names the program's parts know them by (cbPeriod,
// cbSel, stDa, FinDA, pAccount, pSK, cxGrid1, PopupMenuSKNLS, PopupMenu5,
// tbExec ... tbExit, acExec ... acExit, miPayOrder6 ... miPayOrder12).
// The shortcuts belong to the actions, which stay enabled whatever the
// buttons show; each handler checks what it needs.
class TfrmR_Docum : public QDialog {
    Q_OBJECT
public:
    TfrmR_Docum(common::Tdm &dm, common::GaugeService &gauge, RegisterWindows windows = {}, QWidget *parent = nullptr);
    ~TfrmR_Docum() override;

    // What the editors and the remainders window read and call while the
    // register is open.
    DocumentRegister &documentRegister();

    Sheet activeSheet() const;
    // The period, the dates or the account changed since the last load.
    bool selChanged() const;

    // Enables the buttons and the kind items by the selection and the sheet.
    void UpdateR_DocumButtons();

    // Closes the working tables and forgets the last purpose text.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

// Shows the register modally and frees it; the load reports its progress
// through `gauge`.
void ShowR_Docum(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent = nullptr);

} // namespace payment_documents
