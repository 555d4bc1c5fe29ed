/*
 * Shows the export window: a date and an account at the top, and below them three tabs with legal
 * obligations, financial obligations and payment instructions. acExec fills the memory tables of
 * common::Tdm through LoadExportDocuments, the marking slots change OP in the table of the current
 * tab, and acSaveFplat passes that tab on to ExportMarked. Grids, loading and export all work on
 * the same tables, which outlive the window, so done closes them. The order of the tabs ties
 * several places together, because a tab's index selects both its table and its ExportPage.
 */
#include "payment_documents/exchange/tfrmexpr_docum.h"

#include "common/documents/recordstatus.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "documentwindows/registergrid.h"
#include "payment_documents/core/exchangefiles.h"
#include "payment_documents/exchange/exchangeexport.h"
#include "payment_documents/exchange/exchangegrids_p.h"
#include "payment_documents/exchange/exportdocuments.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace payment_documents {

namespace {

using documentwindows::column;
using documentwindows::sumColumn;
using grids::budgetColumns;
using grids::statusColumn;

// The status column comes first, then the columns of band doc, then the codes of band budget: 11
// columns from the list and 5 codes, 16 in all.
std::vector<ui::GridColumn> legalColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = {
        statusColumn(images),
        column("DATER", QStringLiteral("Дата реєстру"), "doc"),
        column("Nree", QStringLiteral("№ реєстру"), "doc", 60),
        column("NP", QStringLiteral("№ зап."), "doc", 50),
        column("NDOC", QStringLiteral("№ док-та"), "doc", 100),
        column("DATEDOC", QStringLiteral("Дата док-та"), "doc"),
        sumColumn("S", QStringLiteral("Сума зобов\"язання"), "doc"),
        column("SO", QStringLiteral("Сума поп. оплати"), "doc", 100),
        column("DATEPOCH", QStringLiteral("Дата поч.дії договору"), "doc"),
        column("DATETERM", QStringLiteral("Дата закінч. дії договору"), "doc"),
        column("NOTE", QStringLiteral("Інші суттєві умови"), "doc", 200),
    };
    // Counting from the status column at 0, position 7 is SO. A column inserted before SO has to
    // move this index too.
    columns[7].format = QStringLiteral(",0.00");
    return budgetColumns(std::move(columns), {"KEKV", "KVK", "KPK", "KFK", "KPOL"});
}

std::vector<ui::GridColumn> financialColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = {
        statusColumn(images),
        column("DATER", QStringLiteral("Дата реєстру"), "doc"),
        column("Nree", QStringLiteral("№ реєстру"), "doc", 60),
        column("NP", QStringLiteral("№ зап."), "doc", 50),
        column("DATEDOC", QStringLiteral("Дата док-та"), "doc"),
        column("NDOC", QStringLiteral("№ док-та"), "doc", 100),
        column("DatedocF", QStringLiteral("Дата док.фінзобов."), "doc"),
        column("NdocF", QStringLiteral("№ док.фінзобов."), "doc", 100),
        sumColumn("S", QStringLiteral("Сума зобов\"язання"), "doc"),
        column("SO", QStringLiteral("Сума поп.оплати"), "doc", 100),
        column("EDRPOUK", QStringLiteral("ЄДРПОУ_К"), "doc"),
        column("POLUT", QStringLiteral("Назва організації одержувача"), "doc", 200),
        column("MFOK", QStringLiteral("МФО_К"), "doc", 60),
        column("NAZB", QStringLiteral("Назва банку"), "doc", 150),
        column("NLSK", QStringLiteral("Рахунок_К"), "doc", 200),
        column("DATERZ", QStringLiteral("Дата реєстру"), "doc"),
        column("NPRZ", QStringLiteral("№ з/п у реєстрі"), "doc", 60),
    };
    // The codes are appended last, which keeps the columns in the order of the bands from
    // documentBands, doc before budget.
    return budgetColumns(std::move(columns), {"KEKV", "KVK", "KPK", "KFK", "KPOL"});
}

std::vector<ui::GridColumn> instructionColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = {
        statusColumn(images),
        column("ND", QStringLiteral("№ док-та"), "doc"),
        column("DA", QStringLiteral("Дата док-та"), "doc"),
        column("DATERZ", QStringLiteral("Дата введення"), "doc"),
        sumColumn("S", QStringLiteral("Сума"), "doc"),
        column("KOKPO", QStringLiteral("Код отримувача"), "doc"),
        column("POLUT", QStringLiteral("Отримувач"), "doc", 200),
        column("NAZB", QStringLiteral("Надавач платіжних послуг отримувача"), "doc", 150),
        column("NLSK", QStringLiteral("Рахунок отримувача"), "doc", 200),
        column("NAZ", QStringLiteral("Призначення платежу"), "doc", 300),
    };
    columns = budgetColumns(std::move(columns), {"KVK", "KPK", "KEKV", "KPOL"});
    // The hidden columns come after the codes, at positions 14 to 16: ten columns from the list,
    // four codes, then these three. Adding them at the end leaves the positions of the visible
    // columns unchanged.
    columns.push_back(ui::hiddenColumn(column("NDOC", QStringLiteral("№ документа ФЗ"), "doc")));
    columns.push_back(ui::hiddenColumn(column("DATEDOC", QStringLiteral("Дата документа ФЗ"), "doc")));
    columns.push_back(ui::hiddenColumn(column("KOKPOR", QStringLiteral("Код платника"), "doc")));
    return columns;
}

} // namespace

// The state the window's slots share. The Tdm is held by reference and must outlive the window.
// The widget pointers do not own anything: Qt deletes the widgets through their parents.
class TfrmExpR_Docum::Private {
public:
    explicit Private(common::Tdm &dm)
        : dm(dm),
          qrSelACC(&dm.ADOConnection1, QStringLiteral("qrSelACC"))
    {
    }

    // The table behind the current tab. The case numbers follow the order of the pages array in
    // the constructor; the default covers the third tab and also -1, which QTabWidget gives when
    // it has no current tab.
    data::MemTable &activeTable() const
    {
        switch (pages->currentIndex()) {
        case 0:
            return dm.dxMemR_ZU;
        case 1:
            return dm.dxMemR_ZF;
        default:
            return dm.dxMemR_ZP;
        }
    }

    // Asks for a redraw of the grids on all tabs, not just the visible one. update() only
    // schedules the painting, which Qt does once control is back in the event loop.
    void repaint() const
    {
        for (ui::DataGrid *grid : grids)
            grid->view()->viewport()->update();
    }

    common::Tdm &dm;
    // Runs on ADOConnection1, whereas LoadExportDocuments creates its own queries on
    // ADOConnection2.
    sql::Query qrSelACC;
    // Empty until the first successful acExec, and replaced by each later one.
    QString folderSuffix;
    QDateEdit *stDa = nullptr;
    QLineEdit *aAccount = nullptr;
    QTabWidget *pages = nullptr;
    std::vector<ui::DataGrid *> grids;
};

TfrmExpR_Docum::TfrmExpR_Docum(common::Tdm &dm, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(dm))
{
    setObjectName(QStringLiteral("frmExpR_Docum"));
    setWindowTitle(QStringLiteral("Експорт документів"));
    resize(900, 560);

    const auto picture = [&dm](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // The tools of the documents, which the grids' popup menu offers too.
    const ui::ToolSpec documentTools[] = {
        {"", "acExec", QStringLiteral("Завантажити"), QString(), QKeySequence(Qt::Key_F9), QIcon(),
         [this] { acExec(); }},
        {"", "acEnable", QStringLiteral("&Відмітити"), QString(), QKeySequence(Qt::CTRL | Qt::Key_I),
         picture(FormPicture::Select), [this] { acEnable(); }},
        {"", "acEnableAll", QStringLiteral("Відмітити всі записи"), QStringLiteral("Відмітити всі записи "),
         QKeySequence(Qt::CTRL | Qt::Key_A), QIcon(), [this] { acEnableAll(); }},
        {"", "acRecallAll", QStringLiteral("Зняти відмітку з записів "), QString(), QKeySequence(Qt::CTRL | Qt::Key_Z),
         QIcon(), [this] { acRecallAll(); }},
        {"", "acSaveFplat", QStringLiteral("Записати відмічені документи в файл "),
         QStringLiteral("Записати відмічені документи в файл на ГМД"), QKeySequence(Qt::CTRL | Qt::Key_S), QIcon(),
         [this] { acSaveFplat(); }},
    };
    // Kept apart from documentTools so that help and exit appear on the toolbar but not in the
    // grids' popup menu.
    const ui::ToolSpec windowTools[] = {
        {"", "acHelp", QStringLiteral("Допомога"), QString(), QKeySequence(), picture(FormPicture::Help),
         [this] { ShowExpR_ZPHlp(this); }},
        {"", "acExit", QStringLiteral("Вихід"), QString(), QKeySequence(), picture(FormPicture::Exit),
         [this] { reject(); }},
    };
    auto *toolBar = ui::named(new QToolBar(this), "ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QList<QAction *> popup;
    // The popup menu takes over the buttons' own actions, so that a menu entry, its button and its
    // shortcut are one QAction with one handler.
    for (QToolButton *button : ui::addTools(toolBar, this, documentTools))
        popup << button->defaultAction();
    ui::addTools(toolBar, this, windowTools);

    d->stDa = ui::dateEdit(this, "stDa");
    d->aAccount = ui::lineEdit(this, "aAccount", 29);
    // Accepts up to two letters, or two letters followed by at most 27 digits, which makes 29
    // characters, the number passed to lineEdit above. The first alternative covers the empty
    // field and a prefix still being typed: U and UA match it, while UA12 needs the second.
    d->aAccount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,2}|[A-Za-z]{2}[0-9]{0,27}")),
                                        d->aAccount));
    auto *pick = ui::named(new QToolButton(this), "aAccountButton");
    pick->setText(QStringLiteral("…"));
    connect(pick, &QToolButton::clicked, this, [this] {
        const QString account = dictionaries::PickAccount(d->dm, d->aAccount->text());
        // An empty result changes nothing, so the account typed before stays in the field.
        if (!account.isEmpty())
            d->aAccount->setText(account);
    });
    auto *strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Дата"), this));
    strip->addWidget(d->stDa);
    strip->addSpacing(20);
    strip->addWidget(new QLabel(QStringLiteral("Рахунок"), this));
    strip->addWidget(d->aAccount, 1);
    strip->addWidget(pick);

    d->pages = ui::named(new QTabWidget(this), "PageControl1");
    // The position of an entry becomes its tab index. It has to agree with the cases of
    // activeTable and with the values of ExportPage, 0, 1 and 2; reordering the entries alone
    // would mark and export the wrong table.
    const ui::GridTab pages[] = {
        {"cxGridZU", QStringLiteral("Юридичні зобов\"язання"), &dm.dxMemR_ZU, legalColumns(dm.ilFormButtons),
         grids::documentBands(QStringLiteral("Юридичне зобов\"язання"))},
        {"cxGridZF", QStringLiteral("Фінансові зобов\"язання"), &dm.dxMemR_ZF, financialColumns(dm.ilFormButtons),
         grids::documentBands(QStringLiteral("Фінансове зобов\"язання"))},
        {"cxGridZP", QStringLiteral("Платіжні інструкції"), &dm.dxMemR_ZP, instructionColumns(dm.ilFormButtons),
         grids::documentBands(QStringLiteral("Платіжна інструкція"))},
    };
    d->grids = ui::addGridTabs(d->pages, pages);
    for (ui::DataGrid *grid : d->grids) {
        connect(grid, &ui::DataGrid::doubleClicked, this, &TfrmExpR_Docum::acEnable);
        // Under this policy Qt builds the context menu from the actions added to the view, so no
        // menu object or signal is needed here.
        grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->view()->addActions(popup);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addLayout(strip);
    layout->addWidget(d->pages, 1);

    d->pages->setCurrentIndex(0);
    d->stDa->setDate(QDate::currentDate());
    // The result can be ignored: after a failure the message has already been shown, and the
    // window remains usable because an account can also be typed.
    LoadExportAccounts(dm, d->qrSelACC);
}

// Defaulted here, where Private is a complete type, since the unique_ptr needs the full definition
// to delete it.
TfrmExpR_Docum::~TfrmExpR_Docum() = default;

QString TfrmExpR_Docum::folderSuffix() const
{
    return d->folderSuffix;
}

// QDialog leads accept, reject and the closing of a visible window through done, so overriding it
// covers the exit tool, Esc and the title bar alike. The tables belong to the Tdm and would
// otherwise keep their rows after the window is gone. The account list, dxMemR_ACC, is not closed
// here.
void TfrmExpR_Docum::done(int result)
{
    for (data::MemTable *table : {&d->dm.dxMemR_ZU, &d->dm.dxMemR_ZF, &d->dm.dxMemR_ZP})
        table->close();
    QDialog::done(result);
}

void TfrmExpR_Docum::acExec()
{
    const QString account = d->aAccount->text();
    // Only an empty field is refused. A partly typed account goes on to the queries, which compare
    // for equality and so find just the documents holding exactly that text.
    if (account.isEmpty()) {
        ui::messages().message(QStringLiteral("Потрібно задати параметри відбору!"));
        return;
    }
    const QDate date = d->stDa->date();
    // The suffix joins the chosen date with the moment of loading and changes only when the load
    // succeeds. Exports repeated after one load therefore share the same suffix.
    if (LoadExportDocuments(d->dm, date, account))
        d->folderSuffix = ExportFolderSuffix(date, QDateTime::currentDateTime());
    // Needed after a failed load too, as some of the tables may have been refilled before the
    // error.
    d->repaint();
}

void TfrmExpR_Docum::acEnable()
{
    documents::toggleMark(d->activeTable(), u"OP");
}

// Marks the table of the current tab alone. Marks on the other tabs stay as they are and need an
// export of their own, since acSaveFplat handles one tab at a time.
void TfrmExpR_Docum::acEnableAll()
{
    documents::markAll(d->activeTable(), u"OP");
    d->repaint();
}

// Limited to the current tab like acEnableAll, so clearing one page does not lose the marks set on
// the others.
void TfrmExpR_Docum::acRecallAll()
{
    documents::clearMarks(d->activeTable(), u"OP");
    d->repaint();
}

void TfrmExpR_Docum::acSaveFplat()
{
    // The tab index serves directly as the ExportPage value. The returned flag is not needed,
    // because the repaint follows in either case and shows the cleared marks after a success.
    ExportMarked(d->dm, ExportPage(d->pages->currentIndex()), d->aAccount->text(), d->folderSuffix, this);
    d->repaint();
}

// Returns only when the window has been closed, since exec runs its own event loop. The window
// lives on the stack, so each call starts with a new one, today's date and an empty folder suffix.
void ShowExpR_Docum(common::Tdm &dm, QWidget *parent)
{
    TfrmExpR_Docum window(dm, parent);
    window.exec();
}

// Builds the help dialog anew for each call. Its widgets are children of the dialog on the stack
// and are deleted with it on return.
void ShowExpR_ZPHlp(QWidget *parent)
{
    QDialog help(parent);
    help.setObjectName(QStringLiteral("frmExpR_ZPHlp"));
    help.setWindowTitle(QStringLiteral("Допомога"));
    auto *text = ui::named(new QPlainTextEdit(&help), "Memo1");
    text->setReadOnly(true);
    // The keys named in the text repeat the shortcuts set in documentTools, so a changed shortcut
    // has to be changed here as well.
    text->setPlainText(
        QStringLiteral("Експорт документів на диск.\n\n"
                       "Завантажити (F9) — показати документи рахунку за вибрану дату.\n"
                       "Відмітити (Ctrl+I, подвійне клацання) — відмітити документ або зняти з нього відмітку.\n"
                       "Відмітити всі записи (Ctrl+A) — відмітити всі документи сторінки.\n"
                       "Зняти відмітку з записів (Ctrl+Z) — зняти всі відмітки сторінки.\n"
                       "Записати відмічені документи в файл (Ctrl+S) — записати відмічені документи сторінки в файли "
                       "обміну в папку, яку буде створено у вибраній папці.\n"
                       "Вихід — закрити вікно."));
    auto *close = ui::pushButton(&help, "btClose", QStringLiteral("Закрити"));
    // accept ends the exec call below, which lets the function return.
    QObject::connect(close, &QPushButton::clicked, &help, &QDialog::accept);
    auto *layout = new QVBoxLayout(&help);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    help.resize(520, 300);
    help.exec();
}

} // namespace payment_documents
