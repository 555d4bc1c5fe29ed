/*
 * Exercises the distribution register window as a user would, from the list of archived
 * distributions through creating, editing, exporting, saving and deleting one. Tests build a
 * temporary folder with chosen archived rows, open the window on its data module and trigger
 * actions by name. Messages, save dialogs and row editors are replaced by recorders, so their
 * order and text can be compared. The register's state decides what is allowed: New and Edit are
 * entered from Browse, and saving or cancelling leads back to it. One test runs a second process
 * to show that the working table is held by one program at a time.
 */
#include "distributions/distributionfixture.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/core/rowinsert.h"
#include "distributions/core/workingtable.h"
#include "distributions/register/distributionwindows.h"
#include "distributions/register/registerstates.h"
#include "distributions/register/tfrmr_distrib.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/datagrid.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using distributions::DistributionKind;
using distributions::DistributionRegister;
using distributions::DistributionWindows;
using distributions::RegisterState;
using distributions::TfrmR_Distrib;
using distributiontests::ArchivedRow;
using distributiontests::DistributionFolder;

// The account of the archived rows when a test does not set another. The export test also expects
// it as the name of the folder the file goes into.
const QString kAccount = QStringLiteral("UA628201720324110001000012345");

// A missing action ends this helper and not the test that called it, because ASSERT_NE returns
// from the function it stands in.
void trigger(TfrmR_Distrib &window, const char *action)
{
    QAction *found = window.findChild<QAction *>(QLatin1String(action));
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// Finds a child by type and object name. A null result is recorded as a failure and handed back,
// since a function with a return value cannot use ASSERT_NE.
template <class W>
W *control(TfrmR_Distrib &window, const char *name)
{
    W *found = window.findChild<W *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// An allocation editor that stores one row of the open register's header.
DistributionWindows storingEditors(QStringList &opened)
{
    // Makes an editor that logs its own name. The name is captured by value because it is a
    // parameter of this outer call and is gone when the editor runs. The opened list is captured
    // by reference, so tests declare it before the window that keeps the editors.
    const auto store = [&opened](const char *name) {
        return [&opened, name](DistributionRegister &reg, int editMode) {
            // Gives entries such as "ShowDistrib 1", so a test sees both which editor was chosen
            // and the edit mode it was given.
            opened << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(editMode);
            data::MemTable &rows = reg.dm().dxMemR_DR;
            // The row is filled from the register's header and posted in memory before
            // insertDistributionRow is called with the register. Later checks of the archive and
            // of saving depend on a row that went through both steps.
            rows.append();
            rows.setFieldValue(u"Nrgl", reg.number);
            rows.setFieldValue(u"Dagl", reg.date);
            rows.setFieldValue(u"Nlsa", reg.account);
            rows.setFieldValue(u"Kpol", 555);
            rows.setFieldValue(u"S0", QVariant::fromValue(data::Money::parse(u"3")));
            rows.post();
            distributions::insertDistributionRow(reg);
        };
    };
    return {.ShowDistrib = store("ShowDistrib"),
            .ShowDistribR = store("ShowDistribR"),
            .ShowDistribT = store("ShowDistribT")};
}

TEST(DistributionWindow, CaptionAndCodeColumnsFollowTheClassifier)
{
    struct Case {
        const char *vidB;
        const char *caption;
        bool kfk;
        bool kpk;
    };
    // The three classifier values cover three layouts: Kpk alone, both columns, and Kfk alone. The
    // last two share a caption, so the caption by itself does not settle which columns show.
    const Case cases[] = {
        {"ДБ", "Розподіл відкритих асигнувань", false, true},
        {"ПКВМБ", "Розподіл виділених бюджетних асигнувань", true, true},
        {"ТКВМБ", "Розподіл виділених бюджетних асигнувань", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vidB);
        DistributionFolder folder;
        // The classifier is set before the window is built, and each case has a folder of its own,
        // so no caption or column layout carries over from the case before.
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.vidB);
        TfrmR_Distrib window(folder.dm(), {});
        window.openRegister();
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
        auto *grid = control<ui::DataGrid>(window, "cxGrid1");
        EXPECT_EQ(!grid->view()->isColumnHidden(grid->columnIndex(u"Kfk")), c.kfk);
        EXPECT_EQ(!grid->view()->isColumnHidden(grid->columnIndex(u"Kpk")), c.kpk);
    }
}

TEST(DistributionWindow, EachStateEnablesItsControls)
{
    struct Case {
        const char *name;
        std::function<void(TfrmR_Distrib &)> enter;
        QStringList enabled;
    };
    // The enabled controls are collected in this order, so the lists in the cases below have to
    // keep it. A name added here also has to be added to every case in which that control is
    // enabled.
    const QStringList names = {"tbNew",           "tbEdit",  "tbDelete", "tbSave", "tbCancel", "tbAddRecord",
                               "tbImportRecords", "DBGrid1", "cxGrid1",  "cxNrgl", "cxDagl",   "cxDk"};
    const Case cases[] = {
        {"browse", [](TfrmR_Distrib &) {}, {"tbNew", "tbEdit", "tbDelete", "DBGrid1"}},
        {"new",
         [](TfrmR_Distrib &w) { trigger(w, "acNew"); },
         {"tbSave", "tbCancel", "tbAddRecord", "tbImportRecords", "cxGrid1"}},
        {"edit",
         [](TfrmR_Distrib &w) { trigger(w, "acEdit"); },
         {"tbSave", "tbCancel", "tbAddRecord", "tbImportRecords", "cxGrid1"}},
        {"parameters of a new one",
         [](TfrmR_Distrib &w) {
             trigger(w, "acNew");
             // The state is set directly and not through an action, so updateControls has to be
             // called for the widgets to follow it.
             w.distributionRegister().state = RegisterState::Parameters;
             w.updateControls();
         },
         {"cxNrgl", "cxDagl", "cxDk"}},
        {"parameters of an edited one",
         [](TfrmR_Distrib &w) {
             trigger(w, "acEdit");
             // This field tells the two parameter cases apart: with Edit the kind group cxDk stays
             // locked, while the case before leaves the field as acNew left it and expects cxDk
             // enabled.
             w.distributionRegister().parametersFrom = RegisterState::Edit;
             w.distributionRegister().state = RegisterState::Parameters;
             w.updateControls();
         },
         {"cxNrgl", "cxDagl"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One archived row is needed because acEdit does nothing on an empty archive.
        DistributionFolder folder(std::vector<ArchivedRow>{{.nrgl = 1}});
        QStringList opened;
        TfrmR_Distrib window(folder.dm(), storingEditors(opened));
        window.openRegister();
        testsupport::RecordingMessages messages;
        c.enter(window);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
        QStringList enabled;
        for (const QString &name : names) {
            // Looked up as a plain QWidget, since the list mixes buttons, grids, fields and a
            // group box.
            auto *widget = window.findChild<QWidget *>(name);
            ASSERT_NE(widget, nullptr) << name.toStdString();
            if (widget->isEnabled())
                enabled << name;
        }
        EXPECT_EQ(enabled, c.enabled);
    }
}

// The New state would normally enable the insert button, as the states test above shows with
// editors supplied. With none supplied there is nothing to open, so it has to stay off.
TEST(DistributionWindow, WithoutEditorsInsertStaysDisabled)
{
    DistributionFolder folder;
    TfrmR_Distrib window(folder.dm(), {});
    window.openRegister();
    trigger(window, "acNew");
    EXPECT_FALSE(control<QToolButton>(window, "tbAddRecord")->isEnabled());
}

TEST(DistributionWindow, InsertOpensTheEditorOfTheKindAndLevel)
{
    struct Case {
        const char *name;
        const char *level;
        const char *srk;
        DistributionKind kind;
        bool parameters;
        const char *account;
        QStringList opened;
        QStringList shown;
    };
    // The editors here do store a row, so every case that opens one also expects this message. The
    // refused cases expect their own text instead, or none.
    const QString stored = QStringLiteral("message: Запис внесено в базу розподілів !");
    // For allocations the level picks the editor: level 1 opens ShowDistribR and level 3 opens
    // ShowDistrib. For transfers the srk setting decides: 1 opens ShowDistribT and 3 is refused.
    // The two refusals with a message and the silent one in the parameters state must leave the
    // opened list empty.
    const Case cases[] = {
        {"allocations at level 3", "3", "3", DistributionKind::Allocations, false, "UA1", {"ShowDistrib 1"}, {stored}},
        {"allocations at level 1", "1", "3", DistributionKind::Allocations, false, "UA1", {"ShowDistribR 1"}, {stored}},
        {"crediting opens the allocation editor",
         "2",
         "3",
         DistributionKind::Crediting,
         false,
         "UA1",
         {"ShowDistrib 1"},
         {stored}},
        {"transfers by a main holder",
         "2",
         "1",
         DistributionKind::Transfers,
         false,
         "UA1",
         {"ShowDistribT 1"},
         {stored}},
        {"transfers by a unit that is not a main holder",
         "2",
         "3",
         DistributionKind::Transfers,
         false,
         "UA1",
         {},
         {QStringLiteral("message: Меню доступне лише для ГОЛОВНИХ розпорядників")}},
        {"no account",
         "2",
         "3",
         DistributionKind::Allocations,
         false,
         "",
         {},
         {QStringLiteral("message: Не вказано рахунок, з якого здійснюється розподіл !")}},
        {"the parameters state", "2", "3", DistributionKind::Allocations, true, "UA1", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DistributionFolder folder;
        folder.dm().settings.cxRiv = QLatin1String(c.level);
        folder.dm().settings.cxSrk = QLatin1String(c.srk);
        QStringList opened;
        TfrmR_Distrib window(folder.dm(), storingEditors(opened));
        window.openRegister();
        trigger(window, "acNew");
        control<QLineEdit>(window, "cxAccount")->setText(QLatin1String(c.account));
        // The radio buttons are named by the number of the kind, so Transfers, for example, is the
        // button cxDk2. The temporary string behind qPrintable lives until the end of this
        // statement, long enough for the lookup.
        control<QRadioButton>(window, qPrintable(QStringLiteral("cxDk%1").arg(int(c.kind))))->setChecked(true);
        // The action is triggered in code, so this case checks that it does nothing in the
        // parameters state, whatever its button looks like.
        if (c.parameters)
            window.distributionRegister().state = RegisterState::Parameters;
        testsupport::RecordingMessages messages;
        trigger(window, "acAddRecord");
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(messages.shown, c.shown);
        // Puts the register back by hand, without acCancel, so the window does not end the case
        // with a distribution still open.
        window.distributionRegister().state = RegisterState::Browse;
    }
}

TEST(DistributionWindow, ClosingIsRefusedWhileADistributionIsOpen)
{
    DistributionFolder folder;
    TfrmR_Distrib window(folder.dm(), {});
    window.openRegister();
    // The window has to be shown, because its visibility is how the test tells a refused close
    // from an accepted one.
    window.show();
    trigger(window, "acNew");
    testsupport::RecordingMessages messages;
    window.reject();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral(
                  "message: Спочатку завершіть редагування розподілу через Зберегти або Відмінити !!!")});
    // The same reject call succeeds once the distribution is cancelled, so it was the open state
    // that held the window and nothing else.
    trigger(window, "acCancel");
    window.reject();
    EXPECT_FALSE(window.isVisible());
}

TEST(DistributionWindow, AnEmptyArchiveProposesNumberOneAndHasNothingToEditOrDelete)
{
    DistributionFolder folder;
    TfrmR_Distrib window(folder.dm(), {});
    window.openRegister();
    testsupport::RecordingMessages messages;
    // Both actions are triggered with no current distribution. Neither may change the state, and
    // acDelete may not even ask its question.
    trigger(window, "acEdit");
    trigger(window, "acDelete");
    EXPECT_EQ(window.distributionRegister().state, RegisterState::Browse);
    EXPECT_TRUE(messages.shown.isEmpty());
    trigger(window, "acNew");
    EXPECT_EQ(control<QLineEdit>(window, "cxNrgl")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLineEdit>(window, "stBudget")->text(), QStringLiteral("9900000000"));
}

TEST(DistributionWindow, EditFillsTheHeaderFromTheFirstRow)
{
    // Dk 30 in the archived rows stands for transfers, which is why the button cxDk2 is expected
    // to be checked below.
    DistributionFolder folder({{.nrgl = 4, .dagl = "20250214", .dk = 30}, {.nrgl = 4, .dagl = "20250214", .dk = 30}});
    // Code 1 is the special fund in this table, so the header has to show "1-Спеціальний фонд".
    // The name comes from the table by its code and is not fixed in the window.
    folder.dm().dxMemR_SK.replaceContent({{QStringLiteral("Sk"), data::MemFieldKind::Integer},
                                          {QStringLiteral("Nsk"), data::MemFieldKind::Text}},
                                         {{qint64(0), QStringLiteral("Загальний фонд")},
                                          {qint64(1), QStringLiteral("Спеціальний фонд")}});
    TfrmR_Distrib window(folder.dm(), {});
    window.openRegister();
    trigger(window, "acEdit");
    const DistributionRegister &reg = window.distributionRegister();
    EXPECT_EQ(reg.state, RegisterState::Edit);
    EXPECT_EQ(reg.editedNumber, 4);
    EXPECT_EQ(control<QLineEdit>(window, "cxNrgl")->text(), QStringLiteral("4"));
    EXPECT_EQ(reg.date, QDate(2025, 2, 14));
    EXPECT_EQ(control<QLineEdit>(window, "cxAccount")->text(), kAccount);
    EXPECT_EQ(control<QLineEdit>(window, "stSK")->text(), QStringLiteral("1-Спеціальний фонд"));
    EXPECT_EQ(control<QLineEdit>(window, "stBudget")->text(), QStringLiteral("9900000000"));
    EXPECT_TRUE(control<QRadioButton>(window, "cxDk2")->isChecked());
    EXPECT_EQ(folder.dm().dxMemR_DR.rowCount(), 2);
}

TEST(DistributionWindow, AnEditedDistributionExportsItsMarkedRowsByTheButtonAndCtrlS)
{
    // The two names are separate actions that must do the same export, so the whole scenario is
    // repeated for each in a fresh folder.
    for (const char *action : {"acExportMarkedRecords", "miExportMarkedRecords"}) {
        SCOPED_TRACE(action);
        DistributionFolder folder({{.nrgl = 4, .kpol = 101}, {.nrgl = 4, .kpol = 102}});
        // Goes into the file name proposed to the user: 123456 gives vdd_123456.dbf.
        folder.dm().OwnKpol = QStringLiteral("123456");
        testsupport::TempFolder destination;
        testsupport::RecordingSaveChooser chooser;
        chooser.answers = {destination.file(QStringLiteral("v.dbf"))};
        testsupport::RecordingMessages messages;
        TfrmR_Distrib window(folder.dm(), {});
        window.openRegister();
        trigger(window, "acEdit");
        EXPECT_TRUE(control<QToolButton>(window, "tbExportMarkedRecords")->isEnabled());
        trigger(window, "acMarkAllRecords");

        trigger(window, action);

        // The answer given to the save dialog was v.dbf directly in the destination, but the file
        // is expected one level down, in a folder named after the account.
        const QString copy = destination.file(kAccount + QStringLiteral("/v.dbf"));
        std::vector<int> kpols;
        for (const testsupport::RawRecord &record : testsupport::readBack(copy).live)
            kpols.push_back(record.at(QStringLiteral("KPOL")).trimmed().toInt());
        EXPECT_EQ(kpols, (std::vector<int>{101, 102}));
        // Two rows were marked, yet the dialog may come up once, as both belong to the same
        // account and go into one file.
        EXPECT_EQ(chooser.offered.size(), 1);
        EXPECT_TRUE(chooser.offered.value(0).endsWith(QStringLiteral("/vdd_123456.dbf")));
        // Marking changes the status kept in Kvkd. After the export the row has to be back at the
        // stored status, so it is not exported again by the next call.
        EXPECT_EQ(documents::statusAt(folder.dm().dxMemR_DR, 0, u"Kvkd"), documents::op::Stored);
    }
}

TEST(DistributionWindow, DeleteAsksFirst)
{
    struct Case {
        const char *name;
        bool answer;
        std::vector<int> archive;
    };
    const Case cases[] = {
        {"No leaves the distribution", false, {1, 2}},
        {"Yes removes the current one", true, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No delete target is chosen: the list opens standing on No 2, so answering yes leaves {1}
        // in the archive.
        DistributionFolder folder({{.nrgl = 1, .dagl = "20250101"}, {.nrgl = 2, .dagl = "20250202"}});
        TfrmR_Distrib window(folder.dm(), {});
        window.openRegister();
        testsupport::RecordingMessages messages;
        messages.answers = {c.answer};
        trigger(window, "acDelete");
        EXPECT_EQ(messages.shown,
                  QStringList{QStringLiteral("question: Ви бажаєте вилучити розподіл\r з архіву розподілів ?")});
        EXPECT_EQ(folder.archivedNumbers(), c.archive);
    }
}

// Each refusal keeps the register in New with the archive unchanged, so the user can correct the
// fault and save again.
TEST(DistributionWindow, SaveChecksInTheirOrderThenStoresAndReturnsToBrowse)
{
    struct Case {
        const char *name;
        const char *number;
        const char *account;
        bool row;
        QString shown;
    };
    // The cases pin down the order of the checks. The one without an account has no rows either,
    // and the account message must win. The archived number comes last, with account and row both
    // present, so nothing but the number can stop it.
    const Case cases[] = {
        {"no number", "0", "UA1", true, QStringLiteral("message: Не визначено номер розподілу")},
        {"no account", "5", "", false, QStringLiteral("message: Не визначено рахунок, з якого формується розподіл")},
        {"no rows", "5", "UA1", false, QStringLiteral("message: Відсутні дані для збереження")},
        {"an archived number", "1", "UA1", true,
         QStringLiteral("message: Розподіл № 1 вже є в архіві розподілів.\rЗмініть номер розподілу в параметрах")},
        {"a free number is stored", "5", "UA1", true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DistributionFolder folder(std::vector<ArchivedRow>{{.nrgl = 1}});
        QStringList opened;
        TfrmR_Distrib window(folder.dm(), storingEditors(opened));
        window.openRegister();
        testsupport::RecordingMessages messages;
        trigger(window, "acNew");
        control<QLineEdit>(window, "cxNrgl")->setText(QLatin1String(c.number));
        control<QLineEdit>(window, "cxAccount")->setText(QLatin1String(c.account));
        if (c.row)
            trigger(window, "acAddRecord");
        // Adding a row shows a message of its own, which would otherwise be compared with what
        // acSave shows.
        messages.shown.clear();
        trigger(window, "acSave");
        const bool stored = c.shown.isEmpty();
        EXPECT_EQ(messages.shown, stored ? QStringList() : QStringList{c.shown});
        EXPECT_EQ(window.distributionRegister().state, stored ? RegisterState::Browse : RegisterState::New);
        // No 1 is archived from the start, so a successful save of No 5 gives {1, 5} and a refused
        // one leaves {1}.
        const std::vector<int> archive = stored ? std::vector<int>{1, 5} : std::vector<int>{1};
        EXPECT_EQ(folder.archivedNumbers(), archive);
        if (stored) {
            EXPECT_EQ(folder.dm().dxMemR_DR.rowCount(), 0);
            // After saving, the working rows are gone and the list of distributions stands on the
            // one just stored.
            EXPECT_EQ(control<ui::DataGrid>(window, "DBGrid1")->table()->fieldValue(u"Nrgl").toLongLong(), 5);
        }
        window.distributionRegister().state = RegisterState::Browse;
    }
}

TEST(DistributionWindow, WhileAnotherProgramEditsNewAndEditAreRefusedAndTheListStays)
{
    DistributionFolder folder(std::vector<ArchivedRow>{{.nrgl = 1}, {.nrgl = 2}});
    const QString vdd = folder.file(QStringLiteral("Vdd.dbf"));
    // Another workplace in the middle of a new distribution: it has taken the
    // working table and stored a row there when it reports, and stays until
    // it is killed.
    testsupport::Pipe ready;
    // Nothing is ever sent through this pipe. The child blocks on it and so keeps the working
    // table until it is killed.
    testsupport::Pipe never;
    // The child opens a data module of its own on the same folder, as a second workplace would.
    // The WorkingTable object is local to this function, so it lives as long as the child is
    // blocked.
    testsupport::Child other("another workplace", [&] {
        common::Tdm dm(common::ProgramFolders{QFileInfo(vdd).path(), folder.file(QStringLiteral("NDI"))});
        dm.settings.cxRiv = QStringLiteral("2");
        dm.ADOConnection2.open();
        dm.dxMemR_DR.open();
        testsupport::RecordingMessages messages;
        DistributionRegister reg(dm);
        distributions::WorkingTable working(dm);
        working.take();
        reg.number = 3;
        data::MemTable &rows = dm.dxMemR_DR;
        rows.append();
        rows.setFieldValue(u"Nrgl", reg.number);
        rows.setFieldValue(u"Kpol", 777);
        rows.post();
        distributions::insertDistributionRow(reg);
        // Sent after the table is taken and the row stored. The parent waits for it, so its
        // attempts below cannot run ahead of the child.
        ready.send(1);
        never.receive();
        return 0;
    });
    // The parent gives up its own writing end. If the child died before reporting, the pipe would
    // then have no writer left and the wait below would end instead of hanging.
    ready.closeWrite();
    ASSERT_EQ(ready.receive(), std::optional<int>(1));
    // A snapshot of the other program's work, compared after the refused attempts to show that
    // they did not clear or rewrite its table.
    const QByteArray theirs = testsupport::readFile(vdd);

    TfrmR_Distrib window(folder.dm(), {});
    window.openRegister();
    testsupport::RecordingMessages messages;
    trigger(window, "acNew");
    trigger(window, "acEdit");
    const QString refused =
        QStringLiteral("message: Реєстр розподілів редагується на іншому робочому місці.\r"
                       "Створити або змінити розподіл можна буде після того, як там його збережуть або відмінять");
    // One refusal for acNew and one for acEdit. Browsing goes on meanwhile: the list keeps both
    // archived distributions and printing remains enabled.
    EXPECT_EQ(messages.shown, (QStringList{refused, refused}));
    EXPECT_EQ(window.distributionRegister().state, RegisterState::Browse);
    EXPECT_EQ(testsupport::readFile(vdd), theirs) << "the other program's working table is as it left it";
    EXPECT_EQ(control<ui::DataGrid>(window, "DBGrid1")->table()->rowCount(), 2);
    EXPECT_TRUE(control<QToolButton>(window, "tbPrint")->isEnabled());

    // The system lets the working table go with the program that had it.
    other.kill();
    EXPECT_TRUE(testsupport::killedBySigkill(other.wait()));
    messages.shown.clear();
    trigger(window, "acNew");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(window.distributionRegister().state, RegisterState::New);
    // The row with Kpol 777 that the killed program left behind must not turn up in the new
    // distribution.
    EXPECT_EQ(folder.dm().dxMemR_DR.rowCount(), 0);
    trigger(window, "acCancel");
}

TEST(DistributionWindow, WithoutAnOrganCodeTheRegisterDoesNotOpen)
{
    // Both the placeholder text for an undefined value and a string of blanks count as no code, so
    // a plain test for an empty string would not be enough.
    for (const char *cxObl : {"<невизначено>", "  "}) {
        SCOPED_TRACE(cxObl);
        DistributionFolder folder;
        folder.dm().settings.cxObl = QString::fromUtf8(cxObl);
        testsupport::RecordingMessages messages;
        // Called directly and not through a window object, because the check comes before the
        // register is opened. The call returns after the message.
        distributions::ShowR_Distrib(folder.dm());
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: В налаштуванні не задано код органу ТРВ !")});
    }
}

} // namespace

// The rows are wider than their panel, and the mark column shows after the
// distribution opens and after the marks are set, wherever the current cell
// was.
TEST(DistributionWindow, TheMarkColumnStaysInViewAfterEditingAndMarking)
{
    DistributionFolder folder({{.nrgl = 4, .kpol = 101}, {.nrgl = 4, .kpol = 102}});
    TfrmR_Distrib window(folder.dm(), {});
    window.openRegister();
    // The size is fixed so that the panel is narrower than its columns. The assertion on the
    // header length below confirms it, since without scrolling the test would prove nothing.
    window.resize(1320, 599);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *grid = control<ui::DataGrid>(window, "cxGrid1");
    QTableView *view = grid->view();
    const int mark = grid->columnIndex(u"cxKvkd");
    // Shown by the grid's view, scrolled to the left, or by the columns that
    // stay in place over it.
    const auto markColumnShown = [&] {
        // Pending layout and scroll events are handled first, otherwise the positions read below
        // could be those from before the action.
        QApplication::processEvents();
        // Position 0 means the column's left edge is at the left edge of the visible area. Once
        // the view is scrolled to the right, the position of a column on the left becomes
        // negative.
        if (view->columnViewportPosition(mark) == 0)
            return true;
        const auto *fixed = grid->findChild<QTableView *>(u"fixedColumns"_s);
        // The overlay counts if it is visible, has the mark column at its own left edge and starts
        // no further right than the grid's visible area.
        return fixed && fixed->isVisible() && !fixed->isColumnHidden(mark) && fixed->columnViewportPosition(mark) == 0
            && fixed->x() <= view->viewport()->x();
    };

    trigger(window, "acEdit");
    ASSERT_EQ(folder.dm().dxMemR_DR.rowCount(), 2);
    ASSERT_GT(view->horizontalHeader()->length(), view->viewport()->width()) << "the rows are wider than the panel";
    EXPECT_TRUE(markColumnShown()) << "after opening the distribution";

    // Makes a cell in a column far to the right current, so the view scrolls away from the mark
    // column. The assertion after it confirms that the scroll took place before marking is tried.
    view->setCurrentIndex(view->model()->index(1, grid->columnIndex(u"Naz")));
    QApplication::processEvents();
    ASSERT_NE(view->columnViewportPosition(mark), 0) << "the note is far to the right";
    trigger(window, "acMarkAllRecords");
    EXPECT_TRUE(markColumnShown()) << "after marking all";
    // Cancelling and editing again checks the second opening too, after the view has already been
    // scrolled and marked.
    trigger(window, "acCancel");
    trigger(window, "acEdit");
    EXPECT_TRUE(markColumnShown()) << "after opening it again";
}
