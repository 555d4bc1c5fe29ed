/*
 * Builds the widgets of the payment documents window: the tool bar with its menu of payment kinds,
 * the panel that selects period and account, and the tabs with the three sheets. Each build method
 * makes its widgets under the dialog q, keeps the pointers that other methods need, and connects
 * the signals to handlers of the same private object. Changes of a date or of the account go to
 * selectionChanged, and a change of sheet goes to UpdateR_DocumButtons. Each method appends to the
 * layout it is given, so the order of the calls is the order on the screen.
 */
#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "payment_documents/register/registercolumns.h"
#include "payment_documents/register/tfrmr_docum_p.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace payment_documents {

namespace {

// The kinds of payment of the add menu in its order, with the shortcuts of
// the first five.
struct KindSpec {
    // Passed to miPayOrder9Click, and kept in kindItems for the enabling rule.
    int kind;
    const char *item;   // of the menu
    const char *action; // of the window, for the shortcut
    const char *caption;
    // An empty combination means no shortcut. buildToolBar then makes no window action, so the
    // empty action names of kinds 11 and 12 are not used.
    QKeyCombination key;
};

// The order here is the menu order, not the order of the numbers: kind 6 comes first with Ctrl+1
// and kind 2 second with Ctrl+2. The item names must differ from each other, because buildToolBar
// finds the actions by name.
const KindSpec kKinds[] = {
    {6, "miPayOrder6", "acPayOrder6", "за видатками", Qt::CTRL | Qt::Key_1},
    {2, "miPayOrder2", "acPayOrder2", "за рахунками інших клієнтів, повернення невірно зарахованої суми",
     Qt::CTRL | Qt::Key_2},
    {7, "miPayOrder7", "acPayOrder7", "за виплатою готівки", Qt::CTRL | Qt::Key_3},
    {5, "miPayOrder5", "acPayOrder5", "міжбюджетні трансферти, повернення фінансування", Qt::CTRL | Qt::Key_4},
    {9, "miPayOrder9", "acPayOrder9", "відновлення", Qt::CTRL | Qt::Key_5},
    {11, "miPayOrder11", "", "перерахований залишок", {}},
    {12, "miPayOrder12", "", "отриманий залишок", {}},
};

} // namespace

// Makes the widgets, lays them out and connects them last, so filling cbPeriod, which makes its
// first item current, calls no handler yet. The start values come later, from FormShow.
void TfrmR_Docum::Private::buildPanel(QVBoxLayout *layout)
{
    auto *panel = new QHBoxLayout;
    cbPeriod = ui::named(new QComboBox(q), "cbPeriod");
    cbPeriod->addItems(periodKindNames());
    lbSel = ui::named(new QLabel(QStringLiteral("на"), q), "lbSel");
    cbSel = ui::named(new QComboBox(q), "cbSel");
    lbSD = ui::named(new QLabel(QStringLiteral("з"), q), "lbSD");
    stDa = ui::dateEdit(q, "stDa");
    lbFD = ui::named(new QLabel(QStringLiteral("по"), q), "lbFD");
    FinDA = ui::dateEdit(q, "FinDA");
    pAccount = ui::lineEdit(q, "pAccount", 29);
    // Closed to typing only. chooseAccount sets the text from the menu, and that still fires
    // textChanged.
    pAccount->setReadOnly(true);
    pAccount->setMinimumWidth(230);
    ButtonSelectAccount = ui::pushButton(q, "ButtonSelectAccount", QStringLiteral("..."));
    ButtonSelectAccount->setFixedWidth(30);
    ButtonSelectAccount->setAutoDefault(false); // Enter in the panel moves on
    pSK = ui::lineEdit(q, "pSK");
    pSK->setReadOnly(true);
    // Empty for now; buildAccountMenu fills it with a submenu for each fund when the window is
    // first shown.
    PopupMenuSKNLS = ui::named(new QMenu(q), "PopupMenuSKNLS");

    panel->addWidget(new QLabel(QStringLiteral("Період"), q));
    panel->addWidget(cbPeriod);
    panel->addWidget(lbSel);
    panel->addWidget(cbSel);
    panel->addWidget(lbSD);
    panel->addWidget(stDa);
    panel->addWidget(lbFD);
    panel->addWidget(FinDA);
    panel->addSpacing(12);
    panel->addWidget(new QLabel(QStringLiteral("Рахунок"), q));
    panel->addWidget(pAccount);
    panel->addWidget(ButtonSelectAccount);
    panel->addWidget(new QLabel(QStringLiteral("Фонд"), q));
    // The stretch gives the spare width of the panel to the fund.
    panel->addWidget(pSK, 1);
    layout->addLayout(panel);

    // currentIndexChanged also fires on changes made in code, which is why FormShow blocks it
    // while setting the first period. The activated signal of cbSel comes only from a choice by
    // the user, even of the item already chosen, so refilling the list does not call cbSelChange.
    QObject::connect(cbPeriod, &QComboBox::currentIndexChanged, q, [this] { cbPeriodChange(); });
    QObject::connect(cbSel, &QComboBox::activated, q, [this] { cbSelChange(); });
    QObject::connect(stDa, &QDateEdit::dateChanged, q, [this] { selectionChanged(); });
    QObject::connect(FinDA, &QDateEdit::dateChanged, q, [this] { selectionChanged(); });
    QObject::connect(pAccount, &QLineEdit::textChanged, q, [this] { selectionChanged(); });
    // The menu opens 10 pixels below the account field rather than at the button, so the position
    // is mapped from the field.
    QObject::connect(ButtonSelectAccount, &QPushButton::clicked, q,
                     [this] { PopupMenuSKNLS->popup(pAccount->mapToGlobal(QPoint(0, pAccount->height() + 10))); });
}

// Turns the table of tools into buttons and actions, then looks up the buttons for the enabling
// rule, and last sets the keys of the payment kinds. The lookups go by name and find only what
// addTools has made, so they must follow it.
void TfrmR_Docum::Private::buildToolBar(QVBoxLayout *layout)
{
    auto *toolBar = ui::named(new QToolBar(q), "ToolBar1");
    // A button with a picture shows only the picture, so that the whole tool
    // bar fits the window; its caption is the tool tip.
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    std::vector<ui::ToolMenuItem> kinds;
    // Each item keeps its own copy of the kind, so one handler serves the whole menu: the item of
    // kind 12 calls miPayOrder9Click(12). The empty key sequence is replaced further down for
    // kinds that have a shortcut.
    for (const KindSpec &spec : kKinds)
        kinds.push_back({spec.item, QString::fromUtf8(spec.caption), QString(), QKeySequence(),
                         [this, kind = spec.kind] { miPayOrder9Click(kind); }});
    // The button names are used again in the list of ruled buttons below, so a name must be
    // changed in both places.
    const ui::ToolSpec tools[] = {
        {"tbExec", "acExec", QString(), QStringLiteral("Завантажити"), QKeySequence(), QIcon(),
         [this] { acExecExecute(); }},
        {"tbAdd",
         "acInsertItemUF",
         QStringLiteral("Додати запис до реєстру "),
         QString(),
         QKeySequence(Qt::CTRL | Qt::Key_Insert),
         picture(FormPicture::Add),
         [this] { acInsertItemUFExecute(); },
         {"PopupMenu5", kinds}},
        {"tbEdit", "acUpdate", QStringLiteral("&Змінити"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Return), QIcon(),
         [this] { acUpdateExecute(); }},
        {"tbCheck", "acEnable", QStringLiteral("&Відмітити"), QString(), QKeySequence(), picture(FormPicture::Select),
         [this] { toggleSheetMark(reg, sheet()); }},
        {"tbUncheck", "acEnableAll", QStringLiteral("Відмітити всі записи "), QString(), QKeySequence(), QIcon(),
         [this] { markSheet(reg, sheet()); }},
        {"tbUncheckAll", "acRecallAll", QStringLiteral("Зняти відмітку з записів "), QString(), QKeySequence(), QIcon(),
         [this] { unmarkSheet(reg, sheet()); }},
        {"tbDelete", "acDelete", QStringLiteral("&Вилучити"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         picture(FormPicture::Removed), [this] { acDeleteExecute(); }},
        {"tbPrint", "acPrintPd", QStringLiteral("Друк ПД"), QStringLiteral("Друк платіжного документу"),
         QKeySequence(Qt::CTRL | Qt::Key_P), QIcon(), [this] { acPrintPdExecute(); }},
        {"tbExcel", "acExcel", QStringLiteral("Excel"), QStringLiteral("Записати документи в таблицю Excel"),
         QKeySequence(), QIcon(), [this] { runIgnoringErrors(windows.ExcelReport, reg); }},
        {"tbZalyshky", "acZal", QStringLiteral("Залишки"), QString(), QKeySequence(), QIcon(),
         [this] { acZalExecute(); }},
        {"tbHelp", "acHelp", QStringLiteral("Допомога"), QString(), QKeySequence(), picture(FormPicture::Help),
         [this] { acHelpExecute(); }},
        {"tbExit", "acExit", QString(), QStringLiteral("Вихід"), QKeySequence(), picture(FormPicture::Exit),
         [this] { q->close(); }},
    };
    ui::addTools(toolBar, q, tools);
    // The buttons the enabling rule sets; the actions stay enabled, so that
    // their keys run the handlers' own checks.
    const std::pair<QToolButton **, const char *> ruled[] = {
        {&tbExec, "tbExec"},         {&tbAdd, "tbAdd"},         {&tbEdit, "tbEdit"},
        {&tbCheck, "tbCheck"},       {&tbUncheck, "tbUncheck"}, {&tbUncheckAll, "tbUncheckAll"},
        {&tbDelete, "tbDelete"},     {&tbPrint, "tbPrint"},     {&tbExcel, "tbExcel"},
        {&tbZalyshky, "tbZalyshky"},
    };
    // Writes through the address of each member. This has to happen before the first
    // UpdateR_DocumButtons, which uses these pointers. Help and exit are not in the list, so the
    // rule leaves them alone.
    for (const auto &[button, name] : ruled)
        *button = ui::toolButton(toolBar, name);

    // So too the keys of the kinds: they are the window's, and run while the
    // rule disables their items, which only show them.
    for (const KindSpec &spec : kKinds) {
        // The name comes from the same kKinds row that was given to addTools, so the two lookups
        // stay in step.
        QAction *item = q->findChild<QAction *>(QLatin1String(spec.item));
        // Stored before the test for a key, because the enabling rule also covers kinds 11 and 12,
        // which have none.
        kindItems.emplace_back(spec.kind, item);
        if (spec.key == QKeyCombination())
            continue;
        // Both this item and the window action below carry the key. The WidgetShortcut context
        // keeps the item from competing with the action; if both listened for the whole window, Qt
        // would find Ctrl+1 ambiguous and trigger neither.
        item->setShortcut(QKeySequence(spec.key));
        item->setShortcutVisibleInContextMenu(true);
        item->setShortcutContext(Qt::WidgetShortcut);
        auto *action = ui::named(new QAction(item->text(), q), spec.action);
        action->setShortcut(QKeySequence(spec.key));
        q->addAction(action);
        // Connected by hand rather than through addTools, so the handler is wrapped here: an
        // exception must not leave a Qt slot.
        QObject::connect(action, &QAction::triggered, q,
                         [this, kind = spec.kind] { ui::runGuarded([this, kind] { miPayOrder9Click(kind); }); });
    }
    layout->addWidget(toolBar);
}

void TfrmR_Docum::Private::buildSheets(QVBoxLayout *layout)
{
    cxGrid1 = ui::named(new QTabWidget(q), "cxGrid1");
    // Each tab gets the address of a working table in dm, the same tables that the handlers reach
    // through sheetTable.
    const ui::GridTab sheets[] = {
        {"tvZU", QStringLiteral("Юридичні зобов'язання"), &dm.dxMemR_ZU, legalColumns(dm.ilFormButtons)},
        {"tvZF", QStringLiteral("Фінансові зобов'язання"), &dm.dxMemR_ZF, financialColumns(dm.ilFormButtons)},
        {"tvZP", QStringLiteral("Платіжні інструкції"), &dm.dxMemR_ZP, paymentColumns(dm.ilFormButtons)},
    };
    // The three grids behave alike. A double click does what the tbCheck button does, toggling the
    // mark, so the grid's own choice on a double click is turned off.
    for (ui::DataGrid *grid : ui::addGridTabs(cxGrid1, sheets)) {
        grid->setPickMode(true);
        grid->setEnterKey(ui::DataGrid::EnterKey::NextControl);
        grid->setDoubleClickChooses(false);
        QObject::connect(grid, &ui::DataGrid::doubleClicked, q,
                         [this] { ui::runGuarded([this] { toggleSheetMark(reg, sheet()); }); });
    }
    // Connected after the tabs are added, because the first added tab becomes current and would
    // already fire the signal. Later on each change of sheet needs the refresh, since rows and
    // editors differ from sheet to sheet.
    QObject::connect(cxGrid1, &QTabWidget::currentChanged, q, [this] { q->UpdateR_DocumButtons(); });
    layout->addWidget(cxGrid1, 1);
}

} // namespace payment_documents
