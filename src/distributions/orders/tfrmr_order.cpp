/*
 * Runs the window of the order register: it picks a payer account and an order number, loads the
 * order's rows into dm.dxMemR_OR and lets them be added, marked, deleted, exported and printed.
 * The tool bar, the popup menu and the header fields call the handlers of Private, which keep the
 * screen and the shared tables of dm in step. A new order goes through acNewExecute,
 * acInsertExecute, the row editor and acSaveDExecute, and its number is settled only when the
 * first row is stored. openRegister has to run before exec, since it fills the number list and the
 * payer accounts looked up later.
 */
#include "distributions/orders/tfrmr_order.h"

#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/formbuttonicons.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "distributions/accounts/accddictionary.h"
#include "distributions/orders/ordercolumns.h"
#include "distributions/orders/ordercorrection.h"
#include "distributions/orders/orderexport.h"
#include "distributions/orders/orderprint.h"
#include "distributions/orders/orderrow.h"
#include "distributions/orders/orderstates.h"
#include "distributions/orders/ordertables.h"
#include "distributions/orders/recipientaccounts.h"
#include "distributions/orders/tfrmorder.h"
#include "documentwindows/currentrowremoval.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <utility>

namespace distributions {

namespace {

// The keys named in the text are set separately in buildToolBar, so a shortcut changed there needs
// the same change here. An empty QString stands for a blank line.
const QStringList &orderHelpLines()
{
    static const QStringList lines = {
        QStringLiteral("Розпорядження на здійснення видатків місцевого бюджету."),
        QString(),
        QStringLiteral("Кнопки вікна:"),
        QStringLiteral("  (Ctrl+N) - створити нове розпорядження: номер пропонується на одиницю більший за "
                       "найбільший номер у базі, дата - сьогоднішня; вкажіть рахунок, з якого здійснюється "
                       "розпорядження (кнопка \"...\" - вибір з довідника рахунків для розпорядження);"),
        QStringLiteral("  Завантажити (F9) - показати записи розпорядження з номером, вказаним у полі \"№\";"),
        QStringLiteral("  Додати (Insert) - ввести новий запис розпорядження;"),
        QStringLiteral("  Вилучити (Ctrl+Delete) - вилучити поточний запис з бази розпоряджень;"),
        QStringLiteral("  Відмітити (Ctrl+I, подвійне натискання на записі), Відмітити всі записи (Ctrl+A), "
                       "Зняти відмітку (Ctrl+Z) - відмітки записів для запису в файл;"),
        QStringLiteral("  Записати - записати відмічені записи в файл dbf;"),
        QStringLiteral("  Друк (Ctrl+P) - друк розпорядження з файла;"),
        QStringLiteral("  Вихід - закрити вікно."),
        QStringLiteral("Зміна дати завантаженого розпорядження змінює дату всіх його записів."),
        QString(),
        QStringLiteral("Введення запису розпорядження, поле за полем:"),
        QStringLiteral("  Код одерж. (КПОЛ) - код головного розпорядника (\"...\" - вибір з довідника рахунків "
                       "одержувачів); код за ЄДРПОУ і назва ГРК заповнюються з довідника, їх можна виправити;"),
        QStringLiteral("  КВК - код відомства (\"...\" - вибір з довідника), назва заповнюється сама;"),
        QStringLiteral("  КЕКВ - код економічної класифікації видатків (\"...\" - вибір з довідника);"),
        QStringLiteral("  МФО і назва банку - банк установи, заповнюються з налаштувань;"),
        QStringLiteral("  № рахунку - рахунок одержувача (\"...\" - вибір з довідника AccDisKr.dbf); КПК (КФК), "
                       "КПОЛ, код за ЄДРПОУ і назва ГРК заповнюються з рахунку;"),
        QStringLiteral("  Сума і Примітка - вводяться."),
        QStringLiteral("Кнопка \"Зберегти\" (F4) записує рядок до розпорядження, \"Очистити\" - очищує поля "
                       "рахунку, КЕКВ, суми і примітки, \"Закрити\" - закриває вікно."),
    };
    return lines;
}

} // namespace

// The widgets, the handlers and the state behind them. Three values decide what reaches the
// database: rememberedDate tells an edited date from one the program set, shownNumber names the
// order a date change goes to, and proposedNumber is passed along with the first row of a new
// order.
class TfrmR_Order::Private {
public:
    Private(TfrmR_Order *window, common::Tdm &dm)
        : q(window),
          dm(dm),
          correction(dm, dictionaryRowPicks())
    {
    }

    TfrmR_Order *q;
    common::Tdm &dm;
    OrderRowCorrection correction; // of the rows in cxGrid1
    OrderState state = OrderState::Browse;
    std::vector<OrderNumber> numbers; // the number list's rows
    // dateLeft compares cxDagl with this. Code that puts the date of a stored order into cxDagl
    // sets it too; otherwise merely leaving the field would count as a change.
    QDate rememberedDate{};
    QString shownNumber{};                // the number whose rows dm.dxMemR_OR holds
    std::optional<qint64> proposedNumber; // New's number, until the order's first row takes it
    QString payerAccount{};               // the account the caches were last loaded for
    bool closingDone = false;             // the caches are closed once

    ui::EllipsisEdit *cxAccount = nullptr;
    QLineEdit *cxTer = nullptr;
    QDateEdit *cxDagl = nullptr;
    QComboBox *cxNrgl = nullptr;
    QLineEdit *cxBudget = nullptr;
    ui::DataGrid *cxGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QToolButton *tbExec = nullptr;

    // Finds an action by its object name among the window's children, so it works only after
    // buildToolBar and gives nullptr for an unknown name.
    QAction *action(const char *name) const { return q->findChild<QAction *>(QLatin1String(name)); }

    void buildToolBar(QBoxLayout *layout);
    void buildHeader(QBoxLayout *layout);
    void buildPopupMenu();
    void setState(OrderState next);
    void fillNumbers();
    void closeCaches();

    void acNewExecute();
    void acExecExecute();
    void acInsertExecute();
    void acDeleteExecute();
    void acEnabledExecute();
    void acEnableAllExecute();
    void acRecallAllExecute();
    void acSaveVddExecute();
    void accountChanged();
    void dateLeft();
    void numberChosen();
};

void TfrmR_Order::Private::buildToolBar(QBoxLayout *layout)
{
    auto *toolBar = ui::named(new QToolBar(q), "ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // The second name of an entry is the one action() searches for, so renaming it here also means
    // changing buildPopupMenu. acExit goes through reject() and so ends in done(), like closing
    // the window by its frame.
    const ui::ToolSpec tools[] = {
        {"tbNew", "acNew", QString(), QStringLiteral("Створити нове розпорядження"), QKeySequence(Qt::CTRL | Qt::Key_N),
         picture(FormPicture::Add), [this] { acNewExecute(); }},
        {"tbExec", "acExec", QStringLiteral("Завантажити"), QStringLiteral("Завантажити"), QKeySequence(Qt::Key_F9),
         QIcon(), [this] { acExecExecute(); }},
        {"tbInsert", "acInsert", QStringLiteral("Додати"), QStringLiteral("Додати запис до розпорядження"),
         QKeySequence(Qt::Key_Insert), QIcon(), [this] { acInsertExecute(); }},
        {"tbDelete", "acDelete", QStringLiteral("Вилучити"), QStringLiteral("Вилучити"),
         QKeySequence(Qt::CTRL | Qt::Key_Delete), picture(FormPicture::Removed), [this] { acDeleteExecute(); }},
        {"tbEnabled", "acEnabled", QStringLiteral("Відмітити"), QStringLiteral("Відмітити запис"),
         QKeySequence(Qt::CTRL | Qt::Key_I), picture(FormPicture::Select), [this] { acEnabledExecute(); }},
        {"tbEnableAll", "acEnableAll", QStringLiteral("Відмітити всі записи "),
         QStringLiteral("Відмітити всі записи в розпорядженні"), QKeySequence(Qt::CTRL | Qt::Key_A), QIcon(),
         [this] { acEnableAllExecute(); }},
        {"tbRecallAll", "acRecallAll", QStringLiteral("Зняти відмітку"),
         QStringLiteral("Зняти відмітку з записів в розпорядженні"), QKeySequence(Qt::CTRL | Qt::Key_Z), QIcon(),
         [this] { acRecallAllExecute(); }},
        {"tbSaveVdd", "acSaveVdd", QStringLiteral("Записати"), QStringLiteral("Записати відмічені записи в файл dbf"),
         QKeySequence(), QIcon(), [this] { acSaveVddExecute(); }},
        {"tbPrintDistr", "acPrintDistr", QStringLiteral("Друк"), QStringLiteral("Друк розпорядження"),
         QKeySequence(Qt::CTRL | Qt::Key_P), QIcon(), [this] { ShowR_OrderPr(dm, q); }},
        {"tbHelp", "acHelp", QStringLiteral("Допомога"), QStringLiteral("Допомога"), QKeySequence(),
         picture(FormPicture::Help),
         [this] { ui::showHelpText(q, QStringLiteral("frmR_OrderHlp"), orderHelpLines()); }},
        {"tbExit", "acExit", QStringLiteral("Вихід"), QStringLiteral("Вихід"), QKeySequence(),
         picture(FormPicture::Exit), [this] { q->reject(); }},
    };
    ui::addTools(toolBar, q, tools);
    tbExec = ui::toolButton(toolBar, "tbExec");
    layout->addWidget(toolBar);
}

void TfrmR_Order::Private::buildHeader(QBoxLayout *layout)
{
    auto *header = new QGridLayout;
    cxAccount = ui::named(new ui::EllipsisEdit(q), "cxAccount");
    ui::limitTyping(cxAccount, 29);
    cxAccount->setMinimumWidth(230);
    cxTer = ui::lineEdit(q, "cxTer", 38);
    cxTer->setToolTip(QStringLiteral("(область, місто, район)"));
    ui::showTextFromStart(cxTer);
    cxDagl = ui::dateEdit(q, "cxDagl");
    cxNrgl = ui::named(new QComboBox(q), "cxNrgl");
    cxNrgl->setEditable(true);
    // A number may be typed for loading, but NoInsert keeps it out of the list, so the items stay
    // in step with `numbers`.
    cxNrgl->setInsertPolicy(QComboBox::NoInsert);
    cxBudget = ui::lineEdit(q, "cxBudget", 10);
    cxBudget->setReadOnly(true);

    header->addWidget(new QLabel(QStringLiteral("з рахунку"), q), 0, 0);
    header->addWidget(cxAccount, 0, 1);
    header->addWidget(cxTer, 0, 2, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("№"), q), 1, 0);
    header->addWidget(cxNrgl, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("від"), q), 1, 2);
    header->addWidget(cxDagl, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("Код бюджету"), q), 1, 4);
    header->addWidget(cxBudget, 1, 5);
    layout->addLayout(header);

    // setText does not emit editingFinished, so the chosen account is passed to accountChanged
    // directly. The handlers that query tables can throw, and an exception must not travel through
    // a Qt signal, hence runGuarded.
    QObject::connect(cxAccount, &ui::EllipsisEdit::ellipsisClicked, q, [this] {
        ui::runGuarded([this] {
            cxAccount->setText(SelectAccD(dm, cxAccount->text(), q));
            accountChanged();
        });
    });
    QObject::connect(cxAccount, &QLineEdit::editingFinished, q,
                     [this] { ui::runGuarded([this] { accountChanged(); }); });
    QObject::connect(cxDagl, &QDateEdit::editingFinished, q, [this] { ui::runGuarded([this] { dateLeft(); }); });
    // activated is emitted for a choice made by the user and not for setEditText, so acNewExecute
    // and openRegister can write a number without numberChosen replacing the date.
    QObject::connect(cxNrgl, &QComboBox::activated, q, [this] { numberChosen(); });
}

void TfrmR_Order::Private::buildPopupMenu()
{
    PopupMenu1 = ui::named(new QMenu(q), "PopupMenu1");
    PopupMenu1->addAction(action("acExec"));
    PopupMenu1->addSeparator();
    for (const char *name : {"acInsert", "acDelete", "acEnabled", "acEnableAll", "acRecallAll"})
        PopupMenu1->addAction(action(name));
    PopupMenu1->addSeparator();
    auto *write = ui::named(new QAction(QStringLiteral("Записати в файл"), q), "miSaveVdd");
    write->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QObject::connect(write, &QAction::triggered, q, [this] { ui::runGuarded([this] { acSaveVddExecute(); }); });
    // An action held only by a popup menu does not answer its shortcut while the menu is closed.
    // Adding it to the window makes Ctrl+S work without opening the menu.
    q->addAction(write);
    PopupMenu1->addAction(write);
    PopupMenu1->addAction(action("acPrintDistr"));
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(cxGrid1, &QWidget::customContextMenuRequested, q,
                     [this](const QPoint &at) { PopupMenu1->popup(cxGrid1->mapToGlobal(at)); });
}

// Changes the state and the controls together, so the two cannot drift apart. The number box is
// left alone here: another order can be picked whatever the state.
void TfrmR_Order::Private::setState(OrderState next)
{
    state = next;
    const OrderControls controls = orderControls(state);
    cxAccount->setEnabled(controls.header);
    cxTer->setEnabled(controls.header);
    cxDagl->setEnabled(controls.header);
    tbExec->setEnabled(controls.loadButton);
}

void TfrmR_Order::Private::fillNumbers()
{
    numbers = orderNumbers(dm);
    cxNrgl->clear();
    for (const OrderNumber &number : numbers)
        cxNrgl->addItem(number.nrgl);
    // The first item added to an empty combo box becomes current and shows its text. Emptying the
    // field leaves no number apparently chosen until openRegister writes the last one.
    cxNrgl->setEditText(QString());
}

// Called from done() and again from the destructor. The destructor covers a window that never ran,
// for instance when openRegister throws; after done() the flag turns the second call into nothing.
void TfrmR_Order::Private::closeCaches()
{
    if (closingDone)
        return;
    closingDone = true;
    for (data::MemTable *table : {&dm.dxMemAccD, &dm.dxMemR_OR, &dm.dxMemAccKr})
        table->close();
}

void TfrmR_Order::Private::acNewExecute()
{
    // Asked first, so that a failed query leaves the header and the rows on screen as they were.
    const qint64 number = nextOrderNumber(dm);
    setState(OrderState::NewOrder);
    cxAccount->setFocus();
    cxBudget->setText(common::FirstDashPart(dm.settings.BUDG));
    cxTer->setText(dm.settings.NameK);
    cxDagl->setDate(qz::today());
    cxNrgl->setEditText(QString::number(number));
    dm.dxMemR_OR.close();
    dm.dxMemR_OR.open();
    // From here the window stands on an order that is not stored yet. If the proposal is 42, the
    // box shows 42, dateLeft finds no rows and writes nothing, and acSaveDExecute hands 42 to
    // insertOrderRow with the first row.
    shownNumber = QString::number(number);
    proposedNumber = number;
}

void TfrmR_Order::Private::acExecExecute()
{
    const QString number = cxNrgl->currentText().trimmed();
    if (number.isEmpty()) {
        ui::messages().message(QStringLiteral("Потрібно задати номер розпорядження !"));
        return;
    }
    // When loading fails, the state, the proposal and the header fields stay unchanged; the window
    // switches to the loaded order only after success.
    try {
        loadOrder(dm, number);
    } catch (const std::exception &) {
        ui::messages().message(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        return;
    }
    setState(OrderState::Browse);
    shownNumber = number;
    // A proposal left from New belongs to another order. If kept, it would be passed with the next
    // row saved into this one.
    proposedNumber.reset();
    data::MemTable &rows = dm.dxMemR_OR;
    cxTer->setText(dm.settings.NameK);
    // Without rows there is nothing to fill the header from. The account is cleared together with
    // payerAccount, so leaving the empty field is no change, while an account typed next is
    // treated as new.
    if (rows.rowCount() == 0) {
        cxAccount->setText(QString());
        cxBudget->setText(QString());
        payerAccount.clear();
        return;
    }
    rows.first();
    cxAccount->setText(rows.fieldValue(u"Nlsa").toString().trimmed());
    cxBudget->setText(rows.fieldValue(u"Budget").toString().trimmed());
    rememberedDate = rows.fieldValue(u"Dagl").toDate();
    cxDagl->setDate(rememberedDate);
    // Leaving the loaded account as it is must not look like a change to accountChanged.
    payerAccount = cxAccount->text();
}

void TfrmR_Order::Private::acInsertExecute()
{
    // Checked outside the try block, so this refusal reaches the caller and the editor is not
    // opened.
    if (cxAccount->text().trimmed().isEmpty())
        throw qz::Error(QStringLiteral("Не вказано рахунок, з якого здійснюється розпорядження !"));
    dm.EditMode = 1;
    // A snapshot taken as the editor opens. If the order is stored under another number, the
    // editor learns it from the value acSaveDExecute returns, not from this header.
    const OrderHeader header{cxNrgl->currentText().trimmed(), cxDagl->date(), cxAccount->text().trimmed(),
                             cxBudget->text().trimmed()};
    try {
        ShowOrder(
            dm, dm.EditMode, header, [this] { return q->acSaveDExecute(); }, q);
    } catch (const std::exception &) {
    }
}

void TfrmR_Order::Private::acDeleteExecute()
{
    // Only a row whose Kvkd is Stored passes as removable. The marking handlers below are given
    // the same Kvkd field, so a change in how its values are used touches both removal and
    // marking.
    const documentwindows::CurrentRowRemoval removal{
        .question = QStringLiteral("Ви бажаєте вилучити запис\r з бази розпоряджень ?"),
        .removable = [](const data::MemTable &rows,
                        int row) { return documents::statusAt(rows, row, u"Kvkd") == documents::op::Stored; },
        .removeStored = [this](const data::MemTable &, int row) { deleteOrderRow(dm, row); },
        .statusField = QStringLiteral("Kvkd"),
        .removedStatus = documents::op::Deleted,
    };
    documentwindows::removeCurrentRow(dm.dxMemR_OR, removal);
}

void TfrmR_Order::Private::acEnabledExecute()
{
    if (dm.dxMemR_OR.isActive() && dm.dxMemR_OR.currentRow() >= 0)
        documents::toggleMark(dm.dxMemR_OR, u"Kvkd");
}

void TfrmR_Order::Private::acEnableAllExecute()
{
    if (dm.dxMemR_OR.isActive())
        documents::markAll(dm.dxMemR_OR, u"Kvkd");
}

void TfrmR_Order::Private::acRecallAllExecute()
{
    if (dm.dxMemR_OR.isActive())
        documents::clearMarks(dm.dxMemR_OR, u"Kvkd");
}

void TfrmR_Order::Private::acSaveVddExecute()
{
    exportOrder(dm, cxAccount->text(), q);
}

void TfrmR_Order::Private::accountChanged()
{
    const QString account = cxAccount->text().trimmed();
    if (account == payerAccount)
        return;
    // Recorded before the lookup: the message box takes the focus from cxAccount, and Qt can then
    // emit editingFinished again. The repeated call finds the same account and returns instead of
    // showing the error twice.
    payerAccount = account;
    const bool listed = dm.dxMemAccD.isActive() && dm.dxMemAccD.locate({QStringLiteral("Account")}, {account});
    if (!listed) {
        ui::messages().error(QStringLiteral("Рахунок не внесено в довідник рахунків для розпорядження!"));
        cxAccount->setFocus();
    }
    loadOrderRecipients(dm);
    common::RefreshMem(dm.qrSelKVK_MB, dm.dxMemKvkMB);
}

void TfrmR_Order::Private::dateLeft()
{
    const QDate date = cxDagl->date();
    if (date == rememberedDate)
        return;
    // Only the order on screen takes the date, and only when it has rows.
    if (dm.dxMemR_OR.isActive() && dm.dxMemR_OR.rowCount() > 0 && !shownNumber.isEmpty())
        changeOrderDate(dm, shownNumber, date);
    // Reached also when no order took the date. If changeOrderDate throws, the old date stays
    // here, and leaving the field again repeats the attempt.
    rememberedDate = date;
}

// Shows the date of the chosen order without loading its rows, which waits for acExecExecute. With
// order 12 on screen and 15 picked, rememberedDate must follow, or leaving the date field would
// write the date of 15 into the rows of 12.
void TfrmR_Order::Private::numberChosen()
{
    const QString number = cxNrgl->currentText().trimmed();
    for (const OrderNumber &listed : numbers) {
        if (listed.nrgl.trimmed() == number) {
            rememberedDate = listed.dagl;
            cxDagl->setDate(listed.dagl);
            return;
        }
    }
}

// The order of the steps matters: buildPopupMenu needs the actions of buildToolBar and the grid,
// and setState, called last, uses the header fields and tbExec through plain pointers that are
// null until then.
TfrmR_Order::TfrmR_Order(common::Tdm &dm, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(this, dm))
{
    setObjectName(QStringLiteral("frmR_Order"));
    setWindowTitle(QStringLiteral("Розпорядження на здійснення видатків"));
    auto *layout = new QVBoxLayout(this);
    d->buildToolBar(layout);
    d->buildHeader(layout);
    d->cxGrid1 = ui::named(new ui::DataGrid(this), "cxGrid1");
    std::vector<ui::GridColumn> columns = orderRowColumns(dm.ilFormButtons);
    // The hooks go into the column descriptions before the grid receives them.
    d->correction.hookColumns(columns);
    d->cxGrid1->setColumns(columns);
    d->cxGrid1->setDoubleClickChooses(false);
    d->cxGrid1->setRowReadOnly(OrderRowCorrection::isReadOnly);
    d->cxGrid1->setTable(&dm.dxMemR_OR);
    connect(d->cxGrid1, &ui::DataGrid::doubleClicked, this,
            [this] { ui::runGuarded([this] { d->acEnabledExecute(); }); });
    layout->addWidget(d->cxGrid1, 1);
    d->buildPopupMenu();
    ui::installEnterAsTab(this);
    resize(1100, 560);
    d->setState(OrderState::Browse);
}

TfrmR_Order::~TfrmR_Order()
{
    d->closeCaches();
}

// Offers the last order by number and date but does not load its rows. shownNumber stays empty
// until a load or New, so a date changed before that is written nowhere. fillNumbers has to come
// first because it empties the number box.
void TfrmR_Order::openRegister()
{
    d->fillNumbers();
    if (const std::optional<OrderNumber> last = lastOrder(d->dm)) {
        d->cxNrgl->setEditText(last->nrgl.trimmed());
        d->rememberedDate = last->dagl;
        d->cxDagl->setDate(last->dagl);
    }
    loadOrderAccounts(d->dm);
}

QString TfrmR_Order::acSaveDExecute()
{
    const QString number = insertOrderRow(d->dm, d->proposedNumber);
    // Cleared only after insertOrderRow has returned: when it throws, the proposal is kept and the
    // next attempt offers it again. Later rows of the order go in without a proposal.
    const std::optional<qint64> proposed = std::exchange(d->proposedNumber, std::nullopt);
    QString stored = QStringLiteral("Запис внесено в базу розпоряджень !");
    // Say 15 was proposed but the row was stored under 16. The box and shownNumber move to 16, so
    // that later date changes reach the stored order, and the message names both numbers. When 15
    // was kept, or no proposal was pending, only the first sentence is shown.
    if (proposed && number != QString::number(*proposed)) {
        d->cxNrgl->setEditText(number);
        d->shownNumber = number;
        stored += QStringLiteral("\rРозпорядження № %1 вже внесено з іншого робочого місця: розпорядженню надано № %2.")
                      .arg(*proposed)
                      .arg(number);
    }
    ui::messages().message(stored);
    return number;
}

// QDialog passes through here for reject(), which Exit, Escape and the close button of the frame
// lead to, so one override closes the tables for each of them.
void TfrmR_Order::done(int result)
{
    d->closeCaches();
    QDialog::done(result);
}

void ShowR_Order(common::Tdm &dm, QWidget *parent)
{
    // The code counts as missing both when it is blank and when it holds the kUndefined
    // placeholder of the settings.
    if (dm.settings.cxObl.trimmed().isEmpty() || dm.settings.cxObl == QString::fromUtf8(common::Settings::kUndefined))
        throw qz::Error(QStringLiteral("В налаштуванні не задано код ГУТРВ !"));
    TfrmR_Order window(dm, parent);
    window.openRegister();
    window.exec();
}

} // namespace distributions
