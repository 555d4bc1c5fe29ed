/*
 * Exercises the account dictionary from end to end: typed rows go through the window and the
 * in-memory table to AccDistr.dbf, which is read back to see what was stored. The callback given
 * to whenOpen acts inside the modal window, so it is set before the call that opens the window,
 * and the results are checked after that call returns. Settings, cached rows, the current row and
 * recorded messages are shared by the steps of a test, so later steps build on earlier ones. The
 * remaining tests cover the choice of a payer account, the loading of recipients, the main window
 * item and the demo folder.
 */
#include "dictionaries/dictionaryfixture.h"

#include "app/tfrmmainform.h"
#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/dictionarywindow.h"
#include "distributions/accounts/accdchecks.h"
#include "distributions/accounts/accddictionary.h"
#include "distributions/accounts/payeraccount.h"
#include "distributions/commands.h"
#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "fixtures/identifiers.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QFileInfo>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace distributions;
using namespace dictionarytests;
using dictionaries::DictionaryWindow;
namespace rowtag = dictionaries::rowtag;

namespace {

const QString kBank = QStringLiteral("820172");
const QString kOtherBank = QStringLiteral("300001");
const QString kStateBudget = QStringLiteral("9900000000-350-ДБ-Державний бюджет");

QString bankIban(const QString &mfo, const char *balance, const char *rest)
{
    return fixtures::ibanOf(mfo, fixtures::accountWithKey(mfo, QLatin1String(balance), QLatin1String(rest)));
}

// The four accounts have different endings, so a search by account can match only the row that is
// meant.
const QString kGeneral = bankIban(kBank, "3411", "1000350021001");
const QString kSpecial = bankIban(kBank, "3412", "1000350021002");
const QString kAdded = bankIban(kBank, "3411", "1000350021009");
const QString kRenamed = bankIban(kBank, "3412", "1000350021008");

// Character fields of a DBF table are padded with spaces, so the value is trimmed before it is
// compared. The bytes stay in the code page of the file, which is why names are compared through
// cp866.
QByteArray field(const RawRecord &record, const char *name)
{
    return record.at(QLatin1String(name)).trimmed();
}

// NDI of the dictionary tests with the accounts of open allocations of the
// general and the special fund, one expenditure account and, in
// AccDisKr.dbf, recipients' accounts in IBAN form only.
class AccDTest : public ::testing::Test {
protected:
    AccDTest()
    {
        // Rsk.dbf serves only to find the NDI folder; the tables below are added beside it.
        fixtures::FolderBuilder ndi(QFileInfo(folder.ndiFile(QStringLiteral("Rsk.dbf"))).absolutePath());
        ndi.addTable(QStringLiteral("AccDistr.dbf"), fixtures::AccDistrFieldList(),
                     {{QStringLiteral("1"), kGeneral, QStringLiteral("3501010"), QStringLiteral("Загальний"),
                       QStringLiteral("0")},
                      {QStringLiteral("2"), kSpecial, QStringLiteral("3501010"), QStringLiteral("Спецфонд"),
                       QStringLiteral("0")}},
                     dbf::kLanguageByte866);
        ndi.addTable(QStringLiteral("Accounts.dbf"), fixtures::AccountsFieldList(),
                     {{QStringLiteral("1"), kGeneral, QStringLiteral("Видатки"), QStringLiteral("3501010"),
                       QStringLiteral("0")}},
                     dbf::kLanguageByte866);
        // Each row has its own kpol, so a list of these codes tells exactly which rows were
        // loaded. The bank column is kBank in every row, even where the IBAN belongs to another
        // bank.
        const auto recipient = [](const char *sk, const QString &account, const char *kpk, const char *kpol) {
            return fixtures::Row{QLatin1String(sk),
                                 QStringLiteral("26"),
                                 QStringLiteral("1"),
                                 kBank,
                                 account,
                                 QLatin1String(kpol),
                                 QLatin1String(kpk),
                                 QLatin1String(kpol),
                                 QStringLiteral("43918450"),
                                 QStringLiteral("0")};
        };
        // Each row differs from the first in something that may keep it out: the balance account,
        // the fund, the programme 3601010, or the bank inside the IBAN. Codes 360011 and 350026
        // are expected in no result of these tests.
        ndi.addTable(QStringLiteral("AccDisKr.dbf"), fixtures::AccDisKrFieldList(),
                     {recipient("1", bankIban(kBank, "3511", "1000350022001"), "3501010", "350022"),
                      recipient("1", bankIban(kBank, "3121", "1000350023001"), "3501010", "350023"),
                      recipient("2", bankIban(kBank, "3521", "1000350022002"), "3501010", "350024"),
                      recipient("1", bankIban(kBank, "3531", "1000350022003"), "3501010", "350025"),
                      recipient("1", bankIban(kBank, "3511", "1000360011001"), "3601010", "360011"),
                      recipient("1", bankIban(kOtherBank, "3511", "1000350022004"), "3501010", "350026")},
                     dbf::kLanguageByte866);
        // Level 2 of the state budget is the starting point, where a known programme code is
        // required. Tests that need another level or budget kind change the setting before they
        // open the window or load accounts.
        common::Settings &settings = dm().settings;
        settings.MFOA = kBank;
        settings.MFOCA = QStringLiteral("899998");
        settings.BUDG = kStateBudget;
        settings.BudgetVidB = QStringLiteral("ДБ");
        settings.cxRiv = QStringLiteral("2");
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is reported here and the test body still runs.
        EXPECT_TRUE(common::RefreshMem(dm().qrSelAccD, cache()));
    }

    common::Tdm &dm() { return folder.dm(); }
    data::MemTable &cache() { return dm().dxMemAccD; }
    QString accDistrFile() const { return folder.ndiFile(QStringLiteral("AccDistr.dbf")); }

    // A failed ASSERT leaves only this helper, not the test, and the current row then stays where
    // it was.
    void goTo(const QString &account)
    {
        const int row = cache().find({QStringLiteral("Account")}, {account});
        ASSERT_GE(row, 0) << account.toStdString();
        cache().setCurrentRow(row);
    }

    // Fills the pending row the window's "Додати" appended.
    static void typeRow(DictionaryWindow &window, const QString &account, int sk, int kpk, const QString &name)
    {
        typeInto(window, QStringLiteral("Account"), account);
        typeInto(window, QStringLiteral("Sk"), sk);
        typeInto(window, QStringLiteral("Kpk"), kpk);
        typeInto(window, QStringLiteral("Naz"), name);
    }

    // Reads the file and not the cached table, so it proves what was really written. The result is
    // a list so that a test can tell a missing record from one stored twice. The comparison is
    // exact, so an account stored in small letters would not be found.
    std::vector<RawRecord> live(const QString &account)
    {
        std::vector<RawRecord> records;
        for (const RawRecord &record : readBack(accDistrFile()).live) {
            if (field(record, "ACCOUNT") == account.toLatin1())
                records.push_back(record);
        }
        return records;
    }

    // Keeps the order of the loaded rows, so comparing two lists also compares their order.
    QStringList recipientKpols()
    {
        QStringList kpols;
        for (int row = 0; row < dm().dxMemAccKr.rowCount(); ++row)
            kpols << dm().dxMemAccKr.value(row, u"Kpol").toString();
        return kpols;
    }

    // Declared before the folder, so it is there before the folder is built and is destroyed after
    // it.
    testsupport::RecordingMessages messages;
    DictionaryFolder folder;
};

} // namespace

// Adds, changes and removes in three openings of the window on the same files; each opening relies
// on what the one before it stored.
TEST_F(AccDTest, AddChangeAndRemoveWriteOnlyAccDistr)
{
    const QString accounts = folder.ndiFile(QStringLiteral("Accounts.dbf"));
    // The bytes are taken before the first change and compared at the very end, so any write to
    // this table during the three openings would show.
    const QByteArray expenditure = testsupport::readFile(accounts);

    whenOpen([&](DictionaryWindow &window) {
        window.addRow();
        // The country letters are typed small on purpose; the stored account is looked up in
        // capitals below.
        typeRow(window, QStringLiteral("ua") + kAdded.mid(2), 1, 3501010, QStringLiteral("Інший рахунок"));
        window.addRow();
        typeRow(window, kGeneral, 1, 3501010, QStringLiteral("Двійник"));
        act(window, Action::Ok);
    });
    ShowAccD(dm());
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("message: Запис внесено в довідник !"),
                           QStringLiteral("error: Рахунок раніше вже внесено в довідник рахунків !")}))
        << "OK closes the window after the duplicate";
    std::vector<RawRecord> added = live(kAdded);
    ASSERT_EQ(added.size(), 1u) << "stored once, in capitals";
    // Code page 866 has no Ukrainian І, so the Latin letter of the same shape takes its place in
    // the file.
    EXPECT_EQ(field(added[0], "NAZ"), cp866(QStringLiteral("Iнший рахунок"))) << "І stored as Latin I";
    EXPECT_EQ(field(added[0], "SK"), QByteArray("1"));
    EXPECT_EQ(field(added[0], "KPK"), QByteArray("3501010"));
    EXPECT_EQ(field(added[0], "TAG"), QByteArray("0"));
    EXPECT_EQ(live(kGeneral).size(), 1u) << "the duplicate is not stored";

    // Cleared so that the next comparison sees only the messages of the second opening.
    messages.shown.clear();
    whenOpen([&](DictionaryWindow &window) {
        goTo(kSpecial);
        typeInto(window, QStringLiteral("Account"), kRenamed);
        // Another copy of the program names the row meanwhile.
        dm().ADOConnection1.execute(QStringLiteral(R"(UPDATE "AccDistr.dbf" SET NAZ='Фонд 2' WHERE TAG=0 AND SK=2)"));
        typeInto(window, QStringLiteral("Naz"), QStringLiteral(" "));
        EXPECT_EQ(cache().fieldValue(u"Naz").toString(), QStringLiteral("Спецфонд")) << "an emptied name is kept";
        // An unknown programme code: the message is shown and the file must keep 3501010.
        typeInto(window, QStringLiteral("Kpk"), 9999999);
        act(window, Action::Close);
    });
    ShowAccD(dm());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: \nНе вірний код програмної класифікації!")});
    EXPECT_TRUE(live(kSpecial).empty());
    const std::vector<RawRecord> renamed = live(kRenamed);
    ASSERT_EQ(renamed.size(), 1u) << "the stored account found by its old value";
    EXPECT_EQ(field(renamed[0], "NAZ"), cp866(QStringLiteral("Фонд 2"))) << "an emptied name writes nothing";
    EXPECT_EQ(field(renamed[0], "KPK"), QByteArray("3501010"));

    messages.shown.clear();
    // The answer to the question that deleteRow asks; true agrees to the removal.
    messages.answers = {true};
    whenOpen([&](DictionaryWindow &window) {
        goTo(kRenamed);
        window.deleteRow();
        EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Deleted) << "shown removed until the next reload";
        act(window, Action::Close);
    });
    ShowAccD(dm());
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("question: Ви бажаєте вилучити рахунок \n з довідника рахунків ?")});
    EXPECT_TRUE(live(kRenamed).empty());
    const std::vector<RawRecord> deleted = readBack(accDistrFile()).deleted;
    // One deleted record in the whole file also shows that the earlier change of account left no
    // deleted record behind.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(field(deleted[0], "ACCOUNT"), kRenamed.toLatin1());
    EXPECT_EQ(field(deleted[0], "TAG"), QByteArray("3")) << "marked removed before the deletion mark";

    EXPECT_EQ(testsupport::readFile(accounts), expenditure);
}

// The typed 9011 must reach the file as 9011, its control digit and 3501010, 12 characters in all.
// Level 1 is set before the window opens, since both the hint in the status bar and the completion
// are expected for it.
TEST_F(AccDTest, AtLevel1OfTheStateBudgetAShortAccountIsStoredCompleted)
{
    dm().settings.cxRiv = QStringLiteral("1");
    const QString completed = fixtures::accountWithKey(kBank, QStringLiteral("9011"), QStringLiteral("3501010"));
    QString status;
    whenOpen([&](DictionaryWindow &window) {
        // Copied while the window is open and compared after it has closed.
        status = window.findChild<QStatusBar *>()->currentMessage();
        window.addRow();
        typeRow(window, QStringLiteral("9011"), 1, 3501010, QStringLiteral("Коротко"));
        act(window, Action::Ok);
    });
    ShowAccD(dm());
    EXPECT_EQ(status, QStringLiteral("Достатньо заповнити балансовий рахунок!!!"));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Запис внесено в довідник !")});
    EXPECT_EQ(live(completed).size(), 1u);
    // The cached row must carry the completed account as well and count as stored, not as pending.
    EXPECT_GE(cache().find({QStringLiteral("Account"), QStringLiteral("Tag")}, {completed, rowtag::Stored}), 0);
}

// All cases share one folder and one cache, so their order matters: Enter on the pending row comes
// before the case in which OK stores the same account.
TEST_F(AccDTest, SelectAccDGivesOnlyAConfirmedStoredRow)
{
    struct Case {
        const char *name;
        Action action;
        QString pending; // a row typed and not stored, chosen instead of the
                         // special fund's
        QString expected;
        int confirmed;
    };
    // Not an account at all, so it can come back only if the call returns its own argument.
    const QString current = QStringLiteral("поточний");
    const QString storable = kAdded;
    const Case cases[] = {
        {"OK", Action::Ok, {}, kSpecial, 1},
        {"Enter", Action::Enter, {}, kSpecial, 1},
        {"double click", Action::DoubleClick, {}, kSpecial, 1},
        {"Закрити", Action::Close, {}, current, 0},
        {"Esc", Action::Escape, {}, current, 0},
        {"OK on a pending row that cannot be stored", Action::Ok, QStringLiteral("12"), current, 0},
        {"Enter on a pending row", Action::Enter, storable, current, 0},
        {"OK on a pending row that is stored", Action::Ok, storable, storable, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set to the opposite of the expected value, so a call that leaves it alone fails: a case
        // expecting 1 starts from 0.
        dm().PickConfirmed = 1 - c.confirmed;
        if (!c.pending.isEmpty()) {
            // The row is put straight into the cache, past the checks of the window, so even the
            // account "12" can be waiting as pending when the window opens.
            cache().append();
            cache().setFieldValue(u"Sk", 1);
            cache().setFieldValue(u"Account", c.pending);
            cache().setFieldValue(u"Kpk", 3501010);
            cache().setFieldValue(u"Tag", rowtag::Pending);
            cache().post();
        } else {
            goTo(kSpecial);
        }
        // Starts as true although false is expected, so the case also fails if the callback never
        // runs.
        bool toolBar = true;
        whenOpen([&](DictionaryWindow &window) {
            toolBar = window.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->isVisible();
            act(window, c.action);
        });
        EXPECT_EQ(SelectAccD(dm(), current), c.expected);
        EXPECT_EQ(dm().PickConfirmed, c.confirmed);
        EXPECT_FALSE(toolBar);
        EXPECT_EQ(modalList(), nullptr) << "the window closed";
    }
    // Two cases offered this account as a pending row, and the file must still hold it once.
    EXPECT_EQ(live(storable).size(), 1u);
}

// Recipients are loaded for the general fund first, so the test can tell a list left alone from
// one loaded again for the special fund.
TEST_F(AccDTest, ChoosingThePayerAccountFollowsOnlyAConfirmedChange)
{
    ASSERT_TRUE(loadRecipientAccounts(dm(), 1, 3501010));
    const QStringList general = recipientKpols();
    const PayerAccount current{kGeneral, QStringLiteral("1-Загальний фонд")};

    for (const Action cancel : {Action::Close, Action::Escape}) {
        SCOPED_TRACE(nameOf(cancel));
        // The row is set back to the general account for each way of cancelling. The callback then
        // moves to the special one, so a choice that followed the current row without confirmation
        // would be noticed.
        goTo(kGeneral);
        whenOpen([&](DictionaryWindow &window) {
            goTo(kSpecial);
            act(window, cancel);
        });
        const PayerAccount kept = choosePayerAccount(dm(), current);
        EXPECT_EQ(kept.account, current.account);
        EXPECT_EQ(kept.fundText, current.fundText);
        EXPECT_EQ(recipientKpols(), general);
    }

    goTo(kSpecial);
    whenOpen([&](DictionaryWindow &window) { act(window, Action::Ok); });
    const PayerAccount chosen = choosePayerAccount(dm(), current);
    EXPECT_EQ(chosen.account, kSpecial);
    EXPECT_EQ(chosen.fundText, QStringLiteral("2-Спецiальний фонд")) << "the name with Latin i, as the table holds it";
    // Only the recipient with code 350024 belongs to fund 2, so this list shows that the reload
    // used the fund of the chosen account.
    EXPECT_EQ(recipientKpols(), QStringList{QStringLiteral("350024")});

    // The list is emptied so that a reload would be visible: choosing the special account again
    // must leave 0 rows. The current row is not set here; it is still expected to be the special
    // account.
    dm().dxMemAccKr.clear();
    whenOpen([&](DictionaryWindow &window) { act(window, Action::Ok); });
    const PayerAccount same = choosePayerAccount(dm(), chosen);
    EXPECT_EQ(same.fundText, chosen.fundText);
    EXPECT_EQ(dm().dxMemAccKr.rowCount(), 0) << "the same account again loads nothing";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(AccDTest, RecipientAccountsInIbanFormAreLoadedByTheMasksOfTheBudgetKind)
{
    struct Case {
        const char *kind;
        qint64 sk;
        QStringList kpols;
    };
    // For fund 1 the state budget takes balance accounts 3511 and 3121, while ПКВМБ takes 3121 and
    // 3531, so 350023 is in both lists. For fund 2 the state budget takes 3521.
    const Case cases[] = {
        {"ДБ", 1, {QStringLiteral("350022"), QStringLiteral("350023")}},
        {"ДБ", 2, {QStringLiteral("350024")}},
        {"ПКВМБ", 1, {QStringLiteral("350023"), QStringLiteral("350025")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " fund " + std::to_string(c.sk));
        // Only the kind changes and the budget text stays that of the state budget, so the
        // different lists come from the kind alone.
        dm().settings.BudgetVidB = QString::fromUtf8(c.kind);
        ASSERT_TRUE(loadRecipientAccounts(dm(), c.sk, 3501010));
        EXPECT_EQ(recipientKpols(), c.kpols);
    }
}

TEST_F(AccDTest, MainWindowItemOpensTheDictionaryWithItsToolBar)
{
    app::TfrmMainForm mainForm(dm());
    testsupport::RecordingGauge gauge;
    registerDistributionCommands(testsupport::mainWindowSite(dm(), gauge, mainForm));
    QString opened;
    bool toolBar = false;
    whenOpen([&](DictionaryWindow &window) {
        opened = window.objectName();
        toolBar = window.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->isVisible();
        act(window, Action::Close);
    });
    QAction *item = mainForm.findChild<QAction *>(QStringLiteral("N7"));
    // A disabled action ignores trigger(), and the window would then never open.
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(opened, QStringLiteral("TfrmAccD"));
    // The same tool bar is hidden when the window is opened to select an account.
    EXPECT_TRUE(toolBar);
}

// Works on the demo folder and its own settings, without the fixture above, to show that the demo
// data has examples of both outcomes of the fund rule and recipients for both budget kinds.
TEST(AccDDemo, TheDemoShowsTheFundRuleAndRecipientsOfEachBudgetKind)
{
    testsupport::RecordingMessages messages;
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(QStringLiteral("NDI"))});
    // The path of the settings file comes from dm, so dm has to exist first; the tables are read
    // only after the connection is open.
    dm.settings = common::ReadSettings(dm.IniFileName);
    dm.ADOConnection1.open();
    ASSERT_TRUE(common::RefreshMem(dm.qrSelAccD, dm.dxMemAccD));

    // Accepts every code, so no row can get a message about an unknown programme and the fund rule
    // is easier to single out.
    const auto any = [](qint64) { return true; };
    const AccDContext context{.networkLevel = dm.settings.cxRiv,
                              .budgetKind = dm.settings.BudgetVidB,
                              .budget = dm.settings.BUDG,
                              .mfoa = dm.settings.MFOA,
                              .mfoca = dm.settings.MFOCA,
                              .hasStateProgramme = any,
                              .hasFunction = any,
                              .hasLocalProgramme = any};
    QStringList withoutFund;
    const data::MemTable &accounts = dm.dxMemAccD;
    for (int row = 0; row < accounts.rowCount(); ++row) {
        if (accounts.value(row, u"Sk").toInt() == 0)
            withoutFund << checkAccDRow(accounts.value(row, u"Account").toString(), 0,
                                        accounts.value(row, u"Kpk").toLongLong(), context);
    }
    // An empty result means the row passed without a fund. Qt treats null and empty strings as
    // equal, so either one is found here.
    EXPECT_TRUE(withoutFund.contains(QString())) << "an account of 3241 needs no fund";
    EXPECT_TRUE(withoutFund.contains(QStringLiteral("\nНе вказано код коштів!"))) << "another one does";

    for (const char *kind : {"ДБ", "ПКВМБ"}) {
        SCOPED_TRACE(kind);
        dm.settings.BudgetVidB = QString::fromUtf8(kind);
        int found = 0;
        for (int row = 0; row < accounts.rowCount(); ++row) {
            if (accounts.value(row, u"Sk").toInt() == 0)
                continue;
            // Fund 1 is asked for whatever fund the row has; the row supplies only the programme
            // code. The counts are added up, so one match among all the accounts is enough for a
            // budget kind.
            ASSERT_TRUE(loadRecipientAccounts(dm, 1, accounts.value(row, u"Kpk").toLongLong()));
            found += dm.dxMemAccKr.rowCount();
        }
        EXPECT_GT(found, 0);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}
