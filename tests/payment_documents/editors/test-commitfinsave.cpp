/*
 * Runs SaveCommitFin() against a temporary-style register folder and checks its verdict, the
 * message box it shows and the row it leaves behind. Each case starts from validObligation(),
 * which would be saved as it stands, and changes one circumstance in the fields or in the stored
 * rows. Rows go into URZB.dbf for legal obligations and FINZB.dbf for financial ones, and the
 * loaded table dxMemR_ZF follows FINZB.dbf only after loadFinancialObligations(), so the order of
 * inserting, loading and saving matters. A last test reads the written record back field by field.
 */
#include "payment_documents/payorderfixture.h"
#include "payment_documents/registerfixture.h"

#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/commitfinsave.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <gtest/gtest.h>

#include <functional>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

// Amounts are given as decimal text, so a difference of one kopeck, as between 100.50 and 100.51,
// is exact in the cases.
data::Money money(const char16_t *text)
{
    return data::Money::parse(QStringView(text));
}

// A new financial obligation "ФЗ-1" of the legal obligation "ЮЗ-1" (KEKV 2210)
// of the register's account to kPayeeAccount, for 100.50, in register 1 of
// today, of a "ПКВМБ" budget.
CommitFinFields validObligation()
{
    // The number, date, account and KEKV repeat those in legalObligation(), and nDoc names its
    // "ЮЗ-1". Change them together, or the obligation and the legal one it draws on no longer
    // match.
    CommitFinFields f;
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
    f.nDoc = u"ЮЗ-1"_s;
    f.dateDoc = qz::today();
    f.nDocF = u"ФЗ-1"_s;
    f.dateDocF = qz::today();
    f.bMfo = u"820172"_s;
    f.bBank = u"Банк"_s;
    f.bAccount = payordertests::kPayeeAccount;
    f.bCode = u"87654321"_s;
    f.bName = u"Постачальник"_s;
    f.amount = money(u"100.50");
    return f;
}

// The sum sets how much financial obligations may take: with 100.50 here and nothing stored
// against it, 100.50 is accepted and 100.51 refused.
Values legalObligation(const QString &nDoc, const QString &sum)
{
    return {
        {u"OP"_s, 0},
        {u"NP"_s, 1},
        {u"DATER"_s, qz::today()},
        {u"RRAX"_s, RegisterFolder::kAccount},
        {u"KEKV"_s, 2210},
        {u"NDOC"_s, nDoc},
        {u"S"_s, sum},
        {u"SK"_s, 1},
        {u"NREE"_s, 1},
    };
}

// The stored row of what validObligation() enters, with its flags and sum.
Values storedFinancial(const QString &flags, const QString &sum = u"100.50"_s, const QString &nDoc = u"ЮЗ-1"_s)
{
    // Taking the keys from validObligation() makes the row a duplicate of a fresh entry by
    // construction; the parameters then change just the flags, the sum or the legal obligation.
    // The order of the fields matters too, as one case below replaces the value at index 7.
    const CommitFinFields f = validObligation();
    return {
        {u"OP"_s, 0},
        {u"NP"_s, 1},
        {u"DATER"_s, f.baseDate},
        {u"RRAX"_s, f.aAccount},
        {u"KEKV"_s, 2210},
        {u"NDOC"_s, nDoc},
        {u"DATEDOC"_s, f.dateDoc},
        {u"NDOCF"_s, f.nDocF},
        {u"DATEDOCF"_s, f.dateDocF},
        {u"EDRPOUK"_s, f.bCode},
        {u"MFOK"_s, 820172},
        {u"NLSK"_s, f.bAccount},
        {u"S"_s, sum},
        {u"SK"_s, 1},
        {u"NREE"_s, 1},
        {u"FLAGS"_s, flags},
    };
}

// The number expected is 1 when FINZB.dbf is empty and 2 when it already holds a row with NP 1.
QString added(int np)
{
    return u"message: Додано запис за №%1 від %2."_s.arg(np).arg(qz::today().toString(u"dd.MM.yyyy"_s));
}

// The text has no "error: " prefix: refused() adds it, and a case written out in full must add it
// itself. The remainder is given as the box prints it, without a trailing zero: 100.50 appears as
// 100.5.
QString remainderRefused(const char16_t *remainder)
{
    return u" УВАГА ! Залишок коштiв юридичного зобов\"язання складає:  %1 грн"_s.arg(remainder);
}

// One row of the table test. setUp runs on a register already loaded and on valid fields, and may
// change either; shown includes the "error: " or "message: " prefix of the recorded box.
struct SaveCase {
    const char *name;
    std::function<void(RegisterFolder &folder, CommitFinFields &f)> setUp;
    QString shown; // the one box, "" for none
    bool saved;
};

using Edit = std::function<void(CommitFinFields &)>;

// A case of one changed field refused with its message.
SaveCase refused(const char *name, Edit edit, const QString &message)
{
    // The folder is ignored, so this form suits refusals caused by the entered fields alone. A
    // case that needs other settings or stored rows is written out as a SaveCase.
    return {name, [edit](RegisterFolder &, CommitFinFields &f) { edit(f); }, u"error: "_s + message, false};
}

} // namespace

TEST(CommitFinSave, CasesOfTheChecks)
{
    const QString today = qz::today().toString(u"dd.MM.yyyy"_s);
    // A single arg() call fills all placeholders: today goes into the three places of %1, the
    // payer's account into %2 and the creditor's into %3.
    const QString duplicate =
        u"error: У реєстрі від %1 присутній документ за № ФЗ-1 від %1 з реквізитами: рахунок платника- %2, "
        u"№ зобов. ЮЗ-1 від %1, КЕКВ - 2210, ЄДРПОУ кредитора- 87654321, рахунок одерж.- %3 !"_s.arg(
            today, RegisterFolder::kAccount, payordertests::kPayeeAccount);
    // An edit of the stored "ФЗ-1" of 100.50, the working row positioned on it.
    const auto editOfStored = [](RegisterFolder &folder, CommitFinFields &f, const QString &nDoc) {
        // The stored 100.50 uses up the whole legal obligation of 100.50. An edit under the same
        // "ЮЗ-1" is still saved, because its own old sum is added back: 100.50 - 100.50 + 100.50
        // covers the entered 100.50.
        folder.insert("FINZB.dbf", storedFinancial(u"00"_s, u"100.50"_s, nDoc));
        // The table was loaded before setUp, when FINZB.dbf was still empty. Without this second
        // load there would be no working row to edit.
        loadFinancialObligations(folder.reg());
        f.isNew = false;
    };
    // The table also pins the order of the checks. Empty fields would fail many of them, yet the
    // single box expected is the one about the bank code. Amounts sit on the edge of their limits:
    // a prepayment of 100.51 against 100.50, and an amount one kopeck above the remainder.
    const SaveCase cases[] = {
        refused(
            "nothing entered", [](CommitFinFields &f) { f = CommitFinFields(); },
            u"Не вказано МФО банку одержувача."_s),
        refused(
            "no creditor account", [](CommitFinFields &f) { f.bAccount.clear(); }, u"Не вказано рахунок одержувача."_s),
        refused(
            "wrong check digits", [](CommitFinFields &f) { f.bAccount.replace(2, 2, u"00"_s); },
            u"Помилка значення рахунку."_s),
        refused(
            "no legal obligation", [](CommitFinFields &f) { f.nDoc = u" "_s; },
            u"Не задано номер документу зобов\"язання."_s),
        refused(
            "no number", [](CommitFinFields &f) { f.nDocF.clear(); },
            u"Не задано номер документу фінансового зобов\"язання."_s),
        refused(
            "no payer account", [](CommitFinFields &f) { f.aAccount.clear(); }, u"Не вказано рахунок платника."_s),
        refused(
            "no payer code", [](CommitFinFields &f) { f.aCode.clear(); },
            u"Не вказано ідентифікаційний код платника."_s),
        refused(
            "no payer name", [](CommitFinFields &f) { f.aName.clear(); },
            u"Не вказано назву платника (налаштування)."_s),
        refused(
            "no creditor code", [](CommitFinFields &f) { f.bCode.clear(); }, u"Не вказано код ЕДРПОУ кредитора."_s),
        refused(
            "no creditor name", [](CommitFinFields &f) { f.bName.clear(); }, u"Не вказано назву кредитора."_s),
        refused(
            "no programme code", [](CommitFinFields &f) { f.kpk.clear(); },
            u"Не вказано код програмної класифікації!"_s),
        {"no functional code",
         [](RegisterFolder &folder, CommitFinFields &) { folder.dm().settings.BudgetVidB = u"ТКВМБ"_s; },
         u"error: Не вказано код функціональної класифікації!"_s, false},
        refused(
            "no KEKV", [](CommitFinFields &f) { f.kekv.clear(); },
            u"Не вказано код економічної класифікації видатків."_s),
        refused(
            "no amount", [](CommitFinFields &f) { f.amount = data::Money(); }, u"Відсутня сума!"_s),
        refused(
            "prepayment over the amount", [](CommitFinFields &f) { f.prepayment = money(u"100.51"); },
            u"Сума попередньої оплати не може перевищувати суму зобов\"язання!"_s),
        {"the whole remainder", [](RegisterFolder &, CommitFinFields &) {}, added(1), true},
        refused(
            "a kopeck over the remainder", [](CommitFinFields &f) { f.amount = money(u"100.51"); },
            remainderRefused(u"100.5")),
        {"a negative amount", [](RegisterFolder &, CommitFinFields &f) { f.amount = money(u"-5.00"); }, added(1), true},
        {"a duplicate with the same flags",
         [](RegisterFolder &folder, CommitFinFields &f) {
             // The zero sum leaves the remainder at 100.50, so the refusal comes from the
             // duplicate check and not from the remainder. Flags "10" are what qzPub alone
             // produces.
             folder.insert("FINZB.dbf", storedFinancial(u"10"_s, u"0.00"_s));
             f.qzPub = true;
         },
         duplicate, false},
        {"a duplicate of a row without flags",
         [](RegisterFolder &folder, CommitFinFields &f) {
             // A row with empty flags counts as a duplicate whatever flags are entered, so qzPub
             // does not set the new obligation apart here.
             folder.insert("FINZB.dbf", storedFinancial(QString(), u"0.00"_s));
             f.qzPub = true;
         },
         duplicate, false},
        {"the same row with other flags",
         [](RegisterFolder &folder, CommitFinFields &) {
             // The entry has neither flag set and so differs from the stored "10". That is enough
             // for it to be a separate obligation, saved as number 2.
             folder.insert("FINZB.dbf", storedFinancial(u"10"_s, u"0.00"_s));
         },
         added(2), true},
        {"a duplicate with a negative amount",
         [](RegisterFolder &folder, CommitFinFields &f) {
             // Flags "00" match the entry exactly, so with a positive amount this would be
             // refused; the negative amount is what lets it through.
             folder.insert("FINZB.dbf", storedFinancial(u"00"_s, u"0.00"_s));
             f.amount = money(u"-1.00");
         },
         added(2), true},
        {"an edit of the amount counts its stored sum back",
         [editOfStored](RegisterFolder &folder, CommitFinFields &f) { editOfStored(folder, f, u"ЮЗ-1"_s); }, QString(),
         true},
        {"an edit moved to another legal obligation does not",
         [editOfStored](RegisterFolder &folder, CommitFinFields &f) {
             // The stored 100.50 belongs to "ЮЗ-0" while the fields name "ЮЗ-1", so it must not be
             // added back. "ФЗ-2" takes 1.00 of the 100.50 of "ЮЗ-1", which leaves 99.50, and
             // 100.00 is refused. Adding the old sum back would give 200.00 and wrongly accept it.
             folder.insert("URZB.dbf", legalObligation(u"ЮЗ-0"_s, u"100.50"_s));
             editOfStored(folder, f, u"ЮЗ-0"_s);
             f.amount = money(u"100.00");
             // Inserted after editOfStored() has loaded the table, so the working row stays on
             // "ФЗ-1".
             folder.insert("FINZB.dbf", [] {
                 Values other = storedFinancial(u"00"_s, u"1.00"_s);
                 // Index 7 is NDOCF in storedFinancial(); a field added before it there would make
                 // this change another one.
                 other[7].second = u"ФЗ-2"_s;
                 return other;
             }());
         },
         u"error: "_s + remainderRefused(u"99.5"), false},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        // Set before setUp, so that a case can replace the budget kind.
        folder.dm().settings.BudgetVidB = u"ПКВМБ"_s;
        // Equal to the amount in validObligation(), so the unchanged entry takes the remainder
        // down to exactly zero.
        folder.insert("URZB.dbf", legalObligation(u"ЮЗ-1"_s, u"100.50"_s));
        loadFinancialObligations(folder.reg());
        CommitFinFields f = validObligation();
        c.setUp(folder, f);
        testsupport::RecordingMessages messages;
        // Counted after setUp, because an edit case reloads the table with its stored row.
        const int rowsBefore = folder.dm().dxMemR_ZF.rowCount();

        EXPECT_EQ(SaveCommitFin(folder.reg(), f), c.saved);

        // The whole list is compared, so a second box fails the case as well. An empty shown
        // stands for no box, not for a box with empty text.
        EXPECT_EQ(messages.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        // A saved new obligation adds one row; an edit or a refusal must leave the count alone.
        EXPECT_EQ(folder.dm().dxMemR_ZF.rowCount(), rowsBefore + (c.saved && f.isNew ? 1 : 0));
    }
}

// Checks the raw field text of a saved record, padding included, for a "ДБ" budget, where some
// codes are not stored as entered.
TEST(CommitFinSave, StoredRow)
{
    RegisterFolder folder;
    folder.dm().settings.BudgetVidB = u"ДБ"_s;
    folder.insert("URZB.dbf", legalObligation(u"ЮЗ-1"_s, u"100.50"_s));
    loadFinancialObligations(folder.reg());
    CommitFinFields f = validObligation();
    // Under "ДБ" the stored KVK comes from the start of this code, 201 from 2011350, in place of
    // the entered 750. The entered budget code likewise gives way to 9900000000.
    f.kpk = u"2011350"_s;
    f.pkPerson = true;
    testsupport::RecordingMessages messages;

    ASSERT_TRUE(SaveCommitFin(folder.reg(), f));

    const ReadBack stored = readBack(folder.file(u"FINZB.DBF"_s));
    // Stops the test here if the record is absent, since the next line takes the first one.
    ASSERT_EQ(stored.live.size(), 1u);
    const RawRecord &r = stored.live[0];
    EXPECT_EQ(r.at(u"KVK"_s), "201");
    EXPECT_EQ(r.at(u"KPK"_s), "2011350");
    EXPECT_EQ(r.at(u"BUDGET"_s), "9900000000");
    // pkPerson sets the second flag and qzPub, left unset, the first; the text is padded to the
    // width of 10.
    EXPECT_EQ(r.at(u"FLAGS"_s), cp866Field(u"01"_s, 10));
    EXPECT_EQ(r.at(u"NOTE"_s), "        ");
    // No such date is entered, and an empty date in a DBF file is eight blanks.
    EXPECT_EQ(r.at(u"DATERZ"_s), "        ");
    // Numbers are right-aligned: six digits after three blanks fill a width of nine.
    EXPECT_EQ(r.at(u"MFOK"_s), "   820172");
    EXPECT_EQ(r.at(u"SK"_s), "1");
}
