/*
 * Keeps the state behind the register dialog in one private object: references to the caller's
 * data module and gauge, the callbacks for other windows, its own DocumentRegister and plain
 * pointers to the controls. The active sheet and the period kind are not stored but read from the
 * tab widget and the combo box at each call, so they cannot drift from what the user sees. Because
 * dm and gauge are held by reference, both must outlive the dialog.
 */
#pragma once

// The register window's parts, shared by the window and the building of its
// controls; not public API.

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/registerperiod.h"
#include "payment_documents/register/documentdeletion.h"
#include "payment_documents/register/tfrmr_docum.h"

#include <QComboBox>
#include <QTabWidget>

#include <exception>
#include <utility>
#include <vector>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace data {
class MemTable;
} // namespace data

namespace payment_documents {

// Runs an editor or another window of the subsystem, whose own errors the
// register does not show.
template <class Window, class... Args>
void runIgnoringErrors(const Window &window, Args &&...args)
{
    // An empty std::function is skipped before the try, so a window the caller did not supply
    // costs no exception.
    if (!window)
        return;
    // Only exceptions derived from std::exception stop here; anything else still reaches the
    // caller.
    try {
        window(std::forward<Args>(args)...);
    } catch (const std::exception &) {
    }
}

class TfrmR_Docum::Private {
public:
    Private(TfrmR_Docum *window, common::Tdm &dm, common::GaugeService &gauge, RegisterWindows windows)
        : q(window),
          dm(dm),
          gauge(gauge),
          windows(std::move(windows)),
          reg(dm)
    {
    }

    TfrmR_Docum *q;
    common::Tdm &dm;
    common::GaugeService &gauge;
    RegisterWindows windows;
    DocumentRegister reg;
    // Starts true because nothing has been loaded yet when the window is created.
    bool SelChanged = true;
    bool opened = false;

    // The controls are null until they are built, so sheet() and periodKind() must not be called
    // before that.
    QComboBox *cbPeriod = nullptr;
    QLabel *lbSel = nullptr;
    QComboBox *cbSel = nullptr;
    QLabel *lbSD = nullptr;
    QDateEdit *stDa = nullptr;
    QLabel *lbFD = nullptr;
    QDateEdit *FinDA = nullptr;
    QLineEdit *pAccount = nullptr;
    QPushButton *ButtonSelectAccount = nullptr;
    QLineEdit *pSK = nullptr;
    QMenu *PopupMenuSKNLS = nullptr;
    QTabWidget *cxGrid1 = nullptr;

    QToolButton *tbExec = nullptr;
    QToolButton *tbAdd = nullptr;
    QToolButton *tbEdit = nullptr;
    QToolButton *tbCheck = nullptr;
    QToolButton *tbUncheck = nullptr;
    QToolButton *tbUncheckAll = nullptr;
    QToolButton *tbDelete = nullptr;
    QToolButton *tbPrint = nullptr;
    QToolButton *tbExcel = nullptr;
    QToolButton *tbZalyshky = nullptr;
    std::vector<std::pair<int, QAction *>> kindItems; // miPayOrder6 ... miPayOrder12

    void buildPanel(QVBoxLayout *layout);
    void buildToolBar(QVBoxLayout *layout);
    void buildSheets(QVBoxLayout *layout);

    // The cast relies on the tabs standing in the order of Sheet's values.
    Sheet sheet() const { return Sheet(cxGrid1->currentIndex()); }
    data::MemTable &sheetTable() const;
    PeriodKind periodKind() const { return PeriodKind(cbPeriod->currentIndex()); }
    void setDates(const Period &period);
    void fillRegister();

    void FormShow();
    void buildAccountMenu();
    void chooseAccount(const QString &fundCaption, const QString &accountCaption);
    void cbPeriodChange();
    void cbSelChange();
    void selectionChanged();

    void acExecExecute();
    void acInsertItemUFExecute();
    void acUpdateExecute();
    void acDeleteExecute();
    void acPrintPdExecute();
    void acZalExecute();
    void acHelpExecute();
    void miPayOrder9Click(int kind);
};

} // namespace payment_documents
