/*
 * Checks the dictionary of credit accounts against DBF tables written to a temporary folder: which
 * accounts the mask query lists, how the district offices load by network level, and how edits,
 * additions and deletions reach the table. CreditAccountFolder writes the tables, opens the
 * connection and fills in the settings; the tests then load the cache, act on it through the grid
 * engine or a window, and compare cache, file and messages. Two recipients share one account, so a
 * row is known by account and KPOL together. Settings must be changed before a load, and a row
 * must be current before its cells are changed.
 */
#include "dictionaryfixture.h"

#include "app/tfrmmainform.h"

#include "common/dataaccess.h"
#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "dictionaries/creditaccounts.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/gridengine.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "platform/ui/datagrid.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

const QString kCreditBank = QStringLiteral("820172");
// Expected in two forms: as the message of a thrown qz::Error when a cell change is refused, and
// behind "error: " in the shown messages when ok() refuses a new row.
const QString kDuplicateCredit = QStringLiteral("Рахунок раніше вже внесено в довідник рахунків !");

// Puts the bank's key digit at index 4, the fifth character, so the account must be longer than
// four. The key is worked out from the account as given, with its placeholder 0 still in that
// place.
QString keyedCredit(const QString &account, const QString &bank = kCreditBank)
{
    QString result = account;
    result[4] = common::AccountKey(bank, account).at(0);
    return result;
}

// The check digits are worked out with 00 in their place and then put there. Six digits of bank
// and 19 of number make a body of 25, so the IBAN has 29 characters.
QString creditIban(const QString &number, const QString &bank = kCreditBank)
{
    const QString body = bank + number;
    return QStringLiteral("UA") + common::IbanCheckDigits(QStringLiteral("UA00") + body) + body;
}

const QString kShared = keyedCredit(QStringLiteral("310000000000000012")); // stored for KPOL 100 and 200
const QString kState18 = keyedCredit(QStringLiteral("901000000000000012"));
// Has 14 digits and no key digit of its own put in; none of the mask cases expects it to be
// listed.
const QString kState14 = QStringLiteral("90100000000012");
const QString kStateIban = creditIban(QStringLiteral("0901000000000000012"));
// The same number as kStateIban under another bank. It is stored in the table but expected in no
// list, which shows that the masks look at the bank inside an IBAN.
const QString kOtherBankIban = creditIban(QStringLiteral("0901000000000000012"), QStringLiteral("300001"));
const QString kLocal18 = keyedCredit(QStringLiteral("344000000000000012"));
const QString kLocalIban = creditIban(QStringLiteral("0344000000000000012"));
const QString k32Iban = creditIban(QStringLiteral("0320000000000000012"));
// Unlike k32Iban, this 18-digit account is still listed when the bank is not set up, since it
// carries no bank code that could be compared.
const QString kOlderCredit32 = keyedCredit(QStringLiteral("320000000000000034"));
// The check digits were worked out for the capital form and are kept; only the country letters
// change. The masks are expected to pass this row over.
const QString kLowerCaseIban = QStringLiteral("ua") + creditIban(QStringLiteral("0901000000000000034")).mid(2);

// NDI holds AccDisKr.dbf (the accounts above), Utrv.dbf (regional office 26
// with its districts 1 and 2, regional office 10 with 5) and BNK.dbf.
class CreditAccountFolder {
public:
    CreditAccountFolder()
    {
        fixtures::FolderBuilder folder(m_folder.path());
        // Rows differ only in account, name and KPOL. No two rows have the same KPOL, so a test
        // can find a record in the file by KPOL alone, even after its account has changed.
        const auto row = [](const QString &account, const char *kpol, const char *name) {
            return fixtures::Row{QStringLiteral("1"),
                                 QStringLiteral("26"),
                                 QStringLiteral("1"),
                                 kCreditBank,
                                 account,
                                 QString::fromUtf8(name),
                                 QStringLiteral("1234"),
                                 QString::fromLatin1(kpol),
                                 QStringLiteral("1234567890"),
                                 QStringLiteral("0")};
        };
        // The order of these rows is the order the mask cases expect, so a row moved here must be
        // moved in those lists too.
        folder.addTable(QStringLiteral("NDI/AccDisKr.dbf"), fixtures::AccDisKrFieldList(),
                        {row(kShared, "100", "Перший"), row(kShared, "200", "Другий"), row(kState18, "1", "a"),
                         row(kState14, "2", "b"), row(kStateIban, "3", "c"), row(kOtherBankIban, "4", "d"),
                         row(kLocal18, "5", "e"), row(kLocalIban, "6", "f"), row(k32Iban, "7", "g"),
                         row(kOlderCredit32, "8", "h"), row(kLowerCaseIban, "9", "i")},
                        dbf::kLanguageByte866);
        // A second column of 0 marks a regional office. Office 26 therefore has three rows with
        // its own and office 10 has two, the numbers the office cases count.
        folder.addTable(QStringLiteral("NDI/Utrv.dbf"), fixtures::UtrvFieldList(),
                        {{QStringLiteral("26"), QStringLiteral("0"), {}, {}, {}, {}, QStringLiteral("Київ")},
                         {QStringLiteral("26"), QStringLiteral("1"), {}, {}, {}, {}, QStringLiteral("Район 1")},
                         {QStringLiteral("26"), QStringLiteral("2"), {}, {}, {}, {}, QStringLiteral("Район 2")},
                         {QStringLiteral("10"), QStringLiteral("0"), {}, {}, {}, {}, QStringLiteral("Область")},
                         {QStringLiteral("10"), QStringLiteral("5"), {}, {}, {}, {}, QStringLiteral("Район")}},
                        dbf::kLanguageByte866);
        folder.addTable(QStringLiteral("NDI/BNK.dbf"), fixtures::BnkFieldList(),
                        {{kCreditBank, QStringLiteral("Казначейство"), QStringLiteral("0001")}}, dbf::kLanguageByte866);
        m_dm = std::make_unique<common::Tdm>(
            common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
        m_dm->ADOConnection1.open();
        // Defaults for a state budget at level 3 in regional office 26. The masks and the office
        // load read the settings when they are called, so a test that needs others must set them
        // before that call.
        m_dm->settings.MFOA = kCreditBank;
        m_dm->settings.BudgetVidB = QStringLiteral("ДБ");
        m_dm->settings.cxRiv = QStringLiteral("3");
        m_dm->settings.cxObl = QStringLiteral("2600");
    }

    common::Tdm &dm() { return *m_dm; }
    QString table() const { return m_folder.file(QStringLiteral("NDI/AccDisKr.dbf")); }

    // The accounts the masks list, in table order.
    QStringList listed()
    {
        sql::Query select(&m_dm->ADOConnection1);
        select.setSql(creditAccountSelect());
        setCreditAccountMasks(select, m_dm->settings);
        // Refills the shared cache dxMemAccKr as well as giving the result, and other tests call
        // listed() just for that. A failed load is reported here and the loop below still runs on
        // whatever the cache holds.
        EXPECT_TRUE(common::RefreshMem(select, m_dm->dxMemAccKr));
        QStringList accounts;
        // The walk leaves the cache at its end, so a caller that needs a certain row has to make
        // it current afterwards.
        for (m_dm->dxMemAccKr.first(); !m_dm->dxMemAccKr.isEof(); m_dm->dxMemAccKr.next())
            accounts << m_dm->dxMemAccKr.fieldValue(u"Account").toString().trimmed();
        return accounts;
    }

private:
    // Declared before m_dm and so destroyed after it: the module with its open connection goes
    // first, then the folder holding the tables.
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

struct MaskCase {
    const char *what;
    QString kind;
    QString mfoa;
    QStringList listed;
};

TEST(CreditAccountMasks, ListTheAccountsOfTheBudgetKindAndTheBank)
{
    // kShared stands twice because rows are listed, not distinct accounts. The accounts starting
    // with 31 and 32 belong to both budget kinds, those with 901 only to the state one and those
    // with 344 only to the local one. Without a bank the IBANs drop out and the 18-digit accounts
    // stay.
    const MaskCase cases[] = {
        {"state budget",
         QStringLiteral("ДБ"),
         kCreditBank,
         {kShared, kShared, kState18, kStateIban, k32Iban, kOlderCredit32}},
        {"local budget",
         QStringLiteral("ТКВМБ"),
         kCreditBank,
         {kShared, kShared, kLocal18, kLocalIban, k32Iban, kOlderCredit32}},
        {"bank not set up",
         QStringLiteral("ДБ"),
         QStringLiteral("<невизначено>"),
         {kShared, kShared, kState18, kOlderCredit32}},
    };
    for (const MaskCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that neither settings nor cached rows carry over from the
        // one before.
        CreditAccountFolder folder;
        folder.dm().settings.BudgetVidB = c.kind;
        folder.dm().settings.MFOA = c.mfoa;
        EXPECT_EQ(folder.listed(), c.listed);
    }
}

struct OfficeCase {
    const char *what;
    QString level;
    QString office;
    bool loaded;
    int districts; // rows of dm.dxMemR_Vtrv after the load
    QStringList shown;
};

TEST(CreditAccountOffices, DistrictOfficesAreLoadedByNetworkLevel)
{
    // At level 3 the code 2600 stands for office 26, which gives 3 rows: the office and its
    // districts 1 and 2. At level 2 the code 10 gives 2 rows. The code xx is harmless at level 1,
    // where it is not read as a number, but fails the load at level 2.
    const OfficeCase cases[] = {
        {"level 1 leaves the districts alone", QStringLiteral("1"), QStringLiteral("xx"), true, 0, {}},
        {"level 3, the regional office of the office code", QStringLiteral("3"), QStringLiteral("2600"), true, 3, {}},
        {"level 2, an office code of two characters", QStringLiteral("2"), QStringLiteral("10"), true, 2, {}},
        {"level 2, an office code that is no number",
         QStringLiteral("2"),
         QStringLiteral("xx"),
         false,
         0,
         {QStringLiteral("error: 'xx' is not a valid integer value")}},
    };
    for (const OfficeCase &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RecordingMessages messages;
        CreditAccountFolder folder;
        folder.dm().settings.cxRiv = c.level;
        folder.dm().settings.cxObl = c.office;
        EXPECT_EQ(loadCreditAccountOffices(folder.dm()), c.loaded);
        // Expected in every case, the failing one too: the regional offices are loaded even when
        // the office code cannot be read.
        EXPECT_EQ(folder.dm().dxMemR_Utrv.rowCount(), 2) << "the regional offices";
        EXPECT_EQ(folder.dm().dxMemR_Vtrv.rowCount(), c.districts);
        EXPECT_EQ(messages.shown, c.shown);
    }
}

class CreditAccountEngineTest : public ::testing::Test {
protected:
    CreditAccountEngineTest()
    {
        // Runs after the member initialisers, so the spec and the engine already exist when the
        // caches are filled. With the default settings the cache then holds the six rows of the
        // state budget.
        EXPECT_TRUE(loadCreditAccountOffices(folder.dm()));
        folder.listed();
    }

    data::MemTable &cache() { return folder.dm().dxMemAccKr; }
    int rowOf(const QString &account, int kpol)
    {
        // The account alone would be ambiguous for kShared, and Tag 0 keeps rows marked deleted or
        // pending out of the search.
        return cache().find({QStringLiteral("Account"), QStringLiteral("Kpol"), QStringLiteral("Tag")},
                            {account, kpol, 0});
    }
    // Makes the row current and changes one of its cells as the grid does.
    void change(int row, const char *field, const QVariant &value)
    {
        cache().setCurrentRow(row);
        // Comes before the cache is edited, while the row still holds its old key for the engine
        // to search by. If the engine refuses by throwing, the lines below are skipped and the
        // cache keeps its value.
        engine.beforeCellWrite(row, QString::fromLatin1(field), value);
        cache().edit();
        cache().setFieldValue(QString::fromLatin1(field), value);
        cache().post();
    }
    // The NAZ and TAG of the live records of the shared account, by KPOL.
    std::map<int, QByteArray> sharedNames()
    {
        // Read from the file and not from the cache, so the names are bytes in code page 866. Two
        // live records with the same KPOL would fall together into one entry.
        std::map<int, QByteArray> names;
        for (const RawRecord &record : readBack(folder.table()).live) {
            if (record.at(QStringLiteral("ACCOUNT")).trimmed() == kShared.toLatin1())
                names[record.at(QStringLiteral("KPOL")).trimmed().toInt()] = record.at(QStringLiteral("NAZ")).trimmed();
        }
        return names;
    }

    // The order of these members matters: the spec is built from the folder's module and the
    // engine from the spec.
    testsupport::RecordingMessages messages;
    CreditAccountFolder folder;
    DictionarySpec spec = AccKrDictionary(folder.dm(), nullptr);
    GridEngine engine{spec};
};

TEST_F(CreditAccountEngineTest, ACellChangeReachesOnlyItsOwnRecipient)
{
    change(rowOf(kShared, 100), "Naz", QStringLiteral("Інший"));

    // Code page 866 has no Cyrillic "І", so the typed letter is expected in the file as a Latin
    // "I".
    const std::map<int, QByteArray> expected{{100, cp866(QStringLiteral("Iнший"))},
                                             {200, cp866(QStringLiteral("Другий"))}};
    EXPECT_EQ(sharedNames(), expected);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST_F(CreditAccountEngineTest, AKeyChangeIsSearchedAndWrittenByTheOldKey)
{
    // The row number is kept because the search by KPOL 100 finds nothing once the key has
    // changed.
    const int row = rowOf(kShared, 100);
    cache().setCurrentRow(row);
    try {
        // KPOL 200 is already taken for this account. The refusal comes before the cache is
        // touched, so the row still has KPOL 100 when it is changed to 300 below.
        engine.beforeCellWrite(row, QStringLiteral("Kpol"), 200);
        ADD_FAILURE() << "the other recipient's KPOL was taken";
    } catch (const qz::Error &error) {
        EXPECT_EQ(error.message(), kDuplicateCredit);
    }
    change(row, "Kpol", 300);

    const std::map<int, QByteArray> expected{{200, cp866(QStringLiteral("Другий"))},
                                             {300, cp866(QStringLiteral("Перший"))}};
    EXPECT_EQ(sharedNames(), expected);
}

TEST_F(CreditAccountEngineTest, DeleteLeavesTheOtherRecipientOfTheAccount)
{
    // The answer is given in advance, as remove() asks before it deletes.
    messages.answers = {true};
    cache().setCurrentRow(rowOf(kShared, 200));
    engine.remove();

    const std::map<int, QByteArray> expected{{100, cp866(QStringLiteral("Перший"))}};
    EXPECT_EQ(sharedNames(), expected);
    // The deleted row stays in the cache as the current one, marked by its tag, while its record
    // is no longer among the live ones.
    EXPECT_EQ(cache().fieldValue(u"Tag").toInt(), rowtag::Deleted);
}

TEST_F(CreditAccountEngineTest, ANewRowIsADuplicateOnlyUnderTheSameKpol)
{
    ASSERT_TRUE(engine.add());
    EXPECT_EQ(cache().fieldValue(u"Mfop").toInt(), 820172);
    // Posts straight to the cache without beforeCellWrite(): the row is not in the table yet, so
    // nothing can be written cell by cell and the checks wait for ok().
    const auto type = [this](const char *field, const QVariant &value) {
        cache().edit();
        cache().setFieldValue(QString::fromLatin1(field), value);
        cache().post();
    };
    type("Account", kShared);
    type("Sk", 1);
    type("Kpk", 1234);
    type("Naz", QStringLiteral("Третій"));
    type("Utrv", 26);
    type("Vtrv", 2);
    type("Kokpo", QStringLiteral("000000000"));
    type("Kpol", 100);
    // ok() gives false both when it refuses the row and when it has just stored it, so only the
    // message tells the two apart.
    EXPECT_FALSE(engine.ok());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: ") + kDuplicateCredit});

    messages.shown.clear();
    type("Kpol", 400);
    EXPECT_FALSE(engine.ok());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Рахунок внесено в довідник рахунків!")});
    EXPECT_EQ(sharedNames().count(400), 1u);
}

TEST_F(CreditAccountEngineTest, TypedCellsAreWrittenAsTheChecksReadThem)
{
    DictionaryWindow window(folder.dm(), spec, DictionaryWindow::Mode::List);
    struct Case {
        const char *what;
        QString account;
        int kpol;
        const char *field;
        QVariant typed;
        QVariant kept; // in the cache
        QByteArray written;
    };
    // The third case gives KPOL 3 an account that KPOL 6 already has, which is allowed because the
    // KPOL differs. Its small "ua" must be capital in both the cache and the file. In the second
    // case a lone space counts as empty and brings back district 1.
    const Case cases[] = {
        {"an emptied programme code is 0", kOlderCredit32, 8, "Kpk", QStringLiteral(""), 0, "0"},
        {"an emptied district office is the row's own", kShared, 100, "Vtrv", QStringLiteral(" "), 1, "1"},
        {"an IBAN typed in small letters", kStateIban, 3, "Account", QStringLiteral("ua") + kLocalIban.mid(2),
         kLocalIban, kLocalIban.toLatin1()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        cache().setCurrentRow(rowOf(c.account, c.kpol));
        ASSERT_GE(cache().currentRow(), 0);
        typeInto(window, QString::fromLatin1(c.field), c.typed);
        EXPECT_EQ(cache().fieldValue(QString::fromLatin1(c.field)).toString(), c.kept.toString());
        QByteArray written;
        for (const RawRecord &record : readBack(folder.table()).live) {
            // KPOL is the one key that no case changes, so it still finds the record after its
            // account has been typed over.
            if (record.at(QStringLiteral("KPOL")).trimmed().toInt() == c.kpol)
                written = record.at(QString::fromLatin1(c.field).toUpper()).trimmed();
        }
        EXPECT_EQ(written, c.written);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(CreditAccountEngineTest, TheKpolPickShowsCodesAndNameWithoutPopup)
{
    const DictionarySpec kpolSpec = AccKrKpolDictionary(folder.dm());
    DictionaryWindow window(folder.dm(), kpolSpec, DictionaryWindow::Mode::Pick);
    // The window is built but not opened here, so the hook is run by hand before the columns are
    // looked at.
    kpolSpec.hooks.opened(window);

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Головні розпорядники коштів"));
    for (const char16_t *name : {u"Mfop", u"Account", u"Kokpo", u"Kpol", u"Naz"}) {
        const QString column = QString::fromUtf16(name);
        SCOPED_TRACE(column.toStdString());
        const bool hidden = window.grid()->view()->isColumnHidden(window.grid()->columnIndex(column));
        EXPECT_EQ(hidden, column != u"Kpol" && column != u"Naz");
    }
    EXPECT_TRUE(window.grid()->view()->actions().isEmpty()) << "no popup, no shortcuts";
}

// Runs `step` on the modal window once it is open.
void whenCreditAccountModal(std::function<void(QWidget *window)> step)
{
    // The timer fires in the event loop of the modal window, so this must be called before the
    // call that opens it. The step has to close the window, or the opening call does not return.
    QTimer::singleShot(0, [step] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        step(window);
    });
}

TEST(CreditAccountWindows, TheMainWindowItemListsTheAccountsAfterTheOffices)
{
    testsupport::RecordingMessages messages;
    CreditAccountFolder folder;
    app::TfrmMainForm mainForm(folder.dm());
    testsupport::RecordingGauge gauge;
    registerDictionaryCommands(testsupport::mainWindowSite(folder.dm(), gauge, mainForm));
    QString opened;
    QString caption;
    // Starts at -1 so that a step that never ran cannot pass for an empty cache.
    int listed = -1;
    int districts = -1;
    whenCreditAccountModal([&](QWidget *window) {
        opened = window->objectName();
        caption = window->windowTitle();
        listed = folder.dm().dxMemAccKr.rowCount();
        districts = folder.dm().dxMemR_Vtrv.rowCount();
        click(window, "bCancel");
    });
    mainForm.findChild<QAction *>(QStringLiteral("N9"))->trigger();

    EXPECT_EQ(opened, QStringLiteral("TfrmAccKr"));
    EXPECT_EQ(caption, QStringLiteral("Рахунки ( розподіл-кредит )"));
    // The same six rows as in the state budget case of the masks, with the shared account counted
    // twice.
    EXPECT_EQ(listed, 6);
    EXPECT_EQ(districts, 3) << "regional office 26 and its two districts";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST(CreditAccountWindows, TheKpolPickGivesTheCallersRowOnOkOnly)
{
    testsupport::RecordingMessages messages;
    CreditAccountFolder folder;
    folder.listed();
    data::MemTable &rows = folder.dm().dxMemAccKr;
    rows.setCurrentRow(1);
    rows.edit();
    // Row 1 had KPOL 200. The value 900 exists only in the cache, so getting it back shows that
    // the pick works on the caller's rows and does not load them again.
    rows.setFieldValue(u"Kpol", 900); // a row of the caller's own, not in the table
    rows.post();
    whenCreditAccountModal([](QWidget *window) { click(window, "bOK"); });
    EXPECT_EQ(PickAccKrKpol(folder.dm(), QStringLiteral("7")), QStringLiteral("900"));
    whenCreditAccountModal([](QWidget *window) { click(window, "bCancel"); });
    // Row 1 is still current with 900, yet Cancel gives back the text passed in.
    EXPECT_EQ(PickAccKrKpol(folder.dm(), QStringLiteral("7")), QStringLiteral("7"));
}

} // namespace
