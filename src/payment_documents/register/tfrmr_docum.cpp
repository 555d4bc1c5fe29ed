#include "payment_documents/register/tfrmr_docum.h"

#include "common/commonroutines.h"
#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "payment_documents/editors/tfrmcommitfin.h"
#include "payment_documents/editors/tfrmcommitur.h"
#include "payment_documents/editors/tfrmpayorder.h"
#include "payment_documents/prints/instructionprint.h"
#include "payment_documents/register/documentdeletion.h"
#include "payment_documents/register/documentregister.h"
#include "payment_documents/register/documentstatus.h"
#include "payment_documents/register/registerbuttons.h"
#include "payment_documents/register/registerexcel.h"
#include "payment_documents/register/registerhelp.h"
#include "payment_documents/register/registerperiod.h"
#include "payment_documents/remainders/tfrmr_zaldoc.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>
#include <vector>

namespace payment_documents {

namespace {

ui::GridColumn column(const char *field, const char *caption, int width = 80)
{
    return {.field = QString::fromLatin1(field), .caption = QString::fromUtf8(caption), .width = width};
}

ui::GridColumn amount(const char *field, const char *caption)
{
    return ui::moneyColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 125);
}

ui::GridColumn hidden(ui::GridColumn hiddenColumn)
{
    hiddenColumn.visible = false;
    return hiddenColumn;
}

std::vector<ui::GridColumn> legalColumns(const QList<QIcon> &images)
{
    return {statusImageColumn(images),
            column("Nree", "№ реєстру", 75),
            column("Dater", "Дата реєстру", 90),
            column("Np", "№ з/п", 50),
            column("Kekv", "КЕКВ", 50),
            column("DateDoc", "Дата док-та", 85),
            column("Ndoc", "№ док-та", 100),
            amount("S", "Сума зобов\"язання"),
            amount("So", "Сума поп. оплати"),
            hidden(column("Edrpouk", "ЄДРПОУ_К")),
            hidden(column("Polut", "Назва організації одержувача", 200)),
            column("DATEPOCH", "Дата поч. дії договору", 155),
            column("DateTerm", "Дата закінч. дії договору", 170),
            column("OZNTN", "Проц.закуп.", 85),
            column("NOTE", "Інші суттєві умови", 200),
            column("BUDGET", "Бюджет"),
            column("Kvk", "КВК", 50),
            column("Kpk", "КПК", 70),
            column("Kfk", "КФК", 50),
            column("Kpol", "КПОЛ", 80)};
}

std::vector<ui::GridColumn> financialColumns(const QList<QIcon> &images)
{
    return {statusImageColumn(images),
            column("Nree", "№ реєстру", 75),
            column("Np", "№ з/п", 50),
            column("Dater", "Дата реєстру", 90),
            column("Kekv", "КЕКВ", 50),
            column("DateDoc", "Дата док-та", 85),
            column("Ndoc", "№ док-та", 100),
            column("DATEDOCF", "Дата док.фінзобов.", 125),
            column("NdocF", "№ док.фінзобов.", 110),
            amount("S", "Сума зобов\"язання"),
            amount("So", "Сума поп.оплати"),
            column("NOTE", "Дата погашення", 110),
            column("DATERZ", "Дата прийняття", 110),
            column("Edrpouk", "Код отримувача", 105),
            column("POLUT", "Отримувач", 200),
            column("Nazb", "Назва банку", 150),
            column("MFOK", "МФО_К", 60),
            column("NLSK", "Рахунок отримувача", 235),
            column("NPRZ", "№ з/п у реєстрі", 100),
            column("BUDGET", "Бюджет"),
            column("KVK", "КВК", 50),
            column("KPK", "КПК", 70),
            column("KFK", "КФК", 50),
            column("Kpol", "КПОЛ", 80)};
}

std::vector<ui::GridColumn> paymentColumns(const QList<QIcon> &images)
{
    ui::GridColumn number = column("Nd", "№ док-та", 80);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn prepayment = column("PRM2", "Поп.оплата", 75);
    prepayment.alignment = Qt::AlignCenter;
    prepayment.display = [](const QVariant &value) {
        return value.toString().trimmed() == u"1" ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
    };
    return {statusImageColumn(images),
            number,
            column("Da", "Дата док-та", 85),
            column("Daterz", "Дата введення", 95),
            column("Kvk", "КВК", 50),
            column("Kpk", "КПК", 70),
            column("Kekv", "КЕКВ", 50),
            amount("S", "Сума"),
            prepayment,
            column("Kokpo", "Код отримувача", 105),
            column("Polut", "Отримувач", 200),
            column("Nlsk", "Рахунок отримувача", 235),
            column("NAZ_12", "Призначення платежу", 300),
            column("Datedocu", "Дата зобов'язання", 115),
            column("Ndocu", "№ зобов'язання", 100),
            column("DateDoc", "Дата ФЗ", 85),
            column("Ndoc", "№ ФЗ", 100),
            column("Kokpor", "Код платника", 95)};
}

// The kinds of payment of the add menu in its order, with the shortcuts of
// the first five.
struct KindSpec {
    int kind;
    const char *caption;
    QKeyCombination key;
};

const KindSpec kKinds[] = {
    {6, "за видатками", Qt::CTRL | Qt::Key_1},
    {2, "за рахунками інших клієнтів, повернення невірно зарахованої суми", Qt::CTRL | Qt::Key_2},
    {7, "за виплатою готівки", Qt::CTRL | Qt::Key_3},
    {5, "міжбюджетні трансферти, повернення фінансування", Qt::CTRL | Qt::Key_4},
    {9, "відновлення", Qt::CTRL | Qt::Key_5},
    {11, "перерахований залишок", {}},
    {12, "отриманий залишок", {}},
};

// Runs an editor or another window of the subsystem, whose own errors the
// register does not show.
template <class Window, class... Args>
void runIgnoringErrors(const Window &window, Args &&...args)
{
    if (!window)
        return;
    try {
        window(std::forward<Args>(args)...);
    } catch (const std::exception &) {
    }
}

} // namespace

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
    bool SelChanged = true;
    bool opened = false;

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
    QMenu *PopupMenu5 = nullptr;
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
    pAccount->setReadOnly(true);
    pAccount->setMinimumWidth(230);
    ButtonSelectAccount = ui::pushButton(q, "ButtonSelectAccount", QStringLiteral("..."));
    ButtonSelectAccount->setFixedWidth(30);
    ButtonSelectAccount->setAutoDefault(false); // Enter in the panel moves on
    pSK = ui::lineEdit(q, "pSK");
    pSK->setReadOnly(true);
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
    panel->addWidget(pSK, 1);
    layout->addLayout(panel);

    QObject::connect(cbPeriod, &QComboBox::currentIndexChanged, q, [this] { cbPeriodChange(); });
    QObject::connect(cbSel, &QComboBox::activated, q, [this] { cbSelChange(); });
    QObject::connect(stDa, &QDateEdit::dateChanged, q, [this] { selectionChanged(); });
    QObject::connect(FinDA, &QDateEdit::dateChanged, q, [this] { selectionChanged(); });
    QObject::connect(pAccount, &QLineEdit::textChanged, q, [this] { selectionChanged(); });
    QObject::connect(ButtonSelectAccount, &QPushButton::clicked, q,
                     [this] { PopupMenuSKNLS->popup(pAccount->mapToGlobal(QPoint(0, pAccount->height() + 10))); });
}

void TfrmR_Docum::Private::buildToolBar(QVBoxLayout *layout)
{
    auto *toolBar = ui::named(new QToolBar(q), "ToolBar1");
    // A button with a picture shows only the picture, so that the whole tool
    // bar fits the window; its caption is the tool tip.
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    const ui::ToolSpec tools[] = {
        {"tbExec", "acExec", QString(), QStringLiteral("Завантажити"), QKeySequence(), QIcon(),
         [this] { acExecExecute(); }},
        {"tbAdd", "acInsertItemUF", QStringLiteral("Додати запис до реєстру "), QString(),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), picture(FormPicture::Add), [this] { acInsertItemUFExecute(); }},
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
    // The buttons the enabling rule sets, in the order of their rows; the
    // actions stay enabled, so that their keys run the handlers' own checks.
    const std::vector<QToolButton *> buttons = ui::addTools(toolBar, q, tools);
    QToolButton **const ruled[] = {&tbExec,       &tbAdd,    &tbEdit,  &tbCheck, &tbUncheck,
                                   &tbUncheckAll, &tbDelete, &tbPrint, &tbExcel, &tbZalyshky};
    for (std::size_t i = 0; i < std::size(ruled); ++i)
        *ruled[i] = buttons[i];

    PopupMenu5 = ui::named(new QMenu(q), "PopupMenu5");
    for (const KindSpec &spec : kKinds) {
        const QString caption = QString::fromUtf8(spec.caption);
        if (spec.key != QKeyCombination()) {
            auto *action =
                ui::named(new QAction(caption, q), qPrintable(QStringLiteral("acPayOrder%1").arg(spec.kind)));
            action->setShortcut(QKeySequence(spec.key));
            q->addAction(action);
            QObject::connect(action, &QAction::triggered, q,
                             [this, kind = spec.kind] { ui::runGuarded([this, kind] { miPayOrder9Click(kind); }); });
        }
        QAction *item = PopupMenu5->addAction(caption);
        item->setObjectName(QStringLiteral("miPayOrder%1").arg(spec.kind));
        if (spec.key != QKeyCombination())
            item->setShortcut(QKeySequence(spec.key));
        item->setShortcutVisibleInContextMenu(true);
        item->setShortcutContext(Qt::WidgetShortcut); // the window's action takes the key
        QObject::connect(item, &QAction::triggered, q,
                         [this, kind = spec.kind] { ui::runGuarded([this, kind] { miPayOrder9Click(kind); }); });
        kindItems.emplace_back(spec.kind, item);
    }
    layout->addWidget(toolBar);
}

void TfrmR_Docum::Private::buildSheets(QVBoxLayout *layout)
{
    cxGrid1 = ui::named(new QTabWidget(q), "cxGrid1");
    const ui::GridTab sheets[] = {
        {"tvZU", QStringLiteral("Юридичні зобов'язання"), &dm.dxMemR_ZU, legalColumns(dm.ilFormButtons)},
        {"tvZF", QStringLiteral("Фінансові зобов'язання"), &dm.dxMemR_ZF, financialColumns(dm.ilFormButtons)},
        {"tvZP", QStringLiteral("Платіжні інструкції"), &dm.dxMemR_ZP, paymentColumns(dm.ilFormButtons)},
    };
    for (ui::DataGrid *grid : ui::addGridTabs(cxGrid1, sheets)) {
        grid->setPickMode(true);
        grid->setEnterKey(ui::DataGrid::EnterKey::NextControl);
        grid->setDoubleClickChooses(false);
        QObject::connect(grid, &ui::DataGrid::doubleClicked, q,
                         [this] { ui::runGuarded([this] { toggleSheetMark(reg, sheet()); }); });
    }
    QObject::connect(cxGrid1, &QTabWidget::currentChanged, q, [this] { q->UpdateR_DocumButtons(); });
    layout->addWidget(cxGrid1, 1);
}

void TfrmR_Docum::Private::setDates(const Period &period)
{
    const QSignalBlocker blockStart(stDa);
    const QSignalBlocker blockEnd(FinDA);
    stDa->setDate(period.first);
    FinDA->setDate(period.last);
}

void TfrmR_Docum::Private::fillRegister()
{
    reg.account = pAccount->text().trimmed();
    const QString fund = pSK->text().trimmed();
    reg.fundCode = fund.isEmpty() ? QString() : fund.left(1);
    reg.periodKind = periodKind();
    reg.stDa = stDa->date();
    reg.FinDA = FinDA->date();
}

void TfrmR_Docum::Private::FormShow()
{
    {
        const QSignalBlocker block(cbPeriod);
        cbPeriod->setCurrentIndex(int(PeriodKind::Day));
    }
    cbPeriodChange();
    buildAccountMenu();
    q->UpdateR_DocumButtons();
    cbPeriod->setFocus();
    try {
        sql::loadMemTable(dm.qrSelACC, dm.dxMemR_ACC);
        dm.qrSelACC.close();
    } catch (const std::exception &) {
        dm.qrSelACC.close();
        ui::messages().message(
            QStringLiteral("Файл Accounts.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI"));
    }
}

void TfrmR_Docum::Private::buildAccountMenu()
{
    PopupMenuSKNLS->clear();
    try {
        sql::loadMemTable(dm.qrSelRSK, dm.dxMemR_SK);
        dm.qrSelRSK.close();
    } catch (const std::exception &) {
        dm.qrSelRSK.close();
        ui::messages().message(QStringLiteral("Файл Rsk.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI"));
    }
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
                if (fundMenu->title().left(1) != fund)
                    continue;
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
        dm.qrSelACC1.close();
    }
}

void TfrmR_Docum::Private::chooseAccount(const QString &fundCaption, const QString &accountCaption)
{
    pAccount->setText(accountCaption.left(accountCaption.indexOf(u'(') - 1));
    pSK->setText(fundCaption);
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::cbPeriodChange()
{
    const PeriodKind kind = periodKind();
    const QDate today = qz::today();
    const QStringList years = recentYears(today.year(), 5);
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
    SelChanged = true;
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::cbSelChange()
{
    const QDate today = qz::today();
    const Period period = periodOfItem(periodKind(), cbSel->currentIndex(), recentYears(today.year(), 5), today);
    if (period.first.isValid())
        setDates(period);
}

void TfrmR_Docum::Private::selectionChanged()
{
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
        const QSignalBlocker block(FinDA);
        FinDA->setDate(reg.FinDA);
    }
    SelChanged = false;
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::acInsertItemUFExecute()
{
    if (sheet() == Sheet::Payment) {
        dm.EditMode = 1;
        return;
    }
    const QString fund = pSK->text().trimmed();
    if (!common::CheckPayerAccount(pAccount->text().trimmed(), fund.isEmpty() ? QChar() : fund.front())) {
        common::ShowError(QStringLiteral("Не вказано або невірний рахунок платника!"));
        return;
    }
    dm.EditMode = 1;
    fillRegister();
    runIgnoringErrors(sheet() == Sheet::Legal ? windows.ShowCommitUr : windows.ShowCommitFin, reg);
}

void TfrmR_Docum::Private::acUpdateExecute()
{
    dm.EditMode = 1;
    data::MemTable &table = sheetTable();
    if (table.currentRow() < 0)
        return;
    const int op = table.fieldValue(u"OP").toInt();
    fillRegister();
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
    q->UpdateR_DocumButtons();
}

void TfrmR_Docum::Private::acPrintPdExecute()
{
    if (dm.dxMemR_ZP.rowCount() == 0)
        return;
    fillRegister();
    runIgnoringErrors(windows.PrintR_ZPD, reg);
}

void TfrmR_Docum::Private::acZalExecute()
{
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
    if (pAccount->text().isEmpty()) {
        common::ShowError(QStringLiteral("Не вказано рахунок платника!"));
        return;
    }
    dm.EditMode = 1;
    fillRegister();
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
    d->buildToolBar(layout);
    d->buildPanel(layout);
    d->buildSheets(layout);
    ui::installEnterAsTab(this);
    resize(1200, 600);
}

TfrmR_Docum::~TfrmR_Docum() = default;

DocumentRegister &TfrmR_Docum::documentRegister()
{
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
    d->tbAdd->setMenu(buttons.addDropsDown ? d->PopupMenu5 : nullptr);
    d->tbAdd->setPopupMode(buttons.addDropsDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    for (const auto &[kind, item] : d->kindItems)
        item->setEnabled(buttons.kindEnabled(kind) && bool(windows.ShowPayOrder));
}

void TfrmR_Docum::done(int result)
{
    try {
        d->reg.close();
    } catch (const std::exception &) {
    }
    QDialog::done(result);
}

void TfrmR_Docum::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (d->opened)
        return;
    d->opened = true;
    if (!ui::runGuarded([this] { d->FormShow(); }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void ShowR_Docum(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent)
{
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
