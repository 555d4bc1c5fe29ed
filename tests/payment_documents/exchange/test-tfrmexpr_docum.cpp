/*
 * Checks the payment document export window against DBF tables in a temporary program folder. The
 * fixture fills the tables with documents that should load and others that each miss one
 * condition; the window tests then build their own window on the shared data module and drive it
 * by triggering actions by object name. Loading copies rows into the module's working tables,
 * marking changes OP there, and saving writes the marked rows to a chosen folder. Messages and the
 * folder choice go through recorders, so an answer has to be queued before the action that asks
 * for it.
 */
#include "payment_documents/exchangefixture.h"

#include "common/dataaccess.h"
#include "common/tablelayouts.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "payment_documents/exchange/exportdocuments.h"
#include "payment_documents/exchange/tfrmexpr_docum.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "support/recordingfolderchooser.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using exchangetest::Row;

// After UA and two check digits comes the bank code 322313, and 0343 follows further on, so this
// account fits the mask UA__322313%0343%.
const QString kExportAccount = QStringLiteral("UA213223130000034317233566001");
// Appears as 20240305 in the export folder name and as 05032024 in the exported file names.
const QDate kDate(2024, 3, 5);

// Writes the row into a document table through the program-folder connection.
void insert(common::Tdm &dm, const char *table, const Row &row)
{
    // Both lists grow in one loop, so each column faces its own placeholder: a row of ND and OP
    // gives (ND,OP) VALUES (:ND,:OP).
    QStringList columns, parameters;
    for (const auto &[name, value] : row) {
        columns << name;
        parameters << u':' + name;
    }
    sql::Query query(&dm.ADOConnection2);
    // The table name is quoted because it holds a dot, as in QZ.dbf. Values stay out of the SQL
    // text and are bound by name below, so quotes inside them need no escaping.
    query.setSql(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                     .arg(QLatin1String(table), columns.join(u','), parameters.join(u',')));
    for (const auto &[name, value] : row)
        query.setParameter(name, value);
    query.execute();
}

// A document of the account, stored.
Row stored(Row row)
{
    // NLSA has to be tested first: instruction rows carry both NLSA and RRAX, and the one that
    // decides whether they load is NLSA.
    const char *account = row.count("NLSA") ? "NLSA" : "RRAX";
    // OP 0 replaces the 4 set by the row builders. These two values override whatever the caller
    // put in, so a different OP or account must be applied around stored, not inside it.
    return exchangetest::with(std::move(row), {{"OP", qint64(0)}, {account, kExportAccount}});
}

// Leaves one legal document, one financial document and two instructions that match
// kExportAccount, kDate and a live status; the row counts in the tests rest on this set. The
// window is a local of each test, so it is destroyed before the data module it works on.
class ExportWindow : public ::testing::Test {
protected:
    ExportWindow()
    {
        common::Tdm &dm = folder.dm();
        // Comes back padded to six digits, as 001234 in Fp00123405032024.dbf.
        dm.OwnKpol = QStringLiteral("1234");
        // With this kind the mask list begins with 0343, the group the export account belongs to.
        dm.settings.BudgetVidB = QStringLiteral("ДБ");
        dm.settings.MFOA = QStringLiteral("322313");
        dm.settings.MFOCA = QStringLiteral("899998");
        // Only the first account should reach the window's list. The second has the same bank code
        // and group but ends in 3 instead of 0, and the third has bank code 305299, which neither
        // setting names.
        fixtures::FolderBuilder(folder.programDir())
            .addTable(QStringLiteral("NDI/Accounts.dbf"), fixtures::AccountsFieldList(),
                      {{"2", kExportAccount, "Спецрахунок", "1234567", "0"},
                       {"2", "UA213223130000034327233566001", "Закритий", "1234567", "3"},
                       {"1", "UA213052990000034317233566001", "Інший банк", "1234567", "0"}},
                      dbf::kLanguageByte866);
        // Opened here because ExchangeFolder opens ADOConnection2 alone.
        dm.ADOConnection1.setFolder(dm.folders.ndiDir);
        dm.ADOConnection1.open();
        for (const auto &[file, layout] :
             {std::pair{"QZ.dbf", common::QzFieldList()}, std::pair{"FINZB.dbf", common::FinzbFieldList()},
              std::pair{"URZB.dbf", common::UrzbFieldList()}})
            common::createTable(dm.folders, QLatin1String(file), layout.fields, 1);
        const QString other = QStringLiteral("UA213223130000034317233566999");
        // Right-aligned in ten characters, so 1 becomes nine spaces and the digit, the form in
        // which the tests expect ND back.
        const auto number = [](int n) { return QStringLiteral("%1").arg(n, 10); };
        // Numbers 1 and 2 are meant to load. Numbers 3, 4 and 5 each break one condition: status
        // 3, the next day's date, another account.
        insert(dm, "QZ.dbf", stored(exchangetest::with(exchangetest::instructionRow(), {{"ND", number(1)}})));
        insert(dm, "QZ.dbf",
               stored(exchangetest::with(exchangetest::instructionRow(), {{"ND", number(2)}, {"VZK", qint64(11)}})));
        // OP is changed outside stored, since stored would put it back to 0.
        insert(dm, "QZ.dbf",
               exchangetest::with(stored(exchangetest::instructionRow()), {{"ND", number(3)}, {"OP", qint64(3)}}));
        insert(dm, "QZ.dbf",
               stored(
                   exchangetest::with(exchangetest::instructionRow(), {{"ND", number(4)}, {"DA", kDate.addDays(1)}})));
        insert(dm, "QZ.dbf",
               exchangetest::with(stored(exchangetest::instructionRow()), {{"ND", number(5)}, {"NLSA", other}}));
        // The builders' DATER is already equal to kDate. The second financial row fails on its
        // account, the second legal row on status 3.
        insert(dm, "FINZB.dbf", stored(exchangetest::financialRow()));
        insert(dm, "FINZB.dbf", exchangetest::with(stored(exchangetest::financialRow()), {{"RRAX", other}}));
        insert(dm, "URZB.dbf", stored(exchangetest::legalRow()));
        insert(dm, "URZB.dbf", exchangetest::with(stored(exchangetest::legalRow()), {{"OP", qint64(3)}}));
    }

    common::Tdm &dm() { return folder.dm(); }
    // The name must be the object name of an action that exists in the window.
    void trigger(payment_documents::TfrmExpR_Docum &window, const char *action)
    {
        window.findChild<QAction *>(QLatin1String(action))->trigger();
    }
    // Sets the date and the account and loads.
    void load(payment_documents::TfrmExpR_Docum &window)
    {
        window.findChild<QDateEdit *>(QStringLiteral("stDa"))->setDate(kDate);
        window.findChild<QLineEdit *>(QStringLiteral("aAccount"))->setText(kExportAccount);
        trigger(window, "acExec");
    }
    // Reads by row index, so the current row that acEnable works on stays where the test put it.
    std::vector<qint64> statuses(const data::MemTable &table) const
    {
        std::vector<qint64> ops;
        for (int row = 0; row < table.rowCount(); ++row)
            ops.push_back(table.value(row, u"OP").toLongLong());
        return ops;
    }

    exchangetest::ExchangeFolder folder;
    testsupport::TempFolder destination;
    testsupport::RecordingMessages messages;
    testsupport::RecordingFolderChooser chooser;
};

// Three accounts are stored but one is listed, so the filtering has to happen while the window
// opens, before any load. The folder suffix stays empty until then too.
TEST_F(ExportWindow, OpensOnTodayWithTheAccountsOfTheBudgetKind)
{
    payment_documents::TfrmExpR_Docum window(dm());
    EXPECT_EQ(window.findChild<QDateEdit *>(QStringLiteral("stDa"))->date(), QDate::currentDate());
    EXPECT_EQ(window.findChild<QTabWidget *>()->currentIndex(), 0);
    EXPECT_TRUE(window.folderSuffix().isEmpty());
    ASSERT_EQ(dm().dxMemR_ACC.rowCount(), 1);
    EXPECT_EQ(dm().dxMemR_ACC.fieldValue(u"Account").toString(), kExportAccount);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// In a mask each underscore stands for one character and % for any run, so UA__111%031% takes UA,
// two check digits, bank code 111 and 031 anywhere after it.
TEST(ExportAccountMasks, FollowTheBudgetKind)
{
    const QStringList state =
        payment_documents::ExportAccountMasks(QStringLiteral("ДБ"), QStringLiteral("111"), QStringLiteral("222"));
    const QStringList local =
        payment_documents::ExportAccountMasks(QStringLiteral("ПКВМБ"), QStringLiteral("111"), QStringLiteral("222"));
    // The comparison covers order and repeats: of the twelve masks the last four are equal. The
    // second bank code is used from the eighth mask on.
    EXPECT_EQ(state,
              (QStringList{"UA__111%0343%", "UA__111%0355%", "UA__111%031%", "UA__111%032%", "UA__111%034%",
                           "UA__111%041%", "UA__111%042%", "UA__222%0355%", "UA__222%0099%", "UA__222%0099%",
                           "UA__222%0099%", "UA__222%0099%"}));
    // Here the first mask has 0344 and the code 222 appears nowhere: 111 takes its place in the
    // last five.
    EXPECT_EQ(local,
              (QStringList{"UA__111%0344%", "UA__111%0355%", "UA__111%031%", "UA__111%032%", "UA__111%034%",
                           "UA__111%041%", "UA__111%042%", "UA__111%0355%", "UA__111%0099%", "UA__111%0099%",
                           "UA__111%0099%", "UA__111%0099%"}));
}

TEST_F(ExportWindow, LoadsTheLiveDocumentsOfTheDateAndAccount)
{
    payment_documents::TfrmExpR_Docum window(dm());
    // No account has been entered yet, so the load must stop with a message before the instruction
    // table is opened.
    trigger(window, "acExec");
    EXPECT_EQ(messages.shown, QStringList{"message: Потрібно задати параметри відбору!"});
    EXPECT_FALSE(dm().dxMemR_ZP.isActive());

    // The same window must load normally after the refusal.
    load(window);
    EXPECT_EQ(dm().dxMemR_ZU.rowCount(), 1);
    EXPECT_EQ(dm().dxMemR_ZF.rowCount(), 1);
    ASSERT_EQ(dm().dxMemR_ZP.rowCount(), 2);
    EXPECT_EQ(dm().dxMemR_ZP.value(0, u"ND").toString(), u"         1");
    EXPECT_EQ(dm().dxMemR_ZP.value(1, u"ND").toString(), u"         2");
    EXPECT_TRUE(window.folderSuffix().startsWith(u"_20240305_")) << window.folderSuffix().toStdString();
    // The date part _20240305_ takes 10 of the 28 characters; the other 18 are checked by length
    // alone.
    EXPECT_EQ(window.folderSuffix().size(), 28);
}

TEST_F(ExportWindow, MarksTheRowsOfTheActivePage)
{
    payment_documents::TfrmExpR_Docum window(dm());
    load(window);
    window.findChild<QTabWidget *>()->setCurrentIndex(2);
    data::MemTable &zp = dm().dxMemR_ZP;
    // Status 2 is set by hand on the second row to have a document that marking must pass over.
    zp.setCurrentRow(1);
    zp.edit();
    zp.setFieldValue(u"OP", qint64(2));
    zp.post();
    zp.setCurrentRow(0);
    // A toggle on the current row: 0 becomes 4 here, the second row keeps its 2 at the next
    // trigger, and the third trigger, back on the first row, turns 4 into 0.
    trigger(window, "acEnable");
    EXPECT_EQ(statuses(zp), (std::vector<qint64>{4, 2}));
    zp.setCurrentRow(1);
    trigger(window, "acEnable");
    EXPECT_EQ(statuses(zp), (std::vector<qint64>{4, 2}));
    zp.setCurrentRow(0);
    trigger(window, "acEnable");
    EXPECT_EQ(statuses(zp), (std::vector<qint64>{0, 2}));
    // Takes the rows from {0, 2} to {4, 2} and must leave the table behind another page at 0.
    trigger(window, "acEnableAll");
    EXPECT_EQ(statuses(zp), (std::vector<qint64>{4, 2}));
    EXPECT_EQ(statuses(dm().dxMemR_ZU), std::vector<qint64>{0});
    // Recall turns 4 back into 0 and also passes over status 2. The current row must be the same
    // after both mass actions.
    trigger(window, "acRecallAll");
    EXPECT_EQ(statuses(zp), (std::vector<qint64>{0, 2}));
    EXPECT_EQ(zp.currentRow(), 0);
}

TEST_F(ExportWindow, SavesTheMarkedDocumentsOfThePageAndLeavesTheTablesAlone)
{
    // Taken before the window exists, so that opening, loading, marking and saving are all covered
    // by the comparison at the end.
    const auto tables = testsupport::filesUnder(folder.programDir());
    payment_documents::TfrmExpR_Docum window(dm());
    load(window);
    window.findChild<QTabWidget *>()->setCurrentIndex(2);
    trigger(window, "acEnableAll");
    chooser.answers = {destination.path()};
    trigger(window, "acSaveFplat");
    // The suffix is read from the window, since it is filled in by loading and the test knows only
    // its date part in advance.
    const QString exportFolder = destination.path() + u'/' + kExportAccount + window.folderSuffix();
    // QDir lists names in sorted order, which fixes the sequence here. The two marked instructions
    // give two files, and one message reports both.
    EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files),
              (QStringList{"Fp00123405032024.dbf", "Fp_zal_P_00123405032024.dbf"}));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].count(u"сформовано!"), 2);
    // Saving takes the marks off in the working table, from 4 back to 0.
    EXPECT_EQ(statuses(dm().dxMemR_ZP), (std::vector<qint64>{0, 0}));
    EXPECT_EQ(testsupport::filesUnder(folder.programDir()), tables);
}

TEST_F(ExportWindow, ClosingClosesTheWorkingTables)
{
    payment_documents::TfrmExpR_Docum window(dm());
    load(window);
    // The working tables belong to the data module, not to the window, so they would stay open
    // with their rows if closing did not see to them.
    trigger(window, "acExit");
    EXPECT_FALSE(dm().dxMemR_ZU.isActive());
    EXPECT_FALSE(dm().dxMemR_ZF.isActive());
    EXPECT_FALSE(dm().dxMemR_ZP.isActive());
}

} // namespace
