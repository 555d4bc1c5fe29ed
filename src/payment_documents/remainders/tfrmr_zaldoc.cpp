/*
 * Shows the remainders of obligations in two sheets, computes the active one on request and prints
 * it. A computation rewrites the sheet's temporary table, whose rows are then loaded into the
 * memory table behind the grid. Printing reads the temporary table again instead of the rows on
 * the screen. The sheet's query therefore has to be closed before either step, and both actions
 * take the sheet from the active tab.
 */
#include "payment_documents/remainders/tfrmr_zaldoc.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/remainders/remainders.h"
#include "payment_documents/remainders/remaindersprint.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "platform/sql/memload.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace payment_documents {

namespace {

const QString kAmountFormat = QStringLiteral(",0.00;-,0.00");

// Captions hold Cyrillic text and are read as UTF-8; field and band names are plain Latin. An
// empty band leaves the column outside the bands.
ui::GridColumn remainderColumn(const char *field, const char *caption, int width, const char *band = "")
{
    return {.field = QString::fromLatin1(field),
            .caption = QString::fromUtf8(caption),
            .width = width,
            .band = QString::fromLatin1(band)};
}

ui::GridColumn amountColumn(const char *field, const char *caption, const char *band = "")
{
    ui::GridColumn c = remainderColumn(field, caption, 95, band);
    c.format = kAmountFormat;
    return c;
}

} // namespace

// The queries take the connection from `reg` and not from m_reg, which is declared after them and
// so is not yet set when they are built. The register is kept by pointer and must outlive the
// window.
TfrmR_ZalDoc::TfrmR_ZalDoc(DocumentRegister &reg, int kind, QWidget *parent)
    : QDialog(parent),
      qrUrzbTmp1(&reg.dm().ADOConnection2, QStringLiteral("qrUrzbTmp1")),
      qrFinzbTmp(&reg.dm().ADOConnection2, QStringLiteral("qrFinzbTmp")),
      tbUrzbTmp1(QStringLiteral("tbUrzbTmp1")),
      tbFinzbTmp(QStringLiteral("tbFinzbTmp")),
      m_reg(&reg)
{
    setObjectName(QStringLiteral("frmR_ZalDoc"));
    setWindowTitle(QStringLiteral("Інформація про залишки юридичних та фінансових зобо\"язань"));
    // Only the text is set here; rows arrive through loadMemTable once a computation has
    // succeeded.
    qrUrzbTmp1.setSql(
        QStringLiteral("SELECT * FROM %1").arg(sql::quoteTableName(QLatin1String(kLegalRemaindersTable))));
    qrFinzbTmp.setSql(
        QStringLiteral("SELECT * FROM %1").arg(sql::quoteTableName(QLatin1String(kFinancialRemaindersTable))));

    // The second entry of each tool is the name by which its button is looked up further down, so
    // the two have to change together.
    const ui::ToolSpec tools[] = {
        {"", "acZalZ", QStringLiteral("Залишки"), QStringLiteral("Завантажити"), QKeySequence(), QIcon(),
         [this] { acZalZExecute(); }},
        {"", "acPrintZal", QStringLiteral("Друк"), QStringLiteral("Друк залишків"), QKeySequence(), QIcon(),
         [this] { acPrintZalExecute(); }},
        {"", "acExit", QStringLiteral("Вихід"), QString(), QKeySequence(),
         common::formPicture(reg.dm().ilFormButtons, common::FormPicture::Exit),
         [this] {
             // Both queries are closed before the dialog ends, whichever sheet is active.
             closeTemporaryQueries();
             reject();
         }},
    };
    ToolBar1 = ui::named(new QToolBar(this), "ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ui::addTools(ToolBar1, this, tools);
    acZalZ = ui::toolButton(ToolBar1, "acZalZ")->defaultAction();
    acPrintZal = ui::toolButton(ToolBar1, "acPrintZal")->defaultAction();
    acExit = ui::toolButton(ToolBar1, "acExit")->defaultAction();
    // Hidden until a computation has produced something to print.
    acPrintZal->setVisible(false);

    OperDate = ui::named(new QDateEdit(this), "OperDate");
    OperDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    OperDate->setDate(reg.FinDA);
    // For display only: the computation and the prints take FinDA from the register, not from this
    // field.
    OperDate->setEnabled(false);
    aAccount = ui::named(new QLabel(reg.account, this), "aAccount");
    aAccount->setFrameShape(QFrame::Panel);
    aAccount->setFrameShadow(QFrame::Sunken);
    KEKV = ui::lineEdit(this, "KEKV");
    // In a Qt mask a 0 stands for a digit that may be left out, so a shorter code can be typed;
    // the leave check looks the result up.
    KEKV->setInputMask(QStringLiteral("0000"));
    KEKV->setToolTip(QStringLiteral("Код економічної класифікації видатків"));
    bKEKV = ui::named(new QToolButton(this), "bKEKV");
    bKEKV->setText(QStringLiteral("…"));
    bKEKV->setToolTip(KEKV->toolTip());
    connect(bKEKV, &QToolButton::clicked, this,
            [this] { KEKV->setText(dictionaries::PickKekv(m_reg->dm(), KEKV->text())); });
    data::MemTable *codes = &reg.dm().dxMemR_ZPK;
    // An empty result lets the focus go, any other text is the complaint.
    ui::setLeaveCheck(KEKV, [this, codes] {
        if (KEKV->isReadOnly())
            return QString();
        const QString code = KEKV->text().trimmed();
        // isActive() is tested before find(), so a code table that is not open makes every code
        // invalid instead of being searched.
        if (code.isEmpty() || !codes->isActive() || codes->find({QStringLiteral("Kekv")}, {code}) < 0)
            return QStringLiteral("Невірний код КЕКВ");
        return QString();
    });
    // Without these exemptions a wrong code would bar the way to the button that picks a right
    // one, and to the exit.
    ui::exemptFromLeaveChecks(bKEKV);
    ui::exemptFromLeaveChecks(ui::toolButton(ToolBar1, "acExit"));

    const QString legalData = QStringLiteral("Дані зобов'язання");
    const QString financialData = QStringLiteral("Дані фінансового зобов'язання");
    // The order matters: legalSheetActive() takes index 0 for the legal sheet. The last argument
    // of a column repeats the name of a band from the list closing the same sheet; NP and the
    // remainder belong to none.
    const ui::GridTab sheets[] = {
        {"cxGrid1DBTableView1",
         QStringLiteral("Залишки юридичних зобов\"язань"),
         &tbUrzbTmp1,
         {
             remainderColumn("NP", "№ з/п", 45),
             remainderColumn("DATEDOC", "Дата док-та", 80, "u"),
             remainderColumn("NDOC", "Номер документа", 120, "u"),
             amountColumn("SU", "Сума (грн.)", "u"),
             amountColumn("SOU", "у т.ч. попередня оплата", "u"),
             remainderColumn("DATEDOCF", "Дата", 80, "f"),
             remainderColumn("NDOCF", "Номер документа", 120, "f"),
             amountColumn("SF", "Сума (грн.)", "f"),
             amountColumn("SOF", "у т.ч. попередня оплата", "f"),
             amountColumn("ZSU", "Залишок суми зобов\"язань"),
         },
         {{.name = QStringLiteral("u"), .caption = legalData},
          {.name = QStringLiteral("f"), .caption = financialData}}},
        {"cxGrid1DBTableView2",
         QStringLiteral("Залишки фінансових зобов\"язань"),
         &tbFinzbTmp,
         {
             remainderColumn("NP", "№ з/п", 45),
             remainderColumn("DATEDOCF", "Дата док-та", 80, "f"),
             remainderColumn("NDOCF", "Номер документа", 120, "f"),
             amountColumn("SF", "Сума (грн.)", "f"),
             amountColumn("SOF", "у т.ч. попередня оплата", "f"),
             remainderColumn("DA", "Дата плат.і-ії", 80, "p"),
             remainderColumn("ND", "Номер плат.і-ії", 90, "p"),
             amountColumn("SP", "Сума плат.і-ії (грн.)", "p"),
             amountColumn("ZSF", "Залишок суми фінансових зобов\"язань"),
         },
         {{.name = QStringLiteral("f"), .caption = financialData},
          {.name = QStringLiteral("p"), .caption = QStringLiteral("Хід виконання фінансового зобов'язання")}}},
    };
    cxGrid1 = ui::named(new QTabWidget(this), "cxGrid1");
    const std::vector<ui::DataGrid *> grids = ui::addGridTabs(cxGrid1, sheets);
    // The grids come back in the order of `sheets`.
    cxGrid1DBTableView1 = grids[0];
    cxGrid1DBTableView2 = grids[1];
    cxGrid1->setCurrentIndex(kind == 1 ? 0 : 1);

    auto *kekvRow = new QHBoxLayout;
    kekvRow->addWidget(KEKV);
    kekvRow->addWidget(bKEKV);
    kekvRow->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("На дату"), OperDate);
    form->addRow(QStringLiteral("Рахунок"), aAccount);
    form->addRow(QStringLiteral("КЕКВ"), kekvRow);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar1);
    layout->addLayout(form);
    layout->addWidget(cxGrid1);
    ui::installEnterAsTab(this);
    resize(1000, 560);
}

TfrmR_ZalDoc::~TfrmR_ZalDoc() = default;

bool TfrmR_ZalDoc::legalSheetActive() const
{
    return cxGrid1->currentIndex() == 0;
}

void TfrmR_ZalDoc::closeTemporaryQueries()
{
    qrUrzbTmp1.close();
    qrFinzbTmp.close();
}

void TfrmR_ZalDoc::acZalZExecute()
{
    // Read once, so that the query, the rows and the computation all concern the same sheet.
    const bool legal = legalSheetActive();
    sql::Query &query = legal ? qrUrzbTmp1 : qrFinzbTmp;
    data::MemTable &rows = legal ? tbUrzbTmp1 : tbFinzbTmp;
    // The computation copies the empty template over the table this query reads, so the query must
    // let go of it first.
    query.close();
    // The namespace is needed: the plain name would find this method, which takes no arguments.
    switch (payment_documents::acZalZExecute(*m_reg, legal ? RemainderSheet::Legal : RemainderSheet::Financial,
                                             KEKV->text())) {
    // Nothing was touched, so rows of an earlier computation stay on the screen and can still be
    // printed.
    case RemainderOutcome::NoKekv:
        return;
    case RemainderOutcome::Computed:
        // The grid shows this copy, which is why the query can later be closed for printing
        // without emptying the sheet.
        sql::loadMemTable(query, rows);
        rows.first();
        acPrintZal->setVisible(true);
        return;
    case RemainderOutcome::NotComputed:
        // What the sheet showed belongs to an earlier computation.
        rows.close();
        acPrintZal->setVisible(false);
        return;
    }
}

void TfrmR_ZalDoc::acPrintZalExecute()
{
    // One button serves both sheets and may be visible on account of the other one. A sheet not
    // yet computed has no rows, and laying it out would throw, hence the test of rowCount() in
    // each branch.
    if (legalSheetActive()) {
        if (tbUrzbTmp1.rowCount() == 0)
            return;
        // The print opens the same table through a query of its own.
        qrUrzbTmp1.close();
        PrintR_ZalZ(m_reg->dm(), m_reg->FinDA);
    } else {
        if (tbFinzbTmp.rowCount() == 0)
            return;
        qrFinzbTmp.close();
        PrintR_ZalZF(m_reg->dm(), m_reg->FinDA);
    }
}

void ShowR_ZalDoc(DocumentRegister &reg, int kind, QWidget *parent)
{
    // exec() returns when the dialog has ended, so the window can live on the stack and `reg` is
    // needed just for this call.
    TfrmR_ZalDoc window(reg, kind, parent);
    window.exec();
}

} // namespace payment_documents
