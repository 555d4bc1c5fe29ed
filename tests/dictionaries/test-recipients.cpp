/*
 * Tests the dictionary of payment recipients, from the checks of a single row up to the main
 * window's action that opens the list. The first two tests call the check functions on rows made
 * by hand, with a bank lookup that knows one bank. The others share a fixture that writes a small
 * Otrim.dbf, work on it through the list window or the grid engine, and then compare messages,
 * cache and file records. The steps for a window are handed to whenOpen before the call that opens
 * it, because ShowOTRIM and PickRecipient return only once the window has closed.
 */
#include "dictionaryfixture.h"

#include "app/tfrmmainform.h"
#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/gridengine.h"
#include "dictionaries/recipientchecks.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/datagrid.h"
#include "support/mainwindowsite.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

// Both IBANs have 29 characters: UA, two check digits, six digits of bank code and 19 of account.
// The first carries bank 820172, the second bank 300001, which bankKnown does not know.
const QString kRecipientIban = QStringLiteral("UA418201720000026001234567890");
const QString kOtherIban = QStringLiteral("UA803000010000026007654321000");

// An older account number of the bank 820172 that passes its control digit.
QString olderAccount()
{
    // The fifth character is the control digit, so the loop tries 3521d001234 with d from 0 to 9
    // until CheckAccountNumber takes one for this bank.
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        const QString account = QStringLiteral("3521") + digit + QStringLiteral("001234");
        if (common::CheckAccountNumber(QStringLiteral("820172"), account))
            return account;
    }
    // Empty means that no digit passed. The row check test asserts against it before it indexes
    // the fifth character.
    return {};
}

// Bank code and name are QVariant so that a case can leave them null.
RowValues recipient(const QVariant &mfo, const QString &account, const QString &code, const QVariant &name)
{
    return {{QStringLiteral("Mfop"), mfo},
            {QStringLiteral("Scep"), account},
            {QStringLiteral("Kokpo"), code},
            {QStringLiteral("Polut"), name}};
}

// A null bank code converts to 0 and so counts as unknown, as does 300001. A row accepted with
// bank code 0 therefore passed without a known bank.
bool bankKnown(const QVariant &mfo)
{
    return mfo.toLongLong() == 820172;
}

// Each refused case spoils one thing in an otherwise good row, so the text shows which rule caught
// it. An empty text means the row is accepted.
TEST(RecipientChecks, RowCheckRefusesInItsOrder)
{
    const QString older = olderAccount();
    ASSERT_FALSE(older.isEmpty());
    const QString name = QStringLiteral("Школа");
    const QString code = QStringLiteral("123456789");
    QString wrongControl = older;
    // The control digit moves on by one, with 9 going round to 0, so only this digit differs from
    // the account that passes.
    wrongControl[4] = QChar(u'0' + (older.at(4).unicode() - u'0' + 1) % 10);
    QString wrongDigits = kRecipientIban;
    // Turns UA41 into UA40: length and bank code stay right and only the check digits fail.
    wrongDigits[3] = u'0';
    struct Case {
        const char *what;
        RowValues row;
        const char *refusal;
    };
    // The form of the account decides which rules apply. An older account needs a known bank, so
    // code 0 is refused, while an IBAN passes with it. Lengths are tried on both sides: 5 and 15
    // characters for the older form (11 plus four zeros), 28 and 30 for an IBAN. Nine zeros count
    // as an identification code, but a name of blanks counts as none.
    const Case cases[] = {
        {"no bank code", recipient(QVariant(), kRecipientIban, code, name), "Невірний код МФО"},
        {"an IBAN with bank code 0", recipient(0, kRecipientIban, code, name), ""},
        {"an IBAN in small letters", recipient(0, kRecipientIban.toLower().left(2) + kRecipientIban.mid(2), code, name),
         ""},
        {"an older account with bank code 0", recipient(0, older, code, name), "Код МФО відсутній в довіднику!"},
        {"an older account", recipient(820172, older, code, name), ""},
        {"five characters", recipient(820172, older.left(5), code, name), "Не повністю заданий рахунок!"},
        {"a wrong control digit", recipient(820172, wrongControl, code, name), "Помилка значення рахунку!"},
        {"an older account over 14 characters", recipient(820172, older + QStringLiteral("0000"), code, name),
         "Помилка значення рахунку!"},
        {"an IBAN of 28", recipient(0, kRecipientIban.left(28), code, name), "Не повністю заданий рахунок IBAN!"},
        {"an IBAN of 30", recipient(0, kRecipientIban + u'0', code, name), "Помилка значення рахунку IBAN!"},
        {"wrong check digits", recipient(0, wrongDigits, code, name), "Помилка значення рахунку IBAN!"},
        {"no identification code", recipient(0, kRecipientIban, QString(), name),
         "Помилка в ідентифікаційному коді одержувача"},
        {"code of nine zeros", recipient(0, kRecipientIban, QStringLiteral("000000000"), name), ""},
        {"no name", recipient(0, kRecipientIban, code, QStringLiteral("  ")), "Не вказано назву одержувача"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecipientRowCheck(c.row, bankKnown), QString::fromUtf8(c.refusal));
    }
}

// A field check judges one new value against the other fields of its row. Its refusals for bank
// code, identification code and name end in an exclamation mark that the row check leaves off, so
// the two sets of texts are not interchangeable.
TEST(RecipientChecks, FieldChecksEndWithTheirOwnMark)
{
    const QString older = olderAccount();
    const RowValues stored = recipient(820172, older, QStringLiteral("000000000"), QStringLiteral("Школа"));
    const RowValues ofOtherBank = recipient(300001, kOtherIban, QStringLiteral("000000000"), QStringLiteral("Школа"));
    struct Case {
        const char *field;
        QVariant value;
        // A reference is enough here, as the rows are locals of the test that outlive the table of
        // cases.
        const RowValues &row;
        const char *refusal;
    };
    // The same older account passes in the row of bank 820172 and fails in that of 300001, because
    // its control digit depends on the row's bank code. The whole IBAN passes in the row of 300001
    // although bankKnown refuses that bank.
    const Case cases[] = {
        {"Mfop", QVariant(), stored, "Невірний код МФО!"},
        {"Mfop", 300001, stored, "Код МФО відсутній в довіднику!"},
        {"Scep", older, ofOtherBank, "Помилка значення рахунку!"},
        {"Scep", older, stored, ""},
        {"Scep", kRecipientIban.left(20), ofOtherBank, "Не повністю заданий рахунок IBAN!"},
        {"Scep", kRecipientIban, ofOtherBank, ""},
        {"Kokpo", QStringLiteral("12"), stored, "Помилка в ідентифікаційному коді одержувача!"},
        {"Polut", QVariant(), stored, "Не вказано назву одержувача!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        EXPECT_EQ(RecipientFieldCheck(QString::fromLatin1(c.field), c.value, c.row, bankKnown),
                  QString::fromUtf8(c.refusal));
    }
}

// The dictionary folder with Otrim.dbf (a stored recipient of each bank and a
// read-only one sharing the first one's key) and its template ZOtrim.Dbf.
class RecipientsTest : public ::testing::Test {
protected:
    RecipientsTest()
    {
        fixtures::FolderBuilder ndi(QFileInfo(folder.ndiFile(QStringLiteral("Otrim.dbf"))).path());
        const dbf::FieldList list = fixtures::OtrimFieldList();
        // The values are bank code, account, identification code, name, the name again and the
        // tag, where 1 marks the read-only row. The third record repeats the first in bank,
        // account and code and differs only in names and tag.
        ndi.addTable(QStringLiteral("Otrim.dbf"), list,
                     {{QStringLiteral("0"), kRecipientIban, QStringLiteral("000000000"), QStringLiteral("Школа"),
                       QStringLiteral("Школа"), QStringLiteral("0")},
                      {QStringLiteral("300001"), kOtherIban, QStringLiteral("123456789"), QStringLiteral("Лікарня"),
                       QStringLiteral("Лікарня"), QStringLiteral("0")},
                      {QStringLiteral("0"), kRecipientIban, QStringLiteral("000000000"),
                       QStringLiteral("Школа (загальна)"), QStringLiteral("Школа (загальна)"), QStringLiteral("1")}},
                     dbf::kLanguageByte866);
        ndi.addTable(QStringLiteral("ZOtrim.Dbf"), list, {}, dbf::kLanguageByte866);
    }

    common::Tdm &dm() { return folder.dm(); }
    data::MemTable &cache() { return dm().dxMemR_OTR; }
    QString otrim() const { return folder.ndiFile(QStringLiteral("Otrim.dbf")); }

    // Declared before the folder, so it is constructed first and destroyed last.
    testsupport::RecordingMessages messages;
    DictionaryFolder folder;
};

TEST_F(RecipientsTest, ANewRecipientIsStoredWithItsNameTwiceAndIsPickedAfterwards)
{
    whenOpen([&](DictionaryWindow &window) {
        window.addRow();
        typeInto(window, QStringLiteral("Mfop"), QStringLiteral("820172"));
        typeInto(window, QStringLiteral("Scep"), olderAccount());
        typeInto(window, QStringLiteral("Kokpo"), QStringLiteral("1234567890"));
        typeInto(window, QStringLiteral("Polut"), QStringLiteral("Фізична особа Іванів"));
        act(window, Action::Ok);
        act(window, Action::Close);
    });
    ShowOTRIM(dm());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Запис внесено в довідник!")});
    const ReadBack file = readBack(otrim());
    ASSERT_EQ(file.live.size(), 4u);
    // Code page 866 has no Cyrillic і, so the table holds the Latin letter in its place. The name
    // read back from the table further down therefore differs from the text as typed.
    const QByteArray oem = cp866(QStringLiteral("Фізична особа Iванiв"));
    EXPECT_EQ(file.live[3].at(QStringLiteral("POLUT")).trimmed(), oem);
    EXPECT_EQ(file.live[3].at(QStringLiteral("NAME")).trimmed(), oem);

    // The pick of the editors, over an emptied cache, loads the whole table.
    cache().clear();
    whenOpen([&](DictionaryWindow &window) {
        // The row is looked up inside the callback, since the cache is empty until PickRecipient
        // has loaded it. Its code 1234567890 occurs in no other record.
        cache().setCurrentRow(cache().find({QStringLiteral("Kokpo")}, {QStringLiteral("1234567890")}));
        act(window, Action::DoubleClick);
    });
    EXPECT_EQ(PickRecipient(dm(), QStringLiteral("given")), olderAccount());
    EXPECT_EQ(dm().PickConfirmed, 1);
    EXPECT_EQ(cache().fieldValue(u"Polut").toString(), QStringLiteral("Фiзична особа Iванiв"));
}

// Covers two ways into the table: a new row stored with Ok and a cell changed in a stored row.
// Only the first gives a message. The new row repeats the IBAN of row 1, but with another bank
// code and identification code, so it is no duplicate.
TEST_F(RecipientsTest, AnIbanTypedInSmallLettersIsStoredInCapitals)
{
    whenOpen([&](DictionaryWindow &window) {
        window.addRow();
        typeInto(window, QStringLiteral("Mfop"), QStringLiteral("0"));
        typeInto(window, QStringLiteral("Scep"), QStringLiteral("ua") + kOtherIban.mid(2));
        typeInto(window, QStringLiteral("Kokpo"), QStringLiteral("000000000"));
        typeInto(window, QStringLiteral("Polut"), QStringLiteral("Каса"));
        act(window, Action::Ok);
        // Row 1 held kOtherIban and takes the other IBAN, so finding kRecipientIban there later
        // proves that the change arrived.
        cache().setCurrentRow(1);
        typeInto(window, QStringLiteral("Scep"), QStringLiteral("Ua") + kRecipientIban.mid(2));
        act(window, Action::Close);
    });
    ShowOTRIM(dm());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Запис внесено в довідник!")});
    EXPECT_EQ(cache().value(1, u"Scep").toString(), kRecipientIban);
    EXPECT_EQ(cache().value(3, u"Scep").toString(), kOtherIban);
    const ReadBack file = readBack(otrim());
    ASSERT_EQ(file.live.size(), 4u);
    EXPECT_EQ(file.live[1].at(QStringLiteral("SCEP")).trimmed(), kRecipientIban.toLatin1()) << "a stored row's account";
    EXPECT_EQ(file.live[3].at(QStringLiteral("SCEP")).trimmed(), kOtherIban.toLatin1()) << "a new row's";
}

TEST_F(RecipientsTest, APickOverTheCallersRowsClosedWithoutChoosingKeepsItsRow)
{
    whenOpen([](DictionaryWindow &window) { act(window, Action::Close); });
    ShowOTRIM(dm());
    const int rows = cache().rowCount();
    ASSERT_EQ(rows, 3);
    cache().setCurrentRow(1);
    for (const Action action : {Action::Close, Action::Escape}) {
        SCOPED_TRACE(nameOf(action));
        whenOpen([&](DictionaryWindow &window) {
            // Moves off the caller's row 1, so that finding row 1 current afterwards proves it was
            // put back.
            cache().setCurrentRow(0);
            act(window, action);
        });
        EXPECT_EQ(PickRecipient(dm(), QStringLiteral("given")), QStringLiteral("given"));
        EXPECT_EQ(dm().PickConfirmed, 0);
        EXPECT_EQ(cache().currentRow(), 1);
    }
}

TEST_F(RecipientsTest, DuplicateIsRefusedAndDeleteSparesTheReadOnlyRowOfTheSameKey)
{
    whenOpen([](DictionaryWindow &window) { act(window, Action::Close); });
    ShowOTRIM(dm());
    const DictionarySpec spec = RecipientDictionary(dm());
    GridEngine engine(spec);
    // The first add() opens a row, which the lines below fill through the cache. The second
    // refuses while that row repeats bank, account and code of a stored one; the different name
    // does not make it another recipient.
    ASSERT_TRUE(engine.add());
    cache().edit();
    cache().setFieldValue(u"Mfop", 300001);
    cache().setFieldValue(u"Scep", kOtherIban);
    cache().setFieldValue(u"Kokpo", QStringLiteral("123456789"));
    cache().setFieldValue(u"Polut", QStringLiteral("Лікарня 2"));
    cache().post();
    EXPECT_FALSE(engine.add());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("error: Подібний запис раніше вже внесено в довідник !")});

    messages.shown.clear();
    messages.answers = {true};
    cache().setCurrentRow(0);
    engine.remove();
    const ReadBack file = readBack(otrim());
    // One deleted and two live records make the original three, so the refused row never reached
    // the file. The deleted record carries tag 3. The read-only row moves from index 2 to 1, as
    // live leaves deleted records out, and its tag tells it from the deleted one with the same
    // key.
    ASSERT_EQ(file.deleted.size(), 1u);
    EXPECT_EQ(file.deleted[0].at(QStringLiteral("TAG")), QByteArray(" 3"));
    ASSERT_EQ(file.live.size(), 2u);
    EXPECT_EQ(file.live[1].at(QStringLiteral("SCEP")).trimmed(), kRecipientIban.toLatin1());
    EXPECT_EQ(file.live[1].at(QStringLiteral("TAG")), QByteArray(" 1"));
}

TEST_F(RecipientsTest, ChangingTheNameOfAStoredRecipientWritesBothNames)
{
    whenOpen([](DictionaryWindow &window) { act(window, Action::Close); });
    ShowOTRIM(dm());
    const DictionarySpec spec = RecipientDictionary(dm());
    GridEngine engine(spec);
    // One write to the Polut cell has to change both name columns of the record. The window was
    // opened and closed before this only to fill the cache.
    engine.beforeCellWrite(1, QStringLiteral("Polut"), QStringLiteral("Лікарня № 1"));
    const ReadBack file = readBack(otrim());
    ASSERT_EQ(file.live.size(), 3u);
    EXPECT_EQ(file.live[1].at(QStringLiteral("POLUT")).trimmed(), cp866(QStringLiteral("Лікарня № 1")));
    EXPECT_EQ(file.live[1].at(QStringLiteral("NAME")).trimmed(), cp866(QStringLiteral("Лікарня № 1")));
}

TEST_F(RecipientsTest, AMissingTableIsMadeFromItsTemplate)
{
    ASSERT_TRUE(QFile::remove(otrim()));
    // Starting at -1 lets the 0 expected below say two things: the window did open, and its table
    // was empty.
    int rows = -1;
    whenOpen([&](DictionaryWindow &window) {
        rows = window.spec().cache->rowCount();
        act(window, Action::Close);
    });
    ShowOTRIM(dm());
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(QFileInfo::exists(folder.ndiFile(QStringLiteral("Otrim.Dbf"))));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(RecipientsTest, MainWindowItemOpensTheList)
{
    app::TfrmMainForm mainForm(dm());
    testsupport::RecordingGauge gauge;
    // The commands must be registered before the action is triggered, as this call ties the
    // dictionary windows to the main form.
    registerDictionaryCommands(testsupport::mainWindowSite(dm(), gauge, mainForm));
    QString opened;
    int rows = -1;
    whenOpen([&](DictionaryWindow &window) {
        opened = window.objectName();
        rows = window.spec().cache->rowCount();
        act(window, Action::Close);
    });
    mainForm.findChild<QAction *>(QStringLiteral("N24"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("TfrmOTRIM"));
    EXPECT_EQ(rows, 3);
}

} // namespace

// The widths are taken while the window is open and compared after it has closed. The column must
// be wider than the bare text of a 29-character IBAN, since a cell also needs room around its
// text.
TEST_F(RecipientsTest, TheListShowsEveryAccountWhole)
{
    int windowWidth = 0;
    int accountWidth = 0;
    int needed = 0;
    whenOpen([&](DictionaryWindow &window) {
        QTableView *view = window.grid()->view();
        windowWidth = window.width();
        accountWidth = view->columnWidth(window.grid()->columnIndex(u"Scep"));
        needed = view->fontMetrics().horizontalAdvance(kRecipientIban);
        act(window, Action::Close);
    });
    ShowOTRIM(dm());
    EXPECT_GT(accountWidth, needed);
    EXPECT_GT(windowWidth, 600) << "the window grew past the width it is made with";
}
