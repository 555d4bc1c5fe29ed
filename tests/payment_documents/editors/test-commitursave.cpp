/*
 * Runs SaveCommitUr() on legal obligations in a register folder, checking what it refuses, which
 * box it shows and what it writes to URZB.dbf. The first test changes one circumstance of a valid
 * entry per case, in the fields, the settings or the stored rows, then compares the result, the
 * boxes and the row count of dxMemR_ZU. Rows inserted into the file reach that table through
 * loadLegalObligations(), so edit cases insert, load and then save. The second test reads the
 * stored codes back for several budget kinds.
 */
#include "payment_documents/registerfixture.h"

#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/commitursave.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <gtest/gtest.h>

#include <functional>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

data::Money legalMoney(const char16_t *text)
{
    return data::Money::parse(QStringView(text));
}

// A new legal obligation "ЮЗ-1" of the register's account, KEKV 2210, 100.00,
// of a "ПКВМБ" budget, in register 1 of today.
CommitUrFields validLegalObligation()
{
    // kfk stays unset, because a "ПКВМБ" budget asks for the programme code alone; cases of other
    // kinds set the codes they need.
    CommitUrFields f;
    f.number = 1;
    f.baseDate = qz::today();
    f.aCode = u"12345678"_s;
    f.aName = u"Школа"_s;
    f.aAccount = RegisterFolder::kAccount;
    f.budget = u"0910000000"_s;
    f.kvk = u"750"_s;
    f.kpol = u"1234"_s;
    f.kpk = u"0611010"_s;
    f.kekv = u"2210"_s;
    f.dateDoc = qz::today();
    f.nDoc = u"ЮЗ-1"_s;
    f.datePoch = qz::today();
    f.dateTerm = qz::today();
    f.amount = legalMoney(u"100.00");
    return f;
}

// A legal obligation stored earlier under the register's account and fund.
Values storedObligation(const QString &nDoc, const QDate &dater, qint64 nree, const QString &sum = u"100.00"_s)
{
    // The account, KEKV and number default to those of validLegalObligation(), so a row for "ЮЗ-1"
    // of today is its duplicate. OP must stay first, as one case changes it by index.
    return {
        {u"OP"_s, 0},      {u"NP"_s, 1},      {u"DATER"_s, dater},   {u"RRAX"_s, RegisterFolder::kAccount},
        {u"KEKV"_s, 2210}, {u"NDOC"_s, nDoc}, {u"DATEDOC"_s, dater}, {u"S"_s, sum},
        {u"SK"_s, 1},      {u"NREE"_s, nree},
    };
}

// Expects number 1, so it suits cases where no live row is stored beforehand.
QString addedLegalObligation()
{
    return u"message: Додано запис за №1 від %1."_s.arg(qz::today().toString(u"dd.MM.yyyy"_s));
}

// The date fills both places of %1 and the account %2. The text ends in a blank that belongs to
// the expected message.
const QString kDuplicate = u"error: У реєстрі від %1 присутній документ за № ЮЗ-1 від %1 з реквізитами: рахунок - %2, "
                           u"КЕКВ - 2210 "_s;

// One row of the table test. setUp receives a loaded, empty register and valid fields, and shown
// includes the prefix of the recorded box.
struct LegalSaveCase {
    const char *name;
    std::function<void(RegisterFolder &folder, CommitUrFields &f)> setUp;
    QString shown; // the one box, "" for none
    bool saved;
};

} // namespace

TEST(CommitUrSave, CasesOfTheChecks)
{
    const QString today = qz::today().toString(u"dd.MM.yyyy"_s);
    const QString duplicate = kDuplicate.arg(today, RegisterFolder::kAccount);
    // Stores the row that validLegalObligation() describes and loads it, so that the save meets
    // its own row under the same keys and must not report it as a duplicate.
    const auto editOfStored = [](RegisterFolder &folder, CommitUrFields &f) {
        folder.insert("URZB.dbf", storedObligation(u"ЮЗ-1"_s, qz::today(), 1));
        loadLegalObligations(folder.reg());
        f.isNew = false;
    };
    // Each refusal expects a single box, which also pins the order of the checks: with nothing
    // entered, the missing payer account is reported first. A line break in the memo is accepted,
    // whereas a tab in a new entry is refused and shown in the message as a visible sign.
    const LegalSaveCase cases[] = {
        {"nothing entered", [](RegisterFolder &, CommitUrFields &f) { f = CommitUrFields(); },
         u"error: Не вказано рахунок платника!"_s, false},
        {"number of blanks", [](RegisterFolder &, CommitUrFields &f) { f.nDoc = u"  "_s; },
         u"error: Не задано номер документу !"_s, false},
        {"no payer code", [](RegisterFolder &, CommitUrFields &f) { f.aCode.clear(); },
         u"error: Не вказано ідентифікаційний код платника!\rзаповніть налаштування програми"_s, false},
        {"no payer name", [](RegisterFolder &, CommitUrFields &f) { f.aName.clear(); },
         u"error: Не вказано назву платника\rзаповніть налаштування програми"_s, false},
        {"no programme code", [](RegisterFolder &, CommitUrFields &f) { f.kpk.clear(); },
         u"error: Не вказано код програмної класифікації!"_s, false},
        {"no programme code of a state budget",
         [](RegisterFolder &folder, CommitUrFields &f) {
             // The budget kind decides which code is required: "ДБ" asks for the programme code,
             // as "ПКВМБ" does, while "ТКВМБ" below asks for the functional one.
             folder.dm().settings.BudgetVidB = u"ДБ"_s;
             f.kpk.clear();
         },
         u"error: Не вказано код програмної класифікації!"_s, false},
        {"no functional code",
         [](RegisterFolder &folder, CommitUrFields &f) {
             folder.dm().settings.BudgetVidB = u"ТКВМБ"_s;
             f.kpk.clear();
         },
         u"error: Не вказано код функціональної класифікації!"_s, false},
        {"no KEKV", [](RegisterFolder &, CommitUrFields &f) { f.kekv.clear(); },
         u"error: Не вказано код економічної класифікації видатків!"_s, false},
        {"no amount", [](RegisterFolder &, CommitUrFields &f) { f.amount = data::Money(); }, u"error: Відсутня сума!"_s,
         false},
        {"prepayment over the amount",
         [](RegisterFolder &, CommitUrFields &f) { f.prepayment = legalMoney(u"100.01"); },
         u"error: Сума попередньої оплати не може перевищувати суму зобов\"язання!"_s, false},
        {"prepayment over a negative amount",
         [](RegisterFolder &, CommitUrFields &f) {
             // A prepayment of 1.00 is greater than -5.00, yet the entry is saved: the limit on
             // prepayments does not apply to a negative amount.
             f.amount = legalMoney(u"-5.00");
             f.prepayment = legalMoney(u"1.00");
         },
         addedLegalObligation(), true},
        {"a functional code of seven digits",
         [](RegisterFolder &folder, CommitUrFields &f) {
             folder.dm().settings.BudgetVidB = u"ТКВМБ"_s;
             // One digit more than the width of six that KFK has in the stored record, so the code
             // is present but still refused.
             f.kfk = u"1234567"_s;
         },
         u"error: Параметри рахунка не відповідають виду!"_s, false},
        {"a duplicate",
         [](RegisterFolder &folder, CommitUrFields &) {
             folder.insert("URZB.dbf", storedObligation(u"ЮЗ-1"_s, qz::today(), 1));
         },
         duplicate, false},
        {"a duplicate of a deleted row",
         [](RegisterFolder &folder, CommitUrFields &) {
             Values row = storedObligation(u"ЮЗ-1"_s, qz::today(), 1);
             // With OP 3 instead of 0 the row no longer blocks the same keys. It does not count
             // towards the numbering either: its NP is 1, and the new obligation is also given
             // number 1.
             row[0].second = 3;
             folder.insert("URZB.dbf", row);
         },
         addedLegalObligation(), true},
        {"a duplicate with a negative amount",
         [](RegisterFolder &folder, CommitUrFields &f) {
             // The same stored row as in the plain duplicate case; the negative amount alone makes
             // the difference, and the live row moves the new number to 2.
             folder.insert("URZB.dbf", storedObligation(u"ЮЗ-1"_s, qz::today(), 1));
             f.amount = legalMoney(u"-5.00");
         },
         u"message: Додано запис за №2 від %1."_s.arg(today), true},
        {"line breaks in the memo", [](RegisterFolder &, CommitUrFields &f) { f.note = u"Умова 1\r\nУмова 2"_s; },
         addedLegalObligation(), true},
        {"a tab in the memo", [](RegisterFolder &, CommitUrFields &f) { f.note = u"Умова 1\tУмова 2"_s; },
         u"error: Поле «Інші суттєві умови»: символ табуляції не можна зберегти. Значення: «Умова 1␉Умова 2»"_s, false},
        {"an edit keeping its keys", editOfStored, QString(), true},
        {"an edit keeping a tab the memo held",
         [](RegisterFolder &folder, CommitUrFields &f) {
             Values row = storedObligation(u"ЮЗ-1"_s, qz::today(), 1);
             // The memo must be in the row before the load, so that the working row holds the old
             // text to compare with.
             row.push_back({u"NOTE"_s, u"Умова 1\tУмова 2"_s});
             folder.insert("URZB.dbf", row);
             loadLegalObligations(folder.reg());
             f.isNew = false;
             // Identical to the stored memo. A tab typed into a new entry is refused, but one that
             // was already there does not block the edit.
             f.note = u"Умова 1\tУмова 2"_s;
         },
         QString(), true},
        {"an edit onto another stored row",
         [editOfStored](RegisterFolder &folder, CommitUrFields &f) {
             // Two rows are stored, "ЮЗ-2" here and "ЮЗ-1" by editOfStored(), before the table is
             // loaded.
             folder.insert("URZB.dbf", storedObligation(u"ЮЗ-2"_s, qz::today(), 1));
             editOfStored(folder, f);
             // Moves the working row to "ЮЗ-2" while the fields still say "ЮЗ-1". The edit would
             // thus give one row the keys of the other, which is a duplicate even though nothing
             // new is added.
             folder.dm().dxMemR_ZU.locate({u"NDOC"_s}, {u"ЮЗ-2"_s});
         },
         duplicate, false},
    };
    for (const LegalSaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        // Comes before setUp, which may choose another kind.
        folder.dm().settings.BudgetVidB = u"ПКВМБ"_s;
        loadLegalObligations(folder.reg());
        CommitUrFields f = validLegalObligation();
        c.setUp(folder, f);
        testsupport::RecordingMessages messages;
        // Taken after setUp, since edit cases have loaded one or two rows by then.
        const int rowsBefore = folder.dm().dxMemR_ZU.rowCount();

        EXPECT_EQ(SaveCommitUr(folder.reg(), f), c.saved);

        // Grows by one for a saved new obligation and stays the same for edits and refusals.
        EXPECT_EQ(folder.dm().dxMemR_ZU.rowCount(), rowsBefore + (c.saved && f.isNew ? 1 : 0));

        EXPECT_EQ(messages.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
    }
}

// Shows which entered codes reach the file for each kind of budget, and which are replaced or
// stored as zero.
TEST(CommitUrSave, StoredCodesByBudgetKind)
{
    struct Case {
        const char *kind;
        QString kpk, kfk;
        // Raw field text, so the expected values carry the leading blanks of right-aligned
        // numbers.
        QByteArray storedKvk, storedKpk, storedKfk, storedBudget;
    };
    // Under "ДБ" KVK is the programme code without its last four digits: 2011350 gives 201 and
    // 611010 gives 61, whatever kvk was entered. "ПКВМБ" keeps the entered 750 and stores 0611010
    // as a number, losing the leading zero. "ТКВМБ" fills KFK and leaves KPK at zero.
    const Case cases[] = {
        {"ДБ", u"2011350"_s, QString(), "201", "2011350", "     0", "9900000000"},
        {"ДБ", u"611010"_s, QString(), " 61", " 611010", "     0", "9900000000"},
        {"ПКВМБ", u"0611010"_s, QString(), "750", " 611010", "     0", "0910000000"},
        {"ТКВМБ", QString(), u"70101"_s, "750", "      0", " 70101", "0910000000"},
        {"МБ", u"0611010"_s, u"70101"_s, "  0", "      0", "     0", "          "},
    };
    // An unknown kind fills no codes; the writer stores its zeros.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // "ДБ" occurs twice, so the kind alone would not tell which case failed.
        SCOPED_TRACE(c.kpk.toStdString());
        RegisterFolder folder;
        loadLegalObligations(folder.reg());
        CommitUrFields f = validLegalObligation();
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.kind);
        f.kpk = c.kpk;
        f.kfk = c.kfk;
        // Blanks count as not filled in: the record is expected to hold "00", padded to 30.
        f.ozntn = u"   "_s;
        testsupport::RecordingMessages messages;

        ASSERT_TRUE(SaveCommitUr(folder.reg(), f));

        // Reads the file rather than the loaded table, because the padding and the zeros exist
        // only in the written record.
        const ReadBack stored = readBack(folder.file(u"URZB.DBF"_s));
        // Must hold before the first record is taken below.
        ASSERT_EQ(stored.live.size(), 1u);
        const RawRecord &r = stored.live[0];
        EXPECT_EQ(r.at(u"KVK"_s), c.storedKvk);
        EXPECT_EQ(r.at(u"KPK"_s), c.storedKpk);
        EXPECT_EQ(r.at(u"KFK"_s), c.storedKfk);
        EXPECT_EQ(r.at(u"BUDGET"_s), c.storedBudget);
        EXPECT_EQ(r.at(u"OZNTN"_s), cp866Field(u"00"_s, 30));
        EXPECT_EQ(r.at(u"SK"_s), "1");
    }
}
