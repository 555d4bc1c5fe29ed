// Every window of the program opened on the screen the test runs on (1366 x 768
// and 1280 x 720): each lies within the screen and each of its buttons can be
// reached there, brought into view as the focus would bring it.

#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/samplepages.h"
#include "support/tempfolder.h"

#include "fixtures/demofolder.h"

#include "app/progresswindows.h"
#include "app/startup.h"
#include "app/tfrmclear.h"
#include "app/tfrminfopanel.h"
#include "app/tfrmmainform.h"
#include "app/tfrmnastr.h"
#include "app/tfrmndi.h"
#include "app/tfrmversions.h"
#include "common/dataaccess.h"
#include "common/documents/commands.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/ndihelp.h"
#include "dictionaries/otherreceiptswindow.h"
#include "distributions/accounts/accddictionary.h"
#include "distributions/commands.h"
#include "distributions/register/registerhelp.h"
#include "estimate_change_registers/commands.h"
#include "estimates/commands.h"
#include "excel_reports/tfrmmeslog.h"
#include "excel_reports/tlogmem.h"
#include "payment_documents/commands.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/tfrmcommitfin.h"
#include "payment_documents/editors/tfrmcommitur.h"
#include "payment_documents/editors/tfrmfinzb.h"
#include "payment_documents/editors/tfrmpayorder.h"
#include "payment_documents/exchange/tfrmexpr_docum.h"
#include "payment_documents/exchange/tfrmimr_docum.h"
#include "payment_documents/purposes/tfrmbnp.h"
#include "payment_documents/register/registerhelp.h"
#include "payment_documents/remainders/tfrmr_zaldoc.h"
#include "payment_documents/search/tfrmfndr_docum.h"
#include "period_plans/commands.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/ui/desktop.h"
#include "platform/ui/reportpreview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives position and size for failure messages, so an area of 1366 by 768 at the origin reads "0,0
// 1366x768".
std::string describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// Names a widget by class and object name in failure messages.
std::string describe(const QWidget &widget)
{
    QString name = widget.objectName();
    // A button with no object name is told by its text, and one with no text either by its tool
    // tip, so an icon-only button can still be found from the message.
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget); button && name.isEmpty())
        name = button->text().isEmpty() ? button->toolTip() : button->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget.metaObject()->className()), name).toStdString();
}

// Screen coordinates let widgets with different parents be compared with each other and with the
// screen's area. The size is the widget's own, without a window frame.
QRect globalRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Whether the whole of `widget` shows: no control it lies in cuts it off.
bool wholeInView(const QWidget &widget)
{
    const QRect shown = globalRect(widget);
    // The climb goes through each parent in turn, because a button may fit its group box while the
    // viewport of a scroll area further out cuts it off. In a viewport 700 pixels high, a button
    // 24 high at y 680 ends at 703 and fails.
    for (const QWidget *outer = widget.parentWidget(); outer; outer = outer->parentWidget()) {
        if (!globalRect(*outer).contains(shown))
            return false;
        // The window itself is still tested before the climb ends. Going on would reach the owner
        // of a dialog, which is also its parentWidget() but does not clip it.
        if (outer->isWindow())
            break;
    }
    return true;
}

// Each command of the window's tool bars: on a screen as wide as 1366 pixels
// its button shows; on a narrower one, a command the bar has no room for is
// an item of the bar's overflow menu, the command's own action, which opens
// the menu the button drops down as its sub-menu.
void expectEveryToolReachable(QWidget &window)
{
    // The available width leaves out what the desktop reserves, such as a task bar at the side.
    // Exactly 1366 counts as wide.
    const bool wideScreen = window.screen()->availableGeometry().width() >= 1366;
    for (QToolBar *toolBar : window.findChildren<QToolBar *>()) {
        if (!toolBar->isVisible())
            continue;
        // Qt itself gives this object name to the extension button of a QToolBar.
        const auto *overflow = toolBar->findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
        // The overflow items count only while the extension button shows. Otherwise the list stays
        // empty, and a command whose button is hidden fails the check below.
        const QList<QAction *> overflowItems =
            overflow && overflow->isVisible() && overflow->menu() ? overflow->menu()->actions() : QList<QAction *>();
        for (QAction *action : toolBar->actions()) {
            auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
            // Skipped are separators and embedded widgets, which are no QToolButton, commands that
            // are hidden on purpose, and buttons already on the bar. What remains is a visible
            // command whose button did not fit.
            if (!button || !action->isVisible() || button->isVisible())
                continue;
            SCOPED_TRACE((action->objectName() + u' ' + action->toolTip()).toStdString());
            EXPECT_FALSE(wideScreen) << "the tool bar has no room for the button";
            EXPECT_TRUE(overflowItems.contains(action)) << "neither on the tool bar nor in its overflow menu";
            // For a command without a drop-down menu both sides are null, so it passes as well.
            EXPECT_EQ(action->menu<QMenu *>(), button->menu()) << "the overflow item opens another menu";
        }
    }
}

// The window lies within the available area of its screen, and each of its
// visible buttons shows whole there once the scroll area it lies in, if any,
// has brought it into view; each command of its tool bars can be reached.
void expectWithinScreen(QWidget &window)
{
    SCOPED_TRACE(describe(window) + " " + window.windowTitle().toStdString());
    // Pending layout and resize events are handled first; otherwise the geometry read below could
    // be that of a window not yet laid out.
    QApplication::processEvents();
    const QRect area = window.screen()->availableGeometry();
    // frameGeometry() takes in the title bar and borders, so a window whose contents fit but whose
    // frame sticks out fails.
    EXPECT_TRUE(area.contains(window.frameGeometry())) << describe(window.frameGeometry()) << " on " << describe(area);
    // The search goes through all levels of children and finds tool buttons too. Hidden buttons
    // are passed over here; those a tool bar had no room for are left to
    // expectEveryToolReachable().
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        // The scroll areas are taken from the innermost outwards, so that an outer one scrolls to
        // where the inner one has just put the button. With margins of 0 each scrolls no further
        // than needed.
        for (QWidget *outer = button->parentWidget(); outer && outer != &window; outer = outer->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(outer))
                scroll->ensureWidgetVisible(button, 0, 0);
        }
        // Both tests are needed: wholeInView() stops at the window, so a button whole in a window
        // that hangs over the screen's edge is caught only by the comparison with the area.
        EXPECT_TRUE(wholeInView(*button) && area.contains(globalRect(*button)))
            << describe(*button) << " at " << describe(globalRect(*button));
    }
    expectEveryToolReachable(window);
}

// Runs `open`, which shows a window modally; once the window is up, checks
// it, runs `inside` on it (which may visit the windows it opens) and closes it.
void visit(const std::string &name, const std::function<void()> &open,
           const std::function<void(QWidget &window)> &inside = {})
{
    SCOPED_TRACE(name);
    // Visits can nest, so the modal window already up is remembered. Without it the timer would
    // take that outer window for the new one, check it again and close it.
    QWidget *const under = QApplication::activeModalWidget();
    bool opened = false;
    QTimer watch;
    // The lambda refers to locals of this function. That holds because the timer is itself a
    // local, declared after `opened`, and so is destroyed before it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || window == under)
            return;
        // Stopped at the first window found, so the checks and `inside` run once per visit.
        watch.stop();
        opened = true;
        expectWithinScreen(*window);
        if (inside)
            inside(*window);
        // Closing the window ends its modal loop, which lets the call to `open` below return.
        window->close();
    });
    // The timer has to run before `open` is called, as that call blocks until the window closes.
    // An interval of 0 fires whenever the event loop has handled its waiting events, so the window
    // is looked for as soon as its loop runs.
    watch.start(0);
    open();
    // Catches a procedure that returns without showing a modal window; the timer alone would let
    // it pass unnoticed.
    EXPECT_TRUE(opened) << "no window opened";
}

// Visits the window opened by triggering the action of `window` named so.
void visitAction(QWidget &window, const char *action)
{
    auto *found = window.findChild<QAction *>(QLatin1String(action));
    // A missing action ends this helper only; the calling test goes on to its next window.
    ASSERT_NE(found, nullptr) << action;
    // Called from the `inside` of another visit, this one has the outer window as its `under`, so
    // it waits for the window the action opens on top.
    visit(action, [found] { found->trigger(); });
}

// The demo program folder, loaded as the program loads it at start.
class WindowsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is filled before the data module is built on its path.
        fixtures::buildDemoFolder(m_folder.path());
        m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(u"NDI"_s)});
        m_mainForm = std::make_unique<app::TfrmMainForm>(*m_dm);
        app::RunStartup(*m_dm, app::StartupOptions{});
        // Startup must not have reported anything. A fatal failure in SetUp() keeps the test body
        // from running, so no window is measured over a half-loaded program.
        ASSERT_EQ(messages.shown, QStringList());
        m_mainForm->showCurrentBudget();
    }

    // The register of the first general-fund account over the current month.
    payment_documents::DocumentRegister &documentRegister()
    {
        // Built at the first call and kept for the rest of the test, so tests that need no
        // register do not load one.
        if (!m_reg) {
            m_reg = std::make_unique<payment_documents::DocumentRegister>(*m_dm);
            const data::MemTable &accounts = m_dm->dxMemR_ACC;
            // The search ends at the first account that is not blank. A matching row with an empty
            // ACCOUNT leaves the field empty after trimming, and the loop moves on.
            for (int row = 0; row < accounts.rowCount() && m_reg->account.isEmpty(); ++row) {
                if (accounts.value(row, u"SK").toInt() == 1)
                    m_reg->account = accounts.value(row, u"ACCOUNT").toString().trimmed();
            }
            m_reg->fundCode = u"1"_s;
            m_reg->periodKind = payment_documents::PeriodKind::Month;
            const QDate today = qz::today();
            // The period runs from the first of the month to today; on the first of a month both
            // ends are the same day.
            m_reg->stDa = QDate(today.year(), today.month(), 1);
            m_reg->FinDA = today;
            // A non-fatal check, since gtest's ASSERT macros return without a value and cannot
            // stand in a function that returns one.
            EXPECT_TRUE(payment_documents::loadRegister(*m_reg, gauge));
            // Comes after the account is set, because the next instruction number is counted per
            // account.
            m_reg->refreshNextNd();
        }
        return *m_reg;
    }

    testsupport::RecordingMessages messages;
    testsupport::RecordingGauge gauge;
    testsupport::TempFolder m_folder;
    // Members are destroyed in reverse order, so the register and the main form, both built on
    // *m_dm, go before it, and the folder goes after it. Keep this order when adding members.
    std::unique_ptr<common::Tdm> m_dm;
    std::unique_ptr<app::TfrmMainForm> m_mainForm;
    std::unique_ptr<payment_documents::DocumentRegister> m_reg;
};

TEST_F(WindowsOnScreen, TheMainWindowAndTheWindowsItShowsBesideIt)
{
    m_mainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_mainForm.get()));
    expectWithinScreen(*m_mainForm);

    // Showing these windows does not block, so they are measured directly, without the timer that
    // visit() needs.
    app::GaugeWindows gauges;
    gauges.ShowGauge(0, 10, 1, u"Завантаження довідників"_s);
    expectWithinScreen(*gauges.frmGauge());
    gauges.HideGauge();
    gauges.ShowGauge1(0, 10, 1, u"Вилучення документів"_s);
    expectWithinScreen(*gauges.frmGauge1());
    gauges.HideGauge1();

    // The information panel beside an editor that takes the whole screen.
    app::TfrmInfoPanel info;
    // The editor is given `info`, so the panel is declared first and outlives it.
    payment_documents::TfrmPayOrder editor(documentRegister(), info);
    editor.prepare(1, 6);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    info.ShowInfo(&editor, u"bCode"_s);
    expectWithinScreen(info);
}

// An instruction on expenditure takes its payee from a financial obligation:
// the obligation's group and its "Вибрати" show without scrolling, and the
// refusal that sends the user there names the one "Вибрати" open to a click.
TEST_F(WindowsOnScreen, TheExpenditureInstructionShowsItsObligationGroupAtOnce)
{
    app::TfrmInfoPanel info;
    payment_documents::TfrmPayOrder editor(documentRegister(), info);
    editor.prepare(1, 6);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto *group = editor.findChild<QGroupBox *>(u"GroupBoxF"_s);
    auto *select = editor.findChild<QPushButton *>(u"sbSelectFZ"_s);
    // Both are dereferenced below, so a renamed control ends the test here instead of crashing it.
    ASSERT_TRUE(group && select);
    // Tested as the editor first shows, with no ensureWidgetVisible() before it, so a group that
    // has to be scrolled to fails.
    EXPECT_TRUE(wholeInView(*group)) << describe(globalRect(*group));
    EXPECT_TRUE(wholeInView(*select)) << describe(globalRect(*select));
    QStringList enabled;
    // Several buttons may carry the same text. Disabled ones are allowed; the comparison below
    // fails if a second one is enabled or if none is.
    for (const QPushButton *button : editor.findChildren<QPushButton *>()) {
        if (button->text() == select->text() && button->isEnabled())
            enabled << button->objectName();
    }
    EXPECT_EQ(enabled, QStringList{u"sbSelectFZ"_s});

    editor.findChild<QPushButton *>(u"bSave"_s)->click();
    // The title's apostrophes are looked for as double quotes, so a title with 'ABC' must appear
    // in the message with "ABC". title() returns a copy, so the group box keeps its own.
    const QString named = u"кнопкою \"%1\" в групі %2"_s.arg(select->text(), group->title().replace(u'\'', u'"'));
    EXPECT_TRUE(messages.shown.join(u'\n').contains(named)) << messages.shown.join(u'\n').toStdString();
}

TEST_F(WindowsOnScreen, EveryCommandOfTheMainWindow)
{
    std::vector<std::pair<QString, std::function<void()>>> commands;
    // Handed to the register functions in `site`, this receives each command's name and procedure.
    // They are only stored here and run later, one visit each.
    const auto collect = [&commands](const QString &name, std::function<void()> procedure) {
        commands.emplace_back(name, std::move(procedure));
    };
    const documents::CommandSite site{*m_dm, gauge, nullptr, collect};
    dictionaries::registerDictionaryCommands(site);
    payment_documents::registerPaymentDocumentCommands(site);
    distributions::registerDistributionCommands(site);
    estimates::registerEstimateCommands(site);
    estimate_change_registers::registerChangeRegisterCommands(site, {});
    period_plans::registerPeriodPlanCommands(site);
    const common::ProgramFolders &folders = m_dm->folders;
    collect(u"ShowNDI"_s, [&folders, this] { app::ShowNDI(folders, &gauge); });
    collect(u"ShowClear"_s, [&folders] { app::ShowClear(folders); });
    collect(u"ShowVersions"_s, [&folders] { app::ShowVersions(folders.programDir); });
    collect(u"ShowNastr"_s, [this] { app::ShowNastr(m_dm->settings, m_dm->folders); });

    using Pick = QString (*)(common::Tdm &, const QString &);
    // The functions share one signature, so a table of pointers serves them all; a new pick needs
    // only a row here.
    const std::pair<const char *, Pick> picks[] = {
        {"PickRsk", dictionaries::PickRsk},           {"PickKfk", dictionaries::PickKfk},
        {"PickKpk", dictionaries::PickKpk},           {"PickKekv", dictionaries::PickKekv},
        {"PickBank", dictionaries::PickBank},         {"PickAccount", dictionaries::PickAccount},
        {"PickAccKr", dictionaries::PickAccKr},       {"PickRecipient", dictionaries::PickRecipient},
        {"PickUtrv", dictionaries::PickUtrv},         {"PickKfb", dictionaries::PickKfb},
        {"PickKkd", dictionaries::PickKkd},           {"PickKpkMb", dictionaries::PickKpkMb},
        {"PickTPKlVKMB", dictionaries::PickTPKlVKMB}, {"PickKvkMb", dictionaries::PickKvkMb},
    };
    for (const auto &entry : picks) {
        // The pointer is copied into the lambda, which runs long after this loop has ended.
        const auto pick = entry.second;
        collect(QString::fromLatin1(entry.first), [this, pick] { pick(*m_dm, QString()); });
    }
    // The network pick shows what its caller loaded (a register closes the
    // network when it closes).
    collect(u"PickFpo"_s, [this] {
        const QString office = common::RegionalOfficeCode(m_dm->settings.cxObl);
        // The office code goes in as a number; toLongLong() gives 0 for text that is no number.
        common::LoadQueryToMem(m_dm->qrSelFpo, m_dm->dxMemR_FPO, u"paUtrv"_s, office.toLongLong());
        dictionaries::PickFpo(*m_dm, QString());
    });
    collect(u"SelectAccD"_s, [this] { distributions::SelectAccD(*m_dm, QString()); });
    // The other receipts of the demo unit's first line, as its editor opens them.
    collect(u"ShowOtherReceipts"_s, [this] {
        for (const QString &name : {u"kldoh.Dbf"_s, u"klfin.Dbf"_s})
            common::CopyFromNdi(m_dm->folders, name, common::NdiCopy::WhenMissingOrOlder);
        // Stands in for the editor that would hold the total: it reports a default amount and
        // drops what is set, so the window opens without an editor behind it.
        struct : dictionaries::ReceiptsTotal {
            data::Money total() const override { return {}; }
            void setTotal(const data::Money &) override { }
        } total;
        dictionaries::ShowOtherReceipts(*m_dm,
                                        {u"9900000000"_s, u"10"_s, u"26"_s, u"2"_s, u"350"_s, u"350021"_s, u"3501010"_s,
                                         u"0"_s, u"2210"_s},
                                        total);
    });
    collect(u"PickDoh"_s, [this] { dictionaries::PickDoh(*m_dm, 0); });

    for (const auto &[name, procedure] : commands) {
        visit(name.toStdString(), procedure, [](QWidget &window) {
            // The dialog a dictionary's rows are edited in: adding and
            // changing show the same one.
            const auto *dictionary = qobject_cast<dictionaries::DictionaryWindow *>(&window);
            if (!dictionary)
                return;
            // For the first two kinds the named action must exist, or visitAction() fails. For
            // other dictionaries the add button is optional, and a window without it is only
            // checked itself.
            if (dictionary->spec().kind == dictionaries::DictionaryKind::DialogEdited)
                visitAction(window, "tbChange");
            else if (dictionary->spec().kind == dictionaries::DictionaryKind::Banks)
                visitAction(window, "tbAdd");
            else if (window.findChild<QAction *>(u"ToolButtonAdd"_s))
                visitAction(window, "ToolButtonAdd"); // the payment purposes' editor
        });
    }
}

TEST_F(WindowsOnScreen, TheWindowsOfTheDocumentRegister)
{
    // All the visits below share this register, including any change a window makes to it.
    payment_documents::DocumentRegister &reg = documentRegister();
    for (const int kind : {2, 5, 6, 7, 9, 11, 12}) {
        visit("TfrmPayOrder kind " + std::to_string(kind),
              [&reg, kind] { payment_documents::ShowPayOrder(reg, 1, kind); });
    }
    visit("TfrmCommitFin", [&reg] { payment_documents::ShowCommitFin(reg, 1); });
    visit("TfrmCommitUr", [&reg] { payment_documents::ShowCommitUr(reg, 1); });
    visit("TfrmFinzb", [&reg] { payment_documents::ShowFinzb(reg.account, reg.dm().dxMemR_ZF); });
    for (const int kind : {1, 2})
        visit("TfrmR_ZalDoc " + std::to_string(kind), [&reg, kind] { payment_documents::ShowR_ZalDoc(reg, kind); });
    visit("PickBnpText", [this] { payment_documents::PickBnpText(*m_dm); });

    const std::pair<const char *, void (*)(QWidget *)> helps[] = {
        {"ShowR_ZUHlp", payment_documents::ShowR_ZUHlp},     {"ShowR_ZFHlp", payment_documents::ShowR_ZFHlp},
        {"ShowR_ZPHlp", payment_documents::ShowR_ZPHlp},     {"ShowFndHlp", payment_documents::ShowFndHlp},
        {"ShowImR_ZUHlp", payment_documents::ShowImR_ZUHlp}, {"ShowImR_ZFHlp", payment_documents::ShowImR_ZFHlp},
        {"ShowImR_ZPHlp", payment_documents::ShowImR_ZPHlp}, {"ShowExpR_ZPHlp", payment_documents::ShowExpR_ZPHlp},
        {"ShowNdiHelp", dictionaries::ShowNdiHelp},          {"ShowR_DistrHlp", distributions::ShowR_DistrHlp},
        {"ShowSutvfHlp", dictionaries::ShowSutvfHlp},
    };
    for (const auto &[name, procedure] : helps) {
        // The lambda captures this copy because C++17 does not allow a structured binding to be
        // captured.
        const auto show = procedure;
        visit(name, [show] { show(nullptr); });
    }
}

TEST_F(WindowsOnScreen, TheSharedWindowsOfReportsAndFiles)
{
    visit("ReportPreview", [] { ui::showReportPreview(testsupport::samplePages()); });

    excel_reports::TLogMem log;
    // Forty entries, numbered 0 to 39, so the window is measured with a long list in it.
    for (int i = 0; i < 40; ++i)
        log.addMessage(1, QDateTime::currentDateTime(), u"Аркуш1"_s, u"Попередження %1"_s.arg(i));
    // The window gets the log's address, so the log is declared first and outlives it.
    excel_reports::TFrmMesLog list(nullptr, &log, u"Формування звіту"_s);
    visit("TFrmMesLog", [&list] { list.ShowList(); });

    visit("chooseFileToOpen",
          [this] { ui::chooseFileToOpen(nullptr, u"Виберіть файл"_s, u"Файли DBF (*.dbf)"_s, m_folder.path()); });
}

} // namespace
