/*
 * Drives the window of the change registers, turning clicks, sheet changes and the choice of a
 * kind into calls on the one ChangeRegister held in Private. The same code serves two registers,
 * told apart by the profile given to the constructor. The constructor builds the controls;
 * FormShow then picks the first kind and has to run before the window is used, if need be from
 * showEvent. Choosing a kind retitles the sheets and refills the certificate box, acExecExecute
 * loads the register for the chosen certificate, and done closes the shared tables.
 */
#include "estimate_change_registers/register/tfrmr_koshtzm.h"
#include "estimate_change_registers/register/tfrmr_koshtzm_p.h"

#include "estimate_change_registers/core/certificatelist.h"
#include "estimate_change_registers/core/changeentries.h"
#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changetables.h"
#include "estimate_change_registers/exchange/changeexport.h"
#include "estimate_change_registers/exchange/changeimport.h"
#include "estimate_change_registers/exchange/changesplit.h"
#include "estimate_change_registers/forming/registerprint.h"
#include "estimate_change_registers/forming/specialfundcertificate.h"

#include "common/dataaccess.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace estimate_change_registers {

namespace {

// The sheet captions by kind: annual notices, monthly notices, changes; and
// the main spending unit's one sheet.
const char *const kAnnualNoticeCaptions[] = {"Довідки про зміни розпису асигнувань",
                                             "Довідки про зміни розпису надання кредитів",
                                             "Довідки про зміни розпису повернення кредитів"};
const char *const kMonthlyNoticeCaptions[] = {"Довідки про зміни помісячного розпису асигнувань",
                                              "Довідки про зміни помісячного розпису надання кредитів",
                                              "Довідки про зміни помісячного розпису повернення кредитів"};
const char *const kChangeCaptions[] = {"Зміни кошторису та плану асигнувань",
                                       "Зміни кошторису та плану надання кредитів",
                                       "Зміни кошторису та плану повернення кредитів"};
const char *const kMainUnitCaptions[] = {"Зміни кошторису та плану асигнувань за довідками ГРК",
                                         "Зміни кошторису та плану надання кредитів за довідками ГРК",
                                         "Зміни кошторису та плану повернення кредитів за довідками ГРК"};

} // namespace

bool TfrmR_KoshtZm::Private::onChangeSheet() const
{
    // Compares widgets, not tab numbers: the change sheet is tab 2 in the ministry's register and
    // tab 0 in the other.
    return cxGrid1->currentWidget() == tvZminv;
}

void TfrmR_KoshtZm::Private::updateActions()
{
    const bool changes = onChangeSheet();
    // An editor or print form counts as available when its member of windows is set; an unset one
    // disables the action, so that its handler is not reached without a window to open.
    const bool annualEditor = bool(windows.ShowKoshtZmf);
    const bool monthlyEditor = bool(windows.ShowPlanZmf);
    acInsertItem->setEnabled(annualEditor);
    acInsertItem1->setEnabled(monthlyEditor);
    acUpdateItem->setEnabled(annualEditor || monthlyEditor);
    // This action and acPrintKoshtZmF have to exist in both registers by the time updateActions
    // runs, as their lookups are used directly. The other names looked up may be missing from a
    // register and are tested first.
    q->findChild<QAction *>(QStringLiteral("acPrintPlanZmZf"))
        ->setEnabled(windows.ShowR_PlanZmPr && windows.ShowR_iPlanZmPr);
    for (const char *name : {"acPrintPlanZmZFI2", "N22"}) {
        if (auto *action = q->findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(bool(windows.ShowR_iplanZmPr2));
    }
    for (const char *name : {"acPrintPlanZmSFI2", "N3"}) {
        if (auto *action = q->findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(bool(windows.ShowR_iplanZmPr2S));
    }
    if (auto *action = q->findChild<QAction *>(QStringLiteral("acPrintKoshtZmI2")))
        action->setEnabled(bool(windows.ShowR_ikoshtZmPr2));
    q->findChild<QAction *>(QStringLiteral("acPrintKoshtZmF"))
        ->setEnabled(windows.ShowR_koshtZmPr && windows.ShowR_ikoshtZmPr);
    // The check opens the protocol of its row's kind, annual or monthly.
    if (auto *check = q->findChild<QAction *>(QStringLiteral("acCheckZmR")))
        check->setEnabled(windows.ShowChZmDovRPr && windows.ShowChZmDovMPr);
    if (!profile.notices) {
        ToolButton3->setEnabled(annualEditor || monthlyEditor);
        return;
    }
    // A notice editor from a notice sheet; the add menu from the change sheet.
    const bool noticeEditor =
        bool(cxGrid1->currentWidget() == tvDvdrv ? windows.ShowDovKoshtZmf : windows.ShowDovplanZmf);
    // With ShowKoshtZmf alone given, the action is enabled on the change sheet and disabled on
    // both notice sheets, which need editors of their own.
    acInsertItemDov->setEnabled(changes ? annualEditor || monthlyEditor : noticeEditor);
    // Ctrl+Ins goes with its button: a notice sheet shows no change row to edit.
    for (QAction *action : changeSheetActions)
        action->setVisible(changes);
    ui::showToolMenu(ToolButton3, changes);
}

void TfrmR_KoshtZm::Private::setGridHint(const QString &hint)
{
    cxGrid1->setToolTip(hint);
    cxGrid1->setStatusTip(hint);
}

void TfrmR_KoshtZm::Private::FormShow()
{
    if (profile.notices) {
        const QSignalBlocker block(cxGrid1);
        cxGrid1->setCurrentWidget(tvDvdrv);
    }
    updateActions();
    {
        // cxNrglChange is called by hand because setCurrentIndex(0) emits nothing when entry 0 is
        // already current; with the signal blocked it runs exactly once from here either way.
        const QSignalBlocker block(cxNrgl);
        cxNrgl->setCurrentIndex(0);
    }
    cxNrglChange();
    setGridHint(profile.gridHint);
    if (profile.notices)
        rebuildCertificateList();
}

void TfrmR_KoshtZm::Private::cxNrglChange()
{
    const int kind = common::kindOfText(cxNrgl->currentText());
    // Kinds count from 1 and captions from 0, so kind 3 takes entry 2. The texts in cxNrgl must
    // therefore give kinds from 1 to 3, and the caption arrays must keep one order.
    const std::size_t k = std::size_t(kind - 1);
    if (profile.notices) {
        cxGrid1->setTabText(0, QString::fromUtf8(kAnnualNoticeCaptions[k]));
        cxGrid1->setTabText(1, QString::fromUtf8(kMonthlyNoticeCaptions[k]));
        cxGrid1->setTabText(2, QString::fromUtf8(kChangeCaptions[k]));
    } else {
        cxGrid1->setTabText(0, QString::fromUtf8(kMainUnitCaptions[k]));
    }
    // The kind goes into reg first, because rebuildCertificateList reads the certificates from
    // reg.
    chooseKind(reg, kind);
    rebuildCertificateList();
}

void TfrmR_KoshtZm::Private::rebuildCertificateList()
{
    // Fetched before the box is cleared, so an exception here leaves the old entries in place. The
    // blocker then hides the index changes that clearing and filling would signal. With no
    // certificates, setCurrentIndex(0) selects nothing.
    const QStringList items = certificateList(reg);
    const QSignalBlocker block(cxNom);
    cxNom->clear();
    cxNom->addItems(items);
    cxNom->setCurrentIndex(0);
}

void TfrmR_KoshtZm::Private::acPrintKoshtZmFExecute()
{
    // The namespace is spelled out because this member hides the free function of the same name.
    // chosen belongs to the window, so it outlives the call and is there at the next printing.
    estimate_change_registers::acPrintKoshtZmFExecute(reg, windows, chosen, dictionaries::PickNDov, q);
}

// The certificate items are for the individual mode only.
void TfrmR_KoshtZm::Private::PopupMenu2Popup()
{
    const bool individual = dm.settings.Vrosp == u"інд.";
    for (const char *name : {"acPrintKoshtZmI2", "acPrintPlanZmZFI2", "acPrintPlanZmSFI2", "N22", "N3"}) {
        if (auto *action = q->findChild<QAction *>(QLatin1String(name)))
            action->setVisible(individual);
    }
}

void TfrmR_KoshtZm::Private::cxGrid1ActiveTabChanged()
{
    setGridHint(onChangeSheet()
                    ? QStringLiteral("Перегляд та введення показників змін річного кошторису та помісячного плану")
                    : QStringLiteral("Перегляд та введення довідок Мінфіну про зміни річного розпису та "
                                     "помісячного плану"));
    updateActions();
}

void TfrmR_KoshtZm::Private::acExecExecute()
{
    // With an empty kind box reg keeps the kind it has, as kindOfText gets no text to translate.
    if (!cxNrgl->currentText().isEmpty())
        reg.setKind(common::kindOfText(cxNrgl->currentText()));
    loadChangeRegister(reg, cxNrgl->currentText(), cxNom->currentText());
}

ChangeSheet TfrmR_KoshtZm::Private::currentSheet() const
{
    // The profile is asked first, since without notices tvDvdrv and tvDvdmv stay null. Any other
    // case, the one sheet of the second register included, counts as changes.
    if (profile.notices && cxGrid1->currentWidget() == tvDvdrv)
        return ChangeSheet::AnnualNotices;
    if (profile.notices && cxGrid1->currentWidget() == tvDvdmv)
        return ChangeSheet::MonthlyNotices;
    return ChangeSheet::Changes;
}

void TfrmR_KoshtZm::Private::acInsertItemDovExecute()
{
    estimate_change_registers::acInsertItemDov(reg, windows, currentSheet(), q);
}

void TfrmR_KoshtZm::Private::acInsertItemExecute()
{
    estimate_change_registers::acInsertItem(reg, windows, q);
}

void TfrmR_KoshtZm::Private::acInsertItem1Execute()
{
    estimate_change_registers::acInsertItem1(reg, windows, q);
}

void TfrmR_KoshtZm::Private::acUpdateItemExecute()
{
    estimate_change_registers::acUpdateItem(reg, windows, q);
}

void TfrmR_KoshtZm::Private::acDeleteExecute()
{
    estimate_change_registers::acDelete(reg, currentSheet());
}

void TfrmR_KoshtZm::Private::acSaveZminfExecute()
{
    exportChanges(reg, dictionaries::certificateMarker(dm), q);
}

void TfrmR_KoshtZm::Private::acAddllAllExecute()
{
    const QString path = chooseChangeFile(q, reg);
    // An empty path means no import. importChanges stands before the reload flag in the test, so
    // the import runs under either setting of the flag, and a reload follows just a successful
    // one.
    if (!path.isEmpty() && importChanges(reg, path, dictionaries::certificateMarker(dm)) && profile.reloadsAfterImport)
        acExecExecute();
}

void TfrmR_KoshtZm::Private::acPrintPlanZmSFI2Execute()
{
    printSpecialFundCertificate(reg, windows, q);
}

void TfrmR_KoshtZm::Private::acPartAllExecute()
{
    splitChanges(reg, [this](data::MemTable &units) { return dictionaries::PickKpol(dm, units); });
}

void TfrmR_KoshtZm::Private::acExitExecute()
{
    // QDialog turns the close of a visible window into reject, which leads to done, so the tables
    // are closed on this way out too.
    q->close();
}

TfrmR_KoshtZm::TfrmR_KoshtZm(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows,
                             QWidget *parent)
    : TfrmR_KoshtZm(ministryProfile(), dm, gauge, std::move(windows), parent)
{
}

// The profile is kept by reference, so it has to outlive the window.
TfrmR_KoshtZm::TfrmR_KoshtZm(const ChangeProfile &profile, common::Tdm &dm, common::GaugeService &gauge,
                             ChangeRegisterWindows windows, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(this, profile, dm, gauge, std::move(windows)))
{
    setObjectName(QLatin1String(profile.windowName));
    setWindowTitle(profile.caption);
    dm.DataChanged = false;
    auto *layout = new QVBoxLayout(this);
    d->buildSelection(layout);
    d->buildToolBar(layout);
    d->buildGrids(layout);
    ui::installEnterAsTab(this);
    // Has to follow the three builders, as it uses the grid, the tool button and the actions they
    // make.
    d->updateActions();
    resize(1200, 600);
}

TfrmR_KoshtZm::~TfrmR_KoshtZm() = default;

ChangeRegister &TfrmR_KoshtZm::changeRegister()
{
    return d->reg;
}

void TfrmR_KoshtZm::FormShow()
{
    if (d->shown)
        return;
    // Set before the work, so a FormShow that throws is not tried again by showEvent.
    d->shown = true;
    d->FormShow();
}

void TfrmR_KoshtZm::done(int result)
{
    if (d->profile.notices)
        common::RefreshMem(d->dm.qrSelKEKV, d->dm.dxMemR_ZPK);
    else
        common::ReloadCodeList(d->dm.qrSelKEKV, d->dm.dxMemR_ZPK);
    // The ministry's register leaves the monthly notices loaded.
    if (d->profile.notices)
        d->dm.dxMemDvdrv_gg.close();
    d->dm.dxMemZminv_gg.close();
    QDialog::done(result);
}

void TfrmR_KoshtZm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Serves a window shown without a prior FormShow. The guard is needed because an exception
    // must not leave a Qt event handler.
    if (!d->shown)
        ui::runGuarded([this] { FormShow(); });
}

bool TfrmR_KoshtZm::event(QEvent *event)
{
    // QDialog has no status bar of its own, so the tip goes to sb. Returning true stops the event
    // from travelling on to the parent window; an empty tip clears the message.
    if (event->type() == QEvent::StatusTip) {
        d->sb->showMessage(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

TfrmR_KoshtZmGl::TfrmR_KoshtZmGl(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows,
                                 QWidget *parent)
    : TfrmR_KoshtZm(mainUnitProfile(), dm, gauge, std::move(windows), parent)
{
}

namespace {

template <class Window>
void showRegister(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows, QWidget *parent)
{
    Window window(dm, gauge, std::move(windows), parent);
    // FormShow runs ahead of exec and marks the window as shown, so showEvent does not repeat it;
    // if it fails, the window is destroyed at the end of this function without having opened.
    if (ui::runGuarded([&window] { window.FormShow(); }))
        window.exec();
}

} // namespace

void ShowKoshtZmRegister(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows, QWidget *parent)
{
    showRegister<TfrmR_KoshtZm>(dm, gauge, std::move(windows), parent);
}

void ShowKoshtZmGlRegister(common::Tdm &dm, common::GaugeService &gauge, ChangeRegisterWindows windows, QWidget *parent)
{
    showRegister<TfrmR_KoshtZmGl>(dm, gauge, std::move(windows), parent);
}

} // namespace estimate_change_registers
