/*
 * Runs the order functions against DBF files, with no window involved. OrderFolder writes
 * Order.dbf from the listed rows and hands out a Tdm, and the tested calls move data between that
 * file and the working table dxMemR_OR, where RecNo ties a row to its stored record. Rows have to
 * be loaded or appended there before they are stored, deleted or given another date. Outcomes are
 * checked on both sides: the working table by its values, the file by its raw bytes, so that
 * padding and code page count too. The row checks need just an input and settings.
 */
#include "orderfixture.h"

#include "common/identifierchecks.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "distributions/orders/orderrow.h"
#include "distributions/orders/ordertables.h"
#include "distributions/orders/recipientaccounts.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using distributions::OrderHeader;
using distributions::OrderRowInput;
using ordertests::OrderFolder;
using ordertests::StoredOrderRow;

// Reads the literal as UTF-8: a Cyrillic letter takes two bytes there, which QLatin1String would
// turn into two wrong characters.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives one field of the live records in file order, as stored bytes. The blanks that pad a field
// stay in, so an expected value has to spell them out; deleted records contribute nothing.
std::vector<QByteArray> column(const QString &path, const char *field)
{
    std::vector<QByteArray> values;
    for (const testsupport::RawRecord &record : testsupport::readBack(path).live)
        values.push_back(record.at(QLatin1String(field)));
    return values;
}

// The next number and the last order are separate questions: the first looks for the largest
// number, the second for the last live record in the file. With 20 stored before 12, the next
// number is 21 while the last order is 12.
TEST(OrderNumbering, NewProposesOneMoreThanTheLargestLiveNumberAndLoadsByTheTrimmedNumber)
{
    // The deleted list holds positions in rows, counted from 0. In the fourth case {1} deletes
    // order 9, so the next number is 5 + 1 = 6, the last order is 5, and loading 9 finds no row.
    struct Case {
        const char *name;
        std::vector<StoredOrderRow> rows;
        std::vector<int> deleted;
        qint64 next;
        const char *last; // nullptr: no record
        const char *loaded;
        int loadedRows;
    };
    // Numbers are stored as text, so odd ones are possible. A1 is passed over when the largest is
    // sought (3 + 1 = 4) but still counts as the last order. Blanks around a number are ignored on
    // both sides: " 7 " loads the rows stored as "  7" and "7", and leaves 17 out.
    const Case cases[] = {
        {"an empty table", {}, {}, 1, nullptr, "1", 0},
        {"the last record not of the largest order", {{.nrgl = "20"}, {.nrgl = "12"}}, {}, 21, "12", "12", 1},
        {"a number that is not a whole number", {{.nrgl = "3"}, {.nrgl = "A1"}}, {}, 4, "A1", "3", 1},
        {"a deleted record", {{.nrgl = "5"}, {.nrgl = "9"}}, {1}, 6, "5", "9", 0},
        {"a number typed and stored with blanks",
         {{.nrgl = "  7"}, {.nrgl = "7"}, {.nrgl = "17"}},
         {},
         18,
         "17",
         " 7 ",
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderFolder folder(c.rows, c.deleted);
        EXPECT_EQ(distributions::nextOrderNumber(folder.dm()), c.next);
        const auto last = distributions::lastOrder(folder.dm());
        // Asserted before the number is compared: from here on a found order implies that c.last
        // is not null, so QLatin1String gets a real string below.
        ASSERT_EQ(last.has_value(), c.last != nullptr);
        if (last) {
            EXPECT_EQ(last->nrgl.trimmed(), QLatin1String(c.last));
        }
        distributions::loadOrder(folder.dm(), QLatin1String(c.loaded));
        const data::MemTable &rows = folder.dm().dxMemR_OR;
        EXPECT_EQ(rows.rowCount(), c.loadedRows);
        // RecId counts the loaded rows from 1 and is not the place in the file: order 12 is the
        // second record, yet its row gets RecId 1. The place is what RecNo is for, and a loaded
        // row must have one.
        for (int row = 0; row < rows.rowCount(); ++row) {
            EXPECT_EQ(rows.value(row, u"RecId").toLongLong(), row + 1);
            EXPECT_FALSE(rows.value(row, u"RecNo").isNull());
        }
    }
}

// A damaged file has to end in an exception. An empty working table would look just like an order
// that has no rows yet.
TEST(OrderNumbering, AnUnreadableOrderFileThrows)
{
    OrderFolder folder;
    QFile file(folder.file(QStringLiteral("Order.dbf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a table");
    // QFile buffers what is written, so the file must be closed before loadOrder reads it, or the
    // text might not be on disk yet.
    file.close();
    EXPECT_ANY_THROW(distributions::loadOrder(folder.dm(), QStringLiteral("1")));
}

// Appends a row to the working table as the editor does and stores it.
void saveRow(common::Tdm &dm, const OrderRowInput &input, const QString &number = QStringLiteral("7"))
{
    // The order of calls matters: append opens the row that fillOrderRow writes into, post
    // completes it, and insertOrderRow then takes it from the working table to the file.
    data::MemTable &rows = dm.dxMemR_OR;
    rows.append();
    distributions::fillOrderRow(dm,
                                OrderHeader{number, QDate(2025, 3, 4), QStringLiteral("32410001000001"),
                                            QStringLiteral("2655000000")},
                                input);
    rows.post();
    distributions::insertOrderRow(dm);
}

// A row that passes the checks, whatever the test varies afterwards. Its parts depend on each
// other: mfo must equal the six digits after the check digits of the IBAN, 820172 here, so
// changing one alone makes the account fail.
OrderRowInput rowInput(const char *programme)
{
    return {.kvk = QStringLiteral("350"),
            .kpol = QStringLiteral("12345"),
            .code = QStringLiteral("14360570"),
            .name = u8("Управління освіти"),
            .kekv = QStringLiteral("2610"),
            .programme = QLatin1String(programme),
            .mfo = QStringLiteral("820172"),
            .bankName = u8("Казначейство"),
            .account = ordertests::ibanOf(QStringLiteral("0344100000000000001")),
            .note = QString(),
            .amount = data::Money::parse(u"125.50")};
}

TEST(OrderRowInsert, StoresTheNumberLeftAlignedAndTheProgrammeCodesByTheClassifier)
{
    struct Case {
        const char *name;
        const char *classifier;
        const char *programme;
        const char *tpkvkmb; // as stored, C4
        const char *kpk;     // as stored, N7
    };
    // Under ПКВМБ the last four digits go to TPKVKMB and the whole code to KPK, so 3511010 is
    // stored as 1010 and 3511010. Under ТКВМБ the code is kept as text, which saves the leading
    // zero of 0160, and KPK is 0. With ДБ both fields get 0, although a code was entered.
    const Case cases[] = {
        {"a seven-digit code of ПКВМБ", "ПКВМБ", "3511010", "1010", "3511010"},
        {"a four-digit code of ПКВМБ", "ПКВМБ", "1010", "1010", "   1010"},
        {"a code of ТКВМБ with its leading zero", "ТКВМБ", "0160", "0160", "      0"},
        {"another classifier", "ДБ", "3511010", "0   ", "      0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        saveRow(folder.dm(), rowInput(c.programme), QStringLiteral(" 7"));
        const QString path = folder.file(QStringLiteral("Order.dbf"));
        // The number goes in as " 7" and has to be stored from the left edge of its five-character
        // field. TPKVKMB is text too and is padded on the right, while the numeric KPK is padded
        // on the left.
        EXPECT_EQ(column(path, "NRGL"), std::vector<QByteArray>{"7    "});
        EXPECT_EQ(column(path, "TPKVKMB"), std::vector<QByteArray>{QByteArray(c.tpkvkmb).leftJustified(4, ' ')});
        EXPECT_EQ(column(path, "KPK"), std::vector<QByteArray>{QByteArray(c.kpk)});
        // After the insert the working row knows its record, the first one of a table that was
        // empty. Later changes to the row depend on this.
        EXPECT_EQ(folder.dm().dxMemR_OR.fieldValue(u"RecNo").toLongLong(), 1);
    }
}

TEST(OrderRowInsert, WritesTextsWithLatinIAndANoteLongerThanTheOldDesignWhole)
{
    OrderFolder folder;
    OrderRowInput input = rowInput("3511010");
    input.name = u8("Відділ культури");
    input.note = QString(150, u'x');
    folder.dm().dxMemR_OR.close(); // a new order: the working table reopened empty
    folder.dm().dxMemR_OR.open();
    saveRow(folder.dm(), input);
    const testsupport::RawRecord record = testsupport::readBack(folder.file(QStringLiteral("Order.dbf"))).live.at(0);
    const QByteArray polut = record.at(QStringLiteral("POLUT"));
    EXPECT_TRUE(polut.startsWith("\x82" // В
                                 "i")); // і as Latin i
    // All 150 characters have to come back; a narrower field would cut the note off.
    EXPECT_EQ(record.at(QStringLiteral("NAZ")).trimmed(), QByteArray(150, 'x'));
    // FN is not part of the row input, but its text passes through the same replacement of the
    // Ukrainian letter by the Latin one. KVKD 0 below is the status of a stored row.
    EXPECT_EQ(record.at(QStringLiteral("FN")).left(1), QByteArray("I"));
    EXPECT_EQ(record.at(QStringLiteral("KVKD")).trimmed(), QByteArray("0"));
}

// orderRowErrors returns its messages in a fixed order and an empty list for a valid row.
// Comparing whole lists therefore also catches an extra message or a changed order.
TEST(OrderRowChecks, CollectEachFailureInOrder)
{
    const QString iban = ordertests::ibanOf(QStringLiteral("0344100000000000001"));
    // An IBAN that is valid in itself but belongs to bank 300001. The check digits are computed
    // anew over the number with 00 in their place; with the old ones the case could fail on the
    // check digits and prove nothing about the bank.
    QString otherBank = iban;
    otherBank.replace(4, 6, QStringLiteral("300001"));
    otherBank =
        QStringLiteral("UA") + common::IbanCheckDigits(QStringLiteral("UA00") + otherBank.mid(4)) + otherBank.mid(4);
    struct Case {
        const char *name;
        const char *classifier;
        const char *level;
        std::function<void(OrderRowInput &)> change;
        QStringList errors;
    };
    // The classifier decides whether the message names КФК or КПК, and a value of blanks counts as
    // absent. Clearing the bank gives two messages, because the IBAN no longer agrees with it. An
    // absent account is accepted at level 1 and refused at level 2.
    const Case cases[] = {
        {"a complete row", "ПКВМБ", "2", [](OrderRowInput &) {}, {}},
        {"no КФК", "ТКВМБ", "2", [](OrderRowInput &r) { r.programme = QStringLiteral(" "); }, {u8("Відсутній КФК !")}},
        {"no КПК", "ПКВМБ", "2", [](OrderRowInput &r) { r.programme.clear(); }, {u8("Відсутній КПК !")}},
        {"no КЕКВ", "ПКВМБ", "2", [](OrderRowInput &r) { r.kekv.clear(); }, {u8("Відсутній КЕКВ!")}},
        {"no КПОЛ",
         "ПКВМБ",
         "2",
         [](OrderRowInput &r) { r.kpol = QStringLiteral(" "); },
         {u8("Відсутній код одержувача(КПОЛ) !")}},
        {"no bank at level 2",
         "ПКВМБ",
         "2",
         [](OrderRowInput &r) { r.mfo.clear(); },
         {u8("Відсутній код МФО!"), u8("Помилка значення рахунку!")}},
        {"a short account",
         "ПКВМБ",
         "2",
         [](OrderRowInput &r) { r.account = QStringLiteral("34411"); },
         {u8("Не повністю заданий рахунок!")}},
        {"an IBAN of another bank",
         "ПКВМБ",
         "2",
         [&](OrderRowInput &r) { r.account = otherBank; },
         {u8("Помилка значення рахунку!")}},
        {"no account at level 1", "ПКВМБ", "1", [](OrderRowInput &r) { r.account.clear(); }, {}},
        {"no account at level 2",
         "ПКВМБ",
         "2",
         [](OrderRowInput &r) { r.account.clear(); },
         {u8("Відсутній рахунок!")}},
        {"a wrong tax id",
         "ПКВМБ",
         "2",
         [](OrderRowInput &r) { r.code = QStringLiteral("14360571"); },
         {u8("Помилка в ідентифікаційному коді одержувача!")}},
        {"no tax id",
         "ПКВМБ",
         "2",
         [](OrderRowInput &r) { r.code = QStringLiteral("  "); },
         {u8("Відсутній ідентифікаційний код одержувача!")}},
        {"no name", "ПКВМБ", "2", [](OrderRowInput &r) { r.name.clear(); }, {u8("Відсутня назва одержувача!")}},
        {"amount 0", "ПКВМБ", "2", [](OrderRowInput &r) { r.amount = data::Money(); }, {u8("Відсутня сума !")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        common::Settings settings;
        settings.BudgetVidB = u8(c.classifier);
        settings.cxRiv = QLatin1String(c.level);
        OrderRowInput input = rowInput("3511010");
        input.account = iban;
        // Applied last, so that a case can replace the account set just above.
        c.change(input);
        EXPECT_EQ(distributions::orderRowErrors(input, settings), c.errors);
    }
    EXPECT_EQ(distributions::orderRowRefusal({u8("Відсутній КЕКВ!"), u8("Відсутня сума !")}),
              u8("Виявлено помилки:\nВідсутній КЕКВ!\nВідсутня сума !"));
}

TEST(OrderRowRemoval, DeletesOnlyTheRecordOfTheRowAmongRowsOfTheSameKey)
{
    // Two rows of a "ТКВМБ" order share NRGL, KOKPO and KEKV, with KPK 0.
    OrderFolder folder({{.nrgl = "4", .kpk = "0", .tpkvkmb = "0160"}, {.nrgl = "4", .kpk = "0", .tpkvkmb = "0160"}});
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u8("ТКВМБ");
    distributions::loadOrder(dm, QStringLiteral("4"));
    // The two rows agree in their visible fields, so a search by key could hit both. The record
    // number kept by loadOrder is what limits the deletion to one.
    distributions::deleteOrderRow(dm, 1);
    const testsupport::ReadBack stored = testsupport::readBack(folder.file(QStringLiteral("Order.dbf")));
    ASSERT_EQ(stored.live.size(), 1u);
    EXPECT_EQ(stored.live[0].at(QStringLiteral("KVKD")).trimmed(), QByteArray("0"));
    // A deleted DBF record stays in the file with a mark and can still be read. It carries status
    // 3, so the status is written as well as the mark, while the other record keeps 0.
    ASSERT_EQ(stored.deleted.size(), 1u);
    EXPECT_EQ(stored.deleted[0].at(QStringLiteral("KVKD")).trimmed(), QByteArray("3"));
}

// Orders 1 and 11 guard against a match by the beginning of the number, and " 1" against a match
// that minds blanks. The call itself passes "1 ", which has to find the first and third records.
TEST(OrderDate, ChangesTheRowsOfTheLoadedOrderOnly)
{
    OrderFolder folder({{.nrgl = "1"}, {.nrgl = "11"}, {.nrgl = " 1"}});
    common::Tdm &dm = folder.dm();
    distributions::loadOrder(dm, QStringLiteral("1"));
    distributions::changeOrderDate(dm, QStringLiteral("1 "), QDate(2025, 4, 9));
    EXPECT_EQ(column(folder.file(QStringLiteral("Order.dbf")), "DAGL"),
              (std::vector<QByteArray>{"20250409", "20250301", "20250409"}));
    // The loaded rows must follow the file, or the register would go on showing the old day.
    for (int row = 0; row < dm.dxMemR_OR.rowCount(); ++row)
        EXPECT_EQ(dm.dxMemR_OR.value(row, u"Dagl").toDate(), QDate(2025, 4, 9));
}

TEST(OrderRecipients, ATypedAccountIsLookedUpInTheDictionaryAndTheCacheKeepsItsFields)
{
    const QString account = ordertests::ibanOf(QStringLiteral("0344100000000000001"));
    OrderFolder folder({}, {},
                       {{.account = QStringLiteral("3531000000001"), .kpol = 777, .kokpo = "00032129", .naz = "Перший"},
                        {.account = account,
                         .kpol = 12345,
                         .kokpo = "14360570",
                         .naz = "Другий",
                         .kpk = 3511010,
                         .utrv = 26,
                         .vtrv = 5}});
    common::Tdm &dm = folder.dm();
    // An account that the dictionary lacks gives an empty result, not an exception.
    EXPECT_FALSE(distributions::findRecipientAccount(dm, QStringLiteral("34410000000099")).has_value());
    const std::optional<distributions::RecipientAccount> found = distributions::findRecipientAccount(dm, account);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kpol.toLongLong(), 12345);
    EXPECT_EQ(found->kpk.toLongLong(), 3511010);
    EXPECT_EQ(found->kokpo, QStringLiteral("14360570"));
    EXPECT_EQ(found->vtrv.toLongLong(), 5);

    // This load leaves Account empty, since its rows stand for recipients and not for single
    // accounts. Only one of the two dictionary entries, the one with the 344 account, is taken.
    distributions::loadDistinctRecipients(dm);
    EXPECT_EQ(dm.dxMemAccKr.fieldCount(), 10);
    EXPECT_EQ(dm.dxMemAccKr.rowCount(), 1); // the 344 account
    EXPECT_TRUE(dm.dxMemAccKr.value(0, u"Account").isNull());
    // Here the accounts of one recipient are wanted, so Account is filled, and the 3531 account
    // left out above appears. The field count stays 10 because both loads share one table, and
    // neither may change its structure.
    distributions::loadRecipientsOfKpol(dm, QStringLiteral("777"));
    EXPECT_EQ(dm.dxMemAccKr.fieldCount(), 10);
    ASSERT_EQ(dm.dxMemAccKr.rowCount(), 1);
    EXPECT_EQ(dm.dxMemAccKr.value(0, u"Account").toString(), QStringLiteral("3531000000001"));
}

} // namespace
