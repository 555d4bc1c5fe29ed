/*
 * Tests the accounts dictionary from its table up to its window. The fixture writes a fresh
 * Accounts.dbf for each test, and the tests share one path: rows go into the cache dxMemR_ACC, are
 * changed through GridEngine or a modal window, and are read back from the file. ShowAcc fills the
 * cache itself, whereas tests of PickAccount and of the engine load it first with RefreshMem.
 * Steps for a modal window are queued before the call that opens it. Messages are recorded rather
 * than shown, so their texts and order can be compared.
 */
#include "dictionaryfixture.h"

#include "app/tfrmmainform.h"
#include "common/dataaccess.h"
#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/gridengine.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/datagrid.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

const QString kLocalBudgetBank = QStringLiteral("820172");
const QString kStateTreasuryBank = QStringLiteral("820019");

// An IBAN of `bank` with the account number `number` (19 characters) and right check digits.
QString ibanAt(const QString &bank, const QString &number)
{
    // The check digits are computed over the text with 00 in their place and then put between the
    // country letters and the bank code.
    const QString text = QStringLiteral("UA00") + bank + number;
    return text.left(2) + common::IbanCheckDigits(text) + text.mid(4);
}

// Runs `step` on the modal window once it is open.
void whenAccountModal(std::function<void(QWidget *window)> step)
{
    // Unlike whenOpen, this takes a modal widget of any class, so the step can check by object
    // name which window has opened. A queued step runs once; a second window needs a second call.
    QTimer::singleShot(0, [step] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        step(window);
    });
}

// These constants are initialised from top to bottom when the program starts. The bank codes must
// therefore stay above them, and kLowerCase below kLocal0343, which it is cut from.
const QString kLocal0343 = ibanAt(kLocalBudgetBank, QStringLiteral("0000034310000000001"));
const QString kState0355 = ibanAt(kStateTreasuryBank, QStringLiteral("0000035510000000001"));
const QString kState0311 = ibanAt(kStateTreasuryBank, QStringLiteral("0000031110000000001"));
const QString kLocalNoSuffix = ibanAt(kLocalBudgetBank, QStringLiteral("0000051510000000001"));
const QString kOtherBank = ibanAt(QStringLiteral("300465"), QStringLiteral("0000034310000000001"));
const QString kLowerCase = QStringLiteral("ua") + kLocal0343.mid(2);
const QString kOlder14 = QStringLiteral("35410000000001");
const QString kOlder18 = QStringLiteral("354100000000000001");
// A stored account with a read-only row of the same account.
const QString kSharedIban = ibanAt(kLocalBudgetBank, QStringLiteral("0000034410000000001"));

class AccountsTest : public ::testing::Test {
protected:
    AccountsTest()
    {
        // The table joins the others in the NDI folder, whose path is derived from that of
        // Rsk.dbf. The data module is already open at this point, but its accounts cache has not
        // been loaded, so the table is still in time for the first selection.
        fixtures::FolderBuilder ndi(QFileInfo(folder.ndiFile(QStringLiteral("Rsk.dbf"))).absolutePath());
        const auto row = [](const char *sk, const QString &account, const QString &name, const char *kpk,
                            const char *tag) {
            return fixtures::Row{QLatin1String(sk), account, name, QLatin1String(kpk), QLatin1String(tag)};
        };
        // The masks of ShowAcc let through kLocal0343, kState0355 and both rows of kSharedIban at
        // most; the other rows are there to be left out. The two shared rows differ in their name
        // and in the last field, 0 for the stored one and 1 for the read-only one.
        ndi.addTable(QStringLiteral("Accounts.dbf"), fixtures::AccountsFieldList(),
                     {row("1", kLocal0343, QStringLiteral("Загальний"), "3501010", "0"),
                      row("2", kState0355, QStringLiteral("Державний"), "3501010", "0"),
                      row("2", kState0311, QStringLiteral("Державний 31"), "3501010", "0"),
                      row("1", kLocalNoSuffix, QStringLiteral("Без суфікса"), "3501010", "0"),
                      row("1", kOtherBank, QStringLiteral("Інший банк"), "3501010", "0"),
                      row("1", kLowerCase, QStringLiteral("Малі літери"), "3501010", "0"),
                      row("0", kOlder14, QStringLiteral("Старий"), "0", "0"),
                      row("0", kOlder18, QStringLiteral("Старий довгий"), "0", "0"),
                      row("2", kSharedIban, QStringLiteral("Спільний"), "3501010", "0"),
                      row("2", kSharedIban, QStringLiteral("Спільний (бюджет)"), "3501010", "1")},
                     dbf::kLanguageByte866);
        // These are the values a test starts with; several tests change them before they open the
        // list or pick a programme.
        common::Settings &settings = dm().settings;
        settings.MFOA = kLocalBudgetBank;
        settings.MFOCA = kStateTreasuryBank;
        settings.BudgetVidB = QStringLiteral("ДБ");
    }

    common::Tdm &dm() { return folder.dm(); }
    data::MemTable &cache() { return dm().dxMemR_ACC; }
    QString accountsFile() const { return folder.ndiFile(QStringLiteral("Accounts.dbf")); }

    // The accounts ShowAcc lists, in file order.
    QStringList listed()
    {
        QStringList accounts;
        // A timer object is used instead of a static singleShot because ShowAcc may return without
        // opening a window. The guard is then destroyed unfired on leaving this method, and no
        // late call touches the local accounts.
        QTimer guard; // closes the list once it is open, if it opens
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this, &accounts] {
            if (QWidget *window = QApplication::activeModalWidget()) {
                for (int r = 0; r < cache().rowCount(); ++r)
                    accounts << cache().value(r, u"Account").toString();
                click(window, "bCancel");
            }
        });
        guard.start(0);
        ShowAcc(dm());
        return accounts;
    }

    // Types into the current (pending) row.
    void type(int sk, const QString &account, const QString &name, int kpk)
    {
        // The values go straight into the cache and not through the grid's cells, so in the tests
        // that use this a refusal comes from the engine's add() or ok().
        cache().edit();
        cache().setFieldValue(u"Sk", sk);
        cache().setFieldValue(u"Account", account);
        cache().setFieldValue(u"Naz", name);
        cache().setFieldValue(u"Kpk", kpk);
        cache().post();
    }

    std::vector<RawRecord> recordsOf(const QString &account)
    {
        std::vector<RawRecord> records;
        // The loop runs over a member of a temporary, which stays alive until the loop ends.
        for (const RawRecord &record : readBack(accountsFile()).live) {
            // Fields are padded with blanks in the file, hence the trimming. The comparison heeds
            // case, so an account stored with "ua" would not be found by its "UA" form.
            if (record.at(QStringLiteral("ACCOUNT")).trimmed() == account.toLatin1())
                records.push_back(record);
        }
        return records;
    }

    // Declared before folder, so the recorder exists before the data module is made and outlives
    // it.
    testsupport::RecordingMessages messages;
    DictionaryFolder folder;
};

} // namespace

TEST_F(AccountsTest, ShowAccListsTheRowsOfTheMasksOfTheBudgetKind)
{
    struct Case {
        const char *name;
        QString mfoa;
        QString kind;
        QStringList accounts;
    };
    // With the state budget, accounts of both banks are listed; with the local one, kState0355
    // drops out. A bank code still at its default matches no local account, which leaves the state
    // bank's row alone. The code is used as it stands, so one trailing blank empties the list.
    // kSharedIban appears twice because both of its rows match.
    const Case cases[] = {
        {"state budget", kLocalBudgetBank, "ДБ", {kLocal0343, kState0355, kSharedIban, kSharedIban}},
        {"local budget", kLocalBudgetBank, "ПКВМБ", {kLocal0343, kSharedIban, kSharedIban}},
        {"bank code still at its default", "<невизначено>", "ДБ", {kState0355}},
        {"bank code joined with its blank", kLocalBudgetBank + " ", "ПКВМБ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm().settings.MFOA = c.mfoa;
        dm().settings.BudgetVidB = c.kind;
        // The list is opened anew for each case, after the settings have changed, so the masks
        // must be built at each call.
        EXPECT_EQ(listed(), c.accounts);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(AccountsTest, ShowAccWithoutItsTableSaysSoAndDoesNotOpen)
{
    // The table is removed after the data module has been opened, so its absence has to be noticed
    // by ShowAcc itself.
    ASSERT_TRUE(QFile::remove(accountsFile()));
    EXPECT_EQ(listed(), QStringList{});
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral(
                  "message: Файл Accounts.dbf не знайдено!\nПеревірте його існування в папці ...\\NDI")});
}

TEST_F(AccountsTest, PickAccountListsWhatTheCallerLoadedAndReturnsTheChosenAccount)
{
    // PickAccount lists the cache as it finds it. This plain load applies no masks, so kOlder14,
    // which ShowAcc leaves out, can be chosen.
    ASSERT_TRUE(common::RefreshMem(dm().qrSelACC, cache()));
    whenAccountModal([this](QWidget *window) {
        EXPECT_EQ(window->objectName(), QStringLiteral("TfrmAcc"));
        // The button takes the current row, so the row is located before the click.
        cache().locate({QStringLiteral("Account")}, {kOlder14});
        click(window, "bOK");
    });
    EXPECT_EQ(PickAccount(dm(), kLocal0343), kOlder14) << "an older account is listed when the caller loaded it";
    whenAccountModal([](QWidget *window) { click(window, "bCancel"); });
    // Cancelling gives back the account that was passed in.
    EXPECT_EQ(PickAccount(dm(), kLocal0343), kLocal0343);
}

TEST_F(AccountsTest, ProgrammeEllipsisPicksFromTheClassificationOfTheBudgetKind)
{
    const DictionarySpec spec = AccountsDictionary(dm());
    // The programme column is reached by its position, so a change in the order of the columns has
    // to be followed here.
    const auto &pick = spec.columns[3].editor.pick;
    ASSERT_TRUE(pick);
    QString opened;
    whenAccountModal([&opened](QWidget *window) {
        opened = window->objectName();
        // OK is clicked without a search: the fixture's programme cache holds department 350
        // alone, which leaves 3501010 as the row to take.
        click(window, "bOK");
    });
    EXPECT_EQ(pick(QStringLiteral("1")), std::optional<QVariant>(QStringLiteral("3501010")));
    EXPECT_EQ(opened, QStringLiteral("TfrmKPK"));
    dm().settings.BudgetVidB = QString();
    // The same spec is used after the change, so the budget kind must be read at the moment of the
    // pick and not when the spec is made. No step is queued, as no window is to open.
    EXPECT_EQ(pick(QStringLiteral("1")), std::nullopt) << "no pick for another kind";
}

TEST_F(AccountsTest, AddStoresACheckedRowOnceAndRefusesEmptyAndDuplicateRows)
{
    ASSERT_TRUE(common::RefreshMem(dm().qrSelACC, cache()));
    const DictionarySpec spec = AccountsDictionary(dm());
    GridEngine engine(spec);
    const int loaded = cache().rowCount();
    // The first add() only appends a pending row. The next one checks that row, stores it and
    // appends another.
    ASSERT_TRUE(engine.add());
    const QString account = ibanAt(kLocalBudgetBank, QStringLiteral("3431196001000000001"));
    type(1, account, QStringLiteral("Їдальня і ґанок"), 3501010);
    ASSERT_TRUE(engine.add()) << messages.shown.join(u'|').toStdString();
    EXPECT_FALSE(engine.add()) << "the empty pending row is checked first";
    // One row has been stored and one is pending; the refused add() appended nothing.
    EXPECT_EQ(cache().rowCount(), loaded + 2);
    // The pending row left by the refusal is filled with the account just stored, so ok() meets a
    // duplicate.
    type(1, account, QStringLiteral("Знову"), 3501010);
    EXPECT_FALSE(engine.ok()) << "a pending row keeps the window open";
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("message: Рахунок внесено в довідник рахунків!"),
                           QStringLiteral("error: Не повністю заданий рахунок!"),
                           QStringLiteral("error: Рахунок раніше вже внесено в довідник рахунків !")}));
    // After the refusal the cursor is still on the pending row, and the row keeps its mark.
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Pending);

    const std::vector<RawRecord> stored = recordsOf(account);
    ASSERT_EQ(stored.size(), 1u);
    // Code page 866 has no "і" or "ґ", so the name is expected in the letter forms that
    // ToOemLetters gives.
    EXPECT_EQ(stored[0].at(QStringLiteral("NAZ")).trimmed(),
              cp866(common::ToOemLetters(QStringLiteral("Їдальня і ґанок"))));
    EXPECT_EQ(stored[0].at(QStringLiteral("KPK")).trimmed(), QByteArray("3501010"));
    // Once stored, the row carries 0 in the file and no longer the pending mark.
    EXPECT_EQ(stored[0].at(QStringLiteral("TAG")).trimmed(), QByteArray("0"));
}

TEST_F(AccountsTest, CellChangesCheckTheValueAndWriteOnlyTheStoredRow)
{
    ASSERT_TRUE(common::RefreshMem(dm().qrSelACC, cache()));
    const DictionarySpec spec = AccountsDictionary(dm());
    GridEngine engine(spec);
    // Tag is part of the search because the account alone also matches the read-only row.
    const int shared = cache().find({QStringLiteral("Account"), QStringLiteral("Tag")}, {kSharedIban, 0});
    ASSERT_GE(shared, 0);
    struct Refusal {
        const char *field;
        QVariant value;
        QString message;
    };
    const Refusal refusals[] = {
        {"Kpk", 5, QStringLiteral("Не вказано код програми/функції!")},
        {"Naz", QStringLiteral(" "), QStringLiteral("Не вказано назву рахунка!")},
        {"Account", kLocal0343, QStringLiteral("Рахунок раніше вже внесено в довідник рахунків !")},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.field);
        // A refusal arrives as an exception, so reaching the line after the call means that the
        // value was accepted.
        try {
            engine.beforeCellWrite(shared, QString::fromLatin1(r.field), r.value);
            ADD_FAILURE() << "accepted";
        } catch (const qz::Error &error) {
            EXPECT_EQ(error.message(), r.message);
        }
    }
    // An accepted value is written to the file by this call, with no separate save: "Ґрунт" is
    // read back as "Грунт". The records come in file order, the stored row first and the read-only
    // one second.
    engine.beforeCellWrite(shared, QStringLiteral("Naz"), QStringLiteral("Ґрунт"));
    const std::vector<RawRecord> rows = recordsOf(kSharedIban);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(QStringLiteral("NAZ")).trimmed(), cp866(QStringLiteral("Грунт")));
    EXPECT_EQ(rows[1].at(QStringLiteral("NAZ")).trimmed(), cp866(QStringLiteral("Спільний (бюджет)")))
        << "the read-only row of the same account is left alone";

    // remove() works on the current row, whereas beforeCellWrite was given its row number. The
    // answer to the question must also be set before the call that asks it.
    cache().setCurrentRow(shared);
    messages.answers = {true};
    engine.remove();
    const std::vector<RawRecord> left = recordsOf(kSharedIban);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].at(QStringLiteral("TAG")).trimmed(), QByteArray("1"));
    EXPECT_EQ(messages.shown.last(), QStringLiteral("question: Ви бажаєте вилучити рахунок \n з довідника рахунків ?"));
}

TEST_F(AccountsTest, TypedCellsAreStoredAsTheChecksReadThem)
{
    // An account of the bank whose number begins "35" needs neither a fund
    // nor a programme code.
    const QString account = ibanAt(kLocalBudgetBank, QStringLiteral("0000035110000000007"));
    // The new number begins 343 like the old one, so it suits the Sk 1 that the row keeps.
    const QString changed = ibanAt(kLocalBudgetBank, QStringLiteral("0000034310000000008"));
    // The step may capture locals by reference because it runs inside the ShowAcc call below,
    // while they are still alive.
    whenOpen([&](DictionaryWindow &window) {
        // typeInto writes to the cache's current row, so the row is chosen first.
        cache().setCurrentRow(cache().find({QStringLiteral("Account")}, {kLocal0343}));
        // The emptied code counts as 0 and is refused beside this account. This gives the first
        // message, and 3501010 stays in the file.
        typeInto(window, QStringLiteral("Kpk"), QStringLiteral(""));
        typeInto(window, QStringLiteral("Account"), QStringLiteral("ua") + changed.mid(2));

        window.addRow();
        // The account is typed before the programme code because the check of the code reads the
        // account from the row. Beside this number a blank code passes and becomes 0.
        typeInto(window, QStringLiteral("Account"), QStringLiteral("ua") + account.mid(2));
        typeInto(window, QStringLiteral("Kpk"), QStringLiteral(" "));
        typeInto(window, QStringLiteral("Naz"), QStringLiteral("Каса"));
        EXPECT_EQ(cache().fieldValue(u"Kpk"), QVariant(qint64(0)));
        // OK stores the new row, which gives the second message. ShowAcc returns only after the
        // window has been closed.
        act(window, Action::Ok);
        act(window, Action::Close);
    });
    ShowAcc(dm());
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("error: Не вказано код програми/функції!"),
                           QStringLiteral("message: Рахунок внесено в довідник рахунків!")}));
    const std::vector<RawRecord> changedRows = recordsOf(changed);
    ASSERT_EQ(changedRows.size(), 1u) << "the stored row's account, in capitals";
    EXPECT_EQ(changedRows[0].at(QStringLiteral("KPK")).trimmed(), QByteArray("3501010"))
        << "an emptied programme code is refused as 0";
    const std::vector<RawRecord> added = recordsOf(account);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].at(QStringLiteral("KPK")).trimmed(), QByteArray("0"));
}

TEST_F(AccountsTest, TheFundCodeCellTakesOneDigit)
{
    QString shown;
    whenOpen([&](DictionaryWindow &window) {
        QTableView *view = window.grid()->view();
        const QModelIndex cell = view->model()->index(0, window.grid()->columnIndex(u"Sk"));
        view->setCurrentIndex(cell);
        view->edit(cell);
        // While the cell is being edited, its editor is the widget at that index.
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        // Selecting the old text lets the first accepted key replace it; otherwise the single
        // place would already be taken.
        editor->selectAll();
        // The "x" is refused as no digit, "2" is taken, and "5" no longer fits, so "2" remains.
        QTest::keyClicks(editor, QStringLiteral("x25"));
        // The text is read before Escape, which closes the editor and drops the typed value. Sent
        // to the editor, the key ends the edit and not the window.
        shown = editor->text();
        QTest::keyClick(editor, Qt::Key_Escape);
        act(window, Action::Close);
    });
    ShowAcc(dm());
    EXPECT_EQ(shown, QStringLiteral("2"));
}

TEST_F(AccountsTest, MainWindowItemOpensTheList)
{
    app::TfrmMainForm mainForm(dm());
    testsupport::RecordingGauge gauge;
    // The commands are registered before the menu action is triggered, as the action has to be
    // connected by then.
    registerDictionaryCommands(testsupport::mainWindowSite(dm(), gauge, mainForm));
    QString opened;
    whenAccountModal([&opened](QWidget *window) {
        opened = window->objectName();
        click(window, "bCancel");
    });
    // trigger() returns once the list has been closed, so the name noted by the queued step is
    // ready for the comparison.
    mainForm.findChild<QAction *>(QStringLiteral("N1"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("TfrmAcc"));
}
