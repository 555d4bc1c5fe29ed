/*
 * Runs the register window: it takes period, account and fund from the panel, loads the documents
 * into the working tables, and starts editing, deletion, printing and export. Handlers that need
 * the selection call fillRegister first, so that the shared reg matches the panel, and then pass
 * reg on, mostly to a function held in windows. SelChanged marks a selection not loaded yet, and a
 * finished load clears it. UpdateR_DocumButtons turns this flag, the active sheet and its rows
 * into the state of the buttons. The constructor only builds widgets; FormShow fills them on the
 * first show.
 */
#include "payment_documents/register/tfrmr_docum.h"
#include "payment_documents/register/tfrmr_docum_p.h"

#include "common/commonroutines.h"
#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/registerperiod.h"
#include "payment_documents/editors/tfrmcommitfin.h"
#include "payment_documents/editors/tfrmcommitur.h"
#include "payment_documents/editors/tfrmpayorder.h"
#include "payment_documents/prints/instructionprint.h"
#include "payment_documents/register/documentdeletion.h"
#include "payment_documents/register/registerbuttons.h"
#include "payment_documents/register/registerexcel.h"
#include "payment_documents/register/registerhelp.h"
#include "payment_documents/remainders/tfrmr_zaldoc.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>
#include <vector>

namespace payment_documents {

// Payment leaves the switch through break and is served by the last return, so the function
// returns a table on each path.
data::MemTable &TfrmR_Docum::Private::sheetTable() const
{
    switch (sheet()) {
    case Sheet::Legal:
        return dm.dxMemR_ZU;
    case Sheet::Financial:
        return dm.dxMemR_ZF;
    case Sheet::Payment:
        break;
    }
    return dm.dxMemR_ZP;
}

void TfrmR_Docum::Private::setDates(const Period &period)
{
    // Without the blockers selectionChanged would run between the two calls, with the new start
    // still beside the old end.
    const QSignalBlocker blockStart(stDa);
    const QSignalBlocker blockEnd(FinDA);
    stDa->setDate(period.first);
    FinDA->setDate(period.last);
}

void TfrmR_Docum::Private::fillRegister()
{
    reg.account = pAccount->text().trimmed();
    // The fund is shown as code and name, and only its first character is the code: "2 - Name"
    // gives "2". An empty field gives an empty code.
    const QString fund = pSK->text().trimmed();
    reg.fundCode = fund.isEmpty() ? QString() : fund.left(1);
    reg.periodKind = periodKind();
    reg.stDa = stDa->date();
    reg.FinDA = FinDA->date();
}

void TfrmR_Docum::Private::FormShow()
{
    {
        // The signal would come only if the index really changed. Blocking it and calling
        // cbPeriodChange directly makes that method run exactly once either way.
        const QSignalBlocker block(cbPeriod);
        cbPeriod->setCurrentIndex(int(PeriodKind::Day));
    }
    cbPeriodChange();
    buildAccountMenu();
    q->UpdateR_DocumButtons();
    cbPeriod->setFocus();
    // The cache load to which buildAccountMenu leaves the report of a missing accounts file. It
    // comes after the menu and the buttons are set up.
    common::LoadNdiList(dm.qrSelACC, dm.dxMemR_ACC, QStringLiteral("Accounts.dbf"));
}

void TfrmR_Docum::Private::buildAccountMenu()
{
    // Starts over with an empty menu and adds a submenu for each row of dxMemR_SK. The menu owns
    // the submenus, so the vector only points to them.
    PopupMenuSKNLS->clear();
    common::LoadNdiList(dm.qrSelRSK, dm.dxMemR_SK, QStringLiteral("Rsk.dbf"));
    std::vector<QMenu *> funds;
    for (int row = 0; row < dm.dxMemR_SK.rowCount(); ++row) {
        const QString caption = dm.dxMemR_SK.value(row, u"Sk").toString().trimmed() + QStringLiteral(" - ")
            + dm.dxMemR_SK.value(row, u"Nsk").toString();
        funds.push_back(PopupMenuSKNLS->addMenu(caption));
    }
    // Without the accounts file the menu keeps its funds; the missing file is
    // told once, when the accounts cache is loaded.
    try {
        sql::Query &accounts = dm.qrSelACC1;
        accounts.open();
        for (accounts.first(); !accounts.isEof(); accounts.next()) {
            const QString fund = accounts.value(u"Sk").toString().trimmed();
            for (QMenu *fundMenu : funds) {
                // Compares the first character of the title with the whole trimmed fund, so "2"
                // finds "2 - Name". An account whose fund has no submenu is left out.
                if (fundMenu->title().left(1) != fund)
                    continue;
                // chooseAccount cuts the account out of this caption again, so the " ( " after the
                // account has to stay as it is.
                const QString caption = accounts.value(u"Account").toString().trimmed() + QStringLiteral(" ( ")
                    + accounts.value(u"Kpk").toString() + QStringLiteral(", \"")
                    + accounts.value(u"Naz").toString().trimmed() + QStringLiteral("\" )");
                QAction *item = fundMenu->addAction(caption);
                QObject::connect(item, &QAction::triggered, q,
                                 [this, fundMenu, caption] { chooseAccount(fundMenu->title(), caption); });
                break;
            }
        }
        accounts.close();
    } catch (const std::exception &) {
        // Reading may stop halfway, so the shared query is closed on this path too. Accounts added
        // before the error stay in the menu.
        dm.qrSelACC1.close();
    }
}

void TfrmR_Docum::Private::chooseAccount(const QString &fundCaption, const QString &accountCaption)
{
    // Takes the text before " (". In "12345 ( 77" the bracket is at index 6, and left(5) gives
    // "12345".
    pAccount->setText(accountCaption.left(accountCaption.indexOf(u'(') - 1));
    pSK->setText(fundCaption);
    // Setting the account has already refreshed the buttons through textChanged, but with the old
    // fund. A change of pSK fires no handler here, so the refresh is repeated.
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::cbPeriodChange()
{
    const PeriodKind kind = periodKind();
    const QDate today = qz::today();
    const QStringList years = recentYears(today.year(), 5);
    // Sets the state for periods chosen from a list, with cbSel shown and the dates hidden. The
    // branches below correct it: Day shows one date in place of the list, and Free shows both
    // dates with their labels.
    lbSel->setText(QStringLiteral("на"));
    lbSel->show();
    cbSel->show();
    for (QWidget *widget : {static_cast<QWidget *>(lbSD), static_cast<QWidget *>(stDa), static_cast<QWidget *>(lbFD),
                            static_cast<QWidget *>(FinDA)})
        widget->hide();
    {
        const QSignalBlocker block(cbSel);
        cbSel->clear();
        cbSel->addItems(periodItems(kind, years));
        cbSel->setCurrentIndex(periodItemForToday(kind, years, today));
    }
    if (kind == PeriodKind::Day) {
        cbSel->hide();
        stDa->show();
    } else if (kind == PeriodKind::Free) {
        lbSel->hide();
        cbSel->hide();
        for (QWidget *widget : {static_cast<QWidget *>(lbSD), static_cast<QWidget *>(stDa),
                                static_cast<QWidget *>(lbFD), static_cast<QWidget *>(FinDA)})
            widget->show();
    }
    setDates(periodOfKind(kind, today));
    // setDates keeps the date signals quiet, so the flag and the buttons have to be updated here.
    SelChanged = true;
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::cbSelChange()
{
    const QDate today = qz::today();
    // The years are worked out with the same count of 5 as in cbPeriodChange. The two must stay
    // equal, or the index would point to a different item than the one shown.
    const Period period = periodOfItem(periodKind(), cbSel->currentIndex(), recentYears(today.year(), 5), today);
    // If the item gives no valid period, the dates stay as they were.
    if (period.first.isValid())
        setDates(period);
}

void TfrmR_Docum::Private::selectionChanged()
{
    // From now until the next load, the rows in the sheets may not belong to the selection in the
    // panel.
    SelChanged = true;
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::acExecExecute()
{
    if (cbPeriod->currentIndex() < 0) {
        ui::messages().message(QStringLiteral("Потрібно задати правильні параметри відбору!"));
        return;
    }
    fillRegister();
    loadRegister(reg, gauge);
    {
        // Shows the end date that reg holds after the load. The blocker keeps this from counting
        // as a change by the user.
        const QSignalBlocker block(FinDA);
        FinDA->setDate(reg.FinDA);
    }
    // Cleared only once loadRegister has returned, so an error during the load leaves the
    // selection marked as not loaded.
    SelChanged = false;
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::acInsertItemUFExecute()
{
    // Adding an instruction needs a payment kind, which comes from the menu through
    // miPayOrder9Click, so no editor opens here.
    if (sheet() == Sheet::Payment) {
        dm.EditMode = 1;
        return;
    }
    const QString fund = pSK->text().trimmed();
    // An empty fund is passed as a null character, because front() must not be called on an empty
    // string.
    if (!common::CheckPayerAccount(pAccount->text().trimmed(), fund.isEmpty() ? QChar() : fund.front())) {
        common::ShowError(QStringLiteral("Не вказано або невірний рахунок платника!"));
        return;
    }
    // EditMode is 1 for adding and 0 for changing an existing row. The functions set up in
    // ShowR_Docum read it when they are called, so it must be set first.
    dm.EditMode = 1;
    fillRegister();
    runIgnoringErrors(sheet() == Sheet::Legal ? windows.ShowCommitUr : windows.ShowCommitFin, reg);
}

void TfrmR_Docum::Private::acUpdateExecute()
{
    // Starts at 1 and becomes 0 only once a row that may be edited is found, so the early returns
    // all leave it at 1.
    dm.EditMode = 1;
    data::MemTable &table = sheetTable();
    if (table.currentRow() < 0)
        return;
    const int op = table.fieldValue(u"OP").toInt();
    fillRegister();
    // An instruction can be edited in any state but Deleted, and its kind comes from VZK in the
    // row. An obligation must be Stored or Changed, so a New one is not opened.
    if (sheet() == Sheet::Payment) {
        if (op == documents::op::Deleted)
            return;
        dm.EditMode = 0;
        reg.beginInstructionEdit();
        runIgnoringErrors(windows.ShowPayOrder, reg, table.fieldValue(u"VZK").toInt());
        return;
    }
    if (op != documents::op::Stored && op != documents::op::Changed)
        return;
    dm.EditMode = 0;
    runIgnoringErrors(sheet() == Sheet::Legal ? windows.ShowCommitUr : windows.ShowCommitFin, reg);
}

void TfrmR_Docum::Private::acDeleteExecute()
{
    fillRegister();
    payment_documents::deleteMarked(reg, sheet(), gauge);
    // The deletion may have left the sheet without rows, which affects the buttons.
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::acPrintPdExecute()
{
    // Ctrl+P reaches this handler even while the button is disabled, so it checks the payment
    // table itself, whatever sheet is active.
    if (dm.dxMemR_ZP.rowCount() == 0)
        return;
    fillRegister();
    runIgnoringErrors(windows.PrintR_ZPD, reg);
}

void TfrmR_Docum::Private::acZalExecute()
{
    // For a single day only stDa is visible, so the hidden end date is brought level with it
    // before fillRegister reads both.
    if (periodKind() == PeriodKind::Day) {
        const QSignalBlocker block(FinDA);
        FinDA->setDate(stDa->date());
    }
    if (pAccount->text().trimmed().isEmpty()) {
        ui::messages().message(
            QStringLiteral("Для перегляду залишків зобов\"язань/фінзобов\"язань потрібно задати рахунок!"));
        return;
    }
    fillRegister();
    // The legal sheet asks for kind 1; the financial and payment sheets both ask for kind 2.
    runIgnoringErrors(windows.ShowR_ZalDoc, reg, sheet() == Sheet::Legal ? 1 : 2);
}

void TfrmR_Docum::Private::acHelpExecute()
{
    switch (sheet()) {
    case Sheet::Legal:
        ShowR_ZUHlp(q);
        break;
    case Sheet::Financial:
        ShowR_ZFHlp(q);
        break;
    case Sheet::Payment:
        ShowR_ZPHlp(q);
        break;
    }
}

void TfrmR_Docum::Private::miPayOrder9Click(int kind)
{
    // The shortcuts run this even while the menu items are disabled, hence the check for an
    // account here.
    if (pAccount->text().isEmpty()) {
        common::ShowError(QStringLiteral("Не вказано рахунок платника!"));
        return;
    }
    dm.EditMode = 1;
    fillRegister();
    // Comes after fillRegister, so that it works with the account and dates now in the panel.
    reg.refreshNextNd();
    runIgnoringErrors(windows.ShowPayOrder, reg, kind);
    q->UpdateR_DocumButtons();
}

TfrmR_Docum::TfrmR_Docum(common::Tdm &dm, common::GaugeService &gauge, RegisterWindows windows, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(this, dm, gauge, std::move(windows)))
{
    setObjectName(QStringLiteral("frmR_Docum"));
    setWindowTitle(QStringLiteral("Платіжні документи"));
    auto *layout = new QVBoxLayout(this);
    // The calls set the order from top to bottom. The tool bar also has to exist before anything
    // refreshes the buttons.
    d->buildToolBar(layout);
    d->buildPanel(layout);
    d->buildSheets(layout);
    ui::installEnterAsTab(this);
    resize(1200, 600);
}

TfrmR_Docum::~TfrmR_Docum() = default;

DocumentRegister &TfrmR_Docum::documentRegister()
{
    // Each call reads the panel again, so the caller gets the present selection even if it has not
    // been loaded.
    d->fillRegister();
    return d->reg;
}

Sheet TfrmR_Docum::activeSheet() const
{
    return d->sheet();
}

bool TfrmR_Docum::selChanged() const
{
    return d->SelChanged;
}

void TfrmR_Docum::UpdateR_DocumButtons()
{
    const Sheet sheet = d->sheet();
    // registerButtons decides from plain values. Below, buttons that open a window also need the
    // matching function in windows to be set, so tbAdd and tbEdit stay off on a sheet without an
    // editor.
    const RegisterButtons buttons = registerButtons({.account = d->pAccount->text(),
                                                     .fund = d->pSK->text(),
                                                     .paymentSheet = sheet == Sheet::Payment,
                                                     .sheetHasRows = d->sheetTable().rowCount() > 0,
                                                     .selChanged = d->SelChanged});
    const RegisterWindows &windows = d->windows;
    const bool editor = sheet == Sheet::Payment ? bool(windows.ShowPayOrder)
        : sheet == Sheet::Legal                 ? bool(windows.ShowCommitUr)
                                                : bool(windows.ShowCommitFin);
    d->tbExec->setEnabled(buttons.tbExec);
    d->tbAdd->setEnabled(buttons.tbAdd && editor);
    d->tbEdit->setEnabled(buttons.tbEdit && editor);
    d->tbDelete->setEnabled(buttons.tbDelete);
    d->tbZalyshky->setEnabled(buttons.tbZalyshky && bool(windows.ShowR_ZalDoc));
    d->tbCheck->setEnabled(buttons.tbCheck);
    d->tbUncheck->setEnabled(buttons.tbUncheck);
    d->tbUncheckAll->setEnabled(buttons.tbUncheckAll);
    d->tbExcel->setEnabled(buttons.tbExcel && bool(windows.ExcelReport));
    d->tbPrint->setEnabled(buttons.tbPrint && bool(windows.PrintR_ZPD));
    ui::showToolMenu(d->tbAdd, buttons.addDropsDown);
    for (const auto &[kind, item] : d->kindItems)
        item->setEnabled(buttons.kindEnabled(kind) && bool(windows.ShowPayOrder));
}

void TfrmR_Docum::done(int result)
{
    // An error while closing the register is dropped, because it would otherwise keep
    // QDialog::done from running and the window would stay open. Both accept and reject end here.
    try {
        d->reg.close();
    } catch (const std::exception &) {
    }
    QDialog::done(result);
}

void TfrmR_Docum::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window gets this event each time it is shown, but the start values may be set only once,
    // or they would overwrite the user's selection.
    if (d->opened)
        return;
    d->opened = true;
    // exec shows the dialog before its event loop starts, so a direct reject would have no loop to
    // end. The queued call runs once the loop does.
    if (!ui::runGuarded([this] { d->FormShow(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void ShowR_Docum(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent)
{
    // The functions below hold a reference to this pointer, so they can be made before the window
    // and still see its address when they run. It must be declared before the window, which is
    // then destroyed first, together with the functions moved into it.
    QWidget *owner = nullptr; // the register, once it is made
    RegisterWindows windows;
    windows.ShowPayOrder = [&owner](DocumentRegister &reg, int kind) {
        ShowPayOrder(reg, reg.dm().EditMode, kind, owner);
    };
    windows.ShowCommitUr = [&owner](DocumentRegister &reg) { ShowCommitUr(reg, reg.dm().EditMode, owner); };
    windows.ShowCommitFin = [&owner](DocumentRegister &reg) { ShowCommitFin(reg, reg.dm().EditMode, owner); };
    windows.ShowR_ZalDoc = [&owner](DocumentRegister &reg, int kind) { ShowR_ZalDoc(reg, kind, owner); };
    windows.ExcelReport = [&owner](DocumentRegister &reg) { Excel_Export_3(reg.dm(), owner); };
    windows.PrintR_ZPD = [&owner](DocumentRegister &reg) { PrintR_ZPD(reg, owner); };
    TfrmR_Docum window(dm, gauge, std::move(windows), parent);
    owner = &window;
    window.exec();
}

} // namespace payment_documents
