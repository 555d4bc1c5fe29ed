#include "app/tfrmmainform.h"

#include "common/currentbudget.h"
#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memfield.h"
#include "support/recordingmessages.h"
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
const QString kKyivLabel = QStringLiteral("2600000000-6-Бюджет мiста Києва");

// The settings of the institution, with lines that no key of the program
// names; the rest of the demo folder is built around it.
QByteArray settingsFile()
{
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
                                         {{QStringLiteral("2600000000"), 6, kpol,
                                           QStringLiteral("Бюджет міста Києва"), vidB}});
        dm->settings.BudgetVidB = vidB;
    }

    QString iniPath() const { return dm->IniFileName; }

    template <typename T> T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    RecordingMessages messages;
    TempFolder folder;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmMainForm> window;
};

TEST_F(MainFormTest, EveryControlHasItsCaptionAndPlace)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ларимена (QZ)"));
    EXPECT_EQ(window->minimumSize(), QSize(435, 332));
    EXPECT_EQ(window->maximumSize(), QSize(435, 332));

    struct Control {
        const char *name;
        const char *caption; // nullptr: a picture
        int left;
        int top;
    };
    const Control controls[] = {
        {"cxButton10", "Кошториси", 8, 10},
        {"cxButton9", "Розпорядження (МБ)", 8, 41},
        {"cxButton1", "Розподіли", 8, 73},
        {"cxButton3", "Платіжні документи", 8, 105},
        {"cxButton4", "Довідники", 8, 137},
        {"cxButton5", "Пошук документів", 8, 169},
        {"cxButton6", "Експорт документів", 8, 201},
        {"cxButton7", "Документи на МД", 8, 233},
        {"cxButton8", "Сервіс", 8, 265},
        {"cxButton2", "Вихід", 8, 297},
        {"btNastr", "Налаштування", 296, 10},
        {"Label2", "Бюджет:", 210, 80},
        {"cxBudget", "9900000000-350-Державний бюджет України", 210, 97},
        {"btSelectBudget", "...", 410, 97},
        {"dxfPictureButton1", nullptr, 391, 187},
        {"Label1", "Шлях до файлів бази даних:", 210, 221},
        {"cxButtonVersions", "Опис змін", 352, 273},
    };
    loadBudgets();
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = child<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->pos(), QPoint(c.left, c.top));
        if (c.caption) {
            EXPECT_EQ(widget->property("text").toString(), QString::fromUtf8(c.caption));
        }
    }

    EXPECT_EQ(child<QPushButton>("btSelectBudget")->toolTip(), QStringLiteral("Виберіть поточний бюджет з довідника"));
    EXPECT_TRUE(child<QLabel>("cxBudget")->wordWrap());
    EXPECT_FALSE(child<QToolButton>("dxfPictureButton1")->icon().isNull());

    auto *edDir1 = child<QLineEdit>("edDir1");
    EXPECT_EQ(edDir1->pos(), QPoint(210, 240));
    EXPECT_EQ(edDir1->text(), QDir::toNativeSeparators(folder.path()));
    EXPECT_TRUE(edDir1->isReadOnly());
    EXPECT_FALSE(edDir1->hasFrame());

    // Right-aligned and sized to its text, it keeps its right edge.
    auto *version = child<QLabel>("LabelVersion");
    EXPECT_EQ(version->text(), VersionLabelText());
    EXPECT_TRUE(VersionLabelText().startsWith(QStringLiteral("версія ")));
    EXPECT_EQ(version->y(), 312);
    EXPECT_EQ(version->x() + version->width(), 427);
    EXPECT_TRUE(version->font().bold());
}

TEST_F(MainFormTest, MenusHoldTheirItemsInOrder)
{
    struct Item {
        const char *name;
        const char *caption;
        const char *hint;
    };
    struct Menu {
        const char *name;
        std::vector<Item> items;
    };
    const Menu menus[] = {
        {"pmDictionaries",
         {{"N20", "Бюджети", ""},
          {"N4", "Програми (ДБ)", "Програмна класифікація видатків та кредитування державного бюджету (ПКВКДБ)"},
          {"N10", "Функції", ""},
          {"N7", "Рахунки (розподіл-дебет)", ""},
          {"N9", "Рахунки (розподіл-кредит)", ""},
          {"N1", "Рахунки (видатки)", ""},
          {"N8", "Мережа", ""},
          {"N21", "Економічна класифікація", ""},
          {"N22", "Банки", ""},
          {"N23", "Призначення плажежу", ""},
          {"N24", "Отримувачі коштів", ""},
          {"N25", "Фонди", ""},
          {"N11", "Відомства (МБ)", ""},
          {"N29", "Програми (МБ)", "Програмна класифікація видатків та кредитування місцевих бюджетів (ПКВКМБ) "},
          {"N26", "Поновлення довідників", ""}}},
        {"pmService",
         {{"N2", "Стиснути базу документів", ""},
          {"N3", "Стиснути базу довідників користувача", ""},
          {"N5", "Зберегти базу документів в архів", ""},
          {"N6", "Очистити базу даних документів", ""},
          {"miSaveUserDictionariesToArchive", "Зберегти довідники користувача в архів", ""},
          {"N15", "Скопіювати довідники користувача з папки програми минулого року ...", ""}}},
        {"pmPlans",
         {{"N12", "Кошторис та помісячний план", "Форм. розп.показн. кошт. та поміс. планів підвід.установ"},
          {"N13", "Зміни кошторису та помісячного плану за довідками Мінфіну",
           "Формування змін розпису показнинків кошторису та помісячного планів підвідомчих установ за довідками "
           "Мінфіну"},
          {"N14", "Зміни кошторису та помісячного плану за довідками ГРК",
           "Формування змін розпису показників кошторису та помісячного планів підвідомчих установ за довідками "
           "Головних розпорядників коштів"},
          {"N16", "Уточнений кошторис", "Формування уточненого кошторису (з урахуванням змін)"},
          {"N28", "План використання бюджетних коштів ", "Формування плану використання бюджетних коштів"},
          {"N30", "Зміни плану використання бюджетних коштів ",
           "Формування змін до плану використання бюджетних коштів"},
          {"N19", "Призначення програми", "Опис функцій меню \"Кошториси\""}}},
    };
    for (const Menu &m : menus) {
        SCOPED_TRACE(m.name);
        auto *menu = child<QMenu>(m.name);
        ASSERT_NE(menu, nullptr);
        const QList<QAction *> actions = menu->actions();
        ASSERT_EQ(actions.size(), qsizetype(m.items.size()));
        for (size_t i = 0; i < m.items.size(); ++i) {
            SCOPED_TRACE(m.items[i].name);
            EXPECT_EQ(actions[qsizetype(i)]->objectName(), QLatin1String(m.items[i].name));
            EXPECT_EQ(actions[qsizetype(i)]->text(), QString::fromUtf8(m.items[i].caption));
            EXPECT_EQ(actions[qsizetype(i)]->statusTip(), QString::fromUtf8(m.items[i].hint));
        }
    }
}

TEST_F(MainFormTest, OrdersOpenOnlyForALocalBudget)
{
    struct Case {
        const char *name;
        const char *vidB;
        QStringList shown;
        int opened;
    };
    const Case cases[] = {
        {"a state budget gets the message", "ДБ",
         {QStringLiteral("message: Меню \"Розпорядження\" працює тільки для місцевих бюджетів!")}, 0},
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
        messages.answers.clear();
        opened = 0;
        setBudget(QStringLiteral("ДБ"), c.kpol);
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
    const Case cases[] = {
        {"1", "Рахунки відкритих асигнувань", false},
        {"3", "Рахунки (розподіл-дебет)", true},
        {"", "Рахунки (розподіл-дебет)", true},
    };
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
    enabled.sort();
    EXPECT_EQ(enabled, QStringList({"btNastr", "cxButton10", "cxButton2", "cxButton4", "cxButton8",
                                    "cxButtonVersions", "dxfPictureButton1"}));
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
    EXPECT_THROW(window->setCommand(QStringLiteral("ShowNothing"), [] {}), qz::Error);
}

TEST_F(MainFormTest, AFailingCommandShowsItsErrorOnceAndTheWindowStays)
{
    window->show();
    window->setCommand(QStringLiteral("ShowR_Distrib"),
                       [] { throw qz::Error(QStringLiteral("Файл VDD.dbf зайнятий іншою програмою")); });
    child<QPushButton>("cxButton1")->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Файл VDD.dbf зайнятий іншою програмою")});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainFormTest, ClosingClosesTheConnectionsAndKeepsThePlacementWithTheSettings)
{
    loadBudgets();
    window->FormStorage1.bind(iniPath());
    window->show();
    window->move(70, 60);
    const QRect placed = window->geometry();

    child<QPushButton>("cxButton2")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(dm->ADOConnection1.isOpen());
    EXPECT_FALSE(dm->ADOConnection2.isOpen());

    // Every line of the settings stays as it was; the placement follows them.
    const QByteArray written = readFile(iniPath());
    EXPECT_TRUE(written.startsWith(settingsFile())) << written.toStdString();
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
        std::vector<QUrl> asked;
        window->openUrl = [&](const QUrl &url) {
            asked.push_back(url);
            return c.opens;
        };
        child<QToolButton>("dxfPictureButton1")->click();
        EXPECT_EQ(messages.shown, c.shown);
        if (c.asked) {
            EXPECT_EQ(asked, std::vector<QUrl>{QUrl::fromLocalFile(folder.file(QString::fromUtf8(c.file)))});
        } else {
            EXPECT_TRUE(asked.empty());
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
        window->showSettings = [&](Settings &, const ProgramFolders &) {
            ++shown;
            return c.loaded;
        };
        child<QPushButton>("btNastr")->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(child<QLabel>("cxBudget")->text(), c.label);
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
        ASSERT_TRUE(ChooseBudgetFromSettings(*dm));
        window->setCommand(QStringLiteral("PickBudget"), [&] {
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
