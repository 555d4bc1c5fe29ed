/*
 * Runs a modal window that shows the refined estimate read-only and starts its loading, forming,
 * printing and export. The constructor builds the kind box, the tool bar and the grid in the order
 * they stand on screen. The tool handlers ask the kind box for the kind at the moment of the click
 * and pass it to free functions, which work through the shared data module. The print forms come
 * in as callbacks filled by ShowR_KoshtUz. When the dialog ends, done closes the shared table
 * under the grid.
 */
#include "estimates/refined/tfrmr_koshtuz.h"

#include "estimates/core/estimatecolumns.h"
#include "estimates/core/estimatehelp.h"
#include "estimates/refined/ikoshtuzprint.h"
#include "estimates/refined/iplanuzprint.h"
#include "estimates/refined/koshtuzprint.h"
#include "estimates/refined/planuzprint.h"
#include "estimates/refined/refinedestimate.h"
#include "estimates/refined/refinedzsfprint.h"

#include "common/formbuttonicons.h"
#include "common/schedulekinds.h"
#include "common/tdm.h"
#include "documentwindows/kindbox.h"
#include "excel_reports/excelreportrunner.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/gridtabs.h"
#include "platform/ui/toolspec.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace estimates {

namespace {

// Indexed by kind - 1, so the order must stay that of the kinds: kind 2 takes the second caption,
// the granting of credits.
const char *const kTabCaptions[] = {"Уточнений кошторис асигнувань (з урахуванням змін)",
                                    "Уточнений кошторис надання кредитів (з урахуванням змін)",
                                    "Уточнений кошторис повернення кредитів (з урахуванням змін)"};

} // namespace

// State and handlers of the window, kept out of the header. The widgets belong to the window
// through their Qt parents, so the plain pointers here free nothing. The data module and the gauge
// are held by reference and have to outlive the window.
class TfrmR_KoshtUz::Private {
public:
    Private(TfrmR_KoshtUz *window, common::Tdm &dm, common::GaugeService &gauge, const RefinedPrints &prints)
        : q(window),
          dm(dm),
          gauge(gauge),
          prints(prints)
    {
    }

    TfrmR_KoshtUz *q;
    common::Tdm &dm;
    common::GaugeService &gauge;
    // A copy, so the set passed to the constructor need not live as long as the window.
    RefinedPrints prints;
    // Set at the first show; until then changes of the kind box are ignored.
    bool opened = false;
    QComboBox *cxNrgl = nullptr;
    QTabWidget *cxGrid1 = nullptr;
    ui::DataGrid *tvZvdb = nullptr;

    // Read from the text of the box at each call, so there is no stored kind that could fall
    // behind the choice.
    int kind() const { return common::kindOfText(cxNrgl->currentText()); }
    void buildKindBox(QVBoxLayout *layout);
    void buildToolBar(QVBoxLayout *layout);
    void buildGrid(QVBoxLayout *layout);
    // Renames the tab and leaves the rows alone. Kind 3 gives kTabCaptions[2]; a kind below 1 or
    // above 3 would index outside the array.
    void cxNrglChange() { cxGrid1->setTabText(0, QString::fromUtf8(kTabCaptions[kind() - 1])); }
    void acExitExecute();
};

void TfrmR_KoshtUz::Private::buildKindBox(QVBoxLayout *layout)
{
    // The check of opened matters while the window is being built: cxGrid1 is still null when the
    // box is set up, and cxNrglChange would use it.
    cxNrgl = documentwindows::addKindBox(q, layout, QStringLiteral("Увага! Виберіть вид розпису !"), [this] {
        if (opened)
            cxNrglChange();
    });
}

void TfrmR_KoshtUz::Private::buildToolBar(QVBoxLayout *layout)
{
    auto *toolBar = ui::named(new QToolBar(q), "ToolBar1");
    const auto picture = [this](common::FormPicture picture) { return common::formPicture(dm.ilFormButtons, picture); };
    using common::FormPicture;
    // Makes the handler of one print item. The item is captured by value, as the handler outlives
    // this call, while kind() is asked only when the handler runs, so the print follows the
    // current choice.
    const auto print = [this](RefinedPrint which) {
        return [this, which] { printRefined(dm, kind(), prints, which); };
    };
    // acPrint has no handler of its own and carries a menu with the three forms instead.
    const ui::ToolSpec tools[] = {
        {"tbExec", "acExec", QString(), QStringLiteral("Завантажити дані уточненого кошторису"), QKeySequence(),
         picture(FormPicture::Load), [this] { loadRefinedEstimate(dm, kind(), gauge); }},
        {"tbSumAll", "acSumAll", QString(), QStringLiteral("Формування уточненого кошторису (з урахуванням змін)"),
         QKeySequence(), picture(FormPicture::Apply), [this] { formRefinedEstimate(dm, kind()); }},
        {"tbPrint",
         "acPrint",
         QString(),
         QStringLiteral("Друк уточненого річного кошторису та помісячного плану"),
         QKeySequence(),
         picture(FormPicture::Print),
         {},
         {"PopupMenuPrint",
          {{"acPrintKoshtZmF", QStringLiteral("Річний кошторис"), QString(), QKeySequence(Qt::CTRL | Qt::Key_P),
            print(RefinedPrint::Estimate)},
           {"acPrintPlanZmZf", QStringLiteral("Помісячний план ЗФ"), QString(), QKeySequence(),
            print(RefinedPrint::GeneralPlan)},
           {"acPrintPlanZmSf", QStringLiteral("Помісячний план СФ"), QString(), QKeySequence(),
            print(RefinedPrint::SpecialPlan)}}}},
        {"tbExcel", "acExcel", QString(), QStringLiteral("Записати документи в таблицю Excel"), QKeySequence(),
         picture(FormPicture::Excel), [this] { Excel_Export_1(dm, q); }},
        {"tbHelp", "acHelp", QString(), QStringLiteral("Допомога"), QKeySequence(), picture(FormPicture::Help),
         [this] { ShowR_KoshtUzHlp(q); }},
        {"tbExit", "acExit", QString(), QStringLiteral("Вихід"), QKeySequence(), picture(FormPicture::Exit),
         [this] { acExitExecute(); }},
    };
    ui::addTools(toolBar, q, tools);
    // The names repeat those of the menu above and must match them exactly: findChild returns null
    // for an unknown name, and the loop uses the result at once.
    const std::pair<const char *, RefinedPrint> items[] = {
        {"acPrintKoshtZmF", RefinedPrint::Estimate},
        {"acPrintPlanZmZf", RefinedPrint::GeneralPlan},
        {"acPrintPlanZmSf", RefinedPrint::SpecialPlan},
    };
    // Runs after addTools, which has to create the actions before they can be found. The state is
    // set once here and not renewed later in this window.
    for (const auto &[name, item] : items)
        q->findChild<QAction *>(QLatin1String(name))->setEnabled(refinedPrintGiven(dm, prints, item));
    layout->addWidget(toolBar);
}

void TfrmR_KoshtUz::Private::buildGrid(QVBoxLayout *layout)
{
    cxGrid1 = ui::named(new QTabWidget(q), "cxGrid1");
    const ui::GridTab tabs[] = {
        {"tvZvdb", QString::fromUtf8(kTabCaptions[0]), &dm.dxMemZvdb_gg, refinedColumns(dm.settings.SumK)},
    };
    // There is one tab, so front() is its grid; the array must not become empty.
    tvZvdb = ui::addGridTabs(cxGrid1, tabs).front();
    tvZvdb->setPickMode(true);
    // Every row is read-only, whatever it holds: the grid is for viewing.
    tvZvdb->setRowReadOnly([](const data::MemTable &, int) { return true; });
    // Enter moves on from the grid, in line with installEnterAsTab for the whole window.
    tvZvdb->setEnterKey(ui::DataGrid::EnterKey::NextControl);
    tvZvdb->setDoubleClickChooses(false);
    tvZvdb->setToolTip(QStringLiteral("Перегляд уточненого кошторису асигнувань (з урахуванням змін)"));
    // The stretch of 1 gives the spare height to the grid; the kind box and the tool bar keep
    // theirs.
    layout->addWidget(cxGrid1, 1);
}

// Closing a visible QDialog rejects it and so reaches done, which means this way out closes the
// table too.
void TfrmR_KoshtUz::Private::acExitExecute()
{
    q->close();
}

TfrmR_KoshtUz::TfrmR_KoshtUz(common::Tdm &dm, common::GaugeService &gauge, const RefinedPrints &prints, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(this, dm, gauge, prints))
{
    setObjectName(QStringLiteral("frmR_KoshtUz"));
    setWindowTitle(QStringLiteral("Уточнений кошторис (з урахуванням змін)"));
    auto *layout = new QVBoxLayout(this);
    // The order of these three calls is the order from top to bottom in the window.
    d->buildKindBox(layout);
    d->buildToolBar(layout);
    d->buildGrid(layout);
    ui::installEnterAsTab(this);
    resize(1200, 600);
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that class.
TfrmR_KoshtUz::~TfrmR_KoshtUz() = default;

int TfrmR_KoshtUz::kind() const
{
    return d->kind();
}

// QDialog brings accept, reject and the closing of the window here, so the table is closed in one
// place whichever way the user leaves.
void TfrmR_KoshtUz::done(int result)
{
    d->dm.dxMemZvdb_gg.close();
    QDialog::done(result);
}

// Only the first show sets the starting kind; a later one, such as after minimising, keeps the
// user's choice.
void TfrmR_KoshtUz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (d->opened)
        return;
    d->opened = true;
    {
        // opened is already true, so without the blocker setting the index could run the handler
        // outside runGuarded and the caption would be set twice.
        const QSignalBlocker block(d->cxNrgl);
        d->cxNrgl->setCurrentIndex(0);
    }
    // Sets the caption for the first kind, now that the box has a choice and the grid exists.
    ui::runGuarded([this] { d->cxNrglChange(); });
}

void Excel_Export_1(common::Tdm &dm, QWidget *window)
{
    excel_reports::RunExcelReport(dm, window, QStringLiteral("Звіт на одному листі"), QStringLiteral("Uzvdb.xlt"),
                                  {{1, &dm.dxMemZvdb_gg}});
}

void ShowR_KoshtUz(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent)
{
    RefinedPrints prints;
    // The callbacks hold dm by reference, which is enough as exec returns before they go. The two
    // plan forms also take the fund, since general and special plans share a form.
    prints.ShowR_koshtUzPr = [&dm](int kind) { ShowR_koshtUzPr(dm, kind); };
    prints.ShowR_koshtzsfUzPr = [&dm](int kind) { ShowR_koshtzsfUzPr(dm, kind); };
    prints.ShowR_ikoshtUzPr = [&dm](int kind) { ShowR_ikoshtUzPr(dm, kind); };
    prints.ShowR_ikoshtzsfUzPr = [&dm](int kind) { ShowR_ikoshtzsfUzPr(dm, kind); };
    prints.ShowR_planUzPr = [&dm](int kind, int fund) { ShowR_planUzPr(dm, kind, fund); };
    prints.ShowR_iplanUzPr = [&dm](int kind, int fund) { ShowR_iplanUzPr(dm, kind, fund); };
    TfrmR_KoshtUz window(dm, gauge, prints, parent);
    window.exec();
}

} // namespace estimates
