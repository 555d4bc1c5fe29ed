/*
 * Lets the user open one DBF exchange file per page, look through its records, mark one as deleted
 * and print the file's documents or registers. The page index ties everything together: it picks
 * the table, path, grid, exchange kind, file patterns and help text. Opening a file stores its
 * path and fills the page's table. Deleting hands both to the exchange functions, while printing
 * passes on the path once the table has rows. A qz::Error from a deletion or a print is shown in a
 * message and the window stays open.
 */
#include "payment_documents/exchange/tfrmimr_docum.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "documentwindows/registergrid.h"
#include "payment_documents/exchange/exchangegrids_p.h"
#include "payment_documents/exchange/exchangeviewer.h"
#include "payment_documents/prints/instructionprint.h"
#include "payment_documents/prints/obligationregisters.h"
#include "payment_documents/prints/registryprint.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace payment_documents {

namespace {

using documentwindows::column;
using documentwindows::sumColumn;
using grids::budgetColumns;

// This page differs from the other two in its context menu and in the menu of the print button,
// and the payment prints are tied to it whichever page is active.
constexpr int kInstructionPage = 2;

// Indexed by page, like the tables, paths, file patterns, deletion texts and help functions. The
// order of the tabs and the cases in acPrintReeUF must follow the same order, so moving a page
// means changing all of them together.
constexpr std::array<ExchangeKind, 3> kPageKinds = {ExchangeKind::Legal, ExchangeKind::Financial,
                                                    ExchangeKind::Instructions};

const QString kEmptyFile = QStringLiteral("По вказаних параметрах відсутня інформація!");

// The dialog shows the caption "(*.dbf)" and matches the page's own
// patterns, without regard to case.
QString openFilter(int page)
{
    static const char *const patterns[] = {"fu*.dbf f???u.dbf", "ff*.dbf f???f.dbf", "Fp*.dbf fplat.dbf"};
    return QStringLiteral("Файл бази даних (*.dbf) (%1)").arg(QLatin1String(patterns[page]));
}

// Names the page's own base in the question: page 1 asks about "фінансових зобов\"язань". The
// array has no bounds check, so the page must be 0 to 2.
QString deleteQuestion(int page)
{
    // These texts are Cyrillic and are therefore read with fromUtf8; a Latin-1 conversion would
    // garble them.
    static const char *const bases[] = {"юридичних зобов\"язань", "фінансових зобов\"язань", "платіжних документів"};
    return QStringLiteral("Ви бажаєте вилучити запис\r з бази %1?").arg(QString::fromUtf8(bases[page]));
}

// The band of the budget codes with KFK under its Ukrainian caption.
std::vector<ui::GridColumn> obligationBudget(std::vector<ui::GridColumn> columns)
{
    columns = budgetColumns(std::move(columns), {"KEKV", "KVK", "KPK", "KFK", "KPOL"});
    // budgetColumns has no Ukrainian caption for KFK and leaves the field name, so it is replaced
    // here. The column is found by its field, which keeps working when the list of codes changes.
    for (ui::GridColumn &c : columns) {
        if (c.field == QLatin1String("KFK"))
            c.caption = QStringLiteral("КФК");
    }
    return columns;
}

// Columns of page 0. The status column comes first, then the document's fields, the budget codes
// and last two hidden columns.
std::vector<ui::GridColumn> importLegalColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = {
        grids::statusColumn(images),
        column("RRAX", QStringLiteral("Рахунок"), "doc", 200),
        column("DATER", QStringLiteral("Дата реєстру"), "doc"),
        column("Nree", QStringLiteral("№ реєстру"), "doc", 60),
        column("NP", QStringLiteral("№ зап."), "doc", 50),
        column("NDOC", QStringLiteral("№ док-та"), "doc", 100),
        column("DATEDOC", QStringLiteral("Дата док-та"), "doc"),
        sumColumn("S", QStringLiteral("Сума зобов\"язання"), "doc"),
        column("SO", QStringLiteral("Сума поп.оплати"), "doc", 100),
        column("DATETERM", QStringLiteral("Дата закінч. дії договору"), "doc"),
        column("NOTE", QStringLiteral("Інші суттєві  умови"), "doc", 200),
        column("OZNTN", QStringLiteral("озн.закупівлі"), "doc", 100),
    };
    // Index 8 is SO, counting the status column as 0 and S as 7. SO gets a money format but,
    // unlike S, no total. A column inserted before it shifts the index, and the format would land
    // on another field.
    columns[8].format = QStringLiteral(",0.00");
    columns = obligationBudget(std::move(columns));
    // The payee's code and name start hidden on this page, while the financial page shows the same
    // two fields among its document columns.
    columns.push_back(ui::hiddenColumn(column("EDRPOUK", QStringLiteral("ЄДРПОУ_К"), "doc")));
    columns.push_back(ui::hiddenColumn(column("POLUT", QStringLiteral("Назва організації одержувача"), "doc", 200)));
    return columns;
}

// Columns of page 1. It adds the details of the financial obligation document, the payee's bank
// and accounts to what page 0 shows. KFK keeps its field name as caption, since the codes come
// straight from budgetColumns.
std::vector<ui::GridColumn> importFinancialColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = {
        grids::statusColumn(images),
        column("RRAX", QStringLiteral("Рахунок"), "doc", 200),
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
        column("NAZB", QStringLiteral("Назва банку"), "doc", 150),
        column("MFOK", QStringLiteral("МФО_К"), "doc", 60),
        column("NLSK", QStringLiteral("Рахунок_К"), "doc", 200),
        column("DATERZ", QStringLiteral("Дата реєстру"), "doc"),
        column("NPRZ", QStringLiteral("№ з/п у реєстрі"), "doc", 60),
        column("IBANK", QStringLiteral("IBANK"), "doc", 200),
    };
    // SO stands at index 10 here, because DatedocF and NdocF come before S; on the legal page it
    // is 8. The two indexes must be kept up separately.
    columns[10].format = QStringLiteral(",0.00");
    return budgetColumns(std::move(columns), {"KEKV", "KVK", "KPK", "KFK", "KPOL"});
}

// Columns of page 2: payer account, sum, payee, purpose and the numbers and dates of the
// obligations behind the payment.
std::vector<ui::GridColumn> importInstructionColumns(const QList<QIcon> &images)
{
    std::vector<ui::GridColumn> columns = {
        grids::statusColumn(images),
        column("IBANA", QStringLiteral("Рахунок платника"), "doc", 200),
        column("ND", QStringLiteral("№ док-та"), "doc"),
        column("DA", QStringLiteral("Дата док-та"), "doc"),
        column("DATERZ", QStringLiteral("Дата введення"), "doc"),
        sumColumn("S", QStringLiteral("Сума"), "doc"),
        column("KOKPO", QStringLiteral("Код отримувача"), "doc"),
        column("POLUT", QStringLiteral("Найменування отримувача"), "doc", 200),
        column("NAZB", QStringLiteral("Надавач платіжних послуг отримувача"), "doc", 150),
        column("IBANK", QStringLiteral("Рахунок отримувача"), "doc", 200),
        column("NAZ", QStringLiteral("Призначення платежу"), "doc", 300),
        column("NDOC", QStringLiteral("№ фінзоб."), "doc", 100),
        column("DATEDOC", QStringLiteral("Дата фінзоб."), "doc"),
        column("Datedocu", QStringLiteral("Дата зобов."), "doc"),
        column("Ndocu", QStringLiteral("№ зобов."), "doc", 100),
    };
    // budgetColumns appends the codes in the order of this list, so KVK leads here while KEKV
    // leads on the obligation pages. KFK is not among them.
    columns = budgetColumns(std::move(columns), {"KVK", "KPK", "KEKV", "KPOL"});
    columns.push_back(ui::hiddenColumn(column("KOKPOR", QStringLiteral("Код платника"), "doc")));
    return columns;
}

// Builds the help of all three pages from one text; a page supplies its window name, its title and
// the line about its own prints. A change to the wording of opening or deleting therefore reaches
// every page.
void showHelp(QWidget *parent, const char *name, const QString &page, const QString &print)
{
    ui::showHelpText(parent, QString::fromLatin1(name),
                     {QStringLiteral("Документи на магнітному носієві, сторінка «%1».").arg(page), QString(),
                      QStringLiteral("Відкрити (Ctrl+O) — вибрати файл обміну і показати його документи. "
                                     "Файл читається там, де він лежить."),
                      QStringLiteral("Вилучити (Ctrl+Del) — позначити поточний документ у файлі як вилучений. "
                                     "Вилучений документ не відновлюється."),
                      print, QStringLiteral("Допомога — ця довідка."), QStringLiteral("Вихід — закрити вікно.")});
}

} // namespace

// Holds the state of the three pages in parallel arrays. A page's table and path belong together:
// the table shows the records, and the path tells deletion and printing which file they came from.
class TfrmImR_Docum::Private {
public:
    explicit Private(common::Tdm &dm)
        : dm(dm)
    {
    }

    common::Tdm &dm;
    // The grids get pointers to these elements, so the tables stay in a fixed array whose elements
    // do not move.
    std::array<data::MemTable, 3> tables{data::MemTable(QStringLiteral("qrInR_ZU")),
                                         data::MemTable(QStringLiteral("qrInR_ZF")),
                                         data::MemTable(QStringLiteral("qrInR_ZP"))};
    // Empty until a file is chosen on the page; afterwards also the source of the folder in which
    // the next choice starts.
    std::array<QString, 3> paths;
    std::vector<ui::DataGrid *> grids;
    QTabWidget *pages = nullptr;
    QToolButton *tbPrint = nullptr;

    // Used as an array index without a check. That holds because the constructor adds the three
    // tabs before the user can trigger an action, so the index is not -1.
    int page() const { return pages->currentIndex(); }

    // Runs a print of the page's file when the page has rows; a failure is shown.
    template <typename Print>
    void print(int page, Print &&run) const
    {
        // Without rows the call ends silently, which also covers a page where no file has been
        // opened and the path is still empty.
        if (tables[size_t(page)].rowCount() == 0)
            return;
        // PrintR_ZPDFile and PrintR_ZPDFile1 catch and show their own qz::Error, so a failed
        // instruction print brings one message and not two.
        try {
            run(paths[size_t(page)]);
        } catch (const qz::Error &e) {
            ui::messages().error(e.message());
        }
    }
};

// Builds the window in an order that matters: the tools first, because the actions are then looked
// up by name, next the tabs, whose context menus reuse those actions, and last the page signal,
// whose handler needs the print button.
TfrmImR_Docum::TfrmImR_Docum(common::Tdm &dm, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(dm))
{
    setObjectName(QStringLiteral("frmImR_Docum"));
    setWindowTitle(QStringLiteral("Документи на магнітному носієві"));
    resize(900, 560);

    const auto picture = [&dm](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // The first name of an entry is the button's, the second the action's; the lookups below
    // depend on both. The handlers read the active page when triggered, so one action serves all
    // pages.
    const ui::ToolSpec tools[] = {
        {"", "Action1", QStringLiteral("Відкрити"), QStringLiteral("Відкрити (файли DBF)"),
         QKeySequence(Qt::CTRL | Qt::Key_O), QIcon(), [this] { Action1(); }},
        {"", "acDelete", QStringLiteral("Вилучити"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         picture(FormPicture::Removed), [this] { acDelete(); }},
        {"tbPrint",
         "acPrintReeUF",
         QStringLiteral("Друк реєстра зобов\"язань"),
         QStringLiteral("Друк "),
         QKeySequence(),
         QIcon(),
         [this] { acPrintReeUF(); },
         {"PopupMenuPrint",
          {{"acPrintPD2", QStringLiteral("Друк платіжних документів (2 примірники)"), QString(),
            QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printInstructions(true); }},
           {"acPrintPD1", QStringLiteral("Друк платіжних документів (1 примірник)"), QString(), QKeySequence(),
            [this] { printInstructions(false); }},
           {"acPrintReePD", QStringLiteral("Друк реєстра ПД"), QString(), QKeySequence(),
            [this] { acPrintReePD(); }}}}},
        {"", "acHelp", QStringLiteral("Допомога"), QString(), QKeySequence(), picture(FormPicture::Help),
         [this] {
             // The order is that of the pages: on page 1 the entry picked is ShowImR_ZFHlp.
             const std::array<void (*)(QWidget *), 3> helps = {ShowImR_ZUHlp, ShowImR_ZFHlp, ShowImR_ZPHlp};
             helps[size_t(d->page())](this);
         }},
        {"", "acExit", QStringLiteral("Вихід"), QString(), QKeySequence(), picture(FormPicture::Exit),
         [this] { reject(); }},
    };
    auto *toolBar = ui::named(new QToolBar(this), "ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui::addTools(toolBar, this, tools);
    // findChild gives null for an unknown name, so the names asked for below must match those in
    // the tool list exactly.
    const auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    QAction *open = action("Action1");
    QAction *remove = action("acDelete");
    QAction *printRegister = action("acPrintReeUF");
    QAction *printRegistry = action("acPrintReePD");
    d->tbPrint = ui::toolButton(toolBar, "tbPrint");
    // Printing two copies is the menu's default entry, in line with the button itself, which on
    // the instruction page also prints two.
    d->tbPrint->menu()->setDefaultAction(action("acPrintPD2"));

    // The actions of the grids' own menus.
    auto *save = ui::named(new QAction(QStringLiteral("Зберегти зміни"), this), "acSave");
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    save->setEnabled(false);
    addAction(save);
    auto *printDocuments = ui::named(new QAction(QStringLiteral("Друк платіжних документів"), this), "miPrintPD");
    connect(printDocuments, &QAction::triggered, this, [this] { printInstructions(true); });

    d->pages = ui::named(new QTabWidget(this), "PageControl1");
    // Tab order fixes the page numbers: tab i shows tables[i], and the grids returned below are
    // indexed the same way.
    const ui::GridTab pages[] = {
        {"cxGridZU", QStringLiteral("Юридичні зобов\"язання"), &d->tables[0], importLegalColumns(dm.ilFormButtons),
         grids::documentBands(QStringLiteral("Юридичне зобов\"язання"))},
        {"cxGridZF", QStringLiteral("Фінансові зобов\"язання"), &d->tables[1], importFinancialColumns(dm.ilFormButtons),
         grids::documentBands(QStringLiteral("Фінансове зобов\"язання"))},
        {"cxGridZP", QStringLiteral("Платіжні інструкції"), &d->tables[2], importInstructionColumns(dm.ilFormButtons),
         grids::documentBands(QStringLiteral("Платіжна інструкція"))},
    };
    d->grids = ui::addGridTabs(d->pages, pages);
    for (std::size_t i = 0; i < d->grids.size(); ++i) {
        QTableView *view = d->grids[i]->view();
        // With this policy Qt builds the context menu from the view's own actions, so adding an
        // action to the view is all that is needed to offer it there.
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        if (i == kInstructionPage)
            view->addActions({open, remove, save, printDocuments, printRegistry});
        else
            view->addActions({open, remove, save, printRegister});
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(d->pages, 1);

    // Connected after the tabs are added, so adding them does not call the handler.
    connect(d->pages, &QTabWidget::currentChanged, this, &TfrmImR_Docum::pageChanged);
    d->pages->setCurrentIndex(0);
    // currentChanged is emitted just when the index changes. The first tab is already current, so
    // setCurrentIndex(0) stays silent and the print button has to be set up by a direct call.
    pageChanged(0);
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header has just
// its declaration.
TfrmImR_Docum::~TfrmImR_Docum() = default;

// The page must be 0 to 2; it is not checked. The reference stays valid as long as the window
// lives.
data::MemTable &TfrmImR_Docum::pageTable(int page) const
{
    return d->tables[size_t(page)];
}

QString TfrmImR_Docum::pagePath(int page) const
{
    return d->paths[size_t(page)];
}

// Passes true for page 2 alone, since the menu's entries all print payment instructions and have
// no meaning for the obligation pages.
void TfrmImR_Docum::pageChanged(int page)
{
    ui::showToolMenu(d->tbPrint, page == kInstructionPage);
}

void TfrmImR_Docum::Action1()
{
    const int page = d->page();
    // The first choice on a page starts at the removable medium, later ones in the folder of the
    // file last chosen there. Each page remembers its own folder.
    const QString folder = d->paths[size_t(page)].isEmpty() ? ui::removableMediaFolder()
                                                            : QFileInfo(d->paths[size_t(page)]).absolutePath();
    const QString path =
        ui::chooseFileToOpen(this, QStringLiteral("Документи в файлі DBF на ГМД"), openFilter(page), folder);
    // A cancelled dialog leaves the page's path and rows as they were.
    if (path.isEmpty())
        return;
    d->paths[size_t(page)] = path;
    data::MemTable &table = d->tables[size_t(page)];
    try {
        OpenExchangeFile(kPageKinds[size_t(page)], path, table);
    } catch (const ExchangeOpenError &e) {
        ui::messages().error(e.message());
        return;
    }
    // An empty file is no error: it opens, and the user is told that there is nothing to show.
    if (table.rowCount() == 0)
        ui::messages().message(kEmptyFile);
}

void TfrmImR_Docum::acDelete()
{
    const int page = d->page();
    data::MemTable &table = d->tables[size_t(page)];
    const int row = table.currentRow();
    // The row test comes first, so the exchange check is not called with row -1. A refusal by
    // either ends the action without a question or a message.
    if (row < 0 || !CanDeleteExchangeRecord(kPageKinds[size_t(page)], d->paths[size_t(page)], table, row))
        return;
    if (!ui::messages().question(deleteQuestion(page)))
        return;
    try {
        DeleteExchangeRecord(kPageKinds[size_t(page)], d->paths[size_t(page)], table, row);
    } catch (const qz::Error &e) {
        ui::messages().error(QStringLiteral("Запис не вилучено\r") + e.message());
    }
    // Repainted after success and failure alike, so that the row is drawn from what the table now
    // holds.
    d->grids[size_t(page)]->view()->viewport()->update();
}

void TfrmImR_Docum::acPrintReeUF()
{
    // The page passed to print is the one just switched on, so each register gets the path of its
    // own file.
    switch (d->page()) {
    case 0:
        d->print(0, [this](const QString &path) { PrintR_Z(d->dm, path, this); });
        break;
    case 1:
        d->print(1, [this](const QString &path) { PrintR_F(d->dm, path, this); });
        break;
    // On the instruction page the same button prints the payment instructions in two copies
    // instead of a register.
    default:
        printInstructions(true);
        break;
    }
}

void TfrmImR_Docum::printInstructions(bool twoCopies)
{
    d->print(kInstructionPage, [this, twoCopies](const QString &path) {
        // Puts the grid on its first record. The print reads the file through the path and not
        // this table, so the selected row does not decide what is printed.
        d->tables[kInstructionPage].setCurrentRow(0);
        if (twoCopies)
            PrintR_ZPDFile(d->dm, path, this);
        else
            PrintR_ZPDFile1(d->dm, path, this);
    });
}

void TfrmImR_Docum::acPrintReePD()
{
    d->print(kInstructionPage, [this](const QString &path) { PrintR_ZPR(d->dm, path, this); });
}

void ShowImR_Docum(common::Tdm &dm, QWidget *parent)
{
    TfrmImR_Docum window(dm, parent);
    window.exec();
}

void ShowImR_ZUHlp(QWidget *parent)
{
    showHelp(parent, "frmImR_ZUHlp", QStringLiteral("Юридичні зобов\"язання"),
             QStringLiteral("Друк — реєстр юридичних зобов\"язань відкритого файлу."));
}

void ShowImR_ZFHlp(QWidget *parent)
{
    showHelp(parent, "frmImR_ZFHlp", QStringLiteral("Фінансові зобов\"язання"),
             QStringLiteral("Друк — реєстр фінансових зобов\"язань відкритого файлу."));
}

void ShowImR_ZPHlp(QWidget *parent)
{
    showHelp(parent, "frmImR_ZPHlp", QStringLiteral("Платіжні інструкції"),
             QStringLiteral("Друк — платіжні інструкції файлу у двох (Ctrl+P) або одному примірнику, "
                            "реєстр платіжних інструкцій."));
}

} // namespace payment_documents
