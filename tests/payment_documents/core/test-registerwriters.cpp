/*
 * Runs the save actions of the document register against real table files and reads the stored
 * records back. A test puts rows into a file, loads the register, changes or appends a working row
 * and calls acSavePExecute, acSaveUExecute or acSaveFExecute. The OP of the working row carries
 * the state between these steps: 2 for a new row, 1 for an edited one, 0 once it is stored.
 * Covered are letter conversion, numbering when another program stores rows meanwhile, the search
 * for the row to update, and failures, which must leave file and working row as they were.
 */
#include "payment_documents/registerfixture.h"

#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

int writtenYear()
{
    // Rows are dated in the current year because the register does not load those of the year
    // before: the update tests store one of each and find a single row loaded. The year of the
    // messages and of the stored dates follows from here too.
    return qz::today().year();
}

QByteArray trimmed(const QByteArray &bytes)
{
    // For fields where the text matters and not the padding.
    return bytes.trimmed();
}

// Texts with the letters the tables of code page 866 cannot hold, and what
// is stored for them: Latin I and i.
const QString kBank = u"Банк Ірпінь"_s;
const QString kBankStored = u"Банк Iрпiнь"_s;
const QString kPayee = u"ТОВ Іскра"_s;
const QString kPayeeStored = u"ТОВ Iскра"_s;

// A complete instruction for the account of the fixture. Tests append further pairs, some with a
// name already in the list, such as SK or NLSA; the later pair is the one meant to count. OP is
// not set here, so a test that stores the row directly may add it.
Values instruction(const QString &nd, const QDate &da)
{
    return {
        {u"ND"_s, nd},
        {u"DA"_s, da},
        {u"DATERZ"_s, da},
        {u"NLSA"_s, RegisterFolder::kAccount},
        {u"SK"_s, 1},
        {u"VZK"_s, 6},
        {u"KPOL"_s, 350021},
        {u"KVK"_s, 350},
        {u"KPK"_s, 3501010},
        {u"RRAX"_s, InstructionRrax(350021)},
        {u"KEKV"_s, 2210},
        {u"S"_s, QVariant::fromValue(data::Money::parse(u"1234.5"))},
        {u"NLSK"_s, u"UA418201720343110002000067890"_s},
        {u"NAZB"_s, kBank},
        {u"POLUT"_s, kPayee},
        {u"NAMER"_s, u"Установа і"_s},
        {u"NAZ"_s, u"Оплата Ікс"_s},
        {u"NAZ1"_s, u"частина і"_s},
        {u"NAZ2"_s, u"кінець Ї"_s},
        {u"NDOC"_s, u"ФЗ-1"_s},
        {u"DATEDOC"_s, QDate(writtenYear(), 1, 10)},
        {u"NDOCU"_s, u"ЮЗ-1"_s},
        {u"DATEDOCU"_s, QDate(writtenYear(), 1, 5)},
    };
}

// Checks a new row from the working table to the bytes in the file.
TEST(InstructionWriter, InsertStoresTheRowWithItsLettersConverted)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    // The register is loaded while the file is still empty; the row appended next exists in the
    // working table alone until it is saved.
    loadPaymentInstructions(folder.reg());
    data::MemTable &zp = folder.dm().dxMemR_ZP;
    RegisterFolder::appendWorking(zp, instruction(NdText(5), QDate(writtenYear(), 3, 2)));

    folder.reg().acSavePExecute();

    EXPECT_EQ(messages.shown, QStringList{u"message: Додано документ за №5 від 02.03.%1."_s.arg(writtenYear())});
    // 0 marks the working row as stored, so that another save would not take it for new.
    EXPECT_EQ(zp.fieldValue(u"OP").toInt(), 0);
    const ReadBack stored = readBack(folder.file(u"QZ.DBF"_s));
    ASSERT_EQ(stored.live.size(), 1u);
    const RawRecord &r = stored.live[0];
    // Numbers and the text ND are right-aligned in their width. NREE is not among the values of
    // the row and is stored as 0.
    EXPECT_EQ(r.at(u"OP"_s), "0");
    EXPECT_EQ(r.at(u"ND"_s), "         5");
    EXPECT_EQ(r.at(u"NREE"_s), "   0");
    EXPECT_EQ(r.at(u"RRAX"_s), "000000350021");
    EXPECT_EQ(r.at(u"DA"_s), QByteArray::number(writtenYear()) + "0302");
    // The amount was given as 1234.5; it is stored with two decimals and 10 blanks in front, 17
    // bytes in all.
    EXPECT_EQ(r.at(u"S"_s), "          1234.50");
    EXPECT_EQ(r.at(u"NAZB"_s), cp866Field(kBankStored, 38));
    EXPECT_EQ(r.at(u"POLUT"_s), cp866Field(kPayeeStored, 140));
    EXPECT_EQ(r.at(u"NAMER"_s), cp866Field(u"Установа i"_s, 140));
    EXPECT_EQ(r.at(u"NAZ"_s), cp866Field(u"Оплата Iкс"_s, 140));
    EXPECT_EQ(r.at(u"NAZ1"_s), cp866Field(u"частина i"_s, 140));
    // і becomes Latin while Ї stays, since code page 866 has that letter.
    EXPECT_EQ(r.at(u"NAZ2"_s), cp866Field(u"кінець Ї"_s.replace(u'і', u'i'), 140));
    // The width of 0 asks for no padding, to match the trimmed bytes.
    EXPECT_EQ(trimmed(r.at(u"NDOC"_s)), cp866Field(u"ФЗ-1"_s, 0));
}

// The update finds the row by the number it had and the year of its date: an
// instruction of the same number a year before stays as it was.
TEST(InstructionWriter, UpdateChangesTheNumberOfThatYearsInstructionOnly)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    // The same number 5 in the year before; an update that searched by number alone would change
    // this row too.
    Values earlier = instruction(NdText(5), QDate(writtenYear() - 1, 6, 1));
    earlier.push_back({u"OP"_s, 0});
    folder.insert("QZ.dbf", earlier);
    Values current = instruction(NdText(5), QDate(writtenYear(), 2, 1));
    current.push_back({u"OP"_s, 0});
    folder.insert("QZ.dbf", current);
    loadPaymentInstructions(folder.reg());
    data::MemTable &zp = folder.dm().dxMemR_ZP;
    // Two rows are stored and one is loaded: that of the current year.
    ASSERT_EQ(zp.rowCount(), 1);
    // Has to come before the changes: the old number and date are what the save searches by, and
    // the next lines overwrite ND.
    folder.reg().beginInstructionEdit();
    zp.edit();
    zp.setFieldValue(u"ND", NdText(7));
    zp.setFieldValue(u"NAZB", u"Нова Іва"_s);
    zp.setFieldValue(u"OP", 1);
    zp.post();

    folder.reg().acSavePExecute();

    // A message is shown for a new document, not for an edit.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(zp.fieldValue(u"OP").toInt(), 0);
    const ReadBack stored = readBack(folder.file(u"QZ.DBF"_s));
    ASSERT_EQ(stored.live.size(), 2u);
    // Records come back in the order they were stored, so the row of the earlier year is the
    // first.
    EXPECT_EQ(stored.live[0].at(u"ND"_s), "         5");
    EXPECT_EQ(stored.live[0].at(u"NAZB"_s), cp866Field(kBankStored, 38));
    EXPECT_EQ(stored.live[1].at(u"ND"_s), "         7");
    EXPECT_EQ(stored.live[1].at(u"NAZB"_s), cp866Field(u"Нова Iва"_s, 38));
    EXPECT_EQ(stored.live[1].at(u"NAZ1"_s), cp866Field(u"частина i"_s, 140));
}

// The stored NDOC and NDOCU depend on the fund, the kind, the account and whether the row is new.
// For an instruction not linked to obligations both become either the marker mt or empty.
TEST(InstructionWriter, ObligationNumbersOfUnlinkedInstructions)
{
    struct Case {
        const char *name;
        // The accounts differ in the four digits after the run of zeros: 3444, 3431 or 3433.
        const char *account;
        int fund;
        int kind;
        bool insert;
        // NDOC of the working row is ФЗ-1 in each case, so a stored mt there does not come from
        // that field.
        const char *ndocu; // in the working row
        const char *ndoc;  // stored
        const char *ndocuStored;
    };
    // The edit of fund 0 on 3431 holds mt and still loses it: on an edit the account decides. For
    // a new row of kind 5 on 3433 the NDOCU it holds decides, and NDOC follows it.
    const Case cases[] = {
        {"a linked instruction keeps its numbers", "UA988201720000034441000123456", 1, 6, true, "ЮЗ-1", "ФЗ-1", "ЮЗ-1"},
        {"an edit of fund 0 on 3444 gets the marker", "UA988201720000034441000123456", 0, 2, false, "ЮЗ-1", "mt", "mt"},
        {"an edit of fund 0 on 3431 gets none", "UA318201720000034311000123456", 0, 2, false, "mt", "", ""},
        {"a new kind 5 on 3433 holding the marker keeps it", "UA048201720000034331000123456", 1, 5, true, "mt", "mt",
         "mt"},
        {"a new kind 5 on 3433 without the marker gets none", "UA048201720000034331000123456", 1, 5, true, "ЮЗ-1", "",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        testsupport::RecordingMessages messages;
        // Account and fund are set before loading, because the register must select the very row
        // the case stores.
        folder.reg().account = QLatin1String(c.account);
        folder.reg().fundCode = QString::number(c.fund);
        Values row = instruction(NdText(1), QDate(writtenYear(), 3, 1));
        row.push_back({u"NLSA"_s, QLatin1String(c.account)});
        row.push_back({u"SK"_s, c.fund});
        row.push_back({u"VZK"_s, c.kind});
        row.push_back({u"NDOCU"_s, QString::fromUtf8(c.ndocu)});
        data::MemTable &zp = folder.dm().dxMemR_ZP;
        if (c.insert) {
            loadPaymentInstructions(folder.reg());
            RegisterFolder::appendWorking(zp, row);
        } else {
            folder.insert("QZ.dbf", row);
            loadPaymentInstructions(folder.reg());
            ASSERT_EQ(zp.rowCount(), 1);
            folder.reg().beginInstructionEdit();
            zp.edit();
            zp.setFieldValue(u"OP", 1);
            zp.post();
        }
        folder.reg().acSavePExecute();
        const ReadBack stored = readBack(folder.file(u"QZ.DBF"_s));
        ASSERT_EQ(stored.live.size(), 1u);
        EXPECT_EQ(trimmed(stored.live[0].at(u"NDOC"_s)), cp866Field(QString::fromUtf8(c.ndoc), 0));
        EXPECT_EQ(trimmed(stored.live[0].at(u"NDOCU"_s)), cp866Field(QString::fromUtf8(c.ndocuStored), 0));
    }
}

// A number is checked free and the row stored under the table's lock: a
// number the register proposed that another program stored meanwhile gives
// way to the account's next one; any other taken number is refused.
TEST(InstructionWriter, NumberTakenMeanwhile)
{
    const QString account = RegisterFolder::kAccount;
    const QString taken = u"Документ за №5, рахунок %1 раніше введено в базу документів!"_s.arg(account);
    struct Case {
        const char *name;
        std::vector<std::pair<QString, int>> stored; // ND and the year's offset of the account's rows
        // True when the row still holds the number the register proposed, which is what allows the
        // save to replace it.
        bool proposed;                               // the row keeps the register's NextNd
        bool edit;                                   // an edit renumbering instruction 1 to 5
        const char *storedNd;                        // stored for the row; null: refused
        QString refusal;
    };
    // A number must be free within the year of the document, so a 5 of last year does no harm. The
    // next number is counted over the years: with 5 in this year and 8 in the last, the proposed 5
    // becomes 9. After 9999999999 the next has 11 digits and does not fit the 10 of ND, so it is
    // refused.
    const Case cases[] = {
        {"a free number", {{NdText(4), 0}}, false, false, "         5", {}},
        {"a number taken in another year", {{NdText(5), -1}}, false, false, "         5", {}},
        {"a typed number taken", {{NdText(5), 0}}, false, false, nullptr, taken},
        {"the proposed number taken", {{NdText(5), 0}, {NdText(8), -1}}, true, false, "         9", {}},
        {"the proposed number taken, the next too wide",
         {{NdText(5), 0}, {u"9999999999"_s, -1}},
         true,
         false,
         nullptr,
         u"Довжина номера документа не може перевищувати 10 символів: наступний номер по рахунку %1 - 10000000000."_s
             .arg(account)},
        {"an edit to a taken number", {{NdText(5), 0}}, false, true, nullptr, taken},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        testsupport::RecordingMessages messages;
        const QDate date(writtenYear(), 3, 2);
        for (const auto &[nd, offset] : c.stored) {
            // The offset moves the row to another year on the same day and month.
            Values row = instruction(nd, date.addYears(offset));
            row.push_back({u"OP"_s, 0});
            folder.insert("QZ.dbf", row);
        }
        // The edited instruction must be in the file before the register is loaded, or locate
        // would not find it.
        if (c.edit) {
            Values row = instruction(NdText(1), date);
            row.push_back({u"OP"_s, 0});
            folder.insert("QZ.dbf", row);
        }
        loadPaymentInstructions(folder.reg());
        data::MemTable &zp = folder.dm().dxMemR_ZP;
        if (c.edit) {
            ASSERT_TRUE(zp.locate({u"ND"_s}, {NdText(1)}));
            folder.reg().beginInstructionEdit();
            zp.edit();
            zp.setFieldValue(u"ND", NdText(5));
            zp.setFieldValue(u"OP", 1);
            zp.post();
        } else {
            RegisterFolder::appendWorking(zp, instruction(NdText(5), date));
        }
        // Set by hand to stand for the proposal made before the other row was stored. Equal to the
        // 5 of the row it counts as proposed; 7 makes the 5 look typed by the user.
        folder.reg().NextNd = c.proposed ? NdText(5) : NdText(7);
        // Taken just before the save, so that a refusal can be checked against the whole file.
        const QByteArray before = testsupport::readFile(folder.file(u"QZ.DBF"_s));

        if (!c.storedNd) {
            try {
                folder.reg().acSavePExecute();
                ADD_FAILURE() << "stored";
            } catch (const qz::Error &e) {
                EXPECT_EQ(e.message(), c.refusal);
            }
            EXPECT_EQ(testsupport::readFile(folder.file(u"QZ.DBF"_s)), before);
            // Still not 0: the refused row stays unsaved and can be corrected and saved again.
            EXPECT_NE(zp.fieldValue(u"OP").toInt(), 0);
            continue;
        }
        folder.reg().acSavePExecute();
        const QByteArray nd = c.storedNd;
        // The message names the number that was stored, not the one proposed.
        EXPECT_EQ(messages.shown,
                  QStringList{u"message: Додано документ за №%1 від 02.03.%2."_s.arg(nd.trimmed()).arg(writtenYear())});
        // The new number has to reach the working row too, or the screen and the file would
        // differ.
        EXPECT_EQ(zp.fieldValue(u"ND").toString(), QLatin1String(nd));
        const ReadBack stored = readBack(folder.file(u"QZ.DBF"_s));
        // The edit in these cases is refused and does not come here, so the file has exactly one
        // row more.
        ASSERT_EQ(stored.live.size(), c.stored.size() + 1);
        EXPECT_EQ(stored.live.back().at(u"ND"_s), nd);
    }
}

// A legal obligation without a row number NP: the save gives one to a new row, and tests that
// store a row directly add their own. KPK and KFK are both filled so that the budget kind can
// choose between them.
Values legalObligation(int nree, const QDate &dater)
{
    return {
        {u"NREE"_s, nree},
        {u"DATER"_s, dater},
        {u"RRAX"_s, RegisterFolder::kAccount},
        {u"SK"_s, 1},
        {u"KVK"_s, 350},
        {u"KPK"_s, 3501010},
        {u"KFK"_s, 1090},
        {u"KPOL"_s, 350021},
        {u"KEKV"_s, 2210},
        {u"NDOC"_s, u"Д-1"_s},
        {u"DATEDOC"_s, dater},
        {u"S"_s, QVariant::fromValue(data::Money::parse(u"500"))},
        {u"NAMER"_s, u"Установа Ї"_s},
        {u"NOTE"_s, u"Умова і"_s},
    };
}

TEST(LegalObligationWriter, InsertNumbersTheRowInItsRegister)
{
    struct Case {
        const char *name;
        const char *budgetKind;
        std::vector<std::pair<int, int>> stored; // NP and OP of the register's rows
        int np;
        const char *kpk;
        const char *kfk;
    };
    // The next row number is one above the highest in the register, leaving out rows whose OP is
    // 3: after 1, 2 and a deleted 3 it is 3 again. ДБ stores KPK with KFK 0, ТКВМБ stores KFK with
    // KPK 0, and ПКВМБ stores both.
    const Case cases[] = {
        {"the first row of a register", "ДБ", {}, 1, "3501010", "     0"},
        {"after a deleted top row", "ДБ", {{1, 0}, {2, 0}, {3, 3}}, 3, "3501010", "     0"},
        {"a local budget of programme codes", "ПКВМБ", {{1, 0}}, 2, "3501010", "  1090"},
        {"a local budget of functional codes", "ТКВМБ", {{1, 0}}, 2, "      0", "  1090"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        testsupport::RecordingMessages messages;
        // Set before the save, which reads the budget kind from the settings to choose the codes.
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.budgetKind);
        const QDate dater(writtenYear(), 4, 10);
        for (const auto &[np, status] : c.stored) {
            Values row = legalObligation(3, dater);
            row.push_back({u"NP"_s, np});
            row.push_back({u"OP"_s, status});
            folder.insert("URZB.dbf", row);
        }
        // Row 9 of register 4 has the same account and date; numbering that ignored the register
        // number would go on at 10.
        Values otherRegister = legalObligation(4, dater);
        otherRegister.push_back({u"NP"_s, 9});
        folder.insert("URZB.dbf", otherRegister);
        loadLegalObligations(folder.reg());
        data::MemTable &zu = folder.dm().dxMemR_ZU;
        RegisterFolder::appendWorking(zu, legalObligation(3, dater));

        // A new row has no earlier date to be found by, and 0 says that no register number was
        // proposed, so the 3 in the row stays.
        folder.reg().acSaveUExecute(QDate(), 0);

        EXPECT_EQ(messages.shown,
                  QStringList{u"message: Додано запис за №%1 від 10.04.%2."_s.arg(c.np).arg(writtenYear())});
        EXPECT_EQ(zu.fieldValue(u"OP").toInt(), 0);
        EXPECT_EQ(zu.fieldValue(u"NP").toInt(), c.np);
        const ReadBack stored = readBack(folder.file(u"URZB.DBF"_s));
        // The rows of the case, the row of the other register and the new one. The row with OP 3
        // is counted too: it is deleted by its status and still lives in the file.
        ASSERT_EQ(stored.live.size(), c.stored.size() + 2);
        const RawRecord &r = stored.live.back();
        EXPECT_EQ(r.at(u"NP"_s).trimmed(), QByteArray::number(c.np));
        EXPECT_EQ(r.at(u"OP"_s), "0");
        EXPECT_EQ(r.at(u"KPK"_s), c.kpk);
        EXPECT_EQ(r.at(u"KFK"_s), c.kfk);
        EXPECT_EQ(r.at(u"NOTE"_s), cp866Field(u"Умова i"_s, 150));
        EXPECT_EQ(r.at(u"NAMER"_s), cp866Field(u"Установа Ї"_s, 38));
    }
}

// A register number the editor proposed is taken anew under the table's
// lock: a register of the account and date begun meanwhile is joined, a
// number another register took meanwhile gives way to the next one. A
// number typed over the proposal stays.
TEST(LegalObligationWriter, RegisterNumberTakenMeanwhile)
{
    const QDate dater(writtenYear(), 4, 10);
    const QString otherAccount = u"UA418201720343110002000067890"_s;
    struct Case {
        const char *name;
        std::vector<std::pair<QString, int>> stored; // RRAX and NREE of rows stored meanwhile, on `dater`
        int inRow;                                   // the editor proposed 3
        int nree;
        int np;
    };
    // Registers 1 and 2 exist in each case. If the account has a register 5 on this date, the row
    // joins it as its second row. If another account took 3, the next number is 4 and the register
    // starts with row 1. A typed 6 differs from the proposed 3 and is kept.
    const Case cases[] = {
        {"nothing meanwhile", {}, 3, 3, 1},
        {"the account's register begun meanwhile", {{RegisterFolder::kAccount, 5}}, 3, 5, 2},
        {"the number taken by another account's register", {{otherAccount, 3}}, 3, 4, 1},
        {"a number typed over the proposal stays", {{otherAccount, 3}}, 6, 6, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        testsupport::RecordingMessages messages;
        // Registers of the same account on earlier days. They make 3 the next number, and must not
        // be joined, since their dates differ.
        for (int earlier : {1, 2}) {
            Values row = legalObligation(earlier, dater.addDays(-earlier));
            row.push_back({u"NP"_s, 1});
            folder.insert("URZB.dbf", row);
        }
        loadLegalObligations(folder.reg());
        data::MemTable &zu = folder.dm().dxMemR_ZU;
        RegisterFolder::appendWorking(zu, legalObligation(c.inRow, dater));
        // Stored after loading, so the working table knows nothing of these rows; the save has to
        // look into the file.
        for (const auto &[account, nree] : c.stored) {
            Values row = legalObligation(nree, dater);
            row.push_back({u"RRAX"_s, account});
            row.push_back({u"NP"_s, 1});
            folder.insert("URZB.dbf", row);
        }

        // The 3 is the number the editor proposed; the save compares it with the NREE of the row
        // to tell a proposal from a typed number.
        folder.reg().acSaveUExecute(QDate(), 3);

        EXPECT_EQ(zu.fieldValue(u"NREE").toInt(), c.nree);
        EXPECT_EQ(zu.fieldValue(u"NP").toInt(), c.np);
        const ReadBack stored = readBack(folder.file(u"URZB.DBF"_s));
        // The rows of the case, the two earlier registers and the new row.
        ASSERT_EQ(stored.live.size(), c.stored.size() + 3);
        EXPECT_EQ(stored.live.back().at(u"NREE"_s).trimmed(), QByteArray::number(c.nree));
        EXPECT_EQ(stored.live.back().at(u"NP"_s).trimmed(), QByteArray::number(c.np));
    }
}

// The row is found by the register date it had; a row of the same register
// number and row number on another date stays.
TEST(LegalObligationWriter, UpdateMovesTheRowToAnotherDate)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    const QDate before(writtenYear(), 4, 10);
    const QDate other(writtenYear() - 1, 4, 10);
    // Both rows share register 3 and row 1 and differ in the year alone. The older goes in first,
    // so it is the first record read back.
    for (const QDate &dater : {other, before}) {
        Values row = legalObligation(3, dater);
        row.push_back({u"NP"_s, 1});
        row.push_back({u"OP"_s, 0});
        folder.insert("URZB.dbf", row);
    }
    loadLegalObligations(folder.reg());
    data::MemTable &zu = folder.dm().dxMemR_ZU;
    ASSERT_EQ(zu.rowCount(), 1);
    zu.edit();
    zu.setFieldValue(u"DATER", QDate(writtenYear(), 5, 1));
    zu.setFieldValue(u"OP", 1);
    zu.post();

    // The date before the edit has to be handed in, because the working row already holds the new
    // one.
    folder.reg().acSaveUExecute(before, 0);

    EXPECT_TRUE(messages.shown.isEmpty());
    const ReadBack stored = readBack(folder.file(u"URZB.DBF"_s));
    ASSERT_EQ(stored.live.size(), 2u);
    EXPECT_EQ(stored.live[0].at(u"DATER"_s), QByteArray::number(writtenYear() - 1) + "0410");
    EXPECT_EQ(stored.live[1].at(u"DATER"_s), QByteArray::number(writtenYear()) + "0501");
}

// A financial obligation without FLAGS and NP: the empty flag text is what the test below is
// about.
Values financialObligation(const QDate &dater)
{
    return {
        {u"NREE"_s, 2},
        {u"DATER"_s, dater},
        {u"RRAX"_s, RegisterFolder::kAccount},
        {u"SK"_s, 1},
        {u"KEKV"_s, 2210},
        {u"NDOC"_s, u"Д-1"_s},
        {u"NDOCF"_s, u"Р-1"_s},
        {u"DATEDOCF"_s, dater},
        {u"NLSK"_s, u"UA418201720343110002000067890"_s},
        {u"S"_s, QVariant::fromValue(data::Money::parse(u"200"))},
        {u"NAZB"_s, kBank},
        {u"POLUT"_s, kPayee},
    };
}

// Runs the same row as a new one and as an edit, because the two ways of saving treat FLAGS and
// NAZB differently.
TEST(FinancialObligationWriter, FlagsOfAnEmptyFlagText)
{
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "new");
        RegisterFolder folder;
        testsupport::RecordingMessages messages;
        const QDate dater(writtenYear(), 4, 10);
        data::MemTable &zf = folder.dm().dxMemR_ZF;
        if (edited) {
            Values row = financialObligation(dater);
            row.push_back({u"NP"_s, 1});
            folder.insert("FINZB.dbf", row);
            loadFinancialObligations(folder.reg());
            zf.edit();
            zf.setFieldValue(u"OP", 1);
            zf.post();
        } else {
            loadFinancialObligations(folder.reg());
            RegisterFolder::appendWorking(zf, financialObligation(dater));
        }
        folder.reg().acSaveFExecute(dater, 0);
        const ReadBack stored = readBack(folder.file(u"FINZB.DBF"_s));
        ASSERT_EQ(stored.live.size(), 1u);
        const RawRecord &r = stored.live[0];
        // An edit turns the empty text into 00, padded to the width of 10; a new row leaves the
        // field blank.
        EXPECT_EQ(r.at(u"FLAGS"_s), edited ? "00        " : "          ");
        EXPECT_EQ(r.at(u"POLUT"_s), cp866Field(kPayeeStored, 38));
        // The bank name is converted on insert only.
        EXPECT_EQ(r.at(u"NAZB"_s), cp866Field(edited ? kBank : kBankStored, 38));
        // The new row is the first of its register and gets 1; the edited row keeps the 1 it was
        // stored with.
        EXPECT_EQ(r.at(u"NP"_s).trimmed(), "1");
    }
}

// An edit whose stored row is not found (here by the year the editor gave)
// is a failure too, not a silent no-op.
TEST(InstructionWriter, AnUpdateThatFindsNoRowFails)
{
    RegisterFolder folder;
    testsupport::RecordingMessages messages;
    Values row = instruction(NdText(5), QDate(writtenYear(), 2, 1));
    row.push_back({u"OP"_s, 0});
    folder.insert("QZ.dbf", row);
    loadPaymentInstructions(folder.reg());
    data::MemTable &zp = folder.dm().dxMemR_ZP;
    folder.reg().beginInstructionEdit();
    // Has to follow beginInstructionEdit, which would otherwise set the date again. The year
    // before holds no instruction 5, so the search finds nothing.
    folder.reg().EditedDa = QDate(writtenYear() - 1, 2, 1);
    zp.edit();
    zp.setFieldValue(u"OP", 1);
    zp.post();
    const QByteArray before = testsupport::readFile(folder.file(u"QZ.DBF"_s));

    EXPECT_THROW(folder.reg().acSavePExecute(), qz::Error);

    EXPECT_EQ(testsupport::readFile(folder.file(u"QZ.DBF"_s)), before);
    // The row stays marked as edited, so the change is not lost and can be saved again.
    EXPECT_EQ(zp.fieldValue(u"OP").toInt(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A value the table cannot hold makes the statement fail: the file, the
// working row's status and the messages stay as they were.
TEST(RegisterWriters, AFailedWriteChangesNothing)
{
    struct Case {
        const char *name;
        const char *table;
        bool edited;
    };
    const Case cases[] = {
        {"new instruction", "QZ.DBF", false},
        {"edited instruction", "QZ.DBF", true},
        {"new legal obligation", "URZB.DBF", false},
        {"edited financial obligation", "FINZB.DBF", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        testsupport::RecordingMessages messages;
        const QDate date(writtenYear(), 4, 10);
        const QString table = QLatin1String(c.table);
        // The statements name the table with a small extension, while the file is opened by its
        // name in capitals.
        const char *sqlName = table == u"QZ.DBF" ? "QZ.dbf" : table == u"URZB.DBF" ? "URZB.dbf" : "FINZB.dbf";
        Values row = table == u"QZ.DBF" ? instruction(NdText(1), date)
            : table == u"URZB.DBF"      ? legalObligation(1, date)
                                        : financialObligation(date);
        if (table != u"QZ.DBF")
            row.push_back({u"NP"_s, 1});
        data::MemTable &working = table == u"QZ.DBF" ? folder.dm().dxMemR_ZP
            : table == u"URZB.DBF"                   ? folder.dm().dxMemR_ZU
                                                     : folder.dm().dxMemR_ZF;
        if (c.edited)
            folder.insert(sqlName, row);
        loadLegalObligations(folder.reg());
        loadFinancialObligations(folder.reg());
        loadPaymentInstructions(folder.reg());
        if (c.edited) {
            if (table == u"QZ.DBF")
                folder.reg().beginInstructionEdit();
            working.edit();
            working.setFieldValue(u"OP", 1);
            // 99999 has a digit more than the 2210 of the plain rows and does not fit the field.
            // The working table takes it, so the failure comes from the write to the file.
            working.setFieldValue(u"KEKV", 99999);
            working.post();
        } else {
            // Added after the KEKV of the plain row, to take its place.
            row.push_back({u"KEKV"_s, 99999});
            RegisterFolder::appendWorking(working, row);
        }
        const QByteArray before = testsupport::readFile(folder.file(table));

        if (table == u"QZ.DBF")
            EXPECT_ANY_THROW(folder.reg().acSavePExecute());
        else if (table == u"URZB.DBF")
            EXPECT_ANY_THROW(folder.reg().acSaveUExecute(date, 0));
        else
            EXPECT_ANY_THROW(folder.reg().acSaveFExecute(date, 0));

        EXPECT_EQ(testsupport::readFile(folder.file(table)), before);
        // The status from before the save: 1 for an edit, 2 for the row appendWorking added. A 0
        // here would pass off a row as stored that is not.
        EXPECT_EQ(working.fieldValue(u"OP").toInt(), c.edited ? 1 : 2);
        // The value that failed stays in the working row, where the user can correct it.
        EXPECT_EQ(working.fieldValue(u"KEKV").toInt(), 99999);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

} // namespace
