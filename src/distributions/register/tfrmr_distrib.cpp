/*
 * Runs the register window as a state machine: Browse leads to New or Edit, and either leads to
 * Parameters and back. Handlers check the state, do the table work that may fail and mostly move
 * through setState, which redraws the header, enables controls and places the focus. The header
 * lives twice, in the widgets and in reg: fillRegister copies widgets to reg and showRegister
 * copies reg back, so a handler that uses typed values must call fillRegister first. The working
 * table is taken before New or Edit begins and released before the register returns to Browse.
 */
#include "distributions/register/tfrmr_distrib.h"
#include "distributions/register/tfrmr_distrib_p.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "distributions/accounts/payeraccount.h"
#include "distributions/core/distributiontables.h"
#include "distributions/core/workingtable.h"
#include "distributions/editors/tfrmdistrib.h"
#include "distributions/editors/tfrmdistribr.h"
#include "distributions/editors/tfrmdistribt.h"
#include "distributions/prints/distributionprint.h"
#include "distributions/register/markedexport.h"
#include "distributions/register/registerstates.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace distributions {

namespace {

const QString kProblems = QStringLiteral("Під час виконання операції виникли проблеми");

// Runs an editor, whose own errors the register does not show.
void runEditor(const std::function<void(DistributionRegister &, int)> &editor, DistributionRegister &reg)
{
    // EditMode is read when the editor starts, so the caller must set it beforehand. Only
    // exceptions derived from std::exception are swallowed; anything else passes on to the caller.
    try {
        editor(reg, reg.dm().EditMode);
    } catch (const std::exception &) {
    }
}

} // namespace

bool TfrmR_Distrib::Private::runStep(const std::function<void()> &step)
{
    // The result lets a caller change state only after success. Whatever the step did before it
    // threw stays done, so steps are ordered with that in mind.
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        ui::messages().error(kProblems + QStringLiteral("\r") + qz::errorMessage(error));
        return false;
    }
}

void TfrmR_Distrib::Private::setState(RegisterState state)
{
    // The state is stored first because updateControls reads it from reg. Browse blanks the whole
    // header, while New only fills in the budget and relies on the blanking done by the last
    // Browse.
    reg.state = state;
    if (state == RegisterState::Browse)
        resetHeader();
    else if (state == RegisterState::New)
        reg.budget = common::FirstDashPart(dm.settings.BUDG);
    showRegister();
    // The focus goes where the state has just enabled the controls.
    q->updateControls();
    if (state == RegisterState::Browse) {
        // During openRegister the window may not be on screen yet, so the list takes the focus
        // only when the window is already active.
        if (q->isActiveWindow())
            DBGrid1->setFocus();
    } else if (state == RegisterState::Parameters) {
        cxNrgl->setFocus();
    } else {
        cxGrid1->setFocus();
    }
}

void TfrmR_Distrib::Private::resetHeader()
{
    reg.number = 0;
    reg.date = qz::today();
    reg.account.clear();
    reg.fund.clear();
    reg.budget.clear();
    reg.kind = DistributionKind::Allocations;
    // Zero means that no archived distribution is being edited; acEditExecute replaces it with the
    // number it opened, and saving passes it on as the old number.
    reg.editedNumber = 0;
}

void TfrmR_Distrib::Private::fillRegister()
{
    // Text that is not a whole number gives 0, which the save and apply handlers refuse: " 12 "
    // becomes 12, but "12a" becomes 0.
    reg.number = cxNrgl->text().trimmed().toLongLong();
    reg.date = cxDagl->date();
    reg.account = cxAccount->text().trimmed();
    reg.fund = stSK->text();
    reg.budget = stBudget->text();
    // checkedId is -1 when no button is checked; qMax turns that into 0 so that the cast never
    // sees a negative value.
    reg.kind = DistributionKind(qMax(0, kinds->checkedId()));
}

void TfrmR_Distrib::Private::showRegister()
{
    cxNrgl->setText(QString::number(reg.number));
    cxDagl->setDate(reg.date);
    cxAccount->setText(reg.account);
    stSK->setText(reg.fund);
    stBudget->setText(reg.budget);
    // The button ids are the values of DistributionKind. The button found is used without a null
    // check, so the group needs a button for each kind that reg can hold.
    kinds->button(int(reg.kind))->setChecked(true);
}

void TfrmR_Distrib::Private::reopenList(qint64 number)
{
    // Loading comes first because locate searches the fresh rows; it puts the cursor back on the
    // distribution the user was working with.
    loadDistributionList(dm, list);
    list.locate({QStringLiteral("Nrgl")}, {number});
}

bool TfrmR_Distrib::Private::hasCurrentDistribution() const
{
    return list.isActive() && list.currentRow() >= 0;
}

qint64 TfrmR_Distrib::Private::currentNumber() const
{
    // Callers check hasCurrentDistribution first, as the value is read from the current row of the
    // list.
    return list.fieldValue(u"Nrgl").toLongLong();
}

bool TfrmR_Distrib::Private::takeWorkingTable()
{
    // A table held by another program is an expected situation and gets a plain message, so its
    // handler stands before the general one, which reports a problem.
    try {
        working.take();
        return true;
    } catch (const WorkingTableTakenError &error) {
        ui::messages().message(error.message());
    } catch (const std::exception &error) {
        ui::messages().error(kProblems + QStringLiteral("\r") + qz::errorMessage(error));
    }
    return false;
}

void TfrmR_Distrib::Private::acNewExecute()
{
    if (reg.state != RegisterState::Browse)
        return;
    // The working table is taken and the archive read before the state
    // changes: a failure leaves the register in browse.
    if (!takeWorkingTable())
        return;
    qint64 number = 0;
    if (!runStep([&] { number = nextDistributionNumber(dm); })) {
        // The table was already taken, so it is given back here; otherwise the register would sit
        // in browse while still holding it.
        try {
            working.release();
        } catch (const std::exception &) {
            // The archive's failure is the one shown.
        }
        return;
    }
    setState(RegisterState::New);
    // setState has already drawn the header with number 0, so the new number is set afterwards and
    // the header is drawn a second time.
    reg.number = number;
    reg.date = qz::today();
    reg.kind = DistributionKind::Allocations;
    showRegister();
}

void TfrmR_Distrib::Private::acEditExecute()
{
    if (reg.state != RegisterState::Browse || !hasCurrentDistribution())
        return;
    const qint64 number = currentNumber();
    if (!takeWorkingTable())
        return;
    // The archived rows are copied while the register is still in browse, so a failed copy only
    // has to give the table back and leaves no state to undo.
    try {
        copyArchivedRows(dm, number);
    } catch (const std::exception &error) {
        ui::messages().error(kProblems + QStringLiteral("\r") + qz::errorMessage(error));
        try {
            working.release(); // no row of a failed copy stays behind
        } catch (const std::exception &) {
        }
        return;
    }
    setState(RegisterState::Edit);
    runStep([&] {
        loadWorkingRows(dm);
        data::MemTable &rows = dm.dxMemR_DR;
        // The header is rebuilt from the first row alone, since the rows of one distribution share
        // these values. With no rows the header stays blank.
        if (rows.rowCount() > 0) {
            rows.first();
            reg.number = rows.fieldValue(u"Nrgl").toLongLong();
            reg.date = rows.fieldValue(u"Dagl").toDate();
            reg.account = rows.fieldValue(u"Nlsa").toString().trimmed();
            const QVariant sk = rows.fieldValue(u"Sk");
            // The fund text joins the code and its name from the classifier: code 7 with the name
            // "Fund" gives "7-Fund". When the classifier is closed or lacks the code, the fund
            // stays empty.
            const int fund = dm.dxMemR_SK.isActive() ? dm.dxMemR_SK.find({QStringLiteral("Sk")}, {sk}) : -1;
            if (fund >= 0)
                reg.fund = sk.toString() + u'-' + dm.dxMemR_SK.value(fund, u"Nsk").toString().trimmed();
            reg.budget = rows.fieldValue(u"Budget").toString().trimmed();
            reg.kind = kindOfDk(rows.fieldValue(u"Dk").toInt());
        }
        // The number opened is kept apart from reg.number, which the parameters may change. If 12
        // is opened and renumbered 15, saving calls archiveWorkingRows with 12 and 15; a new
        // distribution passes 0 as the first.
        reg.editedNumber = number;
        showRegister();
    });
}

void TfrmR_Distrib::Private::acDeleteExecute()
{
    if (reg.state != RegisterState::Browse || !hasCurrentDistribution())
        return;
    if (!ui::messages().question(QStringLiteral("Ви бажаєте вилучити розподіл\r з архіву розподілів ?")))
        return;
    const qint64 number = currentNumber();
    // The list is reloaded only once the deletion has gone through; if it throws, the list and its
    // cursor stay as they were.
    runStep([&] {
        deleteDistribution(dm, number);
        reopenList(number);
    });
}

void TfrmR_Distrib::Private::acSaveExecute()
{
    if (reg.state == RegisterState::Browse)
        return;
    fillRegister();
    // The checks stop at the first failure, so the user sees one message at a time, and nothing
    // has been written when one appears.
    QString refusal;
    if (reg.number == 0)
        refusal = QStringLiteral("Не визначено номер розподілу");
    else if (!reg.date.isValid())
        refusal = QStringLiteral("Не визначено дату розподілу");
    else if (reg.account.isEmpty())
        refusal = QStringLiteral("Не визначено рахунок, з якого формується розподіл");
    else if (dm.dxMemR_DR.rowCount() == 0)
        refusal = QStringLiteral("Відсутні дані для збереження");
    if (!refusal.isEmpty()) {
        ui::messages().message(refusal);
        return;
    }
    // A number conflict is shown as a plain message and other failures as a problem. Both return
    // with the distribution still open, so the user can correct it and save again.
    try {
        archiveWorkingRows(dm, reg.editedNumber, reg.number);
    } catch (const ArchivedNumberError &error) {
        ui::messages().message(error.message());
        return;
    } catch (const std::exception &error) {
        ui::messages().error(kProblems + QStringLiteral("\r") + qz::errorMessage(error));
        return;
    }
    const qint64 number = reg.number;
    // The rows are archived by now. Browse is entered only when the list has been reloaded and the
    // working table released; if either throws, the register stays in its present state.
    if (runStep([&] {
            reopenList(number);
            working.release();
        }))
        setState(RegisterState::Browse);
}

void TfrmR_Distrib::Private::acCancelExecute()
{
    if (reg.state == RegisterState::Browse)
        return;
    // Nothing is written to the archive here. If the release fails, the distribution stays open
    // rather than leaving browse with a table still held.
    if (runStep([this] { working.release(); }))
        setState(RegisterState::Browse);
}

void TfrmR_Distrib::Private::acAddRecordExecute()
{
    if (!rowToolsActive(reg.state))
        return;
    fillRegister();
    if (reg.account.isEmpty()) {
        ui::messages().message(QStringLiteral("Не вказано рахунок, з якого здійснюється розподіл !"));
        return;
    }
    // Set before the editor starts, because runEditor passes dm.EditMode on as the mode.
    dm.EditMode = 1;
    const QString &level = dm.settings.cxRiv;
    if (reg.kind == DistributionKind::Transfers) {
        // Transfers need level "1" or cxSrk "1", so level "2" with cxSrk "1" opens ShowDistribT,
        // while level "2" without it gets the message. For other kinds the level alone picks the
        // editor: "2" and "3" give ShowDistrib, "1" gives ShowDistribR, and another value opens
        // nothing.
        if (level != u"1" && dm.settings.cxSrk != u"1") {
            ui::messages().message(QStringLiteral("Меню доступне лише для ГОЛОВНИХ розпорядників"),
                                   QStringLiteral("УВАГА!!!"));
            return;
        }
        if (windows.ShowDistribT)
            runEditor(windows.ShowDistribT, reg);
    } else if (level == u"2" || level == u"3") {
        if (windows.ShowDistrib)
            runEditor(windows.ShowDistrib, reg);
    } else if (level == u"1") {
        if (windows.ShowDistribR)
            runEditor(windows.ShowDistribR, reg);
    }
}

void TfrmR_Distrib::Private::acImportRecordsExecute()
{
    if (reg.state == RegisterState::Browse)
        return;
    ui::messages().message(QStringLiteral("Імпорт з файла в процесі завершення реалізації"));
}

void TfrmR_Distrib::Private::acChangeParametersExecute()
{
    if (!rowToolsActive(reg.state))
        return;
    runStep([this] {
        // The order matters: the widgets are read before they are remembered, and the present
        // state is saved before setState overwrites it, since updateControls needs parametersFrom
        // to decide whether the kind is enabled.
        fillRegister();
        remembered = parametersOf(reg);
        reg.parametersFrom = reg.state;
        setState(RegisterState::Parameters);
    });
}

void TfrmR_Distrib::Private::acApplyChangeParametersExecute()
{
    if (reg.state != RegisterState::Parameters)
        return;
    fillRegister();
    // Number 0 is not applied: the state stays, so that the rows never carry
    // other parameters than the header shows.
    if (reg.number == 0) {
        ui::messages().message(QStringLiteral("Номер розподіла невизначений !!!"));
        return;
    }
    // The returned flag is ignored, because unchanged parameters also end the state. After a
    // failure the state and the remembered values stay, so applying again compares with the same
    // starting point.
    if (runStep([this] { applyParameters(dm, remembered, parametersOf(reg)); }))
        setState(reg.parametersFrom);
}

void TfrmR_Distrib::Private::acCancelChangeParametersExecute()
{
    if (reg.state != RegisterState::Parameters)
        return;
    runStep([this] {
        // The comparison must come before setState, whose showRegister call overwrites the account
        // box with the remembered account and would hide the change.
        const bool accountChanged = cxAccount->text().trimmed() != remembered.account;
        putParameters(reg, remembered);
        setState(reg.parametersFrom);
        if (accountChanged)
            reloadRecipientAccounts(dm, remembered.account);
    });
}

void TfrmR_Distrib::Private::cxAccountPropertiesButtonClick()
{
    if (reg.state != RegisterState::Parameters)
        return;
    // showRegister below rewrites every header field, so the number and date typed so far are
    // first copied into reg; without this they would be lost.
    fillRegister();
    const PayerAccount chosen = choosePayerAccount(dm, {reg.account, reg.fund}, q);
    reg.account = chosen.account;
    reg.fund = chosen.fundText;
    showRegister();
}

void TfrmR_Distrib::Private::acReplaceSignersExecute()
{
    const data::MemTable &rows = dm.dxMemR_DR;
    if (!rows.isActive() || rows.currentRow() < 0)
        return;
    if (!ui::messages().question(QStringLiteral(
            "Ви бажаєте замінити в поточному розподілі\r реквізити підписувачів на задані в налаштуванні ?")))
        return;
    runStep([this] { replaceSigners(dm); });
}

void TfrmR_Distrib::Private::acDeleteRecordExecute()
{
    if (rowToolsActive(reg.state))
        correction.removeCurrentRow();
}

void TfrmR_Distrib::Private::acExportMarkedRecordsExecute()
{
    if (!rowToolsActive(reg.state))
        return;
    cxGrid1->setUpdatesEnabled(false);
    // The guard turns the grid's painting back on however the export ends, an exception included.
    const auto thaw = qScopeGuard([this] { cxGrid1->setUpdatesEnabled(true); });
    exportDistribution(reg, q);
}

void TfrmR_Distrib::Private::acPrintExecute()
{
    // The kind is read from the buttons because reg.kind follows them only when fillRegister runs.
    printDistribution(dm, kinds->checkedId() == int(DistributionKind::Transfers), q);
}

void TfrmR_Distrib::Private::changeMarks(const std::function<void()> &change)
{
    if (!rowToolsActive(reg.state) || !dm.dxMemR_DR.isActive())
        return;
    cxGrid1->setUpdatesEnabled(false);
    try {
        change();
    } catch (const std::exception &) {
        // marks live on screen only: a failed one leaves nothing to tell
    }
    cxGrid1->setUpdatesEnabled(true);
}

TfrmR_Distrib::TfrmR_Distrib(common::Tdm &dm, DistributionWindows windows, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(this, dm, std::move(windows)))
{
    setObjectName(QStringLiteral("frmR_Distrib"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    d->buildListPanel(left);
    auto *right = new QVBoxLayout;
    d->buildRowsPanel(right);
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);
    ui::installEnterAsTab(this);
    resize(1320, 599);
    // Both panels must be built by now, as showRegister writes straight into their widgets.
    d->resetHeader();
    d->showRegister();
    updateControls();
}

TfrmR_Distrib::~TfrmR_Distrib() = default;

void TfrmR_Distrib::openRegister()
{
    common::Tdm &dm = d->dm;
    setWindowTitle(dm.settings.BudgetVidB == u"ДБ" ? QStringLiteral("Розподіл відкритих асигнувань")
                                                   : QStringLiteral("Розподіл виділених бюджетних асигнувань"));
    loadDistributionList(dm, d->list);
    // Puts the cursor on the first distribution so that Edit and Delete have a current row as soon
    // as the register opens.
    d->list.first();
    common::RefreshMem(dm.qrSelAccD, dm.dxMemAccD);
    d->working.clearUnlessTaken();
    const QString office = common::RegionalOfficeCode(dm.settings.cxObl.trimmed());
    // The Vtrv table is loaded only for levels "2" and "3", the FPO table for every level; both
    // are filtered by the same numeric office code.
    if (dm.settings.cxRiv == u"2" || dm.settings.cxRiv == u"3")
        common::LoadQueryToMem(dm.qrSelVtrv, dm.dxMemR_Vtrv, QStringLiteral("paUtrv"), office.toLongLong());
    common::LoadQueryToMem(dm.qrSelFpo, dm.dxMemR_FPO, QStringLiteral("paUtrv"), office.toLongLong());
    d->setState(RegisterState::Browse);
}

DistributionRegister &TfrmR_Distrib::distributionRegister()
{
    return d->reg;
}

void TfrmR_Distrib::updateControls()
{
    const RegisterControls controls = registerControls(d->reg.state, d->reg.parametersFrom);
    const auto enable = [](QToolButton *button, bool on) { button->setEnabled(on); };
    for (QToolButton *button : d->listButtons)
        enable(button, controls.list);
    enable(d->tbHelp, controls.help);
    for (QToolButton *button : d->rowButtons)
        enable(button, controls.rowTools);
    for (QToolButton *button : d->parameterButtons)
        enable(button, controls.parameters);
    const DistributionWindows &windows = d->windows;
    // Adding rows also needs at least one editor, so a window created without editors keeps this
    // button off even in New and Edit.
    d->tbAddRecord->setEnabled(controls.rowTools
                               && (windows.ShowDistrib || windows.ShowDistribR || windows.ShowDistribT));
    d->DBGrid1->setEnabled(controls.list);
    d->cxGrid1->setEnabled(controls.rowTools);
    for (QWidget *field : {static_cast<QWidget *>(d->cxNrgl), static_cast<QWidget *>(d->cxDagl),
                           static_cast<QWidget *>(d->cxDaglToday), static_cast<QWidget *>(d->cxAccount)})
        field->setEnabled(controls.header);
    d->cxDk->setEnabled(controls.kind);
}

void TfrmR_Distrib::done(int result)
{
    // Accepting, rejecting, Esc and the close button all reach QDialog::done, so this single check
    // stops each of them while a distribution is open.
    if (d->reg.isOpen()) {
        ui::messages().message(
            QStringLiteral("Спочатку завершіть редагування розподілу через Зберегти або Відмінити !!!"));
        return;
    }
    QDialog::done(result);
}

void ShowR_Distrib(common::Tdm &dm, QWidget *parent)
{
    if (dm.settings.cxObl.trimmed().isEmpty() || dm.settings.cxObl == QString::fromUtf8(common::Settings::kUndefined)) {
        ui::messages().message(QStringLiteral("В налаштуванні не задано код органу ТРВ !"));
        return;
    }
    const auto closeCaches = [&dm] {
        for (data::MemTable *table : {&dm.dxMemR_FPO, &dm.dxMemR_Vtrv, &dm.dxMemAccD, &dm.dxMemR_DR, &dm.dxMemAccKr})
            table->close();
    };
    try {
        TfrmR_Distrib window(
            dm,
            {.ShowDistrib = [](DistributionRegister &reg,
                               int mode) { ShowDistrib(reg, mode, QApplication::activeModalWidget()); },
             .ShowDistribR = [](DistributionRegister &reg,
                                int mode) { ShowDistribR(reg, mode, QApplication::activeModalWidget()); },
             .ShowDistribT = [](DistributionRegister &reg,
                                int mode) { ShowDistribT(reg, mode, QApplication::activeModalWidget()); }},
            parent);
        window.openRegister();
        window.exec();
    } catch (...) {
        closeCaches();
        throw;
    }
    // The window is local to the try block, so on both paths it is destroyed before the tables its
    // grids show are closed.
    closeCaches();
}

} // namespace distributions
