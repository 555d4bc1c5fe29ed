// One document of each kind goes the way the user takes it: entered through
// its editor's save into the working table and the document table, loaded by
// the export window from that table, marked and exported. The exchange file
// is read back by python3-dbfread against the values as entered.

#include "payorderfixture.h"
#include "registerfixture.h"

#include "support/roundtrip.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/commitfinsave.h"
#include "payment_documents/editors/commitursave.h"
#include "payment_documents/editors/payordersave.h"
#include "payment_documents/exchange/exchangeexport.h"
#include "payment_documents/exchange/exportdocuments.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

// The day the documents are entered and exported on.
const QDate kDay(2025, 3, 5);
// The export gets this text as an argument, and the test uses it again after the account to find
// the folder of the exchange file, so both places must share it. It holds kDay twice, and its last
// digits agree with the 10:00 the test runs at.
const QString kSuffix = u"_20250305_20250305_100000000"_s;

// Amounts are given as text, so no binary fraction can alter the kopecks before they are compared.
data::Money roundtripMoney(const char16_t *text)
{
    return data::Money::parse(QStringView(text));
}

// A payment for paper under the financial obligation "ФЗ-1" (KEKV 2210) of
// the state budget's programme 2011350.
bool saveInstruction(RegisterFolder &folder)
{
    // The payment names ФЗ-1 in its NDOC, so the obligation is in FINZB.dbf before the save runs.
    folder.insert("FINZB.dbf", payordertests::obligation(u"ФЗ-1"_s, 2210, u"100.00"_s));
    // Fields not set below keep the fixture's values. The document number 5 in kInstructionFile,
    // for instance, comes from there, so a change to validInstruction can call for a change to the
    // golden record.
    PayOrderFields f = payordertests::validInstruction();
    f.aName = u"Ліцей №1"_s;
    f.bName = u"ТОВ Світ"_s;
    f.bProvider = u"АТ Ощадбанк"_s;
    // Shorter than the 140 characters of NAZ, so it lies there whole and NAZ1 and NAZ2 stay blank.
    f.purpose = u"Оплата за папір згідно з КПКВК 2011350"_s;
    // Comes out in PRM1.
    f.dr = u"ДР-1"_s;
    data::Money remainder;
    // The remainder is only an output that the call requires; the test looks at the success alone.
    return SavePayOrder(folder.reg(), f, remainder);
}

// A legal obligation "ЮЗ-1" of programme 2011350, KEKV 2210.
bool saveLegal(RegisterFolder &folder)
{
    // Readies the working table before SaveCommitUr enters the document into it.
    loadLegalObligations(folder.reg());
    CommitUrFields f;
    f.number = 1;
    f.baseDate = kDay;
    // Only the payer is filled in, which is why EDRPOUK and POLUT are blank in kLegalFile.
    f.aCode = u"12345678"_s;
    f.aName = u"Ліцей №1"_s;
    f.aAccount = RegisterFolder::kAccount;
    f.kvk = u"201"_s;
    f.kpol = u"12345"_s;
    f.kpk = u"2011350"_s;
    f.kekv = u"2210"_s;
    // With baseDate on 5 March, the four dates are all different, so a swap among DATER, DATEDOC,
    // DATEPOCH and DATETERM would show in the file.
    f.dateDoc = QDate(2025, 3, 3);
    f.nDoc = u"ЮЗ-1"_s;
    f.datePoch = QDate(2025, 3, 4);
    f.dateTerm = QDate(2025, 12, 31);
    // The amount goes to S and the prepayment to SO; they differ, so neither can stand in for the
    // other.
    f.amount = roundtripMoney(u"5000.00");
    f.prepayment = roundtripMoney(u"500.00");
    f.ozntn = u"Відкриті торги"_s;
    f.note = u"Поставка і монтаж"_s;
    return SaveCommitUr(folder.reg(), f);
}

// A financial obligation "ФЗ-1" under the legal obligation "ЮЗ-1".
bool saveFinancial(RegisterFolder &folder)
{
    // The row agrees with the fields below in account, KEKV, document number and date, and its
    // 5000.00 is above the 2000.00 to be saved. It is inserted directly, so this case does not
    // depend on the editor of legal obligations.
    folder.insert("URZB.dbf",
                  {{u"OP"_s, 0},
                   {u"NP"_s, 1},
                   {u"DATER"_s, kDay},
                   {u"RRAX"_s, RegisterFolder::kAccount},
                   {u"KEKV"_s, 2210},
                   {u"NDOC"_s, u"ЮЗ-1"_s},
                   {u"DATEDOC"_s, QDate(2025, 3, 3)},
                   {u"S"_s, u"5000.00"_s},
                   {u"SK"_s, 1},
                   {u"NREE"_s, 1}});
    // Comes after the insert, so whatever it reads from the folder already includes ЮЗ-1.
    loadFinancialObligations(folder.reg());
    CommitFinFields f;
    f.number = 1;
    f.baseDate = kDay;
    f.aCode = u"12345678"_s;
    f.aName = u"Ліцей №1"_s;
    f.aAccount = RegisterFolder::kAccount;
    f.kvk = u"201"_s;
    f.kpol = u"12345"_s;
    f.kpk = u"2011350"_s;
    f.kekv = u"2210"_s;
    // nDoc and dateDoc name the legal obligation and go to NDOC and DATEDOC; nDocF and dateDocF
    // below are the financial one's own, for NDOCF and DATEDOCF.
    f.nDoc = u"ЮЗ-1"_s;
    f.dateDoc = QDate(2025, 3, 3);
    f.nDocF = u"ФЗ-1"_s;
    f.dateDocF = QDate(2025, 3, 4);
    // The file does not carry this code in MFOK, which is expected to be 0. The payee's account
    // goes whole into IBANK, where the digits 305299 appear again.
    f.bMfo = u"305299"_s;
    f.bBank = u"АТ Ощадбанк"_s;
    f.bAccount = payordertests::kPayeeAccount;
    f.bCode = u"87654321"_s;
    f.bName = u"ТОВ Світ"_s;
    f.amount = roundtripMoney(u"2000.00");
    // A date here, unlike the free text of the legal obligation's note; NOTE is accordingly a date
    // field in kFinancialFile.
    f.note = QDate(2025, 4, 30);
    f.qzPub = true;
    return SaveCommitFin(folder.reg(), f);
}

// Every і entered comes out as the Latin i: the document tables are in code
// page 866, which has no і, and the names and purposes pass ToOemLetters.
using testsupport::GoldenField;

// Fp: the payment instruction.
const std::vector<GoldenField> kInstructionFile = {
    {"OP", 'N', 1, 0, "0"},
    {"KPOL", 'N', 6, 0, "12345"},
    {"NDOCU", 'C', 32, 0, "ЮЗ-1"},
    {"DATEDOCU", 'D', 8, 0, "20250305"},
    {"NDOC", 'C', 32, 0, "ФЗ-1"},
    {"DATEDOC", 'D', 8, 0, "20250305"},
    {"ND", 'C', 10, 0, "         5"},
    {"DA", 'D', 8, 0, "20250305"},
    {"KOKPOR", 'C', 35, 0, "12345678"},
    {"NAMER", 'C', 140, 0, "Лiцей №1"},
    {"IBANA", 'C', 29, 0, "UA628201720343180001000012345"},
    {"UID_A", 'C', 35, 0, ""},
    {"UNAM_A", 'C', 140, 0, ""},
    {"KOKPO", 'C', 35, 0, "87654321"},
    {"POLUT", 'C', 140, 0, "ТОВ Свiт"},
    {"NAZB", 'C', 38, 0, "АТ Ощадбанк"},
    {"IBANK", 'C', 29, 0, "UA223052990000026001234567890"},
    {"UID_B", 'C', 35, 0, ""},
    {"UNAM_B", 'C', 140, 0, ""},
    {"S", 'N', 17, 2, "100.00"},
    {"NAZ", 'C', 140, 0, "Оплата за папiр згiдно з КПКВК 2011350"},
    {"NAZ1", 'C', 140, 0, ""},
    {"NAZ2", 'C', 140, 0, ""},
    {"KVK", 'N', 3, 0, "201"},
    {"KPK", 'N', 7, 0, "2011350"},
    {"KEKV", 'N', 4, 0, "2210"},
    {"SK", 'N', 1, 0, "1"},
    {"PRM1", 'C', 15, 0, "ДР-1"},
    {"PRM2", 'C', 1, 0, "0"},
    {"ADMZNE", 'C', 35, 0, ""},
    {"REFNB", 'C', 140, 0, ""},
    {"TP", 'C', 35, 0, ""},
    {"CTGY", 'C', 140, 0, ""},
    {"CTGYDTLS", 'C', 29, 0, ""},
    {"CERTID", 'C', 35, 0, ""},
    {"TAXAMT", 'N', 17, 2, "0.00"},
    {"ADDTLINF", 'C', 140, 0, ""},
    {"NPD", 'C', 10, 0, ""},
    {"NREE", 'N', 4, 0, "0"},
    {"DATERZ", 'D', 8, 0, "20250305"},
    {"NPRZ", 'N', 9, 0, "0"},
    {"S1", 'N', 17, 2, "0.00"},
    {"NPRZ1", 'N', 9, 0, "0"},
    {"KEKV1", 'N', 4, 0, "0"},
    {"S2", 'N', 17, 2, "0.00"},
    {"NPRZ2", 'N', 9, 0, "0"},
    {"KEKV2", 'N', 4, 0, "0"},
    {"S3", 'N', 17, 2, "0.00"},
    {"NPRZ3", 'N', 9, 0, "0"},
    {"KEKV3", 'N', 4, 0, "0"},
    {"S4", 'N', 17, 2, "0.00"},
    {"NLSA", 'C', 19, 0, ""},
    {"RRAX", 'C', 12, 0, ""},
    {"MFOP", 'N', 9, 0, "0"},
    {"KV", 'N', 1, 0, "0"},
    {"KOBL", 'N', 2, 0, "0"},
    {"KRAJ", 'N', 2, 0, "0"},
    {"KSEL", 'N', 2, 0, "0"},
    {"KFK", 'N', 6, 0, "0"},
    {"PRM", 'C', 1, 0, ""},
    {"MFO", 'N', 9, 0, "0"},
    {"NLSK", 'C', 19, 0, ""},
    {"SKD", 'N', 2, 0, "0"},
    {"VZK", 'N', 2, 0, "6"},
    {"KEKD", 'N', 8, 0, "0"},
};

// Fu: the legal obligation.
const std::vector<GoldenField> kLegalFile = {
    {"OP", 'N', 1, 0, "0"},
    {"NP", 'N', 9, 0, "1"},
    {"DATER", 'D', 8, 0, "20250305"},
    {"EDRPOUR", 'C', 14, 0, "12345678"},
    {"RRAX", 'C', 30, 0, "UA628201720343180001000012345"},
    {"KPK", 'N', 7, 0, "2011350"},
    {"KPOL", 'N', 6, 0, "12345"},
    {"KVK", 'N', 3, 0, "201"},
    {"KFK", 'N', 6, 0, "0"},
    {"KEKV", 'N', 4, 0, "2210"},
    {"DATEDOC", 'D', 8, 0, "20250303"},
    {"NDOC", 'C', 32, 0, "ЮЗ-1"},
    {"S", 'N', 15, 2, "5000.00"},
    {"EDRPOUK", 'C', 14, 0, ""},
    {"POLUT", 'C', 38, 0, ""},
    {"DATETERM", 'D', 8, 0, "20251231"},
    {"SK", 'N', 1, 0, "1"},
    {"NAMER", 'C', 38, 0, "Лiцей №1"},
    {"SO", 'N', 15, 2, "500.00"},
    {"NOTE", 'C', 150, 0, "Поставка i монтаж"},
    {"BUDGET", 'C', 10, 0, "9900000000"},
    {"NREE", 'N', 5, 0, "1"},
    {"DATEPOCH", 'D', 8, 0, "20250304"},
    {"OZNTN", 'C', 30, 0, "Вiдкритi торги"},
};

// Ff: the financial obligation.
const std::vector<GoldenField> kFinancialFile = {
    {"OP", 'N', 1, 0, "0"},
    {"NP", 'N', 9, 0, "1"},
    {"DATER", 'D', 8, 0, "20250305"},
    {"EDRPOUR", 'C', 14, 0, "12345678"},
    {"RRAX", 'C', 29, 0, "UA628201720343180001000012345"},
    {"KPK", 'N', 7, 0, "2011350"},
    {"KPOL", 'N', 6, 0, "12345"},
    {"KVK", 'N', 3, 0, "201"},
    {"KFK", 'N', 6, 0, "0"},
    {"KEKV", 'N', 4, 0, "2210"},
    {"DATEDOC", 'D', 8, 0, "20250303"},
    {"NDOC", 'C', 32, 0, "ЮЗ-1"},
    {"DATEDOCF", 'D', 8, 0, "20250304"},
    {"NDOCF", 'C', 32, 0, "ФЗ-1"},
    {"S", 'N', 15, 2, "2000.00"},
    {"EDRPOUK", 'C', 14, 0, "87654321"},
    {"POLUT", 'C', 38, 0, "ТОВ Свiт"},
    {"NAZB", 'C', 38, 0, "АТ Ощадбанк"},
    {"MFOK", 'N', 9, 0, "0"},
    {"NLSK", 'C', 19, 0, ""},
    {"SK", 'N', 1, 0, "1"},
    {"DATERZ", 'D', 8, 0, ""},
    {"NPRZ", 'N', 9, 0, "0"},
    {"NAMER", 'C', 38, 0, "Лiцей №1"},
    {"SO", 'N', 15, 2, "0.00"},
    {"BUDGET", 'C', 10, 0, "9900000000"},
    {"NREE", 'N', 5, 0, "1"},
    {"NOTE", 'D', 8, 0, "20250430"},
    {"FLAGS", 'C', 10, 0, "10"},
    {"IBANK", 'C', 29, 0, "UA223052990000026001234567890"},
};

// One kind of document with all that its trip needs. The save, page, table and golden record of an
// entry must belong together: marking another kind's table, for example, would not give the one
// marked row the test asks for.
struct DocumentKind {
    const char *name;
    std::function<bool(RegisterFolder &)> save;
    ExportPage page;
    // A pointer to member, because each kind runs on a data module of its own that does not exist
    // yet when the list is built.
    data::MemTable common::Tdm::*workingTable;
    const char *file; // as the export names it
    // A reference is enough, as the golden records are constants at namespace level and outlive
    // the list.
    const std::vector<GoldenField> &golden;
};

} // namespace

TEST(RoundTrip, EachDocumentComesOutOfItsExchangeFileAsEntered)
{
    // The file name is built from the prefix of the kind, OwnKpol filled with zeros to six digits
    // and the day: Fp, 001234 and 05032025 give Fp00123405032025.dbf.
    const DocumentKind kinds[] = {
        {"payment instruction", saveInstruction, ExportPage::Instructions, &common::Tdm::dxMemR_ZP,
         "Fp00123405032025.dbf", kInstructionFile},
        {"legal obligation", saveLegal, ExportPage::Legal, &common::Tdm::dxMemR_ZU, "Fu00123405032025.dbf", kLegalFile},
        {"financial obligation", saveFinancial, ExportPage::Financial, &common::Tdm::dxMemR_ZF, "Ff00123405032025.dbf",
         kFinancialFile},
    };
    // Each kind starts from a new folder, so no document of an earlier kind can be counted or
    // exported. A failed ASSERT ends the whole test, and the kinds after it are not tried.
    for (const DocumentKind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Created before the folder, and so destroyed after it.
        testsupport::RoundTrip trip(QDateTime(kDay, QTime(10, 0)));
        RegisterFolder folder;
        common::Tdm &dm = folder.dm();
        // Differs from the 12345 entered in the obligations, which shows that the file name takes
        // this code while their KPOL keeps the document's own.
        dm.OwnKpol = u"1234"_s;
        // Prepared ahead, so that the folder dialog finds its answer when the export runs.
        trip.answerFolderDialog();

        ASSERT_TRUE(kind.save(folder)) << trip.shown();
        // The day and account must be those the documents were saved with, otherwise the load
        // would not bring them back.
        ASSERT_TRUE(LoadExportDocuments(dm, kDay, RegisterFolder::kAccount));
        // The count of 1 confirms that the saved document, and nothing else, came back from its
        // table. The mark is set through OP, yet the golden records expect OP 0 in the file.
        ASSERT_EQ(documents::markAll(dm.*kind.workingTable, u"OP"), 1);
        ASSERT_TRUE(ExportMarked(dm, kind.page, RegisterFolder::kAccount, kSuffix)) << trip.shown();

        const testsupport::DbfRead read =
            testsupport::readDbf(trip.file(RegisterFolder::kAccount + kSuffix + u'/' + QLatin1String(kind.file)));
        // 0x03 is the dBASE III signature without a memo file, and 0xC9 is the language byte for
        // Windows code page 1251. The exchange file thus differs from the document tables, which
        // are in 866.
        EXPECT_EQ(read.version, 0x03);
        EXPECT_EQ(read.languageByte, 0xC9);
        EXPECT_EQ(read.encoding, u"cp1251"_s);
        EXPECT_EQ(read.date, u"2025-03-05"_s);
        // Fatal on purpose: the comparison below takes record 0.
        ASSERT_EQ(read.records.size(), 1u);
        // The golden record also gives each field's type, width and decimals, so a change to the
        // file layout has to be made there too.
        testsupport::expectRecord(read, 0, kind.golden);
    }
}
