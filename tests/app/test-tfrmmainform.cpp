/*
 * Tests the main window TfrmMainForm on a demo program folder with a real settings file and budget
 * dictionary. A Tdm holds the connections, caches and settings, and the window is built on a
 * reference to it, so tests change the Tdm and then look at the window, or click a button and look
 * at what changed. Commands are plugged in by name with setCommand(), which lets a test count
 * calls in place of opening other windows. Tests that need budget rows call loadBudgets() for the
 * dictionary or setBudget() for a single made-up row.
 */
#include "app/tfrmmainform.h"

#include "common/currentbudget.h"
#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "common/versionlabel.h"
#include "fixtures/demofolder.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memfield.h"
#include "support/mappedfiles.h"
#include "support/recordingmessages.h"
#include "support/recordingopener.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace common;
using namespace app;

using testsupport::readFile;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

const QString kStateBudget = QStringLiteral("9900000000-350-ДБ-Державний бюджет України");
const QString kKyivBudget = QStringLiteral("2600000000-6-ПКВМБ-Бюджет міста Києва");
// The same as the budgets dictionary (code page 866) holds it: with the Latin
// letter i in place of the Ukrainian one.
const QString kKyivBudgetStored = QStringLiteral("2600000000-6-ПКВМБ-Бюджет мiста Києва");
// The label leaves out the kind: 2600000000-6-ПКВМБ-Бюджет мiста Києва is stored,
// 2600000000-6-Бюджет мiста Києва is shown. The spelling is the dictionary's, with the Latin i.
const QString kKyivLabel = QStringLiteral("2600000000-6-Бюджет мiста Києва");

// The settings of the institution, with lines that no key of the program
// names; the rest of the demo folder is built around it.
QByteArray settingsFile()
{
    // The comment line, the doubled quotes, the spaces around cxRiv and the unknown OldKey are
    // what a careless save would lose; the closing test expects every one of these bytes back.
    const QString text = QStringLiteral("; налаштування установи\r\n"
                                        "[DBConnection]\r\n"
                                        "NameR=\"ДУ \"\"Центр\"\"\"\r\n"
                                        "BUDG=%1\r\n"
                                        "  cxRiv = 3 \r\n"
                                        "OnYear=2025\r\n"
                                        "OldKey=kept as it is\r\n"
                                        "\r\n"
                                        "[TasksBefore]\r\n"
                                        "PackingDBs=0\r\n")
                             .arg(kStateBudget);
    return qz::encode(qz::CodePage::Cp1251, text);
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(folder.file(QStringLiteral("VE2Vuv.ini")), settingsFile());
        fixtures::buildDemoFolder(folder.path());
        dm = std::make_unique<Tdm>(ProgramFolders{folder.path(), folder.file(QStringLiteral("NDI"))});
        dm->settings = ReadSettings(dm->IniFileName);
        window = std::make_unique<TfrmMainForm>(*dm);
    }

    // The budgets of the demo folder, the one of the settings current.
    void loadBudgets()
    {
        // Order matters: RefreshMem() fills the cache over the open connections,
        // ChooseBudgetFromSettings() picks a row from that cache, and showCurrentBudget() then
        // puts it on the label. A failed ASSERT leaves only this helper; the calling test goes on.
        dm->ADOConnection1.open();
        dm->ADOConnection2.open();
        ASSERT_TRUE(RefreshMem(dm->qrSelBudg, dm->dxMemR_ZPBudg));
        ASSERT_TRUE(ChooseBudgetFromSettings(*dm));
        window->showCurrentBudget();
    }

    // One budget row with the kind and KPOL given, as the cache holds it.
    void setBudget(const QString &vidB, const QVariant &kpol)
    {
        using data::MemFieldKind;
        dm->dxMemR_ZPBudg.replaceContent({{QStringLiteral("CODE"), MemFieldKind::Text, 10},
                                          {QStringLiteral("KVK"), MemFieldKind::Integer, 0},
                                          {QStringLiteral("KPOL"), MemFieldKind::Integer, 0},
                                          {QStringLiteral("NAME"), MemFieldKind::Text, 63},
                                          {QStringLiteral("VIDB"), MemFieldKind::Text, 5}},
                                         {{QStringLiteral("2600000000"), 6, kpol, QStringLiteral("Бюджет міста Києва"),
                                           vidB}});
        // The kind is also kept in the settings, so both places must agree.
        dm->settings.BudgetVidB = vidB;
    }

    QString iniPath() const { return dm->IniFileName; }

    // Finds a control by object name; a wrong name is reported here with that name, but the test
    // goes on with a null pointer unless the caller checks.
    template <typename T>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    RecordingMessages messages;
    TempFolder folder;
    // Declared before the window, which is built with a reference to it, so that the window is
    // destroyed first.
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmMainForm> window;
};

TEST_F(MainFormTest, EveryButtonOfItsTableIsBuiltWithItsNameCaptionAndCommand)
{
    const QStringList commands = window->commandNames();
    for (const TfrmMainForm::ButtonSpec &spec : TfrmMainForm::buttonTable()) {
        SCOPED_TRACE(spec.name);
        auto *button = child<QPushButton>(spec.name);
        ASSERT_NE(button, nullptr);
        // spec.control is a pointer to member: the member for this row must be the very button
        // found by name.
        EXPECT_EQ(button, window.get()->*spec.control);
        EXPECT_EQ(button->text(), QString::fromUtf8(spec.caption));
        EXPECT_EQ(button->geometry(), QRect(spec.left, spec.top, spec.width, spec.height));
        if (spec.command) {
            EXPECT_TRUE(commands.contains(QLatin1String(spec.command)));
        }
    }
}

TEST_F(MainFormTest, EveryMenuItemOfItsTableStandsInItsMenuInOrder)
{
    const QStringList commands = window->commandNames();
    // The next position expected in each menu, starting at 0. Rows of different menus may be mixed
    // in the table: each row advances only its own menu's counter, so the third row of a menu is
    // compared with its action 2.
    std::map<QMenu *, qsizetype> next;
    for (const TfrmMainForm::MenuItemSpec &spec : TfrmMainForm::menuItemTable()) {
        SCOPED_TRACE(spec.name);
        QMenu *menu = window.get()->*spec.menu;
        ASSERT_NE(menu, nullptr);
        const QList<QAction *> actions = menu->actions();
        const qsizetype at = next[menu]++;
        // Stops before actions[at] would read past a menu that has fewer items than the table.
        ASSERT_LT(at, actions.size());
        EXPECT_EQ(actions[at]->objectName(), QLatin1String(spec.name));
        EXPECT_EQ(actions[at]->text(), QString::fromUtf8(spec.caption));
        EXPECT_EQ(actions[at]->statusTip(), QString::fromUtf8(spec.hint));
        EXPECT_TRUE(commands.contains(QLatin1String(spec.command)));
    }
    // The counters now hold the rows per menu; an equal size means that no menu has items beyond
    // the table.
    for (const auto &[menu, count] : next) {
        EXPECT_EQ(menu->actions().size(), count) << menu->objectName().toStdString();
    }
}

TEST_F(MainFormTest, ShowsTheProgramFolderTheBudgetAndTheVersion)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ларимена (QZ)"));
    loadBudgets();
    EXPECT_EQ(child<QLabel>("cxBudget")->text(), QStringLiteral("9900000000-350-Державний бюджет України"));
    EXPECT_TRUE(child<QLabel>("cxBudget")->wordWrap());
    EXPECT_FALSE(child<QToolButton>("dxfPictureButton1")->icon().isNull());

    auto *edDir1 = child<QLineEdit>("edDir1");
    EXPECT_EQ(edDir1->text(), QDir::toNativeSeparators(folder.path()));
    EXPECT_TRUE(edDir1->isReadOnly());

    // Right-aligned and sized to its text, it ends where the button above it ends.
    auto *version = child<QLabel>("LabelVersion");
    EXPECT_EQ(version->text(), VersionLabelText());
    EXPECT_TRUE(VersionLabelText().startsWith(QStringLiteral("версія ")));
    EXPECT_EQ(version->geometry().right(), child<QPushButton>("cxButtonVersions")->geometry().right());
    EXPECT_TRUE(version->font().bold());
}

// The kind alone decides: ДБ is stopped with a message before the command runs, ПКВМБ and ТКВМБ
// let it run.
TEST_F(MainFormTest, OrdersOpenOnlyForALocalBudget)
{
    struct Case {
        const char *name;
        const char *vidB;
        QStringList shown;
        int opened;
    };
    const Case cases[] = {
        {"a state budget gets the message",
         "ДБ",
         {QStringLiteral("message: Меню \"Розпорядження\" працює тільки для місцевих бюджетів!")},
         0},
        {"a budget of programme codes opens the register", "ПКВМБ", {}, 1},
        {"a budget of functional codes opens the register", "ТКВМБ", {}, 1},
    };
    int opened = 0;
    window->setCommand(QStringLiteral("ShowR_Order"), [&] { ++opened; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        opened = 0;
        setBudget(QString::fromUtf8(c.vidB), 350021);
        child<QPushButton>("cxButton9")->click();
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(opened, c.opened);
    }
}

// KPOL 0, 1 and empty bring up the question and the answer decides; 350021 opens the register
// directly.
TEST_F(MainFormTest, PaymentDocumentsAskFirstWhenTheBudgetHasNoSpendingUnitCode)
{
    const QString question = QStringLiteral(
        "question: В меню \"Довідники->Бюджети\" перевірте та при необхідності виправте значеннея коду "
        "розпорядника(КПОЛ)\rвідповідно до Єдиного реєстру розпорядників та одержувачів бюджетних коштів !\r\r"
        "Продовжити роботу в меню Платіжні документи ?");
    struct Case {
        const char *name;
        QVariant kpol;
        std::optional<bool> answer; // none: no question expected
        int opened;
    };
    const Case cases[] = {
        {"KPOL 1, No leaves the window as it was", 1, false, 0},
        {"KPOL 1, Yes opens the register", 1, true, 1},
        {"KPOL 0 asks", 0, true, 1},
        {"an empty KPOL counts as 0", QVariant(), false, 0},
        {"a spending unit's code opens at once", 350021, std::nullopt, 1},
    };
    int opened = 0;
    window->setCommand(QStringLiteral("ShowR_Docum"), [&] { ++opened; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        // An answer left over from the case before would be taken by the wrong question.
        messages.answers.clear();
        opened = 0;
        setBudget(QStringLiteral("ДБ"), c.kpol);
        // No answer is queued where no question is expected; if one came, it would be recorded and
        // fail the check below.
        if (c.answer)
            messages.answers.push_back(*c.answer);
        child<QPushButton>("cxButton3")->click();
        EXPECT_EQ(messages.shown, c.answer ? QStringList{question} : QStringList{});
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(MainFormTest, DictionariesMenuFollowsTheLevelOfOpenAllocations)
{
    struct Case {
        const char *cxRiv;
        const char *fourthItem;
        bool fifthVisible;
    };
    // Level 1 renames the fourth item and hides the fifth; 3 and an empty value give the same
    // menu.
    const Case cases[] = {
        {"1", "Рахунки відкритих асигнувань", false},
        {"3", "Рахунки (розподіл-дебет)", true},
        {"", "Рахунки (розподіл-дебет)", true},
    };
    // The menu position is compared in screen coordinates, so the window is shown first, away from
    // the left edge.
    window->move(40, 0);
    window->show();
    auto *button = child<QPushButton>("cxButton4");
    auto *menu = child<QMenu>("pmDictionaries");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cxRiv);
        dm->settings.cxRiv = QString::fromUtf8(c.cxRiv);
        button->click();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        EXPECT_EQ(menu->actions()[3]->text(), QString::fromUtf8(c.fourthItem));
        EXPECT_EQ(menu->actions()[4]->isVisible(), c.fifthVisible);
        // Closed again so that the next click opens it afresh with the next level.
        menu->hide();
    }
}

TEST_F(MainFormTest, ACommandNotBuiltLeavesItsControlDisabledUntilItIsGiven)
{
    // Only the window's own controls and the drop-downs work from the start.
    QStringList enabled;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if ((qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget)) && widget->isEnabled())
            enabled << widget->objectName();
    // findChildren() returns the order of the object tree, so the names are sorted to compare with
    // a fixed list.
    enabled.sort();
    EXPECT_EQ(enabled,
              QStringList({"btNastr", "cxButton10", "cxButton2", "cxButton4", "cxButton8", "cxButtonVersions",
                           "dxfPictureButton1"}));
    // Qt gives each QMenu an action of its own without an object name; such actions are no menu
    // items of the table and are skipped.
    for (QAction *item : window->findChildren<QAction *>())
        if (!item->objectName().isEmpty()) {
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        }

    struct Case {
        const char *command;
        const char *control;
    };
    const Case cases[] = {
        {"ShowR_Distrib", "cxButton1"},
        {"ShowClear", "N6"},
        {"ShowKoshtHlp", "N19"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        const QString command = QString::fromUtf8(c.command);
        QObject *control = window->findChild<QObject *>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr);
        int ran = 0;
        window->setCommand(command, [&] { ++ran; });
        // QWidget and QAction share only QObject, but both have an enabled property, so one check
        // serves both.
        EXPECT_TRUE(control->property("enabled").toBool());
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            button->click();
        } else {
            qobject_cast<QAction *>(control)->trigger();
        }
        EXPECT_EQ(ran, 1);

        window->setCommand(command, nullptr);
        EXPECT_FALSE(control->property("enabled").toBool());
    }
    // An unknown command name throws, so a misspelt one cannot pass unnoticed.
    EXPECT_THROW(window->setCommand(QStringLiteral("ShowNothing"), [] {}), qz::Error);
}

// Fault: the files a command's windows read stayed mapped after they closed.
TEST_F(MainFormTest, ACommandsWindowsLetGoOfTheFilesTheyReadAndTheDictionariesStay)
{
    loadBudgets();
    const int budgets = dm->dxMemR_ZPBudg.rowCount();
    ASSERT_GT(budgets, 0);
    const QString budgetsFile = folder.file(QStringLiteral("NDI/Budget.dbf"));
    // The command reads the budgets file through the shared query into a second cache. The file
    // must be mapped while it runs, which proves that the later check is not true merely because
    // nothing was read.
    window->setCommand(QStringLiteral("ShowR_Distrib"), [&] {
        ASSERT_TRUE(RefreshMem(dm->qrSelBudg, dm->dxMemR_DR));
        EXPECT_TRUE(testsupport::isMapped(budgetsFile));
        dm->dxMemR_DR.close();
    });

    child<QPushButton>("cxButton1")->click();

    EXPECT_FALSE(testsupport::isMapped(budgetsFile));
    // Letting go of the file must not empty the dictionary cache that the window goes on using.
    EXPECT_EQ(dm->dxMemR_ZPBudg.rowCount(), budgets);
}

TEST_F(MainFormTest, AFailingCommandShowsItsErrorOnceAndTheWindowStays)
{
    window->show();
    // The throw must be caught around the command: Qt does not carry exceptions through signal and
    // slot delivery.
    window->setCommand(QStringLiteral("ShowR_Distrib"),
                       [] { throw qz::Error(QStringLiteral("Файл VDD.dbf зайнятий іншою програмою")); });
    child<QPushButton>("cxButton1")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Файл VDD.dbf зайнятий іншою програмою")});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainFormTest, ClosingClosesTheConnectionsAndKeepsThePlacementWithTheSettings)
{
    loadBudgets();
    // bind() names the file that keeps the placement; here and for the second window it comes
    // before show().
    window->FormStorage1.bind(iniPath());
    window->show();
    window->move(70, 60);
    // Read back rather than assumed: move() places the window with its frame, while geometry()
    // leaves the frame out.
    const QRect placed = window->geometry();

    child<QPushButton>("cxButton2")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(dm->ADOConnection1.isOpen());
    EXPECT_FALSE(dm->ADOConnection2.isOpen());

    // Every line of the settings stays as it was; the placement follows them.
    const QByteArray written = readFile(iniPath());
    EXPECT_TRUE(written.startsWith(settingsFile())) << written.toStdString();
    // After the original bytes comes a new section for this window, so the placement was appended
    // and not merged into an existing one.
    EXPECT_TRUE(written.mid(settingsFile().size()).startsWith("[TfrmMainForm]\r\n")) << written.toStdString();

    TfrmMainForm next(*dm);
    next.FormStorage1.bind(iniPath());
    next.show();
    EXPECT_EQ(next.geometry(), placed);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST_F(MainFormTest, HelpOpensTheHelpFileOfTheProgramFolder)
{
    struct Case {
        const char *name;
        const char *file; // nullptr: none
        bool opens;
        QStringList shown;
        bool asked;
    };
    const QString notFound = QStringLiteral("message: Файл help.chm не знайдено!\rПеревірте його існування в папці ")
        + QDir::toNativeSeparators(folder.path());
    // The order counts: HELP.CHM is written in the second case and stays in the folder, so the
    // case without a file has to come first.
    const Case cases[] = {
        {"a missing file is named", nullptr, true, {notFound}, false},
        {"the file is found in any letter case", "HELP.CHM", true, {}, true},
        {"a file nothing opens is named",
         "HELP.CHM",
         false,
         {QStringLiteral("error: Не вдалося відкрити файл ")
          + QDir::toNativeSeparators(folder.file(QStringLiteral("HELP.CHM")))
          + QStringLiteral(": немає програми для його перегляду")},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        if (c.file)
            writeFile(folder.file(QString::fromUtf8(c.file)), "ITSF");
        // A new opener for each case, so asked starts empty and opens sets what it answers.
        testsupport::RecordingOpener opener;
        opener.opens = c.opens;
        child<QToolButton>("dxfPictureButton1")->click();
        EXPECT_EQ(messages.shown, c.shown);
        if (c.asked) {
            EXPECT_EQ(opener.asked, std::vector<QUrl>{QUrl::fromLocalFile(folder.file(QString::fromUtf8(c.file)))});
        } else {
            EXPECT_TRUE(opener.asked.empty());
        }
    }
}

TEST_F(MainFormTest, ABudgetLoadedWithOtherSettingsBecomesTheCurrentOne)
{
    struct Case {
        const char *name;
        std::optional<QString> loaded;
        QString label;
        QString stored;
    };
    const Case cases[] = {
        {"settings saved without another file keep the budget", std::nullopt,
         QStringLiteral("9900000000-350-Державний бюджет України"), kStateBudget},
        {"a budget of another file is applied and stored", kKyivBudget, kKyivLabel, kKyivBudgetStored},
    };
    loadBudgets();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        // Takes the place of the settings window. No value means that no other settings file was
        // loaded; a value is the budget named in that file, which the main window must make
        // current.
        window->showSettings = [&](Settings &, const ProgramFolders &) {
            ++shown;
            return c.loaded;
        };
        child<QPushButton>("btNastr")->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(child<QLabel>("cxBudget")->text(), c.label);
        // Read from disk again, so this sees what was saved. kKyivBudget goes in with the
        // Ukrainian letter and comes back with the dictionary's Latin one: the row found is
        // stored, not the text given.
        EXPECT_EQ(ReadSettings(iniPath()).BUDG, c.stored);
    }
    EXPECT_EQ(dm->settings.BudgetVidB, QStringLiteral("ПКВМБ"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST_F(MainFormTest, APickedBudgetBecomesTheCurrentOneAndACancelledPickChangesNothing)
{
    struct Case {
        const char *name;
        bool confirmed;
        QString label;
        QString stored;
    };
    const Case cases[] = {
        {"a cancelled pick", false, QStringLiteral("9900000000-350-Державний бюджет України"), kStateBudget},
        {"a confirmed pick", true, kKyivLabel, kKyivBudgetStored},
    };
    loadBudgets();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the row of the budget in the settings; a cancelled pick has moved
        // the cache to another row.
        ASSERT_TRUE(ChooseBudgetFromSettings(*dm));
        window->setCommand(QStringLiteral("PickBudget"), [&] {
            // The row moves in both cases and only PickConfirmed differs, so the cancelled case
            // proves that the window goes by the flag.
            dm->dxMemR_ZPBudg.locate({QStringLiteral("CODE")}, {QStringLiteral("2600000000")});
            dm->PickConfirmed = c.confirmed ? 1 : 0;
        });
        child<QPushButton>("btSelectBudget")->click();
        EXPECT_EQ(child<QLabel>("cxBudget")->text(), c.label);
        EXPECT_EQ(ReadSettings(iniPath()).BUDG, c.stored);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

} // namespace
