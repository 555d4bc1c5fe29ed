/*
 * Builds the modal document search dialog and turns what is entered in it into one search. The
 * period boxes only work out dates and put them into stDa and FinDA, and those two edits are what
 * search() reads. It gathers them with the other fields into a SearchCriteria and has the table of
 * the active tab searched into its working table in the data module, which that tab's card view
 * shows. The fund and account caches of the same data module serve the fund and account fields.
 * Tab order, the arrays in search() and the order of PeriodKind are tied together by index, so a
 * change to one needs the others changed too.
 */
#include "payment_documents/search/tfrmfndr_docum.h"

#include "common/formbuttonicons.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "payment_documents/core/registerperiod.h"
#include "payment_documents/search/documentsearch.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/data/money.h"
#include "platform/sql/memload.h"
#include "platform/ui/cardview.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace payment_documents {

namespace {

// Shown by reloadAccounts(). The wording is that of a failed RunDocumentSearch(), so both failures
// read alike to the user.
const QString kLoadFailure = QStringLiteral("Неможливо загрузити файл \rпомилкова структура");

// The cards of each sheet.
std::vector<ui::CardRow> legalCard()
{
    // Each pair is a caption and the field of the working table it shows. Captions may repeat, so
    // the field tells the parties apart: the first "ЄДРПОУ" is the payer's EDRPOUR, the second the
    // payee's EDRPOUK.
    return {{QStringLiteral("Документ № "), QStringLiteral("NDOC")},
            {QStringLiteral("від"), QStringLiteral("DATEDOC")},
            {QStringLiteral("Платник "), QStringLiteral("NAMER")},
            {QStringLiteral("ЄДРПОУ"), QStringLiteral("EDRPOUR")},
            {QStringLiteral("Сума"), QStringLiteral("S")},
            {QStringLiteral("КЕКВ"), QStringLiteral("KEKV")},
            {QStringLiteral("Рахунок"), QStringLiteral("RRAX")},
            {QStringLiteral("Одержувач "), QStringLiteral("POLUT")},
            {QStringLiteral("ЄДРПОУ"), QStringLiteral("EDRPOUK")},
            {QStringLiteral("Сума поперед,оплати"), QStringLiteral("SO")},
            {QStringLiteral("Дата реєстру"), QStringLiteral("DATER")},
            {QStringLiteral("№ з/п"), QStringLiteral("NP")},
            {QStringLiteral("Термін дії угоди"), QStringLiteral("DATETERM")}};
}

std::vector<ui::CardRow> financialCard()
{
    // "Рахунок" stands here twice: RRAX belongs to the payer block, NLSK to the payee block after
    // the bank code MFOK.
    return {{QStringLiteral("Документ № "), QStringLiteral("NDOC")},
            {QStringLiteral("від"), QStringLiteral("DATEDOC")},
            {QStringLiteral("Платник "), QStringLiteral("NAMER")},
            {QStringLiteral("ЄДРПОУ"), QStringLiteral("EDRPOUR")},
            {QStringLiteral("Рахунок"), QStringLiteral("RRAX")},
            {QStringLiteral("Сума"), QStringLiteral("S")},
            {QStringLiteral("КЕКВ"), QStringLiteral("KEKV")},
            {QStringLiteral("Одержувач "), QStringLiteral("POLUT")},
            {QStringLiteral("ЄДРПОУ"), QStringLiteral("EDRPOUK")},
            {QStringLiteral("МФО"), QStringLiteral("MFOK")},
            {QStringLiteral("Рахунок"), QStringLiteral("NLSK")},
            {QStringLiteral("Сума поперед,оплати "), QStringLiteral("SO")},
            {QStringLiteral("Дата реєстру"), QStringLiteral("DATER")},
            {QStringLiteral("№ з/п"), QStringLiteral("NP")}};
}

std::vector<ui::CardRow> instructionCard()
{
    // This table names its columns differently from the other two: number and date are ND and DA,
    // the payer's code is KOKPOR and the payee's KOKPO, so rows cannot be copied over from the
    // other cards unchanged.
    return {{QStringLiteral("Документ № "), QStringLiteral("ND")},
            {QStringLiteral("від"), QStringLiteral("DA")},
            {QStringLiteral("Платник "), QStringLiteral("NAMER")},
            {QStringLiteral("ЄДРПОУ"), QStringLiteral("KOKPOR")},
            {QStringLiteral("МФО"), QStringLiteral("MFOP")},
            {QStringLiteral("Рахунок"), QStringLiteral("NLSA")},
            {QStringLiteral("Сума"), QStringLiteral("S")},
            {QStringLiteral("Отримувач"), QStringLiteral("POLUT")},
            {QStringLiteral("ЄДРПОУ"), QStringLiteral("KOKPO")},
            {QStringLiteral("МФО"), QStringLiteral("MFO")},
            {QStringLiteral("Рахунок"), QStringLiteral("NLSK")},
            {QStringLiteral("КЕКВ "), QStringLiteral("KEKV")},
            {QStringLiteral("Призначення платежу "), QStringLiteral("NAZ")}};
}

// Plain char literals that ShowFndHlp() decodes as UTF-8, so the source must stay in that
// encoding. The leading blanks are the indentation of the text shown.
const char *const kHelpLines[] = {
    "",
    "        Діалогове вікно \"Пошук документів\" має наступні кнопки на панелі інструментів:",
    " \"Завантажити` - формує перелік зобов\"язань, фінзобов\"язань та платіжних інструкцій при введенні",
    " даних в параметри. Обов\"язковими параметрами для всіх типів документів є `Період\" та \"Фонд\".",
    " Для всіх типів документів можна задавати значення наступних параметрів:",
    "         № документа, рахунок платника, КЕКВ, сума, ЕДРПОУ одержувача.",
    " Додатковими параметрами для фінзобов\"язань та платіжних інструкцій є наступні:",
    "        МФО банку одержувача, рахунок одержувача.",
    " Для пошуку платіжних інструкцій можна ще задати значення параметра \"№ запиту\".",
    " Після введення значень в параметри потрібно натиснути на кнопку \"Завантажити\".",
    " Інформація про знайдені документи відображається в відповідному листі вікна;",
    " \"Допомога\" - виводиться інформація про роботу з даною екраною формою;",
    " \"Вихід\" - дозволяє закрити екрану форму.",
};

// The years of cbSel: nineteen, oldest first, up to the current one.
QStringList searchYears(const QDate &today)
{
    // recentYears() starts with the newest year, hence the reversal. In 2024 the list runs from
    // 2006 at index 0 to 2024 at index 18. Both period handlers take the list from here, so that
    // an index of cbSel means the same year when the box is filled and when it is read.
    QStringList years = recentYears(today.year(), 19);
    std::reverse(years.begin(), years.end());
    return years;
}

} // namespace

// Handlers and state behind the window. q points back to the window that owns this object; dm and
// gauge are references held for the window's whole life, so both must outlive it.
class TfrmFndR_Docum::Private {
public:
    Private(TfrmFndR_Docum *window, common::Tdm &data, common::GaugeService &progress)
        : q(window),
          dm(data),
          gauge(progress)
    {
    }

    // Valid only while something is chosen: index -1 is no PeriodKind, so cbPeriodChange() and
    // search() test the index first. The cast also needs periodKindNames() to list the kinds in
    // the order of the enum.
    PeriodKind periodKind() const { return PeriodKind(q->cbPeriod->currentIndex()); }
    // The period rule: the second box and the dates of the kind chosen.
    void cbPeriodChange();
    // The dates of the month, quarter or year chosen.
    void cbSelChange();
    // The accounts cache from qrSelACC.
    void reloadAccounts();
    // An empty fund becomes "0"; a fund code of the cache is completed by its
    // name, and the accounts are reloaded.
    void fundLeft();
    // "0.00", or empty for 0.
    void formatSum();
    // Searches the table of the active tab with the fields as they stand, then shows the result
    // line and, where there is one, the hint for an empty result.
    void search();

    TfrmFndR_Docum *q;
    common::Tdm &dm;
    common::GaugeService &gauge;
    // Set by the first showEvent(), so that showing the window again does not reset what the user
    // has entered.
    bool shown = false;
};

void TfrmFndR_Docum::Private::cbPeriodChange()
{
    // No kind is chosen, as between the constructor and the first show, so there are no dates to
    // derive.
    if (q->cbPeriod->currentIndex() < 0)
        return;
    const PeriodKind kind = periodKind();
    const QDate today = qz::today();
    const QStringList years = searchYears(today);
    q->lbSel->setText(QStringLiteral("на"));
    q->lbSel->show();
    q->cbSel->show();
    // All four date widgets are hidden first; the branches below bring back only what the kind
    // needs, so nothing is left over from the kind chosen before.
    for (QWidget *widget : std::initializer_list<QWidget *>{q->lbSD, q->stDa, q->lbFD, q->FinDA})
        widget->hide();
    {
        // Without the blocker, clearing, filling and selecting would each run cbSelChange() on a
        // half-built list. The dates are set once, by SetPeriod() below.
        const QSignalBlocker block(q->cbSel);
        q->cbSel->clear();
        q->cbSel->addItems(periodItems(kind, years));
        q->cbSel->setCurrentIndex(periodItemForToday(kind, years, today));
    }
    // A single day keeps the "на" label but shows stDa in place of the list. FinDA stays hidden,
    // and search() brings it into line with stDa.
    if (kind == PeriodKind::Day) {
        q->cbSel->hide();
        q->stDa->show();
    } else if (kind == PeriodKind::Free) {
        q->lbSel->hide();
        q->cbSel->hide();
        for (QWidget *widget : std::initializer_list<QWidget *>{q->lbSD, q->stDa, q->lbFD, q->FinDA})
            widget->show();
    }
    Period period = periodOfKind(kind, today);
    if (kind == PeriodKind::Year) // this window's year runs up to today
        period.last = today;
    q->SetPeriod(period.first, period.last);
}

void TfrmFndR_Docum::Private::cbSelChange()
{
    const QDate today = qz::today();
    // The index is read against the same list that filled the box. When it yields no valid period,
    // the dates already in the edits stay.
    const Period period = periodOfItem(periodKind(), q->cbSel->currentIndex(), searchYears(today), today);
    if (period.first.isValid())
        q->SetPeriod(period.first, period.last);
}

void TfrmFndR_Docum::Private::reloadAccounts()
{
    // A qz::Error ends here as a message, so opening the window or leaving the fund field goes on
    // without a fresh account list.
    try {
        dm.qrSelACC.close();
        sql::loadMemTable(dm.qrSelACC, dm.dxMemR_ACC);
    } catch (const qz::Error &) {
        ui::messages().message(kLoadFailure);
    }
}

void TfrmFndR_Docum::Private::fundLeft()
{
    // The empty field is set to "0" before the lookup, so it holds a code even when the cache is
    // closed or has no such fund.
    if (q->cbSK->text().isEmpty())
        q->cbSK->setText(QStringLiteral("0"));
    // Only the first character is looked up, so "1" and an already completed "1-name" find the
    // same row and leaving the field twice does no harm. When the cache is closed or lacks the
    // code, the text stays as typed and the accounts are not reloaded.
    data::MemTable &funds = dm.dxMemR_SK;
    if (!funds.isActive() || !funds.locate({QStringLiteral("Sk")}, {q->cbSK->text().left(1)}))
        return;
    // fieldValue() reads the row that locate() has just made current, so the lookup has to come
    // first.
    q->cbSK->setText(funds.fieldValue(u"Sk").toString() + QLatin1Char('-') + funds.fieldValue(u"Nsk").toString());
    reloadAccounts();
}

void TfrmFndR_Docum::Private::formatSum()
{
    // Text that does not parse is cleared just like a zero, which leaves the search without an
    // amount criterion. "12.5" becomes "12.50".
    const std::optional<data::Money> amount = data::Money::tryParse(q->Sum->text());
    q->Sum->setText(!amount || amount->isZero() ? QString() : amount->toString(2));
}

void TfrmFndR_Docum::Private::search()
{
    if (q->cbPeriod->currentIndex() < 0) {
        ui::messages().message(QStringLiteral("Потрібно задати період або дату для пошуку документів!"));
        return;
    }
    // For a single day the user sees only stDa, while the hidden FinDA may hold an earlier end
    // date. Copying makes first and last equal, so picking 5 March searches 5 March alone.
    if (periodKind() == PeriodKind::Day)
        q->FinDA->setDate(q->stDa->date());
    // The texts go over unconverted. The fund may be "1-name", of which only the first character
    // counts, and a criterion that the active sheet's table does not have is ignored by the
    // search.
    const SearchCriteria criteria{.first = q->stDa->date(),
                                  .last = q->FinDA->date(),
                                  .fund = q->cbSK->text(),
                                  .payerAccount = q->aAccount->text(),
                                  .payeeAccount = q->bAccount->text(),
                                  .payeeBank = q->bMfo->text(),
                                  .payeeCode = q->bCode->text(),
                                  .number = q->Ndoc->text(),
                                  .requestNumber = q->Nzp->text(),
                                  .amount = q->Sum->text(),
                                  .economicCode = q->pKekv->text()};
    // The tab index picks both the sheet here and the table in found below, so both arrays must
    // keep the order in which the constructor adds the tabs.
    const int page = q->PageControl1->currentIndex();
    const SearchSheet sheets[] = {SearchSheet::LegalObligations, SearchSheet::FinancialObligations,
                                  SearchSheet::PaymentInstructions};
    // An empty result means a failure that has already been shown, so the result line of the last
    // successful search is left standing.
    const std::optional<QString> line = RunDocumentSearch(dm, gauge, sheets[page], criteria);
    if (!line)
        return;
    q->sbResult->setText(*line);
    data::MemTable *found[] = {&dm.dxMemR_ZU, &dm.dxMemR_ZF, &dm.dxMemR_ZP};
    if (const QString hint = emptyResultHint(criteria, found[page]->rowCount()); !hint.isEmpty())
        ui::messages().message(hint);
}

TfrmFndR_Docum::TfrmFndR_Docum(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(this, dm, gauge))
{
    setObjectName(QStringLiteral("frmFndR_Docum"));
    setWindowTitle(QStringLiteral("Пошук документів"));

    const auto picture = [&dm](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    const ui::ToolSpec tools[] = {
        {"", "acExec", QStringLiteral("Завантажити"), QString(), QKeySequence(), QIcon(), [this] { d->search(); }},
        {"", "acHelp", QStringLiteral("Допомога"), QString(), QKeySequence(), picture(common::FormPicture::Help),
         [this] { ShowFndHlp(this); }},
        {"", "acExit", QStringLiteral("Вихід"), QString(), QKeySequence(), picture(common::FormPicture::Exit),
         [this] {
             // The working tables are closed before the window, so the rows found do not stay open
             // in the data module.
             d->dm.dxMemR_ZU.close();
             d->dm.dxMemR_ZF.close();
             d->dm.dxMemR_ZP.close();
             close();
         }},
    };
    auto *toolBar = ui::named(new QToolBar(this), "ToolBar1");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui::addTools(toolBar, this, tools);
    // The buttons are found by the names given in tools above. The result is dereferenced at once,
    // so a name changed there must be changed here too.
    acExec = ui::toolButton(toolBar, "acExec")->defaultAction();
    acHelp = ui::toolButton(toolBar, "acHelp")->defaultAction();
    acExit = ui::toolButton(toolBar, "acExit")->defaultAction();

    auto *criteria = new QGridLayout;
    auto label = [this](const char *name, const QString &caption) {
        return ui::named(new QLabel(caption, this), name);
    };
    cbPeriod = ui::named(new QComboBox(this), "cbPeriod");
    cbPeriod->addItems(periodKindNames());
    // Adding items to an empty combo box selects the first one. Going back to -1 makes the choice
    // of Day in showEvent() a real change, which is what runs cbPeriodChange().
    cbPeriod->setCurrentIndex(-1);
    lbSel = label("lbSel", QStringLiteral("на"));
    cbSel = ui::named(new QComboBox(this), "cbSel");
    cbSel->setMaxVisibleItems(5);
    lbSD = label("lbSD", QStringLiteral("з"));
    stDa = ui::dateEdit(this, "stDa");
    lbFD = label("lbFD", QStringLiteral("по"));
    FinDA = ui::dateEdit(this, "FinDA");
    cbSK = ui::named(new ui::EllipsisEdit(this), "cbSK");
    // The user types just the one-character code; the longer "code-name" text is set by code.
    ui::limitTyping(cbSK, 1);
    aAccount = ui::named(new ui::EllipsisEdit(this), "aAccount");
    // Two letters, turned to upper case, and 27 digits: the 29 characters of a Ukrainian IBAN. An
    // untouched field still gives an empty text, so it adds no criterion.
    aAccount->setInputMask(QStringLiteral(">AA") + QString(27, u'9'));
    Ndoc = ui::lineEdit(this, "Ndoc");
    Nzp = ui::lineEdit(this, "Nzp");
    Nzp->setEnabled(false);
    Sum = ui::moneyEdit(this, "Sum", {.wholeDigits = 13, .signAllowed = false});
    Sum->setToolTip(QStringLiteral("Сума по КЕКВ1"));
    // The status tip is what event() puts into the first status bar panel when the mouse is over
    // the field.
    Sum->setStatusTip(Sum->toolTip());
    pKekv = ui::lineEdit(this, "pKekv");
    bMfo = ui::lineEdit(this, "bMfo");
    bAccount = ui::lineEdit(this, "bAccount");
    bCode = ui::lineEdit(this, "bCode");

    criteria->addWidget(label("lbPeriod", QStringLiteral("Період")), 0, 0);
    criteria->addWidget(cbPeriod, 0, 1);
    criteria->addWidget(lbSel, 0, 2);
    criteria->addWidget(cbSel, 0, 3);
    criteria->addWidget(lbSD, 0, 4);
    criteria->addWidget(stDa, 0, 5);
    criteria->addWidget(lbFD, 0, 6);
    criteria->addWidget(FinDA, 0, 7);
    criteria->addWidget(label("lbSK", QStringLiteral("Фонд")), 1, 0);
    criteria->addWidget(cbSK, 1, 1, 1, 3);
    criteria->addWidget(label("lbAccount", QStringLiteral("Рах.платника")), 1, 4);
    criteria->addWidget(aAccount, 1, 5, 1, 3);
    criteria->addWidget(label("lbNdoc", QStringLiteral("№ докум.")), 2, 0);
    criteria->addWidget(Ndoc, 2, 1);
    criteria->addWidget(label("lbNzp", QStringLiteral("№ запиту")), 2, 2);
    criteria->addWidget(Nzp, 2, 3);
    criteria->addWidget(label("lbSum", QStringLiteral("Сума")), 2, 4);
    criteria->addWidget(Sum, 2, 5);
    criteria->addWidget(label("lbKekv", QStringLiteral("КЕКВ")), 2, 6);
    criteria->addWidget(pKekv, 2, 7);
    criteria->addWidget(label("lbMfo", QStringLiteral("МФО банку отримувача")), 3, 0);
    criteria->addWidget(bMfo, 3, 1);
    criteria->addWidget(label("lbbAccount", QStringLiteral("Рах.отримувача")), 3, 2);
    criteria->addWidget(bAccount, 3, 3);
    criteria->addWidget(label("lbCode", QStringLiteral("Код отримувача")), 3, 4);
    criteria->addWidget(bCode, 3, 5);

    PageControl1 = ui::named(new QTabWidget(this), "PageControl1");
    auto sheet = [this](const char *name, const QString &caption, std::vector<ui::CardRow> rows,
                        data::MemTable &table) {
        auto *cards = ui::named(new ui::CardView(PageControl1), name);
        cards->setRows(std::move(rows));
        // The view gets the address of the data module's own working table, the one a search
        // refills, so no rows are copied here.
        cards->setTable(&table);
        PageControl1->addTab(cards, caption);
        return cards;
    };
    // The order of these three calls gives the tab indexes 0, 1 and 2 that search() relies on.
    cvZU = sheet("cvZU", QStringLiteral("Юридичні зобов\"язання"), legalCard(), dm.dxMemR_ZU);
    cvZF = sheet("cvZF", QStringLiteral("Фінансові зобов\"язання"), financialCard(), dm.dxMemR_ZF);
    cvZP = sheet("cvZP", QStringLiteral("Платіжні інструкції"), instructionCard(), dm.dxMemR_ZP);

    sb = ui::named(new QStatusBar(this), "sb");
    sb->setSizeGripEnabled(false);
    sbHint = ui::named(new QLabel(sb), "sbHint");
    sbResult = ui::named(new QLabel(sb), "sbResult");
    sb->addWidget(sbHint, 1);
    sb->addWidget(sbResult, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addLayout(criteria);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(sb);
    resize(860, 600);

    ui::installEnterAsTab(this);
    // Connected only now that the widgets exist: filling cbPeriod above already changes its index,
    // and cbPeriodChange() would then have used labels and date edits not yet created.
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, [this] { d->cbPeriodChange(); });
    connect(cbSel, &QComboBox::currentIndexChanged, this, [this] { d->cbSelChange(); });
    // setText() does not emit editingFinished, so picking a fund does not itself run fundLeft().
    connect(cbSK, &ui::EllipsisEdit::ellipsisClicked, this,
            [this] { cbSK->setText(dictionaries::PickRsk(d->dm, cbSK->text())); });
    connect(cbSK, &QLineEdit::editingFinished, this, [this] { d->fundLeft(); });
    connect(aAccount, &ui::EllipsisEdit::ellipsisClicked, this,
            [this] { aAccount->setText(dictionaries::PickAccount(d->dm, aAccount->text())); });
    connect(Sum, &QLineEdit::editingFinished, this, [this] { d->formatSum(); });
}

// Defaulted here and not in the header because unique_ptr needs the complete Private to delete it.
TfrmFndR_Docum::~TfrmFndR_Docum() = default;

void TfrmFndR_Docum::SetPeriod(const QDate &first, const QDate &last)
{
    // Sets the edits alone. The kind in cbPeriod stays, and no handler here listens to the dates,
    // so the period handlers can call this without looping.
    stDa->setDate(first);
    FinDA->setDate(last);
}

void TfrmFndR_Docum::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (d->shown)
        return;
    d->shown = true;
    PageControl1->setCurrentIndex(0);
    // The change from -1 to Day runs cbPeriodChange(), which fills in the dates and hides the
    // boxes not needed.
    cbPeriod->setCurrentIndex(int(PeriodKind::Day));
    data::MemTable &funds = d->dm.dxMemR_SK;
    // The fund offered is the current row of the cache. With the cache closed or no current row
    // the field stays empty until fundLeft() puts in "0".
    if (funds.isActive() && funds.currentRow() >= 0)
        cbSK->setText(funds.fieldValue(u"Sk").toString() + QLatin1Char('-') + funds.fieldValue(u"Nsk").toString());
    cbPeriod->setFocus();
    d->reloadAccounts();
}

bool TfrmFndR_Docum::event(QEvent *event)
{
    // Qt sends the tip when the mouse enters a widget and an empty one when it leaves, which
    // clears the panel. Returning true ends the event here, so it does not go on to a parent
    // window.
    if (event->type() == QEvent::StatusTip) {
        sbHint->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void ShowFndR_Docum(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent)
{
    // The window lives on the stack: exec() returns once it is closed, and it is destroyed with
    // its child widgets on leaving the function.
    TfrmFndR_Docum window(dm, gauge, parent);
    window.exec();
}

void ShowFndHlp(QWidget *parent)
{
    QStringList lines;
    for (const char *line : kHelpLines)
        lines << QString::fromUtf8(line);
    ui::showHelpText(parent, QStringLiteral("frmFndHlp"), lines);
}

} // namespace payment_documents
