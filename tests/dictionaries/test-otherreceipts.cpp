/*
 * Checks the receipts kept for one budget line, incomes and financing, from the grid engine's
 * actions down to the raw records of the year table. open() does the wiring: it writes the table
 * from stored, loads the line's receipts, builds the description over them and puts an engine on
 * it. A test therefore fills stored before its first open(). After that it acts through engine,
 * receipts or a real window, and reads the file back with live() and deleted() where it matters
 * what reached the disk. Messages are recorded, and questions get the answers set beforehand.
 */
#include "dictionaryfixture.h"

#include "dictionaries/dictionarywindow.h"
#include "dictionaries/gridengine.h"
#include "dictionaries/otherreceiptswindow.h"

#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/datagrid.h"
#include "support/recordingmessages.h"
#include "support/tabchain.h"
#include "support/tempfolder.h"

#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace dictionarytests;
using dictionaries::OtherReceipts;
using dictionaries::ReceiptKind;
using dictionaries::ReceiptLine;
using Fields = std::map<QString, QString>;

// The 26 belongs to the OnYear of 2026 set in SetUp(): with another year the receipts are looked
// for in another table, which the test of the missing table relies on.
const QString kTable = QStringLiteral("Zvdbf_26.dbf");
// The nine texts are positional. The tests replace some of them by index: 0 is the budget, 4 the
// KVK, 5 the KPOL, 6 the KPK, 7 the KFK and 8 the economic code.
const QStringList kLine = {u"9900000000"_qs, u"10"_qs,      u"26"_qs, u"2"_qs,   u"350"_qs,
                           u"350021"_qs,     u"3501010"_qs, u"0"_qs,  u"2240"_qs};

// A stored receipt of the line's programme and economic code.
fixtures::Row receipt(const char *kpol, const char *kfd, const char *kfb, const char *amount,
                      const char *budget = "9900000000", const char *kpk = "3501010", const char *kfk = "0")
{
    // The values follow the field order of OtherReceiptsFieldList(). An income carries its code in
    // kfd and 0 in kfb, a financing the other way round. The default budget, KPK and KFK match
    // kLine.
    return {QString::fromLatin1(budget),
            u"2"_qs,
            u"350"_qs,
            QString::fromLatin1(kpol),
            u"26"_qs,
            u"0"_qs,
            QString::fromLatin1(kpk),
            QString::fromLatin1(kfk),
            u"2240"_qs,
            u"10"_qs,
            QString::fromLatin1(kfd),
            QString::fromLatin1(kfb),
            QString::fromLatin1(amount)};
}

struct Total : dictionaries::ReceiptsTotal {
    data::Money value;
    data::Money total() const override { return value; }
    void setTotal(const data::Money &total) override { value = total; }
};

// A program folder with the year table of other receipts, the income and
// financing codes (208100 in both) in NDI and in the program folder, and the
// network of office 26 (350021 in district 7) loaded.
class OtherReceiptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::FolderBuilder folder(m_folder.path());
        const std::vector<fixtures::Row> incomes = {{u"11010100"_qs, u"1"_qs, u"ПДФО"_qs, u"Податок на доходи"_qs},
                                                    {u"208100"_qs, u"2"_qs, u"Інші"_qs, u"Інші надходження"_qs}};
        const std::vector<fixtures::Row> financing = {{u"208100"_qs, u"Позики"_qs, u"Позики банків"_qs, u"1"_qs},
                                                      {u"602100"_qs, u"Залишки"_qs, u"Залишки на рахунках"_qs,
                                                       u"1"_qs}};
        for (const char *at : {"", "NDI/"}) {
            folder.addTable(QLatin1String(at) + u"Kldoh.dbf"_qs, fixtures::KldohFieldList(), incomes,
                            dbf::kLanguageByte866);
            folder.addTable(QLatin1String(at) + u"Klfin.dbf"_qs, fixtures::KlfinFieldList(), financing,
                            dbf::kLanguageByte866);
        }
        m_dm = std::make_unique<common::Tdm>(
            common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
        m_dm->settings.OnYear = u"2026"_qs;
        m_dm->settings.BudgetVidB = u"ДБ"_qs;
        m_dm->settings.cxRiv = u"2"_qs;
        m_dm->settings.SumK = u"грн."_qs;
        m_dm->ADOConnection1.open();
        m_dm->ADOConnection2.open();
        // The line's unit 350021 is the second row, so a district taken from the first one would
        // come out as 5 instead of 7.
        m_dm->dxMemR_FPO.replaceContent({{u"Kpol"_qs, data::MemFieldKind::Integer},
                                         {u"Vtrv"_qs, data::MemFieldKind::Integer}},
                                        {{350000, 5}, {350021, 7}});
    }

    // The receipts of a line (kLine unless given), its description and engine,
    // on the kind.
    void open(ReceiptKind kind = ReceiptKind::Incomes, const QStringList &line = kLine)
    {
        // Only the first call writes the table. Later calls in the same test load what the earlier
        // steps have left in it, so rows put into stored after that are not written by open().
        if (!m_written)
            writeStored();
        // The engine was made from spec and spec from receipts, and both are replaced below, so
        // the engine has to go first.
        engine.reset();
        receipts = std::make_unique<OtherReceipts>(dm(), ReceiptLine::fromTexts(line));
        receipts->load(ReceiptKind::Incomes);
        receipts->refreshCodes();
        spec = dictionaries::OtherReceiptsDictionary(*receipts, total);
        // The first load is of incomes; financing is reached by a switch from there, which changes
        // spec and so has to wait until spec is built.
        if (kind != receipts->kind())
            dictionaries::switchReceiptKind(*receipts, spec, kind);
        engine = std::make_unique<dictionaries::GridEngine>(spec);
    }

    // Types a pending row and stores it with "Додати".
    void add(qint64 code, const char *amount)
    {
        data::MemTable &rows = receipts->rows();
        // The first add() puts a pending row into memory and makes it current; the second one
        // checks that row and stores it. When the check refuses, an error is shown and the table
        // is left as it was.
        engine->add();
        rows.edit();
        rows.setFieldValue(u"Kr", code);
        rows.setFieldValue(u"SUTVF", QVariant::fromValue(data::Money::parse(QString::fromLatin1(amount))));
        rows.post();
        engine->add();
    }

    // The year table with the rows of `stored`.
    void writeStored()
    {
        fixtures::FolderBuilder(m_folder.path())
            .addTable(kTable, fixtures::OtherReceiptsFieldList(), stored, dbf::kLanguageByte866);
        m_written = true;
    }

    std::vector<Fields> live() const { return fieldsOf(readBack(m_folder.file(kTable)).live); }
    std::vector<Fields> deleted() const { return fieldsOf(readBack(m_folder.file(kTable)).deleted); }

    static std::vector<Fields> fieldsOf(const std::vector<RawRecord> &records)
    {
        std::vector<Fields> result;
        for (const RawRecord &record : records) {
            Fields fields;
            // The fields come as raw bytes padded to their width, hence the trimming. Latin-1 is
            // enough because the tests compare just codes and amounts, which are plain ASCII.
            for (const auto &[name, bytes] : record)
                fields[name] = QString::fromLatin1(bytes).trimmed();
            result.push_back(fields);
        }
        return result;
    }

    common::Tdm &dm() { return *m_dm; }

    std::vector<fixtures::Row> stored;
    testsupport::RecordingMessages messages;
    Total total;
    std::unique_ptr<OtherReceipts> receipts;
    dictionaries::DictionarySpec spec;
    std::unique_ptr<dictionaries::GridEngine> engine;

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
    bool m_written = false;
};

TEST_F(OtherReceiptsTest, AnIncomeAndAFinancingOfOneCodeAreBothStored)
{
    open();
    add(208100, "1000");
    dictionaries::switchReceiptKind(*receipts, spec, ReceiptKind::Financing);
    add(208100, "300.50");
    const std::vector<Fields> rows = live();
    ASSERT_EQ(rows.size(), 2u);
    // The code 208100 exists in both classifications; what tells the two records apart is the
    // field that holds it, KFD or KFB, with 0 in the other.
    EXPECT_EQ(rows[0].at(u"KFD"_qs), u"208100"_qs);
    EXPECT_EQ(rows[0].at(u"KFB"_qs), u"0"_qs);
    EXPECT_EQ(rows[1].at(u"KFD"_qs), u"0"_qs);
    EXPECT_EQ(rows[1].at(u"KFB"_qs), u"208100"_qs);
    EXPECT_EQ(rows[1].at(u"SUTVF"_qs), u"300.50"_qs);
    for (const Fields &row : rows) {
        EXPECT_EQ(row.at(u"KPOL"_qs), u"350021"_qs);
        EXPECT_EQ(row.at(u"KVK"_qs), u"350"_qs);
        EXPECT_EQ(row.at(u"VTRV"_qs), u"7"_qs); // the network row of the line's KPOL, not the current one
    }
    EXPECT_EQ(messages.shown.count(u"message: Запис внесено в базу інших надходжень ( інші доходи, фінансування )!"_qs),
              2);
}

TEST_F(OtherReceiptsTest, DuplicatesAreRefusedWithinTheLineOnly)
{
    stored = {receipt("350099", "0", "602100", "50")};
    open();
    add(11010100, "10");
    add(11010100, "20");
    EXPECT_EQ(messages.shown.back(), u"error: Цей код доходів вже внесено в базу інших надходжень!"_qs);
    EXPECT_EQ(live().size(), 2u);

    open(ReceiptKind::Financing);
    add(602100, "70"); // the same code under another fund manager
    add(602100, "80");
    EXPECT_EQ(messages.shown.back(), u"error: Цей код фінансування вже внесено в базу інших надходжень!"_qs);
    EXPECT_EQ(live().size(), 3u);
}

TEST_F(OtherReceiptsTest, AChangedCodeReachesTheLinesOwnReceiptOnly)
{
    stored = {receipt("350021", "11010100", "0", "700"), receipt("350099", "11010100", "0", "900")};
    open();
    ASSERT_EQ(receipts->rows().rowCount(), 1);
    data::MemTable &rows = receipts->rows();
    rows.edit();
    // The engine is called as before a cell is written, while the row in memory still has the old
    // code 11010100. It changes the record in the table and fills in N_kr; the test then puts the
    // new code into the row itself.
    engine->beforeCellWrite(0, u"Kr"_qs, 208100);
    EXPECT_EQ(rows.fieldValue(u"N_kr").toString(), u"Інші надходження"_qs);
    rows.setFieldValue(u"Kr", 208100);
    rows.post();
    // The row now holds 208100, so the amount has to reach the record that was just given this
    // code.
    engine->beforeCellWrite(0, u"SUTVF"_qs, QVariant::fromValue(data::Money::parse(u"750")));
    const std::vector<Fields> after = live();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].at(u"KFD"_qs), u"208100"_qs);
    EXPECT_EQ(after[0].at(u"SUTVF"_qs), u"750.00"_qs);
    EXPECT_EQ(after[1].at(u"KFD"_qs), u"11010100"_qs);
    EXPECT_EQ(after[1].at(u"SUTVF"_qs), u"900.00"_qs);
}

TEST_F(OtherReceiptsTest, AChangedCodeIsRefusedWhenTheTableHoldsIt)
{
    stored = {receipt("350021", "11010100", "0", "700")};
    open();
    add(208100, "5");
    data::MemTable &rows = receipts->rows();
    // add() has left the new row current; the change is tried on the first one, whose code would
    // become a second 208100 in the same line.
    rows.setCurrentRow(0);
    rows.edit();
    EXPECT_THROW(engine->beforeCellWrite(0, u"Kr"_qs, 208100), qz::Error);
    rows.cancel();
    EXPECT_EQ(live()[0].at(u"KFD"_qs), u"11010100"_qs);
}

TEST_F(OtherReceiptsTest, ADeleteMarksTheStoredReceiptAndLeavesAPendingOneToMemory)
{
    stored = {receipt("350021", "11010100", "0", "700"), receipt("350099", "11010100", "0", "900")};
    open();
    messages.answers = {true, true};
    engine->remove();
    // The row stays in memory and is only tagged, so the indexes of the rows do not shift: the
    // pending row added below gets index 1.
    EXPECT_EQ(receipts->rows().value(0, u"Tag").toInt(), dictionaries::rowtag::Deleted);
    const std::vector<Fields> gone = deleted();
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].at(u"KVK"_qs), u"0"_qs);
    EXPECT_EQ(gone[0].at(u"KPOL"_qs), u"350021"_qs);
    ASSERT_EQ(live().size(), 1u);

    // The bytes of the whole file are compared, so that even a new deletion mark or an appended
    // record would show.
    const QByteArray before = testsupport::readFile(receipts->dm().folders.programDir + u"/"_qs + kTable);
    engine->add();
    engine->remove();
    EXPECT_EQ(receipts->rows().value(1, u"Tag").toInt(), dictionaries::rowtag::Deleted);
    EXPECT_EQ(testsupport::readFile(receipts->dm().folders.programDir + u"/"_qs + kTable), before);
}

TEST_F(OtherReceiptsTest, ALineOfDepartment49StoresAndEditsLikeAnyOther)
{
    QStringList line = kLine;
    line[4] = u"49"_qs;
    open(ReceiptKind::Incomes, line);
    add(11010100, "10");
    engine->beforeCellWrite(0, u"SUTVF"_qs, QVariant::fromValue(data::Money::parse(u"15")));
    const std::vector<Fields> rows = live();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(u"KVK"_qs), u"49"_qs);
    EXPECT_EQ(rows[0].at(u"SUTVF"_qs), u"15.00"_qs);
}

TEST_F(OtherReceiptsTest, APendingRowIsRefusedWithTheMessageOfItsKind)
{
    struct Case {
        const char *name;
        ReceiptKind kind;
        qint64 code;
        const char *amount;
        const char *message;
    };
    const Case cases[] = {
        {"income code 0", ReceiptKind::Incomes, 0, "5", "Не вказано код класифікації доходів!"},
        {"unknown income code", ReceiptKind::Incomes, 999, "5", "Не вірний код класифікації доходів!"},
        {"income amount 0", ReceiptKind::Incomes, 208100, "0", "Відсутня сума доходу!"},
        {"financing code 0", ReceiptKind::Financing, 0, "5", "Не вказано код класифікації фінансування!"},
        {"unknown financing code", ReceiptKind::Financing, 999, "5", "Не вірний код класифікації фінансування!"},
        {"financing amount 0", ReceiptKind::Financing, 602100, "0", "Відсутня сума фінансування!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new open() drops the pending row that a refused add() has left behind; messages lives
        // on through the cases and is cleared by hand.
        open(c.kind);
        messages.shown.clear();
        add(c.code, c.amount);
        EXPECT_EQ(messages.shown, QStringList{u"error: "_qs + QString::fromUtf8(c.message)});
        EXPECT_TRUE(live().empty());
    }
}

TEST_F(OtherReceiptsTest, OkRaisesTheTotalToTheLargestReceipt)
{
    struct Case {
        const char *name;
        const char *kpol;
        const char *largest;
        const char *message;
    };
    const Case cases[] = {
        {"a whole maximum", "350021", "2500.00", "УВАГА!!! Сума інші надходження менша за 2500"},
        {"a fractional maximum", "350022", "2500.50", "УВАГА!!! Сума інші надходження менша за 2500.5"},
    };
    // Each unit gets an income of 1000 and a larger financing, so the right maximum is found only
    // when both kinds are searched, although incomes are the ones loaded.
    for (const Case &c : cases) {
        stored.push_back(receipt(c.kpol, "11010100", "0", "1000"));
        stored.push_back(receipt(c.kpol, "0", "602100", c.largest));
    }
    // The largest receipt in the table belongs to another unit; a search that ignored the KPOL
    // would raise the total to 9000.
    stored.push_back(receipt("350099", "208100", "0", "9000"));
    writeStored();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList line = kLine;
        line[5] = QString::fromLatin1(c.kpol);
        open(ReceiptKind::Incomes, line);
        messages.shown.clear();
        total.value = data::Money::parse(u"2000");
        receipts->raiseTotal(total);
        EXPECT_EQ(total.value, data::Money::parse(QString::fromLatin1(c.largest)));
        EXPECT_EQ(messages.shown, QStringList{u"message: "_qs + QString::fromUtf8(c.message)});
        // The total now equals the largest receipt, so a second call has nothing to raise and
        // shows no further message.
        receipts->raiseTotal(total);
        EXPECT_EQ(messages.shown.size(), 1);
    }
}

TEST_F(OtherReceiptsTest, ABudgetCodeWithAQuoteIsOnlyAValue)
{
    // The two receipts differ in their budget: 400 belongs to the one with the quote, 800 to the
    // default one. A total of 800 would mean that the budget was not compared.
    stored = {receipt("350021", "11010100", "0", "400", "99'00"), receipt("350021", "0", "602100", "800")};
    QStringList line = kLine;
    line[0] = u"99'00"_qs;
    open(ReceiptKind::Incomes, line);
    total.value = data::Money();
    receipts->raiseTotal(total);
    EXPECT_EQ(total.value, data::Money::parse(u"400"));
    add(208100, "30");
    const std::vector<Fields> rows = live();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at(u"BUDGET"_qs), u"99'00"_qs);
    EXPECT_EQ(rows[1].at(u"SUTVF"_qs), u"800.00"_qs);
}

TEST_F(OtherReceiptsTest, AFunctionalBudgetListsTheReceiptsOfItsFunctionalCode)
{
    // The amounts 1, 2 and 3 serve to identify the receipts. The line has KPK 0 and KFK 10000, so
    // the first one fits; the second has the same KFK but also a KPK, and the third has the KPK of
    // kLine with KFK 0.
    stored = {receipt("350021", "11010100", "0", "1", "9900000000", "0", "10000"),
              receipt("350021", "208100", "0", "2", "9900000000", "3501010", "10000"),
              receipt("350021", "208100", "0", "3")};
    QStringList line = kLine;
    line[6] = u"0"_qs;
    line[7] = u"10000"_qs;
    dm().settings.BudgetVidB = u"ТКВМБ"_qs;
    open(ReceiptKind::Incomes, line);
    ASSERT_EQ(receipts->rows().rowCount(), 1);
    EXPECT_EQ(receipts->rows().value(0, u"SUTVF").value<data::Money>(), data::Money::parse(u"1"));
}

TEST_F(OtherReceiptsTest, ALineTextThatIsNoNumberOrAMissingTableStopsTheWindow)
{
    QStringList line = kLine;
    line[8] = u"22x"_qs;
    // The table is written so that the first error can come from the text 22x alone; the second
    // call has a good line and finds no table for 2031.
    writeStored();
    EXPECT_THROW(dictionaries::ShowOtherReceipts(dm(), line, total), qz::Error);
    dm().settings.OnYear = u"2031"_qs;
    EXPECT_THROW(dictionaries::ShowOtherReceipts(dm(), kLine, total), qz::Error);
}

TEST_F(OtherReceiptsTest, TheWindowSwitchesToFinancingAndOkRaisesTheTotal)
{
    stored = {receipt("350021", "11010100", "0", "1000"), receipt("350021", "0", "602100", "2500")};
    total.value = data::Money::parse(u"2000");
    writeStored();
    // The window is modal, so the steps are handed over beforehand and run once it is open;
    // ShowOtherReceipts() returns when bOK closes it.
    whenOpen([this](dictionaries::DictionaryWindow &window) {
        // The kind over the grid is where Tab starts.
        EXPECT_EQ(testsupport::tabStops(window).value(0), u"rbIncomes"_qs);
        data::MemTable &rows = *window.spec().cache;
        EXPECT_EQ(rows.rowCount(), 1);
        window.findChild<QRadioButton *>(u"rbFinancing"_qs)->click();
        // The same rows object is read again: the switch refills the table behind the grid and
        // does not replace it.
        EXPECT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.value(0, u"Kr").toLongLong(), 602100);
        EXPECT_EQ(rows.value(0, u"N_kr").toString().trimmed(), u"Залишки на рахунках"_qs);
        EXPECT_EQ(dm().dxMemR_DF.rowCount(), 2);
        EXPECT_NE(dm().dxMemR_DF.find({u"Kr"_qs}, {602100}), -1);
        doubleClickCurrent(window);
        EXPECT_TRUE(window.isVisible()); // a double click does nothing
        click(&window, "bOK");
    });
    dictionaries::ShowOtherReceipts(dm(), kLine, total);
    EXPECT_EQ(total.value, data::Money::parse(u"2500"));
    EXPECT_EQ(messages.shown, QStringList{u"message: УВАГА!!! Сума інші надходження менша за 2500"_qs});
}

TEST_F(OtherReceiptsTest, PickDohChoosesByEnterAndDoubleClickOnly)
{
    // PickDoh() lists the codes held in dxMemR_DF, which the switch to financing has filled with
    // 208100 and 602100; row 1 is therefore 602100.
    open(ReceiptKind::Financing);
    for (const Action action : {Action::Enter, Action::DoubleClick, Action::Escape}) {
        SCOPED_TRACE(nameOf(action));
        whenOpen([action](dictionaries::DictionaryWindow &window) {
            window.spec().cache->setCurrentRow(1);
            act(window, action);
        });
        EXPECT_EQ(dictionaries::PickDoh(dm(), 5), action == Action::Escape ? 5 : 602100);
    }
}

} // namespace
