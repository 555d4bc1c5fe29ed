/*
 * Tests the correction of an order's rows in the register's grid, from the typed cell to the
 * record in "Order.dbf". OrderGrid ties the parts together: a temporary program folder, the order
 * loaded into dm.dxMemR_OR, the correction hooked into the columns, and the grid's model through
 * which values are typed. The tests then compare three places: the file read back from disk, the
 * row on screen and the recorded messages. Two tests leave the grid's editing aside and run the
 * cell checks directly, one over a table of cases and one over the rows of the demo folder.
 */
#include "orderfixture.h"

#include "fixtures/demofolder.h"
#include "support/tempfolder.h"

#include "app/startup.h"
#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "distributions/orders/ordercolumns.h"
#include "distributions/orders/ordercorrection.h"
#include "distributions/orders/ordertables.h"
#include "distributions/orders/recipientaccounts.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridcolumn.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include <QFile>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

using data::MemFieldKind;
using ordertests::OrderFolder;
using ordertests::StoredOrderRow;

constexpr char kOldAccount[] = "26005233566001";
// The IBAN of bank 322313 whose account number alone fails its control digit.
constexpr char kIban[] = "UA213223130000026007233566001";

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Row 1 of order 1 is served by the regional office of the organ code 2601
// and has bank 322313; row 2 by another office, without a bank.
std::vector<StoredOrderRow> twoOffices()
{
    // The office 26 of the first row agrees with the start of the organ code "2601" in the
    // fixture's settings, 30 does not. The rules for an absent bank or account depend on this
    // difference, so both rows are needed.
    return {{.kekv = 2210, .utrv = 26, .kpol = 100, .mfo = 322313, .nlsk = kOldAccount},
            {.kokpo = "00032129", .kekv = 2240, .utrv = 30, .kpol = 200}};
}

// The order folder with the dictionaries a correction reads (recipients 100
// and 200, bank 322313, economic codes 2210, 2240, 2610, departmental codes
// 350 and 360), order 1 loaded into dm.dxMemR_OR and a grid over it with the hooked
// columns of the register.
class OrderGrid {
public:
    explicit OrderGrid(const std::vector<StoredOrderRow> &rows, distributions::RowPicks picks = {},
                       const std::vector<ordertests::StoredRecipient> &recipients = {},
                       const char *classifier = "ПКВМБ")
        : folder(rows, {}, recipients)
    {
        common::Tdm &dm = folder.dm();
        // Set before the order is loaded and the correction is built, so that both work under the
        // classifier the test asked for.
        dm.settings.BudgetVidB = u8(classifier);
        // The dictionaries are filled in memory, not from the NDI files, so their content is just
        // what is listed here. Pressing the account button replaces the recipients with those of
        // AccDisKr.dbf.
        dm.dxMemAccKr.replaceContent(
            {{"Kpol", MemFieldKind::Integer}, {"Naz", MemFieldKind::Text}, {"Kokpo", MemFieldKind::Text}},
            {{100, u8("Школа 1"), QStringLiteral("14360570")}, {200, u8("Лiкарня 2"), QStringLiteral("00032129")}});
        dm.dxMemR_ZPB.replaceContent({{"Mfo", MemFieldKind::Integer}, {"Naz", MemFieldKind::Text}},
                                     {{322313, u8("Банк Iнвест")}});
        dm.dxMemR_ZPK.replaceContent({{"Kekv", MemFieldKind::Integer}}, {{2210}, {2240}, {2610}});
        dm.dxMemKvkMB.replaceContent({{"Kvk", MemFieldKind::Integer}}, {{350}, {360}});
        distributions::loadOrder(dm, QStringLiteral("1"));
        // The bank pick stands for the whole set: without it, all of `picks` is replaced by the
        // dictionary ones. A test that scripts another button must therefore start from
        // dictionaryRowPicks() and change a single member, or its script is lost.
        if (!picks.bank)
            picks = distributions::dictionaryRowPicks();
        correction = std::make_unique<distributions::OrderRowCorrection>(dm, picks);
        columns = distributions::orderRowColumns(dm.ilFormButtons);
        // The hooks have to be in the columns before the grid takes them, since press() finds its
        // button through grid->columns().
        correction->hookColumns(columns);
        grid = std::make_unique<ui::DataGrid>();
        grid->setColumns(columns);
        grid->setRowReadOnly(distributions::OrderRowCorrection::isReadOnly);
        grid->setTable(&dm.dxMemR_OR);
    }

    common::Tdm &dm() { return folder.dm(); }
    data::MemTable &rows() { return folder.dm().dxMemR_OR; }

    // Types `value` into the cell as the grid's editor would; false when
    // refused.
    bool type(int row, const char *column, const QVariant &value)
    {
        QAbstractItemModel *model = grid->view()->model();
        return model->setData(model->index(row, grid->columnIndex(QString::fromLatin1(column))), value, Qt::EditRole);
    }
    // Presses "…" of the column in the row with the cell's text; a picked
    // value is typed into the cell.
    std::optional<QVariant> press(int row, const char *column, const QString &text)
    {
        // The pick receives just the cell's text, so the row it works for is the table's current
        // one; without this line the press could act on another row.
        rows().setCurrentRow(row);
        const ui::GridColumn &hooked = grid->columns().at(std::size_t(grid->columnIndex(QString::fromLatin1(column))));
        const std::optional<QVariant> picked = hooked.editor.pick(text);
        // The result of typing is dropped: a returned value says that something was picked, not
        // that the cell accepted it. Tests check the file for that.
        if (picked)
            type(row, column, *picked);
        return picked;
    }
    // Reads the file anew at each call, so a copy taken before an edit can be compared with the
    // state after it.
    std::vector<testsupport::RawRecord> records() { return testsupport::readBack(orderFile()).live; }
    // The field of the row's record of "Order.dbf", trimmed.
    QString stored(int row, const char *field)
    {
        // RecNo counts from 1 while the vector counts from 0. The index fits because the fixture
        // is built here without deleted records; a deleted one ahead of the row would shift the
        // live list.
        const auto recNo = std::size_t(rows().value(row, u"RecNo").toLongLong());
        return qz::decode(qz::CodePage::Cp866, records().at(recNo - 1).at(QString::fromLatin1(field))).trimmed();
    }
    QString orderFile() const { return folder.file(QStringLiteral("Order.dbf")); }
    QString shown(int row, const char *field) { return rows().value(row, QString::fromLatin1(field)).toString(); }

    // Declaration order matters: messages are being recorded before the folder and module are
    // built, and on destruction the grid goes first, then the correction, and the folder with the
    // table they work on after them.
    testsupport::RecordingMessages messages;
    OrderFolder folder;
    std::unique_ptr<distributions::OrderRowCorrection> correction;
    std::vector<ui::GridColumn> columns;
    std::unique_ptr<ui::DataGrid> grid;
};

TEST(OrderCellChecks, EveryRuleOfTheFieldsWithItsText)
{
    struct Case {
        const char *field;
        QVariant value;
        int row;
        const char *level;
        const char *failure; // after "Запис №<n>\r"; "" passes
    };
    // An absent bank is refused at levels "2" and "3" for the organ's own office, but passes at
    // level "1" or for another office; the blank account follows the same pattern in the cases
    // given. A bank code that is present must be in the dictionary even for the other office. The
    // identification code is judged by its control digit, not against the row's recipient:
    // 00032129 belongs to recipient 200, yet passes in the row of recipient 100.
    const Case cases[] = {
        {"Kpol", 0, 0, "2", "\rВідсутній код одержувача(КПОЛ) !"},
        {"Kpol", 300, 0, "2", "\rНе вірний код одержувача(КПОЛ)!"},
        {"Kpol", 200, 0, "2", ""},
        {"Mfo", 0, 0, "2", "\rВідсутній код МФО!"},
        {"Mfo", 0, 0, "3", "\rВідсутній код МФО!"},
        {"Mfo", 0, 0, "1", ""},
        {"Mfo", 0, 1, "2", ""}, // another regional office than the organ code's
        {"Mfo", 111111, 1, "2", "\rКод МФО відсутній в довіднику банків!"},
        {"Mfo", 322313, 1, "2", ""},
        {"Nlsk", QStringLiteral("26005"), 0, "2", "\rНе повністю заданий рахунок!"},
        {"Nlsk", QStringLiteral("26007233566001"), 0, "2", "\rПомилка значення рахунку!"},
        {"Nlsk", QString::fromLatin1(kOldAccount), 0, "2", ""},
        {"Nlsk", QString::fromLatin1(kIban), 0, "2", ""},                                  // an IBAN of the row's bank
        {"Nlsk", QString::fromLatin1(kOldAccount), 1, "2", "\rПомилка значення рахунку!"}, // the row has no bank
        {"Nlsk", QStringLiteral(" "), 0, "2", "\rВідсутній рахунок!"},
        {"Nlsk", QStringLiteral(" "), 1, "2", ""},
        {"Nlsk", QStringLiteral(" "), 0, "1", ""},
        {"Kokpo", QStringLiteral(" "), 0, "2", "\rВідсутній ідентифікаційний код!"},
        {"Kokpo", QStringLiteral("14360571"), 0, "2", "\rПомилка в ідентифікаційному коді одержувача!"},
        {"Kokpo", QStringLiteral("00032129"), 0, "2", ""},
        {"Polut", QStringLiteral("  "), 0, "2", "\rВідсутня назва одержувача!"},
        {"Kekv", 0, 0, "2", "\rВідсутній КЕКВ!"},
        {"Kekv", 9999, 0, "2", "\rВведений КЕКВ відсутній в довіднику!"},
        {"Kekv", 2610, 0, "2", ""},
        {"Kvk", 0, 0, "2", "\rВідсутній КВК!"},
        {"Kvk", 999, 0, "2", "\rВведений КВК відсутній в довіднику!"},
        {"Kvk", 350, 0, "2", ""},
        {"Naz", QString(), 0, "2", ""},
        {"TPKVKMB", QString(), 0, "2", ""},
    };
    // One grid serves all cases, because check() gets the candidate value as an argument and the
    // rows stay as loaded.
    OrderGrid grid(twoOffices());
    common::Tdm &dm = grid.dm();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 row %3 level %4")
                         .arg(QLatin1String(c.field), c.value.toString())
                         .arg(c.row)
                         .arg(QLatin1String(c.level))
                         .toStdString());
        // The level is set before the rules are built, and they are built anew for each case, so a
        // case can't run under the level of the one before.
        dm.settings.cxRiv = QLatin1String(c.level);
        const distributions::ListCorrection checks(dm.ADOConnection2, dm.dxMemR_OR,
                                                   distributions::orderStoredRows(dm.settings.BudgetVidB),
                                                   distributions::orderCellRules(dm));
        QString failure;
        try {
            checks.check(QLatin1String(c.field), c.value, c.row);
        } catch (const qz::Error &error) {
            failure = error.message();
        }
        const QString expected = u8(c.failure);
        // A refusal names the row counted from 1 and then the rule's text, which brings its own
        // leading \r: row 0 gives "Запис №1\r\rВідсутній КЕКВ!". An empty expectation means that
        // nothing was thrown.
        EXPECT_EQ(failure, expected.isEmpty() ? QString() : QStringLiteral("Запис №%1\r").arg(c.row + 1) + expected);
    }
}

TEST(OrderRowCorrection, WritesWhatTheCellsTake)
{
    struct Written {
        const char *field;
        const char *stored; // in "Order.dbf", CP866 decoded
        const char *shown;  // in the row on screen; nullptr: not compared
    };
    struct Case {
        const char *name;
        int row;
        const char *column;
        const char *typed;
        std::vector<Written> written;
    };
    // Clearing a code cell is accepted but keeps the old code, while a cleared amount becomes
    // 0.00. CP866 has no Cyrillic "і", so the file holds the Latin letter in its place, whereas
    // "Ї" exists there and stays. The bank's name differs on purpose between the two columns:
    // Latin "I" in the file, Cyrillic "І" on screen.
    const Case cases[] = {
        {"clearing КЕКВ keeps the code", 0, "Kekv", "", {{"KEKV", "2210", "2210"}}},
        {"clearing КПОЛ keeps the code and writes its recipient",
         0,
         "Kpol",
         "",
         {{"KPOL", "100", "100"}, {"POLUT", "Школа 1", "Школа 1"}, {"KOKPO", "14360570", "14360570"}}},
        {"clearing ТПКВКМБ keeps the code", 0, "TPKVKMB", "", {{"TPKVKMB", "0150", "0150"}}},
        {"КПОЛ writes the recipient's name and code",
         0,
         "Kpol",
         "200",
         {{"KPOL", "200", "200"}, {"POLUT", "Лiкарня 2", "Лiкарня 2"}, {"KOKPO", "00032129", "00032129"}}},
        {"МФО writes its bank's name",
         1,
         "Mfo",
         "322313",
         {{"MFO", "322313", "322313"}, {"NAZB", "Банк Iнвест", "Банк Інвест"}}},
        {"Назва ГРК in the letters of the table", 0, "Polut", "Лікарня і", {{"POLUT", "Лiкарня i", nullptr}}},
        {"Назва банку in the letters of the table", 0, "Nazb", "Банк Ї", {{"NAZB", "Банк Ї", nullptr}}},
        {"Примітка in the letters of the table", 0, "Naz", "Примітка і", {{"NAZ", "Примiтка i", nullptr}}},
        {"an IBAN of the row's bank", 0, "Nlsk", kIban, {{"NLSK", kIban, kIban}}},
        {"КВК", 0, "Kvk", "360", {{"KVK", "360", "360"}}},
        {"an amount", 0, "S0", "12.50", {{"S0", "12.50", nullptr}}},
        {"a cleared amount is 0", 0, "S0", "", {{"S0", "0.00", nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StoredOrderRow> rows = twoOffices();
        // Gives the first row a code of its own, without which the case that clears ТПКВКМБ would
        // have nothing to keep.
        rows[0].tpkvkmb = "0150";
        // A new folder for each case, so that no edit builds on the result of an earlier one.
        OrderGrid grid(rows);
        // With two records, 1 - row is the index of the other one: 0 gives 1 and 1 gives 0. It
        // must come out of the edit unchanged, field for field.
        const testsupport::RawRecord other = grid.records().at(std::size_t(1 - c.row));
        EXPECT_TRUE(grid.type(c.row, c.column, u8(c.typed)));
        EXPECT_EQ(grid.messages.shown, QStringList());
        for (const Written &w : c.written) {
            SCOPED_TRACE(w.field);
            EXPECT_EQ(grid.stored(c.row, w.field), u8(w.stored));
            if (w.shown) {
                EXPECT_EQ(grid.shown(c.row, w.field).trimmed(), u8(w.shown));
            }
        }
        EXPECT_EQ(grid.records().at(std::size_t(1 - c.row)), other);
    }
}

TEST(OrderRowCorrection, AShortBankCodeWritesZeroAndABlankBankName)
{
    OrderGrid grid(twoOffices());
    // The row starts without a bank, so a bank and its name are written first; otherwise the blank
    // name expected below would prove nothing. Row 1 is used because its office may go without a
    // bank, while in row 0 a zero code is refused.
    ASSERT_TRUE(grid.type(1, "Mfo", QStringLiteral("322313")));
    ASSERT_EQ(grid.stored(1, "NAZB"), u8("Банк Iнвест"));
    ASSERT_TRUE(grid.type(1, "Mfo", QStringLiteral("5")));
    EXPECT_EQ(grid.stored(1, "MFO"), QStringLiteral("0"));
    EXPECT_EQ(grid.stored(1, "NAZB"), QString());
    EXPECT_EQ(grid.shown(1, "Mfo"), QStringLiteral("0"));
    EXPECT_EQ(grid.shown(1, "Nazb"), QString());
}

TEST(OrderRowCorrection, RefusedValuesLeaveFileAndRow)
{
    struct Case {
        const char *column;
        QString typed;
    };
    const Case cases[] = {
        {"S0", QStringLiteral("5,50")},        // a decimal comma
        {"Kekv", QStringLiteral("9999")},      // not in the dictionary
        {"Polut", QString(39, u'Я')},          // wider than the field
        {"Kokpo", QStringLiteral("14360571")}, // a wrong control digit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        // A fresh grid for each case keeps the count of messages at exactly one and the file in
        // its initial state.
        OrderGrid grid(twoOffices());
        const std::vector<testsupport::RawRecord> before = grid.records();
        // The value on screen is taken before typing, since a refused edit must leave the row as
        // well as the file as it was.
        const QVariant shown = grid.rows().value(0, QString::fromLatin1(c.column));
        EXPECT_FALSE(grid.type(0, c.column, c.typed));
        ASSERT_EQ(grid.messages.shown.size(), 1);
        EXPECT_TRUE(grid.messages.shown[0].startsWith(u"error: ")) << grid.messages.shown[0].toStdString();
        EXPECT_EQ(grid.records(), before);
        EXPECT_EQ(grid.rows().value(0, QString::fromLatin1(c.column)), shown);
    }
}

TEST(OrderRowCorrection, AChangedEconomicCodeFindsTheRowByTheNewCodeNextTime)
{
    OrderGrid grid(twoOffices());
    // The code goes from 2210 to 2240, which the second record also has, and then to 2610. Each
    // later edit must find the record by what it holds now: a search by the loaded 2210 would find
    // nothing after the first step. The last check shows that the second record kept its 2240.
    ASSERT_TRUE(grid.type(0, "Kekv", QStringLiteral("2240")));
    ASSERT_TRUE(grid.type(0, "Kekv", QStringLiteral("2610")));
    ASSERT_TRUE(grid.type(0, "Naz", QStringLiteral("після")));
    EXPECT_EQ(grid.stored(0, "KEKV"), QStringLiteral("2610"));
    EXPECT_EQ(grid.stored(0, "NAZ"), QStringLiteral("пiсля"));
    EXPECT_EQ(grid.stored(1, "KEKV"), QStringLiteral("2240"));
}

TEST(OrderRowCorrection, OfTwoRowsOfOneKeyOnlyTheEditedRecordChanges)
{
    struct Case {
        const char *classifier;
        std::vector<StoredOrderRow> rows;
    };
    // In the first case the rows differ in ТПКВКМБ alone; in the other two the fixture writes
    // identical records, so no field value can tell them apart.
    const Case cases[] = {
        {"ТКВМБ", {{.tpkvkmb = "0150", .kpol = 100}, {.tpkvkmb = "0160", .kpol = 100}}},
        {"ТКВМБ", {{.tpkvkmb = "0150", .kpol = 100}, {.tpkvkmb = "0150", .kpol = 100}}},
        {"ПКВМБ", {{.kpk = "1010", .kpol = 100}, {.kpk = "1010", .kpol = 100}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(u8(c.classifier).toStdString() + " " + c.rows[1].tpkvkmb);
        OrderGrid grid(c.rows, {}, {}, c.classifier);
        const testsupport::RawRecord second = grid.records().at(1);
        // Two edits in a row: the first makes the records differ in the note, the second has to
        // reach the same record again after that change.
        ASSERT_TRUE(grid.type(0, "Naz", QStringLiteral("перший")));
        ASSERT_TRUE(grid.type(0, "Kekv", QStringLiteral("2240")));
        EXPECT_EQ(grid.stored(0, "KEKV"), QStringLiteral("2240"));
        EXPECT_EQ(grid.records().at(1), second);
    }
}

TEST(OrderRowCorrection, AMarkedRowIsWrittenAndARemovedOneIsReadOnly)
{
    OrderGrid grid(twoOffices());
    data::MemTable &rows = grid.rows();
    // The states are set on the loaded rows alone. Both records were written with KVKD 0, so the
    // file shows below whether an edit carries the mark of the screen along.
    documents::setStatus(rows, 0, u"Kvkd", documents::op::Marked);
    documents::setStatus(rows, 1, u"Kvkd", documents::op::Deleted);
    const testsupport::RawRecord removed = grid.records().at(1);

    ASSERT_TRUE(grid.type(0, "Kekv", QStringLiteral("2240")));
    EXPECT_EQ(grid.stored(0, "KEKV"), QStringLiteral("2240"));
    // The edit writes its own field and leaves the stored status at 0, while the row on screen
    // stays marked.
    EXPECT_EQ(grid.stored(0, "KVKD"), QStringLiteral("0"));
    EXPECT_EQ(documents::statusAt(rows, 0, u"Kvkd"), documents::op::Marked);

    // isReadOnly, given to the grid in OrderGrid, stops the edit of a removed row, so neither the
    // record nor the row takes the value.
    EXPECT_FALSE(grid.type(1, "Naz", QStringLiteral("x")));
    EXPECT_EQ(grid.records().at(1), removed);
    EXPECT_EQ(grid.shown(1, "Naz"), QString());
}

TEST(OrderRowCorrection, TheProgrammeCodeIsNotCorrectedInTheList)
{
    OrderGrid grid({{.kpk = "1010"}});
    // 1020 is refused although the row is neither marked nor removed; the old 1010 stays in the
    // file and in the row.
    EXPECT_FALSE(grid.type(0, "Kpk", QStringLiteral("1020")));
    EXPECT_EQ(grid.stored(0, "KPK"), QStringLiteral("1010"));
    EXPECT_EQ(grid.rows().value(0, u"Kpk").toLongLong(), 1010);
}

TEST(OrderRowCorrection, TheBankButtonWritesThePickedBankWithItsName)
{
    distributions::RowPicks picks = distributions::dictionaryRowPicks();
    QString asked;
    // The script stands in for the dictionary window: it notes what it was asked with, confirms
    // through PickConfirmed and returns a bank. `asked` is captured by reference and is declared
    // before the grid, so it outlives the hooked columns.
    picks.bank = [&asked](common::Tdm &dm, const QString &current) {
        asked = current;
        dm.PickConfirmed = 1;
        return QStringLiteral("322313");
    };
    OrderGrid grid(twoOffices(), picks);
    ASSERT_TRUE(grid.press(1, "Mfo", QString()).has_value());
    // The cell's text was empty, yet the pick is asked with "0", the number for a row without a
    // bank.
    EXPECT_EQ(asked, QStringLiteral("0"));
    EXPECT_EQ(grid.stored(1, "MFO"), QStringLiteral("322313"));
    EXPECT_EQ(grid.stored(1, "NAZB"), u8("Банк Iнвест"));
    EXPECT_EQ(grid.shown(1, "Nazb"), u8("Банк Інвест"));
}

TEST(OrderRowCorrection, TheAccountButtonReloadsTheRecipientsAndNeedsABank)
{
    // An account of bank 820172 for recipient 300, which is not among the recipients OrderGrid
    // fills in. That recipient can become known only by reading AccDisKr.dbf.
    const QString iban = ordertests::ibanOf(QStringLiteral("0353000000000000001"));
    int picks = 0;
    distributions::RowPicks scripted = distributions::dictionaryRowPicks();
    scripted.recipientAccount = [&picks](common::Tdm &dm, const QString &) {
        ++picks;
        dm.PickConfirmed = 1;
        return QString::fromLatin1(kIban);
    };
    OrderGrid grid(twoOffices(), scripted, {{.account = iban, .kpol = 300, .kokpo = "00032129", .naz = "Управління"}});

    // Row 1 has no bank, so the press ends with the message and the pick is not called. The reload
    // has already happened by then, which the next step relies on.
    EXPECT_FALSE(grid.press(1, "Nlsk", QString()).has_value());
    EXPECT_EQ(grid.messages.shown, QStringList{u8("error: Відсутній код МФО!")});
    EXPECT_EQ(picks, 0);
    // The reload took the recipient of the IBAN account: its KPOL now passes.
    ASSERT_TRUE(grid.type(1, "Kpol", 300));
    EXPECT_EQ(grid.stored(1, "POLUT"), u8("Управлiння"));

    // Cleared so that the empty list after the next press speaks for that press alone.
    grid.messages.shown.clear();
    // Row 0 has bank 322313, the bank of the IBAN the script returns, so the pick runs and its
    // account passes the check on typing.
    ASSERT_TRUE(grid.press(0, "Nlsk", QString::fromLatin1(kOldAccount)).has_value());
    EXPECT_EQ(grid.messages.shown, QStringList());
    EXPECT_EQ(grid.stored(0, "NLSK"), QString::fromLatin1(kIban));

    // Without its file the reload fails, and the press stops there even though row 0 has a bank.
    // The count stays at 1, from the successful press.
    QFile::remove(grid.folder.file(QStringLiteral("NDI/AccDisKr.dbf")));
    EXPECT_FALSE(grid.press(0, "Nlsk", QString()).has_value());
    EXPECT_EQ(grid.messages.shown, QStringList{u8("error: Неможливо загрузити файл \rпомилкова структура")});
    EXPECT_EQ(picks, 1);
}

TEST(DemoOrder, EveryCellOfItsRowsPassesTheChecks)
{
    testsupport::TempFolder program;
    fixtures::buildDemoFolder(program.path());
    common::Tdm dm(common::ProgramFolders{program.path(), program.file(QStringLiteral("NDI"))});
    // Here the dictionaries come from the folder's own files through the program's loading calls,
    // not from lists in the test. They must be loaded before the checks, which look the codes up
    // in them.
    app::RunStartup(dm, {});
    ASSERT_TRUE(distributions::loadOrderRecipients(dm));
    ASSERT_TRUE(common::RefreshMem(dm.qrSelKVK_MB, dm.dxMemKvkMB));
    distributions::loadOrder(dm, QStringLiteral("1"));
    // Without rows the loop below would pass without having checked anything.
    ASSERT_GT(dm.dxMemR_OR.rowCount(), 0);
    const distributions::ListCorrection checks(dm.ADOConnection2, dm.dxMemR_OR,
                                               distributions::orderStoredRows(dm.settings.BudgetVidB),
                                               distributions::orderCellRules(dm));
    for (int row = 0; row < dm.dxMemR_OR.rowCount(); ++row) {
        for (const char *field : {"Kpol", "Mfo", "Nlsk", "Kokpo", "Polut", "Kekv", "Kvk"}) {
            SCOPED_TRACE(std::string(field) + " of row " + std::to_string(row + 1));
            // The stored value is offered back to its own cell, so data that the program's rules
            // would refuse shows up here with its field and row.
            EXPECT_NO_THROW(
                checks.check(QLatin1String(field), dm.dxMemR_OR.value(row, QString::fromLatin1(field)), row));
        }
    }
}

} // namespace
