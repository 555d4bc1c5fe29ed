/*
 * Builds the controls of the register window: a list panel of distributions, and a rows panel with
 * header fields, a rows grid and a popup menu. The tool bars come from tables of ui::ToolSpec
 * whose handlers mostly call the window's execute methods, and the popup menu reuses some of the
 * same actions by looking them up by name. buildListPanel must therefore run before
 * buildRowsPanel, whose menu needs acEdit and acPrint from the first tool bar. The grids are bound
 * to list and dm.dxMemR_DR, and nothing here loads data into either.
 */
#include "common/documents/recordstatus.h"
#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "distributions/core/registercolumns.h"
#include "distributions/register/registerhelp.h"
#include "distributions/register/tfrmr_distrib_p.h"
#include "platform/core/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace distributions {

namespace {

// A button shows its picture alone, so that both tool bars fit their panels;
// its caption is its tool tip.
QToolBar *registerToolBar(QWidget *window, const char *name)
{
    auto *toolBar = ui::named(new QToolBar(window), name);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return toolBar;
}

} // namespace

void TfrmR_Distrib::Private::buildListPanel(QBoxLayout *layout)
{
    QToolBar *toolBar = registerToolBar(q, "ToolBar1");
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // The first name in an entry is the button's, by which ui::toolButton finds it; the second is
    // the action's, by which buildPopupMenu finds it. A rename must be carried into those lookups,
    // which the compiler cannot check.
    const ui::ToolSpec tools[] = {
        {"tbNew", "acNew", QStringLiteral("Новий розподіл"), QString(), QKeySequence(Qt::CTRL | Qt::Key_N),
         picture(FormPicture::Add), [this] { acNewExecute(); }},
        {"tbEdit", "acEdit", QStringLiteral("Редагувати розподіл"), QString(), QKeySequence(Qt::Key_F9),
         picture(FormPicture::Change), [this] { acEditExecute(); }},
        {"tbDelete", "acDelete", QStringLiteral("Видалити розподіл"), QString(), QKeySequence(),
         picture(FormPicture::Removed), [this] { acDeleteExecute(); }},
        {"tbPrint", "acPrint", QStringLiteral("Друк розподілу"), QStringLiteral("Друкувати розподіл ..."),
         QKeySequence(Qt::CTRL | Qt::Key_P), picture(FormPicture::Print), [this] { acPrintExecute(); }},
        {"tbHelp", "acHelp", QStringLiteral("Допомога"), QString(), QKeySequence(), picture(FormPicture::Help),
         [this] { ShowR_DistrHlp(q); }},
    };
    const std::vector<QToolButton *> buttons = ui::addTools(toolBar, q, tools);
    // The split goes by position: the first four are New, Edit, Delete and Print, and tbHelp, the
    // fifth, stays out of the group. A tool inserted before tbHelp needs this count raised.
    listButtons.assign(buttons.begin(), buttons.begin() + 4);
    tbHelp = ui::toolButton(toolBar, "tbHelp");
    layout->addWidget(toolBar);

    DBGrid1 = ui::named(new ui::DataGrid(q), "DBGrid1");
    DBGrid1->setColumns(distributionListColumns());
    DBGrid1->setPickMode(true);
    // Choosing by double click is switched off because the connection below gives the double click
    // another job, opening the distribution for editing.
    DBGrid1->setDoubleClickChooses(false);
    DBGrid1->setEnterKey(ui::DataGrid::EnterKey::NextControl);
    // Read-only whatever the row holds, so the list is not edited in place; changes go through
    // acEdit.
    DBGrid1->setRowReadOnly([](const data::MemTable &, int) { return true; });
    DBGrid1->setTable(&list);
    // Qt does not support exceptions leaving a slot into its event loop, so the handler runs
    // inside ui::runGuarded.
    QObject::connect(DBGrid1, &ui::DataGrid::doubleClicked, q, [this] { ui::runGuarded([this] { acEditExecute(); }); });
    layout->addWidget(DBGrid1, 1);
}

void TfrmR_Distrib::Private::buildRowsPanel(QBoxLayout *layout)
{
    QToolBar *toolBar = registerToolBar(q, "ToolBar2");
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // The entries that change marks pass through changeMarks instead of calling documents
    // directly, as does the double click on cxGrid1; a new command that touches the marks in Kvkd
    // belongs on the same path.
    const ui::ToolSpec tools[] = {
        {"tbSave", "acSave", QStringLiteral("Зберегти розподіл"), QString(), QKeySequence(), picture(FormPicture::Save),
         [this] { acSaveExecute(); }},
        {"tbCancel", "acCancel", QStringLiteral("Відмінити створеення / редагування"), QString(), QKeySequence(),
         picture(FormPicture::Cancel), [this] { acCancelExecute(); }},
        {"tbChangeParameters", "acChangeParameters", QStringLiteral("Змінити параметри"), QString(), QKeySequence(),
         picture(FormPicture::Parameters), [this] { acChangeParametersExecute(); }},
        {"tbAddRecord", "acAddRecord", QStringLiteral("Додати запис до розподілу"),
         QStringLiteral("Додати запис до розподілу ..."), QKeySequence(Qt::Key_Insert), picture(FormPicture::Add),
         [this] { acAddRecordExecute(); }},
        {"tbImportRecords", "acImportRecords", QStringLiteral("Імпортувати записи з файла ..."), QString(),
         QKeySequence(), picture(FormPicture::Import), [this] { acImportRecordsExecute(); }},
        {"tbDeleteRecord", "acDeleteRecord", QStringLiteral("Вилучити запис з розподілу"), QString(),
         QKeySequence(Qt::CTRL | Qt::Key_Delete), picture(FormPicture::Removed), [this] { acDeleteRecordExecute(); }},
        {"tbReplaceSigners", "acReplaceSigners", QStringLiteral("Замінити підписувачів відповідно до налаштувань"),
         QString(), QKeySequence(), picture(FormPicture::Signers), [this] { acReplaceSignersExecute(); }},
        {"tbMarkUnmarkRecord", "acMarkUnmarkRecord", QStringLiteral("Позначити запис / Зняти позначку"), QString(),
         QKeySequence(Qt::CTRL | Qt::Key_I), picture(FormPicture::Select),
         [this] { changeMarks([this] { documents::toggleMark(dm.dxMemR_DR, u"Kvkd"); }); }},
        {"tbMarkAllRecords", "acMarkAllRecords", QStringLiteral("Позначити всі записи"), QString(),
         QKeySequence(Qt::CTRL | Qt::Key_A), picture(FormPicture::SelectAll),
         [this] { changeMarks([this] { documents::markAll(dm.dxMemR_DR, u"Kvkd"); }); }},
        {"tbUnmarkAllRecords", "acUnmarkAllRecords", QStringLiteral("Зняти позначку з усіх записів"), QString(),
         QKeySequence(Qt::CTRL | Qt::Key_Z), picture(FormPicture::UnselectAll),
         [this] { changeMarks([this] { documents::clearMarks(dm.dxMemR_DR, u"Kvkd"); }); }},
        {"tbExportMarkedRecords", "acExportMarkedRecords", QStringLiteral("Експортувати позначені записи"),
         QStringLiteral("Експортувати позначені записи ..."), QKeySequence(), picture(FormPicture::Export),
         [this] { acExportMarkedRecordsExecute(); }},
        {"tbApplyChangeParameters", "acApplyChangeParameters", QStringLiteral("Застосувати зміни параметрів"),
         QString(), QKeySequence(), picture(FormPicture::Apply), [this] { acApplyChangeParametersExecute(); }},
        {"tbCancelChangeParameters", "acCancelChangeParamaters", QStringLiteral("Відмінити зміни параметрів"),
         QString(), QKeySequence(), picture(FormPicture::Cancel), [this] { acCancelChangeParametersExecute(); }},
    };
    const std::vector<QToolButton *> buttons = ui::addTools(toolBar, q, tools);
    // Again a split by position: eleven tools from tbSave to tbExportMarkedRecords, then the two
    // that apply or cancel changed parameters. A tool added among the first eleven means raising
    // the 11 here and in parameterButtons below.
    rowButtons.assign(buttons.begin(), buttons.begin() + 11);
    tbAddRecord = ui::toolButton(toolBar, "tbAddRecord");
    parameterButtons.assign(buttons.begin() + 11, buttons.end());
    layout->addWidget(toolBar);

    // Called between the tool bar and the grid because the layout stacks its items in the order
    // they are added.
    buildHeader(layout);

    cxGrid1 = ui::named(new ui::DataGrid(q), "cxGrid1");
    std::vector<ui::GridColumn> rowColumns = distributionRowColumns(dm.ilFormButtons, dm.settings.BudgetVidB);
    // The hooks go into the local vector before it is moved into the grid; after the move
    // rowColumns must not be relied on.
    correction.hookColumns(rowColumns);
    cxGrid1->setColumns(std::move(rowColumns));
    cxGrid1->setEnterKey(ui::DataGrid::EnterKey::NextCell);
    cxGrid1->setDoubleClickChooses(false);
    cxGrid1->setRowReadOnly(DistributionRowCorrection::isReadOnly);
    // The marks stay in sight however far the rows are scrolled.
    cxGrid1->setFixedColumns(1);
    cxGrid1->setTable(&dm.dxMemR_DR);
    QObject::connect(cxGrid1, &ui::DataGrid::doubleClicked, q, [this] {
        ui::runGuarded([this] { changeMarks([this] { documents::toggleMark(dm.dxMemR_DR, u"Kvkd"); }); });
    });
    // QWidget emits customContextMenuRequested under this policy only, and buildPopupMenu connects
    // to that signal.
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(cxGrid1, 1);
    // Comes last because it connects to cxGrid1 and looks up actions that the tool bar has to have
    // created.
    buildPopupMenu();
}

void TfrmR_Distrib::Private::buildHeader(QBoxLayout *layout)
{
    auto *header = new QGridLayout;
    cxNrgl = ui::lineEdit(q, "cxNrgl", 5);
    cxNrgl->setToolTip(QStringLiteral("Номер розподілу в файлі VDD.dbf"));
    // Up to five digits and nothing else, but the empty text passes too, so whoever reads the
    // number must cope with a blank field. The validator is a child of cxNrgl and is deleted with
    // it.
    cxNrgl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), cxNrgl));
    cxDagl = ui::dateEdit(q, "cxDagl");
    cxDaglToday = ui::named(new QToolButton(q), "cxDaglToday");
    cxDaglToday->setText(QStringLiteral("Сьогодні"));
    // The date is taken at the click, so a window left open past midnight still gives the current
    // day.
    QObject::connect(cxDaglToday, &QToolButton::clicked, q, [this] { cxDagl->setDate(qz::today()); });
    cxAccount = ui::named(new ui::EllipsisEdit(q), "cxAccount");
    ui::limitTyping(cxAccount, 29);
    // Typing is blocked, so the user changes the account through the ellipsis button and its
    // handler, cxAccountPropertiesButtonClick.
    cxAccount->setReadOnly(true);
    QObject::connect(cxAccount, &ui::EllipsisEdit::ellipsisClicked, q,
                     [this] { ui::runGuarded([this] { cxAccountPropertiesButtonClick(); }); });
    cxAccount->setMinimumWidth(230);
    stSK = ui::lineEdit(q, "stSK");
    stSK->setReadOnly(true);
    stBudget = ui::lineEdit(q, "stBudget");
    stBudget->setReadOnly(true);

    cxDk = ui::named(new QGroupBox(QStringLiteral("[ Тип розподілу ]"), q), "cxDk");
    kinds = new QButtonGroup(cxDk);
    auto *kindLayout = new QHBoxLayout(cxDk);
    // The position is at once the button id and the value cast to DistributionKind below: 0 is
    // асигнування, 1 кредитування and 2 трансферти. Reordering the captions without the
    // enumeration would store the wrong kind.
    const char *const items[] = {"асигнування", "кредитування", "трансферти"};
    for (int i = 0; i < int(std::size(items)); ++i) {
        auto *item = new QRadioButton(QString::fromUtf8(items[i]), cxDk);
        item->setObjectName(QStringLiteral("cxDk%1").arg(i));
        kinds->addButton(item, i);
        kindLayout->addWidget(item);
    }
    // idClicked reports clicks and not setChecked, so code that selects a button itself must keep
    // reg.kind in step on its own.
    QObject::connect(kinds, &QButtonGroup::idClicked, q, [this](int id) { reg.kind = DistributionKind(id); });

    header->addWidget(new QLabel(QStringLiteral("Номер розподілу"), q), 0, 0);
    header->addWidget(cxNrgl, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Дата розподілу"), q), 0, 2);
    auto *date = new QHBoxLayout;
    date->addWidget(cxDagl);
    date->addWidget(cxDaglToday);
    header->addLayout(date, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("З рахунка"), q), 1, 0);
    header->addWidget(cxAccount, 1, 1, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("Фонд"), q), 2, 0);
    header->addWidget(stSK, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("Код бюджету"), q), 2, 2);
    header->addWidget(stBudget, 2, 3);
    // Column 4 over all three rows, beside the account field that spans columns 1 to 3 of the
    // second row.
    header->addWidget(cxDk, 0, 4, 3, 1);
    layout->addLayout(header);
}

void TfrmR_Distrib::Private::buildPopupMenu()
{
    PopupMenu1 = ui::named(new QMenu(q), "PopupMenu1");
    // findChild returns null for an unknown name, so the names must equal the action names in the
    // two tool tables. Since the actions are shared, disabling one greys it in the menu as well as
    // on its tool bar.
    const auto window = [this](const char *name) { return q->findChild<QAction *>(QLatin1String(name)); };
    PopupMenu1->addAction(window("acEdit"));
    PopupMenu1->addAction(window("acAddRecord"));
    PopupMenu1->addAction(window("acDeleteRecord"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(window("acMarkUnmarkRecord"));
    PopupMenu1->addAction(window("acMarkAllRecords"));
    PopupMenu1->addAction(window("acUnmarkAllRecords"));
    PopupMenu1->addSeparator();
    // Separate from acExportMarkedRecords but running the same method; Ctrl+S belongs to this
    // action, as acSave is given no shortcut.
    auto *write = ui::named(new QAction(QStringLiteral("Записати в файл"), q), "miExportMarkedRecords");
    write->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QObject::connect(write, &QAction::triggered, q,
                     [this] { ui::runGuarded([this] { acExportMarkedRecordsExecute(); }); });
    // An action's shortcut works through the widgets it is added to; adding it to the window makes
    // Ctrl+S work while the menu is closed.
    q->addAction(write);
    PopupMenu1->addAction(write);
    PopupMenu1->addAction(window("acPrint"));
    // The signal gives a point inside the widget, while popup expects screen coordinates.
    QObject::connect(cxGrid1, &QWidget::customContextMenuRequested, q,
                     [this](const QPoint &at) { PopupMenu1->popup(cxGrid1->mapToGlobal(at)); });
}

} // namespace distributions
