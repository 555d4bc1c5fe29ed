/*
 * Runs the register of changes to the plan of use and links its controls to the loading, editing,
 * export and print routines. ShowR_PlanvZm makes the table, fills the callbacks and runs the
 * window, whose constructor builds the controls before it enables the actions that have a
 * callback. Showing the window fills the choice lists; acExec then loads rows for the chosen code
 * and certificate into dm.dxMemZmPv_gg, which the grid shows. Row actions hand the same
 * PlanRegister to an editor, after setting dm.EditMode and reloading dm.dxMemR_ZPK with the codes
 * for that kind of row.
 */
#include "period_plans/register/tfrmr_planvzm.h"

#include "period_plans/core/changeloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/core/plantables.h"
#include "period_plans/core/planwriter.h"
#include "period_plans/editors/tfrmvplanmzm.h"
#include "period_plans/editors/tfrmvplanrzm.h"
#include "period_plans/exchange/planchangeexport.h"
#include "period_plans/periodplans.h"
#include "period_plans/prints/changecertificates.h"
#include "period_plans/register/planregisterparts.h"

#include "common/dataaccess.h"
#include "common/formbuttonicons.h"
#include "common/loadfailure.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "documentwindows/registergrid.h"
#include "documentwindows/registertools.h"
#include "documentwindows/yeartableregister.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace period_plans {

class TfrmR_PlanvZm::Private {
public:
    // The lambda reads head when it is called, not here. head stays null until buildHeader(), so
    // reg may ask for the code text only after that.
    Private(TfrmR_PlanvZm *window, common::Tdm &dm, common::GaugeService &gauge, PlanRegisterWindows windows)
        : q(window),
          dm(dm),
          gauge(gauge),
          windows(std::move(windows)),
          reg(dm, PlanTable::Change, [this] { return head->text(); })
    {
    }

    TfrmR_PlanvZm *q;
    common::Tdm &dm;
    common::GaugeService &gauge;
    PlanRegisterWindows windows;
    PlanRegister reg;

    std::unique_ptr<KekvbHeader> head;
    QLabel *Label2 = nullptr;
    QComboBox *cxNom = nullptr;
    ui::DataGrid *cxGrid1 = nullptr;

    void buildHeader(QVBoxLayout *layout);
    void buildCertificateBox(QHBoxLayout *row);
    void buildToolBar(QHBoxLayout *row);
    void updateActions();

    void FormShow();
    void acExecExecute();
    // Adds a yearly (1) or monthly (2) change row.
    void addRow(int kind);
    void acUpdateItemExecute();
    void print(int item);
    void acExitExecute();
};

void TfrmR_PlanvZm::Private::buildHeader(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    // Each part appends to the same row, so the order of these calls is the order on screen: code,
    // certificate, tools.
    head = std::make_unique<KekvbHeader>(q, dm, row);
    buildCertificateBox(row);
    buildToolBar(row);
    layout->addLayout(row);
}

void TfrmR_PlanvZm::Private::buildCertificateBox(QHBoxLayout *row)
{
    Label2 = ui::named(new QLabel(QStringLiteral("№ дов."), q), "Label2");
    QFont small = Label2->font();
    small.setBold(true);
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label2->setFont(small);
    row->addWidget(Label2);

    cxNom = ui::named(new QComboBox(q), "cxNom");
    cxNom->setEditable(true);
    // The box is editable and acExecExecute() reads its text, so a typed number counts as much as
    // a picked one. NoInsert keeps such typing out of the list of stored numbers.
    cxNom->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = cxNom->font();
    bold.setBold(true);
    cxNom->setFont(bold);
    cxNom->setMinimumWidth(130);
    ui::openListOnClick(cxNom);
    // The line edit of an editable box would take Ctrl+V as paste, while in this window it is the
    // shortcut of acInsertItem1.
    ui::leaveActionKeysToWindow(cxNom);
    row->addWidget(cxNom);
}

void TfrmR_PlanvZm::Private::buildToolBar(QHBoxLayout *row)
{
    QToolBar *toolBar = documentwindows::registerToolBar(q);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // The names given here are what updateActions() and the toolButton() calls below look up, so a
    // renamed entry must be changed there too. tbAdd and tbPrint have no handler of their own:
    // their menu items do the work.
    const ui::ToolSpec tools[] = {
        documentwindows::loadTool(dm.ilFormButtons, [this] { acExecExecute(); }),
        {"tbAdd",
         "acAdd",
         QStringLiteral("Додати запис "),
         QStringLiteral("Додати запис до  річного/помісячного плану використання"),
         QKeySequence(),
         picture(FormPicture::Add),
         {},
         {"PopupMenuAdd",
          {menuItem("acInsertItem", "зміни річного плану використання", QKeySequence(Qt::Key_Insert),
                    [this] { addRow(1); }),
           menuItem("acInsertItem1", "зміни помісячного плану використання", QKeySequence(Qt::CTRL | Qt::Key_V),
                    [this] { addRow(2); })}}},
        {"tbUpdate", "acUpdateItem", QStringLiteral("Виправити"),
         QStringLiteral("Перегляд та зміна значень полів змін до річного/помісячного плану використання"),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), picture(FormPicture::Change), [this] { acUpdateItemExecute(); }},
        documentwindows::deleteTool(dm.ilFormButtons,
                                    [this] { removePlanRow(dm, reg.yearTableName(), PlanTable::Change); }),
        {"tbCheck",
         "acCheck",
         QString(),
         QStringLiteral("Перевірка на відповідність показників річного та помісячного плану використання "
                        "бюджетних коштів"),
         QKeySequence(),
         picture(FormPicture::Check),
         {}},
        {"tbExport", "acSaveZmpv", QString(),
         QStringLiteral(
             "Записати дані змін плану використання бюджетних коштів на змінний магнітний носій в форматі Dbf"),
         QKeySequence(), picture(FormPicture::Export), [this] { windows.acSavePvdb(reg); }},
        {"tbPrint",
         "acPrint",
         QStringLiteral("Друк плану використання бюджетних коштів"),
         QStringLiteral("Друк зведеного річного та помісячного плану використання бюджетних коштів"),
         QKeySequence(),
         picture(FormPicture::Print),
         {},
         {"PopupMenuPrint",
          {menuItem("acPrintDov", "Довідка про зміни до плану використання ", QKeySequence(), [this] { print(1); }),
           menuItem("acPrintDovM", "Довідка про зміни до помісячного плану використання ", QKeySequence(),
                    [this] { print(2); })}}},
        documentwindows::exitTool(dm.ilFormButtons, [this] { acExitExecute(); }),
    };
    for (QToolButton *button : ui::addTools(toolBar, q, tools))
        button->defaultAction()->setStatusTip(button->defaultAction()->toolTip());
    for (const char *captioned : {"tbAdd", "tbUpdate"})
        ui::toolButton(toolBar, captioned)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The action is hidden but still created, because updateActions() looks up acCheck by name.
    ui::toolButton(toolBar, "tbCheck")->defaultAction()->setVisible(false);
    ui::exemptFromLeaveChecks(ui::toolButton(toolBar, "tbExit"));
    row->addWidget(toolBar);
}

// An action is enabled when the callback it needs holds a target. With only ShowVPlanR given,
// acAdd, acInsertItem and acUpdateItem are enabled and acInsertItem1 is not. The add, export and
// print handlers call their callback without testing it, so this disabling is what keeps an empty
// std::function, which throws when called, from being reached.
void TfrmR_PlanvZm::Private::updateActions()
{
    const std::pair<const char *, bool> given[] = {
        {"acAdd", windows.ShowVPlanR || windows.ShowVPlanm},
        {"acInsertItem", bool(windows.ShowVPlanR)},
        {"acInsertItem1", bool(windows.ShowVPlanm)},
        {"acUpdateItem", windows.ShowVPlanR || windows.ShowVPlanm},
        {"acCheck", false},
        {"acSaveZmpv", bool(windows.acSavePvdb)},
        {"acPrint", bool(windows.print)},
        {"acPrintDov", bool(windows.print)},
        {"acPrintDovM", bool(windows.print)},
    };
    // findChild() gives null for an unknown name and the result is used at once, so every name
    // above must belong to an action that buildHeader() has already made.
    for (const auto &[name, enabled] : given)
        q->findChild<QAction *>(QLatin1String(name))->setEnabled(enabled);
}

void TfrmR_PlanvZm::Private::FormShow()
{
    common::ReloadCodeList(dm.qrSelKEKVpv, dm.dxMemR_ZPK);
    cxNom->clear();
    cxNom->addItem(kAllCertificates);
    // The first entry of certificateNumbers() is dropped because kAllCertificates takes its place
    // at the top. Being the first item added to an empty box, that one also becomes the current
    // text, so acExec uses it until the user chooses otherwise.
    cxNom->addItems(certificateNumbers(dm).mid(1));
}

void TfrmR_PlanvZm::Private::acExecExecute()
{
    loadChangeRows(dm, head->text(), cxNom->currentText(), gauge);
}

void TfrmR_PlanvZm::Private::addRow(int kind)
{
    dm.EditMode = 1;
    // Without an accepted code no editor opens and dxMemR_ZPK keeps its present list.
    if (!head->codeForNewRow())
        return;
    // The list has to be in place before the editor opens, and it must suit the kind of row: 1
    // takes the yearly query and editor, any other value the monthly ones.
    common::ReloadCodeList(kind == 1 ? dm.qrSelKekvAPv : dm.qrSelKekvShPv, dm.dxMemR_ZPK);
    (kind == 1 ? windows.ShowVPlanR : windows.ShowVPlanm)(reg, 1);
}

void TfrmR_PlanvZm::Private::acUpdateItemExecute()
{
    data::MemTable &table = dm.dxMemZmPv_gg;
    // Stops before EditMode or the code list is touched when the current row is refused.
    if (documentwindows::refuseRemovedRow(table))
        return;
    // A lambda rather than a stored value: the editor called between the two tests below may move
    // the current row or close the table, so SK is read afresh each time. With no open table or no
    // current row it gives 0, which matches neither editor.
    const auto sk = [&table] {
        return table.isActive() && table.currentRow() >= 0 ? table.fieldValue(u"SK").toLongLong() : 0;
    };
    dm.EditMode = 0;
    // SK 10 is a yearly row, 11 and 12 are monthly ones. The callback is tested here as well,
    // because acUpdateItem is enabled as soon as either editor is given.
    if (sk() == 10 && windows.ShowVPlanR) {
        common::ReloadCodeList(dm.qrSelKekvAPv, dm.dxMemR_ZPK);
        windows.ShowVPlanR(reg, 0);
    }
    if ((sk() == 11 || sk() == 12) && windows.ShowVPlanm) {
        common::ReloadCodeList(dm.qrSelKekvShPv, dm.dxMemR_ZPK);
        windows.ShowVPlanm(reg, 0);
    }
}

void TfrmR_PlanvZm::Private::print(int item)
{
    // Certificates are printed only in the individual estimate mode; in any other mode the user is
    // told which setting to change and nothing is printed.
    if (dm.settings.Vrosp != QStringLiteral("інд.")) {
        ui::messages().message(QStringLiteral("Установіть вид кошторису: індивідуальний в меню Налаштування"));
        return;
    }
    // This runs from an action's handler, and an exception must not travel on into Qt's event
    // loop. Any standard exception therefore ends here as one general message, without its own
    // text.
    try {
        windows.print(reg, item);
    } catch (const std::exception &) {
        ui::messages().message(common::loadFailureText());
    }
}

void TfrmR_PlanvZm::Private::acExitExecute()
{
    q->close();
}

TfrmR_PlanvZm::TfrmR_PlanvZm(common::Tdm &dm, common::GaugeService &gauge, PlanRegisterWindows windows, QWidget *parent)
    : documentwindows::RegisterWindow(dm, parent),
      d(std::make_unique<Private>(this, dm, gauge, std::move(windows)))
{
    setObjectName(QStringLiteral("frmR_PlanvZm"));
    setWindowTitle(QStringLiteral("Зміни до плану використання бюджетних коштів"));
    auto *layout = new QVBoxLayout(this);
    d->buildHeader(layout);
    const std::vector<ui::GridColumn> certificate = {
        documentwindows::column("NOM", QStringLiteral("№ довідки"), "", 90),
        documentwindows::column("DAT", QStringLiteral("Дата дов."), "", 80),
    };
    const PlanGrid grid =
        addPlanGrid(this, layout, planColumns(dm.ilFormButtons, dm.settings.SumK, certificate), dm.dxMemZmPv_gg);
    d->cxGrid1 = grid.cxGrid1;
    hintsIn(grid.hintLabel);
    ui::installEnterAsTab(this);
    // Must follow buildHeader(), which creates the actions looked up by name.
    d->updateActions();
    resize(1200, 600);
}

// Defined here, where Private is complete, since unique_ptr cannot delete the type the header only
// declares.
TfrmR_PlanvZm::~TfrmR_PlanvZm() = default;

PlanRegister &TfrmR_PlanvZm::planRegister()
{
    return d->reg;
}

void TfrmR_PlanvZm::firstShow()
{
    d->FormShow();
}

void TfrmR_PlanvZm::release()
{
    // The table belongs to dm and outlives the window, so its rows would stay loaded without this.
    d->dm.dxMemZmPv_gg.close();
}

void ShowR_PlanvZm(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent, BasisDialog askBasis)
{
    makePlanTable(dm, planChangeTable(dm), common::PlanChangeFieldList());
    // The callbacks are made before the window that is to be their parent, so they capture this
    // variable by reference and see the value set just before exec(). They also hold references to
    // locals and parameters of this function, which is sound because the window using them is
    // destroyed before it returns.
    QWidget *owner = nullptr; // the register, once it is made
    PlanRegisterWindows windows;
    windows.ShowVPlanR = [&owner](PlanRegister &reg, int mode) { ShowVplanRzm(reg, mode, owner); };
    windows.ShowVPlanm = [&owner](PlanRegister &reg, int mode) { ShowVplanMzm(reg, mode, owner); };
    windows.acSavePvdb = [&owner](PlanRegister &reg) {
        acSaveZmpvExecute(reg.dm(), reg.yearTableName(), dictionaries::certificateMarker(reg.dm()), owner);
    };
    windows.print = [&gauge, &owner, askBasis](PlanRegister &reg, int item) {
        // Item 1 picks the yearly certificate and its picker, any other item the monthly one with
        // the fund picker; the same test chooses the ChangeCertificate below. askBasis stays empty
        // when the caller gave none.
        CertificateWindows certificate{item == 1 ? dictionaries::PickNDovKpol : dictionaries::PickNDovKpolFund, {}};
        if (askBasis)
            certificate.askBasis = [&reg, &owner, askBasis] { askBasis(reg.dm(), owner); };
        printChangeCertificate(reg.dm(), gauge, item == 1 ? ChangeCertificate::Yearly : ChangeCertificate::Monthly,
                               reg.yearTableName(), certificate);
    };
    TfrmR_PlanvZm window(dm, gauge, std::move(windows), parent);
    owner = &window;
    window.exec();
}

} // namespace period_plans
