/*
 * Drives the parameter mode of the register window, in which number, date and source account of an
 * open distribution are changed, together with signer replacement and help. The fixture lays out a
 * folder with an archived distribution, account tables and fund names, then opens the window on
 * the same data module. Tests trigger the window's actions by name, type into its header fields
 * and compare what they find in three places: the register's state, the in-memory rows behind the
 * grid, and the working table Vdd.dbf read back from disk. Parameters are reached through acNew or
 * acEdit followed by acChangeParameters, and are left by applying or cancelling before the
 * distribution itself is cancelled.
 */
#include "distributions/distributionfixture.h"

#include "common/tdm.h"
#include "dictionaries/dictionaryfixture.h"
#include "distributions/core/distributionregister.h"
#include "distributions/register/distributionwindows.h"
#include "distributions/register/tfrmr_distrib.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "fixtures/identifiers.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/ellipsisedit.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using distributions::RegisterState;
using distributions::TfrmR_Distrib;
using distributiontests::ArchivedRow;
using distributiontests::DistributionFolder;

// The same code stands inside kArchivedAccount after its first four characters, so the archived
// account and the ones built below belong to one bank.
const QString kBank = QStringLiteral("820172");

// The bank code goes in twice, once to the inner account and once to the IBAN around it. Both
// calls have to get the same bank, or the two parts would not belong together.
QString bankIban(const char *balance, const char *rest)
{
    return fixtures::ibanOf(kBank, fixtures::accountWithKey(kBank, QLatin1String(balance), QLatin1String(rest)));
}

const QString kArchivedAccount = QStringLiteral("UA628201720324110001000012345"); // of the archived rows
const QString kGeneral = bankIban("3411", "1000350021001");
const QString kSpecial = bankIban("3412", "1000350021002");

// ASSERT_NE returns from this helper and not from the calling test, so after a missing action the
// test goes on with that failure recorded and nothing triggered.
void runAction(TfrmR_Distrib &window, const char *action)
{
    QAction *found = window.findChild<QAction *>(QLatin1String(action));
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// Looks up by type and object name together. cxAccount is found both as a QLineEdit and as a
// ui::EllipsisEdit, since findChild also matches a base class of the widget. The function returns
// a value, so it can use EXPECT_NE but not ASSERT_NE, which needs a void function.
template <class W>
W *childOf(TfrmR_Distrib &window, const char *name)
{
    W *found = window.findChild<W *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Reads the raw file for comparisons before and after an action. Comparing bytes is stricter than
// comparing fields: a rewrite that leaves the field values equal but touches any other byte still
// shows up.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The fields of every live row of the working table, "|"-joined, trimmed.
QStringList storedRows(DistributionFolder &folder, const QStringList &fields)
{
    QStringList rows;
    // Reads the table from disk again instead of asking the data module, so a change made on
    // screen but not written to the file is noticed.
    for (const testsupport::RawRecord &record : testsupport::readBack(folder.file(QStringLiteral("Vdd.dbf"))).live) {
        QStringList values;
        // Values come out in the order of the fields argument, so callers have to write their
        // expected strings in that order. The bytes are read as Latin-1, which suits the digits
        // and Latin letters of the number, date and account that the tests ask for.
        for (const QString &field : fields)
            values << QString::fromLatin1(record.at(field).trimmed());
        rows << values.join(u'|');
    }
    return rows;
}

// The same fields of every screen row, dates as the table writes them.
QStringList screenRows(DistributionFolder &folder, const QStringList &fields)
{
    QStringList rows;
    // The window is built on this same data module, so these are the rows it works with and not a
    // copy of them.
    const data::MemTable &table = folder.dm().dxMemR_DR;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList values;
        for (const QString &field : fields) {
            // A date is turned into eight digits, for example 14 February 2025 into 20250214, so
            // that one expected list can be compared with both storedRows and screenRows.
            const QVariant value = table.value(row, field);
            values << (value.metaType().id() == QMetaType::QDate ? value.toDate().toString(u"yyyyMMdd")
                                                                 : value.toString().trimmed());
        }
        rows << values.join(u'|');
    }
    return rows;
}

// A register over an archived distribution No 4 of two rows, opened for
// edit and its parameters entered.
class ParametersTest : public ::testing::Test {
protected:
    // The two rows share number and date and differ in Kpol, so a change of parameters has to
    // reach both of them and not just the current one. The tables are filled in the body, before
    // the window reads them in openRegister.
    ParametersTest()
        : folder({{.nrgl = 4, .dagl = "20250214", .kpol = 100}, {.nrgl = 4, .dagl = "20250214", .kpol = 200}})
    {
        // The fund code and name are what the header joins in stSK: code 1 gives "1-Загальний
        // фонд".
        folder.dm().dxMemR_SK.replaceContent({{QStringLiteral("Sk"), data::MemFieldKind::Integer},
                                              {QStringLiteral("Nsk"), data::MemFieldKind::Text}},
                                             {{qint64(1), QStringLiteral("Загальний фонд")},
                                              {qint64(2), QStringLiteral("Спеціальний фонд")}});
        folder.dm().settings.MFOA = kBank;
        const QString ndi = folder.file(QStringLiteral("NDI"));
        // The AccDistr.dbf that the folder came with is removed first, so the table built below
        // under that name holds exactly the two accounts the tests choose between.
        QFile::remove(folder.file(QStringLiteral("NDI/AccDistr.dbf")));
        fixtures::FolderBuilder tables(ndi);
        // The first column is the fund code, which ties kGeneral to fund 1 and kSpecial to fund 2.
        // The tests rely on this when choosing an account also changes the text in stSK.
        tables.addTable(QStringLiteral("AccDistr.dbf"), fixtures::AccDistrFieldList(),
                        {{QStringLiteral("1"), kGeneral, QStringLiteral("3501010"), QStringLiteral("Загальний"),
                          QStringLiteral("0")},
                         {QStringLiteral("2"), kSpecial, QStringLiteral("3501010"), QStringLiteral("Спецфонд"),
                          QStringLiteral("0")}},
                        dbf::kLanguageByte866);
        // Builds a recipient row in the column order of AccDisKrFieldList. The kpol argument fills
        // two columns, so the rows differ in fund code, account and kpol alone.
        const auto recipient = [](const char *sk, const QString &account, const char *kpol) {
            return fixtures::Row{QLatin1String(sk),
                                 QStringLiteral("26"),
                                 QStringLiteral("1"),
                                 kBank,
                                 account,
                                 QLatin1String(kpol),
                                 QStringLiteral("3501010"),
                                 QLatin1String(kpol),
                                 QStringLiteral("43918450"),
                                 QStringLiteral("0")};
        };
        // One recipient per fund makes the filtered list easy to tell apart: kGeneral of fund 1
        // leads to 350022, kSpecial of fund 2 to 350024.
        tables.addTable(QStringLiteral("AccDisKr.dbf"), fixtures::AccDisKrFieldList(),
                        {recipient("1", bankIban("3511", "1000350022001"), "350022"),
                         recipient("2", bankIban("3521", "1000350022002"), "350024")},
                        dbf::kLanguageByte866);
        // Has to come last, after the settings and the dictionary files are in place, because the
        // window works from them once it is open.
        window.openRegister();
    }

    // Takes the action that opens the distribution, acNew or acEdit, because the register later
    // returns to the state it came from. The check stops a wrong state here, before a test types
    // into a disabled header.
    void enterParameters(const char *from)
    {
        runAction(window, from);
        runAction(window, "acChangeParameters");
        ASSERT_EQ(reg().state, RegisterState::Parameters);
    }

    distributions::DistributionRegister &reg() { return window.distributionRegister(); }

    // Chooses in the accounts of open allocations: `account` by `action`.
    void chooseAccount(const QString &account, dictionarytests::Action action)
    {
        // The handler is registered before the click because it acts on the list that the click
        // opens. It captures the account and the action by value, so it does not depend on the
        // arguments of this call.
        dictionarytests::whenOpen([this, account, action](dictionaries::DictionaryWindow &list) {
            data::MemTable &accounts = folder.dm().dxMemAccD;
            // The row is made current whatever the action is. With Close or Escape the list is
            // therefore left while standing on another account, which shows that moving in the
            // list is not yet a choice.
            accounts.setCurrentRow(accounts.find({QStringLiteral("Account")}, {account}));
            dictionarytests::act(list, action);
        });
        childOf<ui::EllipsisEdit>(window, "cxAccount")->button()->click();
    }

    // The recipients currently offered, as their Kpol values. It reads the in-memory table, so it
    // shows which account the list was last filled for.
    QStringList recipients()
    {
        QStringList kpols;
        const data::MemTable &table = folder.dm().dxMemAccKr;
        for (int row = 0; row < table.rowCount(); ++row)
            kpols << table.value(row, u"Kpol").toString();
        return kpols;
    }
    QString vdd() const { return folder.file(QStringLiteral("Vdd.dbf")); }

    // The folder has to be declared before the window, which is constructed from its data module.
    // Members are destroyed in reverse order, so the data module also outlives the window.
    DistributionFolder folder;
    TfrmR_Distrib window{folder.dm(), {}};
    testsupport::RecordingMessages messages;
};

// The cases run one after another on the same window and folder. Each is left by cancelling and
// not by saving, so the next acEdit opens the archived distribution No 4 again.
TEST_F(ParametersTest, ApplyWritesOnlyWhatChangedToTheFileAndTheScreenRows)
{
    struct Case {
        const char *name;
        const char *number;
        QDate date;
        QString account;
        QStringList shown;
        RegisterState state;
        QStringList rows; // NRGL|DAGL|NLSA of both rows, file and screen; empty: the file byte for byte as it was
    };
    // What the screen rows have to show when a case expects no write: number, date and account
    // exactly as archived.
    const QString unchanged = QStringLiteral("4|20250214|") + kArchivedAccount;
    // The refused case also carries a new date and a valid account. It shows that number 0 stops
    // the whole change and that the other two values are not written on their own.
    const Case cases[] = {
        {"nothing changed runs no statement", "4", QDate(2025, 2, 14), kArchivedAccount, {}, RegisterState::Edit, {}},
        {"number 0 is refused and the parameters stay open",
         "0",
         QDate(2025, 3, 1),
         kGeneral,
         {QStringLiteral("message: Номер розподіла невизначений !!!")},
         RegisterState::Parameters,
         {}},
        {"the number alone",
         "7",
         QDate(2025, 2, 14),
         kArchivedAccount,
         {},
         RegisterState::Edit,
         {QStringLiteral("7|20250214|") + kArchivedAccount, QStringLiteral("7|20250214|") + kArchivedAccount}},
        {"number, date and account",
         "7",
         QDate(2025, 3, 1),
         kGeneral,
         {},
         RegisterState::Edit,
         {QStringLiteral("7|20250301|") + kGeneral, QStringLiteral("7|20250301|") + kGeneral}},
        {"the date and the account under the same number",
         "4",
         QDate(2025, 3, 1),
         kGeneral,
         {},
         RegisterState::Edit,
         {QStringLiteral("4|20250301|") + kGeneral, QStringLiteral("4|20250301|") + kGeneral}},
    };
    const QStringList fields = {QStringLiteral("NRGL"), QStringLiteral("DAGL"), QStringLiteral("NLSA")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        enterParameters("acEdit");
        // Taken after the distribution is open, so what opening does to the working table is not
        // counted as a write by Apply.
        const QByteArray before = bytesOf(vdd());
        childOf<QLineEdit>(window, "cxNrgl")->setText(QLatin1String(c.number));
        childOf<QDateEdit>(window, "cxDagl")->setDate(c.date);
        childOf<QLineEdit>(window, "cxAccount")->setText(c.account);
        // Drops messages from the steps before, so that the comparison below covers Apply alone.
        messages.shown.clear();
        runAction(window, "acApplyChangeParameters");
        EXPECT_EQ(messages.shown, c.shown);
        EXPECT_EQ(reg().state, c.state);
        if (c.rows.isEmpty()) {
            EXPECT_EQ(bytesOf(vdd()), before);
            EXPECT_EQ(screenRows(folder, fields), (QStringList{unchanged, unchanged}));
        } else {
            EXPECT_EQ(storedRows(folder, fields), c.rows);
            EXPECT_EQ(screenRows(folder, fields), c.rows);
            // Applying goes through the rows, and afterwards the first one has to be current
            // again.
            EXPECT_EQ(folder.dm().dxMemR_DR.currentRow(), 0);
        }
        EXPECT_EQ(childOf<QLineEdit>(window, "cxNrgl")->text(), QLatin1String(c.number)) << "the header as typed";
        // A refused change still stands in the parameters, so it takes two steps to get out: back
        // to Edit, then to Browse. After a successful Apply the first acCancel already closes the
        // distribution and the second finds nothing open.
        runAction(window, reg().state == RegisterState::Parameters ? "acCancelChangeParamaters" : "acCancel");
        runAction(window, "acCancel");
    }
}

// Changes every header value, including the fund text, and cancels. The header has to return to
// the values of the archived rows, with the file untouched and no question asked.
TEST_F(ParametersTest, CancelPutsTheHeaderBackAndWritesNothing)
{
    enterParameters("acEdit");
    const QByteArray before = bytesOf(vdd());
    childOf<QLineEdit>(window, "cxNrgl")->setText(QStringLiteral("9"));
    childOf<QDateEdit>(window, "cxDagl")->setDate(QDate(2025, 5, 5));
    childOf<QLineEdit>(window, "cxAccount")->setText(kGeneral);
    // The fund text is set by hand because the account above was typed and not picked from the
    // list, yet cancelling has to restore this field as well.
    childOf<QLineEdit>(window, "stSK")->setText(QStringLiteral("2-Спеціальний фонд"));
    runAction(window, "acCancelChangeParamaters");
    EXPECT_EQ(reg().state, RegisterState::Edit);
    EXPECT_EQ(childOf<QLineEdit>(window, "cxNrgl")->text(), QStringLiteral("4"));
    EXPECT_EQ(childOf<QDateEdit>(window, "cxDagl")->date(), QDate(2025, 2, 14));
    EXPECT_EQ(childOf<QLineEdit>(window, "cxAccount")->text(), kArchivedAccount);
    EXPECT_EQ(childOf<QLineEdit>(window, "stSK")->text(), QStringLiteral("1-Загальний фонд"));
    EXPECT_EQ(bytesOf(vdd()), before);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

// Both ways into the parameters are tried. The kind group cxDk opens up from New but stays locked
// from Edit, while the number, date and account can be changed in both.
TEST_F(ParametersTest, TheKindChangesOnlyForANewDistribution)
{
    struct Case {
        const char *from;
        RegisterState state;
        bool kind;
    };
    for (const Case &c : {Case{"acNew", RegisterState::New, true}, Case{"acEdit", RegisterState::Edit, false}}) {
        SCOPED_TRACE(c.from);
        enterParameters(c.from);
        EXPECT_EQ(childOf<QGroupBox>(window, "cxDk")->isEnabled(), c.kind);
        for (const char *name :
             {"cxNrgl", "cxDagl", "cxAccount", "tbApplyChangeParameters", "tbCancelChangeParameters"})
            EXPECT_TRUE(childOf<QWidget>(window, name)->isEnabled()) << name;
        // Saving, cancelling and the grid are locked while the header is open, so the distribution
        // cannot be stored or its rows touched halfway through a change of parameters.
        for (const char *name : {"tbSave", "tbCancel", "tbChangeParameters", "tbReplaceSigners", "cxGrid1"})
            EXPECT_FALSE(childOf<QWidget>(window, name)->isEnabled()) << name;
        EXPECT_TRUE(childOf<QToolButton>(window, "tbHelp")->isEnabled());
        // Nothing was edited, so Apply simply leaves the parameters. The register has to go back
        // to the state it came from, New or Edit, and not to a fixed one.
        runAction(window, "acApplyChangeParameters");
        EXPECT_EQ(reg().state, c.state);
        EXPECT_FALSE(childOf<QGroupBox>(window, "cxDk")->isEnabled());
        runAction(window, "acCancel");
    }
}

TEST_F(ParametersTest, EnterInTheHeaderMovesOn)
{
    window.show();
    // Keyboard focus is reported by QApplication only for an active window, so the focus checks
    // below would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    enterParameters("acNew");
    auto *number = childOf<QLineEdit>(window, "cxNrgl");
    ASSERT_EQ(QApplication::focusWidget(), number);
    // Return is the main key and Key_Enter below is the one on the keypad. Qt reports them as
    // different keys, so both are tried.
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), childOf<QDateEdit>(window, "cxDagl"));
    // The archive holds No 4, so the number proposed for the new distribution is 5.
    EXPECT_EQ(number->text(), QStringLiteral("5")) << "the key itself is dropped";
    auto *account = childOf<QLineEdit>(window, "cxAccount");
    account->setFocus();
    QTest::keyClick(account, Qt::Key_Enter);
    EXPECT_NE(QApplication::focusWidget(), account);
    runAction(window, "acCancelChangeParamaters");
    runAction(window, "acCancel");
}

TEST_F(ParametersTest, TheAccountFollowsOnlyAConfirmedChoiceAndCancelPutsItsRecipientsBack)
{
    using dictionarytests::Action;
    // Choosing kGeneral and applying it first gives the later cancel something to return to: an
    // applied account with recipient 350022, not an empty header.
    enterParameters("acNew");
    chooseAccount(kGeneral, Action::Ok);
    runAction(window, "acApplyChangeParameters");
    ASSERT_EQ(recipients(), QStringList{QStringLiteral("350022")});

    runAction(window, "acChangeParameters");
    // Leaving the list in either way has to keep the account, the fund text and the recipients
    // together, even though the current row of the list has moved to kSpecial.
    for (const Action cancel : {Action::Close, Action::Escape}) {
        SCOPED_TRACE(dictionarytests::nameOf(cancel));
        chooseAccount(kSpecial, cancel);
        EXPECT_EQ(childOf<QLineEdit>(window, "cxAccount")->text(), kGeneral);
        EXPECT_EQ(childOf<QLineEdit>(window, "stSK")->text(), QStringLiteral("1-Загальний фонд"));
        EXPECT_EQ(recipients(), QStringList{QStringLiteral("350022")});
    }
    // A confirmed choice takes effect at once, before Apply: the recipients change from 350022 to
    // 350024 while the parameters are still open.
    chooseAccount(kSpecial, Action::Ok);
    EXPECT_EQ(childOf<QLineEdit>(window, "cxAccount")->text(), kSpecial);
    EXPECT_EQ(childOf<QLineEdit>(window, "stSK")->text(), QStringLiteral("2-Спеціальний фонд"));
    EXPECT_EQ(recipients(), QStringList{QStringLiteral("350024")});

    // Cancelling has to refill the recipients as well as restore the text. Otherwise the header
    // would show kGeneral beside recipient 350024 of the other account.
    runAction(window, "acCancelChangeParamaters");
    EXPECT_EQ(childOf<QLineEdit>(window, "cxAccount")->text(), kGeneral);
    EXPECT_EQ(childOf<QLineEdit>(window, "stSK")->text(), QStringLiteral("1-Загальний фонд"));
    EXPECT_EQ(recipients(), QStringList{QStringLiteral("350022")});
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    runAction(window, "acCancel");
}

TEST_F(ParametersTest, SignersAreReplacedInTheFileAndOnScreen)
{
    common::Settings &settings = folder.dm().settings;
    settings.Keru = QStringLiteral("Іванів І.І.");
    settings.PKeru = QStringLiteral("Директор");
    settings.Buh = QStringLiteral("Петрів П.П.");
    settings.PBuh = QStringLiteral("Головний бухгалтер");
    // The text holds a carriage return and is compared in full, so any change of wording in the
    // window has to be repeated here.
    const QString question = QStringLiteral(
        "question: Ви бажаєте замінити в поточному розподілі\r реквізити підписувачів на задані в налаштуванні ?");
    struct Case {
        const char *name;
        const char *open; // the action that opens the distribution
        bool answer;
        QStringList shown;
        QStringList rows; // FN|POB of the file and the screen; empty: the file byte for byte as it was
    };
    // І of the settings goes in as Latin I (the "I" and "i" here are Latin).
    const QString head = QStringLiteral("Iванiв I.I.");
    const QString replaced = head + QStringLiteral("|Головний бухгалтер");
    const Case cases[] = {
        {"Yes", "acEdit", true, {question}, {replaced, replaced}},
        {"No", "acEdit", false, {question}, {}},
        {"an empty distribution asks nothing", "acNew", true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runAction(window, c.open);
        const QByteArray before = bytesOf(vdd());
        messages.shown.clear();
        // The empty distribution also gets an answer ready, but its expected message list is
        // empty, so that answer must remain unused.
        messages.answers = {c.answer};
        runAction(window, "acReplaceSigners");
        EXPECT_EQ(messages.shown, c.shown);
        if (c.rows.isEmpty()) {
            EXPECT_EQ(bytesOf(vdd()), before);
        } else {
            const std::vector<testsupport::RawRecord> stored = testsupport::readBack(vdd()).live;
            ASSERT_EQ(stored.size(), 2u);
            for (const testsupport::RawRecord &record : stored) {
                // The record holds raw bytes in code page 866, so the expected text is encoded the
                // same way before comparing. The screen rows below are compared as Unicode.
                EXPECT_EQ(record.at(QStringLiteral("FN")).trimmed(), dictionarytests::cp866(head));
                EXPECT_EQ(record.at(QStringLiteral("PON")).trimmed(), dictionarytests::cp866(settings.PKeru));
                EXPECT_EQ(record.at(QStringLiteral("FB")).trimmed(), dictionarytests::cp866(settings.Buh));
                EXPECT_EQ(record.at(QStringLiteral("POB")).trimmed(), dictionarytests::cp866(settings.PBuh));
            }
            EXPECT_EQ(screenRows(folder, {QStringLiteral("Fn"), QStringLiteral("Pob")}), c.rows);
        }
        runAction(window, "acCancel");
    }
}

TEST_F(ParametersTest, HelpIsAtHandInEveryState)
{
    // The states build on each other without a cancel in between: the empty string leaves the
    // window in Browse, acEdit goes to Edit, and acChangeParameters goes on from there to the
    // parameters.
    for (const char *open : {"", "acEdit", "acChangeParameters"}) {
        SCOPED_TRACE(open);
        if (*open)
            runAction(window, open);
        EXPECT_TRUE(childOf<QToolButton>(window, "tbHelp")->isEnabled());
        QString shown;
        // The timer has to be set before acHelp, since the help window is modal and the action
        // does not return until it closes. The callback runs inside that window's event loop,
        // notes its name, title and size, and closes it with Escape.
        QTimer::singleShot(0, [&shown] {
            QWidget *help = QApplication::activeModalWidget();
            ASSERT_NE(help, nullptr);
            shown = help->objectName() + u' ' + help->windowTitle();
            EXPECT_EQ(help->size(), QSize(740, 505));
            QTest::keyClick(help, Qt::Key_Escape);
        });
        runAction(window, "acHelp");
        // The text stays empty if the callback found no modal window, so this also fails when help
        // did not open.
        EXPECT_EQ(shown, QStringLiteral("frmR_DistrHlp Допомога"));
    }
}

} // namespace
