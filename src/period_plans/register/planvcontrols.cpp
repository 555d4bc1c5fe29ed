#include "period_plans/register/tfrmr_planv_p.h"

#include "period_plans/core/planrow.h"
#include "period_plans/core/planwriter.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "documentwindows/registergrid.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace period_plans {

namespace {

const QString kWhole = QStringLiteral(",0;-,0");

ui::GridColumn codeColumn(const char *field, const char *caption, int width = 60)
{
    return documentwindows::column(field, QString::fromUtf8(caption), "", width);
}

// The columns of the grid, the amounts captioned by their fields, the
// yearly ones summed in the footer as the year tables sum.
std::vector<ui::GridColumn> planColumns(const QList<QIcon> &images, const QString &sumK)
{
    std::vector<ui::GridColumn> columns = {
        documentwindows::removedRowColumn(images),
        codeColumn("RecId", "№ з/п", 50),
        codeColumn("BUDGET", "Бюджет", 80),
        codeColumn("SRK", "Рів.розп."),
        codeColumn("KVK", "КВК", 40),
        codeColumn("KPOL", "Код одерж.", 70),
        codeColumn("UTRV", "ГУТРВ", 50),
        codeColumn("VTRV", "УТРВ", 50),
        codeColumn("KPK", "КПК"),
        codeColumn("KFK", "КФК"),
        codeColumn("KEKVB", "KEKVB"),
        codeColumn("KEKV", "КЕКВ"),
        codeColumn("SK", "Вид розп."),
    };
    const char *const amounts[] = {"SUTVG", "SUTVSG", "SUTVR", "SUTV1", "SUTV2",  "SUTV3",  "SUTV4", "SUTV5",
                                   "SUTV6", "SUTV7",  "SUTV8", "SUTV9", "SUTV10", "SUTV11", "SUTV12"};
    for (const char *field : amounts) {
        ui::GridColumn amount = codeColumn(field, field, 100);
        amount.format = kWhole;
        const QLatin1String name(field);
        if (name == QLatin1String("SUTVG") || name == QLatin1String("SUTVSG") || name == QLatin1String("SUTVR"))
            amount.summary = ui::yearTableSum(sumK);
        columns.push_back(amount);
    }
    columns.push_back(ui::hiddenColumn(codeColumn("RecNo", "RecNo")));
    return columns;
}

ui::ToolMenuItem menuItem(const char *action, const char *caption, QKeySequence key, std::function<void()> run)
{
    return {action, QString::fromUtf8(caption), QString(), key, std::move(run)};
}

} // namespace

void TfrmR_PlanV::Private::buildHeader(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    Label1 = ui::named(new QLabel(QStringLiteral("Код економ. класиф. видатків"), q), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    const QString labelHint = QStringLiteral("Код економічної класифікації видатків бюджету, за яким передбачені "
                                             "бюджетні асигнування відповідним розпорядником");
    Label1->setToolTip(labelHint);
    Label1->setStatusTip(labelHint);
    row->addWidget(Label1);

    cxKekvb = ui::named(new ui::EllipsisEdit(q), "cxKekvb");
    cxKekvb->setAlignment(Qt::AlignRight);
    cxKekvb->setText(QStringLiteral("    "));
    cxKekvb->setFixedWidth(80);
    const QString boxHint = QStringLiteral(
        "Виберіть код економічної класифікації видатків бюджету, за яким передбачені бюджетні асигнування");
    cxKekvb->setToolTip(boxHint);
    cxKekvb->setStatusTip(boxHint);
    QObject::connect(cxKekvb, &ui::EllipsisEdit::ellipsisClicked, q,
                     [this] { ui::runGuarded([this] { cxKekvbPropertiesButtonClick(); }); });
    QObject::connect(cxKekvb, &QLineEdit::textChanged, q, [this] { cxKekvbPropertiesChange(); });
    ui::setLeaveCheck(cxKekvb, [this] { return cxKekvbExit(); });
    ui::leaveActionKeysToWindow(cxKekvb);
    row->addWidget(cxKekvb);

    Panel4 = ui::named(new QLabel(q), "Panel4");
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setFrameShadow(QFrame::Sunken);
    Panel4->setMinimumWidth(250);
    row->addWidget(Panel4, 1);
    buildToolBar(row);
    layout->addLayout(row);
}

void TfrmR_PlanV::Private::buildToolBar(QHBoxLayout *row)
{
    auto *toolBar = ui::named(new QToolBar(q), "ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    const auto print = [this](int item) { return [this, item] { windows.print(reg, item); }; };
    const ui::ToolSpec tools[] = {
        {"tbExec", "acExec", QString(), QStringLiteral("Завантажити"), QKeySequence(), picture(FormPicture::Load),
         [this] { acExecExecute(); }},
        {"tbAdd",
         "acAdd",
         QString(),
         QStringLiteral("Додати запис до  річного/помісячного плану використання"),
         QKeySequence(),
         picture(FormPicture::Add),
         {},
         {"PopupMenuAdd",
          {menuItem("acInsertItem", "річний план використання", QKeySequence(Qt::Key_Insert), [this] { addRow(1); }),
           menuItem("acInsertItem1", "помісячний план використання", QKeySequence(Qt::CTRL | Qt::Key_V),
                    [this] { addRow(2); })}}},
        {"tbUpdate", "acUpdateItem", QString(),
         QStringLiteral("Перегляд та зміна значень полів річного/помісячного плану використання"),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), picture(FormPicture::Change), [this] { acUpdateItemExecute(); }},
        {"tbDelete", "acDelete", QString(), QStringLiteral("Вилучити"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         picture(FormPicture::Removed), [this] { removePlanRow(dm, reg.yearTableName()); }},
        {"tbCheck", "acCheck", QString(),
         QStringLiteral("Перевірка на відповідність показників річного та помісячного плану використання "
                        "бюджетних коштів"),
         QKeySequence(), picture(FormPicture::Check), [this] { windows.check(reg); }},
        {"tbExport", "acSavePvdb", QString(),
         QStringLiteral("Записати дані плану використання бюджетних коштів на змінний магнітний носій в форматі Dbf"),
         QKeySequence(), picture(FormPicture::Export), [this] { windows.acSavePvdb(reg); }},
        {"tbPrint",
         "acPrint",
         QString(),
         QStringLiteral("Друк зведеного річного та помісячного плану використання бюджетних коштів"),
         QKeySequence(),
         picture(FormPicture::Print),
         {},
         {"PopupMenuPrint",
          {menuItem("acPrintPlan", "Зведений план використання ", QKeySequence(Qt::CTRL | Qt::Key_P), print(1)),
           menuItem("miPlanM", "Зведений помісячний план використання", QKeySequence(), print(2)),
           {},
           menuItem("miPlanMSF", "Зведений помісячний план використання СФ", QKeySequence(), print(3)),
           {},
           menuItem("miIPlan", "План використання ", QKeySequence(), print(4)),
           menuItem("miIPlanM", "Помісячний план використання ", QKeySequence(), print(5)),
           {},
           menuItem("miIPlanMSF", "Помісячний план використання  СФ", QKeySequence(), print(6))}}},
        {"tbExit", "acExit", QString(), QStringLiteral("Вихід"), QKeySequence(), picture(FormPicture::Exit),
         [this] { acExitExecute(); }},
    };
    for (QToolButton *button : ui::addTools(toolBar, q, tools))
        button->defaultAction()->setStatusTip(button->defaultAction()->toolTip());
    ui::exemptFromLeaveChecks(ui::toolButton(toolBar, "tbExit"));
    row->addWidget(toolBar);
}

void TfrmR_PlanV::Private::buildGrid(QVBoxLayout *layout)
{
    cxGrid1 = ui::named(new ui::DataGrid(q), "cxGrid1");
    const QString hint = QStringLiteral("Перегляд та формування плану використання бюджетних коштів");
    cxGrid1->setToolTip(hint);
    cxGrid1->setStatusTip(hint);
    cxGrid1->setColumns(planColumns(dm.ilFormButtons, dm.settings.SumK));
    cxGrid1->setTable(&dm.dxMemPvdb_gg);
    cxGrid1->setPickMode(true);
    cxGrid1->setRowReadOnly([](const data::MemTable &, int) { return true; });
    cxGrid1->setEnterKey(ui::DataGrid::EnterKey::NextControl);
    cxGrid1->setDoubleClickChooses(false);
    layout->addWidget(cxGrid1, 1);

    auto *statusBar = ui::named(new QStatusBar(q), "StatusBar1");
    hintLabel = ui::named(new QLabel(q), "StatusHint");
    statusBar->addWidget(hintLabel, 1);
    layout->addWidget(statusBar);
}

} // namespace period_plans
