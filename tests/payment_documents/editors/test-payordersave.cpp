/*
 * Puts SavePayOrder through its checks, its stored rows and its failures. Each test builds a
 * folder, takes the fields from validInstruction(), changes what the case is about and saves while
 * RecordingMessages collects the boxes and supplies the answers. The result, the boxes, the QZ
 * table and the working table dxMemR_ZP are then compared as the case needs. A new instruction is
 * saved directly, but an edit first needs its row stored, loaded and made current, which
 * openEditOf does. Obligations in FINZB and earlier instructions in QZ together decide the
 * remainder that a sum is checked against.
 */
#include "payment_documents/payorderfixture.h"
#include "payment_documents/registerfixture.h"

#include "support/recordingmessages.h"

#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/payordersave.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace payment_documents;
using namespace registertests;
using namespace payordertests;
using namespace Qt::StringLiterals;

namespace {

// All findings come in one box, a line for each in the order of the checks. The text is compared
// whole, so adding, dropping or moving a check changes it. The leading word tells the kind of box.
const QString kNothingEntered =
    u"error: Не вказано назву отримувача.\r\n"
    u"Не вказано код отримувача.\r\n"
    u"Не вказано рахунок отримувача.\r\n"
    u"Помилка значення рахунка отримувача.\r\n"
    u"Отримувач береться з фінансового зобов\"язання: виберіть його кнопкою \"Вибрати\" в групі "
    u"[ Фінансове зобов\"язання ].\r\n"
    u"Не вказано призначення платежу.\r\n"
    u"Не вказано номер фінансового зобов\"язання.\r\n"
    u"Не вірно вказано суму документа.\r\n"_s;

// The remainder box for ФЗ-1 with nothing paid yet: the full 100.00 under code 2210.
const QString kRemainderRefused = u"error: УВАГА! Залишок коштiв фінзобов\"язання док.№ ФЗ-1 складає:\r\n"
                                  u"    КЕКВ 2210:  100.00 грн.\r\n"_s;

// Shared by the question and by the refusal that follows a Yes, so the two cannot drift apart.
const QString kKpkLine = u"В призначенні платежу помилкове або відсутнє значення КПКВК: 2011350"_s;
// The two sentences are parted by a lone carriage return, unlike the lines of the error box, which
// end in \r\n.
const QString kKpkQuestion = u"question: "_s + kKpkLine + u"\rВи бажаєте виправити його?"_s;

data::Money money(const char16_t *text)
{
    return data::Money::parse(QStringView(text));
}

// An instruction stored earlier under the register's account.
Values storedInstruction(qint64 number, const QDate &date, const QString &sum, const QString &nDoc = u"ФЗ-1"_s,
                         int op = 0)
{
    // By default the row draws on ФЗ-1 under code 2210 and so lowers its remainder. An empty nDoc
    // keeps it out of that sum, for cases that are just about the number.
    return {
        {u"OP"_s, op},
        {u"ND"_s, NdText(number)},
        {u"DA"_s, date},
        {u"NLSA"_s, RegisterFolder::kAccount},
        {u"SK"_s, 1},
        {u"VZK"_s, 6},
        {u"KEKV"_s, 2210},
        {u"S"_s, sum},
        {u"NLSK"_s, kPayeeAccount},
        {u"NDOC"_s, nDoc},
    };
}

// The save of an edit of the stored instruction `number`: the working table
// loaded and positioned on it, as the register opens the editor.
void openEditOf(RegisterFolder &folder, qint64 number)
{
    // Loading fills the working table, locate makes the row current, and only then can the edit
    // begin on it. ND is text padded to its width, so the key is made with NdText: 5 becomes nine
    // blanks and a 5.
    loadPaymentInstructions(folder.reg());
    ASSERT_TRUE(folder.dm().dxMemR_ZP.locate({u"ND"_s}, {NdText(number)}));
    folder.reg().beginInstructionEdit();
}

// setUp runs once the obligation is stored and the valid instruction is made, and may change the
// folder, the register or the fields. `answers` are the replies to the questions, and `shown` has
// to match the recorded boxes exactly, in order.
struct SaveCase {
    const char *name;
    std::function<void(RegisterFolder &folder, PayOrderFields &f)> setUp;
    std::deque<bool> answers;
    QStringList shown; // the boxes, the report of the writer included
    bool saved;
};

// The box after a new instruction is stored. The successful edits below expect no box.
QString added(qint64 number)
{
    return u"message: Додано документ за №%1 від %2."_s.arg(number).arg(qz::today().toString(u"dd.MM.yyyy"_s));
}

} // namespace

TEST(PayOrderSave, CasesOfTheChecks)
{
    const QDate today = qz::today();
    // A number has to be unique within a calendar year, so the rows are dated today and a year
    // back.
    const QDate lastYear = today.addYears(-1);
    // The unchanged instruction is new, has number 5 and pays 100.00 from ФЗ-1, all that is left
    // of it. So a sum equal to the remainder passes, while 100.01 is refused.
    const SaveCase cases[] = {
        {"kind 6 with nothing entered",
         [](RegisterFolder &, PayOrderFields &f) { f = nothingEntered(); },
         {},
         {kNothingEntered},
         false},
        {"a sum equal to the remainder", [](RegisterFolder &, PayOrderFields &) {}, {}, {added(5)}, true},
        {"one kopeck above the remainder",
         [](RegisterFolder &, PayOrderFields &f) { f.sum = money(u"100.01"); },
         {},
         {kRemainderRefused},
         false},
        {"an edit with its own sum against an obligation now paid",
         [today](RegisterFolder &folder, PayOrderFields &f) {
             // The stored row uses up ФЗ-1, so nothing is left. The edit still passes because its
             // own old sum counts as available again: 0.00 and 100.00 make room for the same
             // 100.00.
             folder.insert("QZ.dbf", storedInstruction(5, today, u"100.00"_s));
             // Comes after the insert, since it loads the table and looks for number 5 in it.
             openEditOf(folder, 5);
             f.isNew = false;
             f.oldSum = money(u"100.00");
             // The old number, code and payee account equal the present ones, which marks the old
             // sum as belonging to the same obligation.
             f.oldNdoc = f.nDoc;
             f.oldKekv = f.kekv;
             f.oldNlsk = f.bAccount;
         },
         {},
         {},
         true},
        {"an edit moved to another obligation below its old sum",
         [today](RegisterFolder &folder, PayOrderFields &f) {
             folder.insert("QZ.dbf", storedInstruction(5, today, u"100.00"_s, u"ФЗ-0"_s));
             // Takes 50.00 of the 100.00 of ФЗ-1, the obligation the edit is moved to.
             folder.insert("QZ.dbf", storedInstruction(6, today, u"50.00"_s));
             openEditOf(folder, 5);
             f.isNew = false;
             f.oldSum = money(u"100.00");
             // The old sum belonged to another obligation, so it is not given back here: 60.00 is
             // under the old 100.00 but over the 50.00 left, and is refused.
             f.oldNdoc = u"ФЗ-0"_s;
             f.oldKekv = f.kekv;
             f.oldNlsk = f.bAccount;
             f.sum = money(u"60.00");
         },
         {},
         {u"error: УВАГА! Залишок коштiв фінзобов\"язання док.№ ФЗ-1 складає:\r\n"
          u"    КЕКВ 2210:  50.00 грн.\r\n"_s},
         false},
        {"KEKV 2620 is not checked",
         [](RegisterFolder &, PayOrderFields &f) {
             // Under 2210 this sum would be refused, as 100.00 is all that is left of the
             // obligation.
             f.kekv = u"2620"_s;
             f.sum = money(u"500.00");
         },
         {},
         {added(5)},
         true},
        {"KEKV 3220 is not checked",
         [](RegisterFolder &, PayOrderFields &f) {
             f.kekv = u"3220"_s;
             f.sum = money(u"500.00");
         },
         {},
         {added(5)},
         true},
        {"fund 5 is not checked",
         [](RegisterFolder &folder, PayOrderFields &f) {
             // The fund is read from the register, not from the fields of the instruction.
             folder.reg().fundCode = u"5"_s;
             f.sum = money(u"500.00");
         },
         {},
         {added(5)},
         true},
        {"the same number in the same year",
         [today](RegisterFolder &folder, PayOrderFields &) {
             // The row has OP 3 and still occupies its number for the year.
             folder.insert("QZ.dbf", storedInstruction(5, today, u"1.00"_s, QString(), 3));
         },
         {},
         {u"error: Документ за №5, рахунок %1 раніше введено в базу документів!\r\n"_s.arg(RegisterFolder::kAccount)},
         false},
        {"the proposed number another program stored meanwhile",
         [today, lastYear](RegisterFolder &folder, PayOrderFields &) {
             // The number in the fields equals the one the register proposed, so it does not count
             // as typed. A clash is then settled with the next number, where the case before this
             // one is refused.
             folder.reg().NextNd = NdText(5);
             folder.insert("QZ.dbf", storedInstruction(5, today, u"1.00"_s, QString()));
             // The new number follows the highest one of the account in any year: after 8 from
             // last year comes 9, although a clash is looked for within one year.
             folder.insert("QZ.dbf", storedInstruction(8, lastYear, u"1.00"_s, QString()));
         },
         {},
         {added(9)},
         true},
        {"the proposed number taken and the next too wide for its field",
         [today](RegisterFolder &folder, PayOrderFields &) {
             folder.reg().NextNd = NdText(5);
             folder.insert("QZ.dbf", storedInstruction(5, today, u"1.00"_s, QString()));
             // The largest number that ND can hold. The next one, 10000000000, has 11 characters,
             // so the save is refused and the number is not cut.
             folder.insert("QZ.dbf", storedInstruction(9999999999, today, u"1.00"_s, QString()));
         },
         {},
         {u"error: Довжина номера документа не може перевищувати 10 символів: наступний номер по рахунку %1"
          u" - 10000000000."_s.arg(RegisterFolder::kAccount)},
         false},
        {"the same number in another year",
         [lastYear](RegisterFolder &folder, PayOrderFields &) {
             folder.insert("QZ.dbf", storedInstruction(5, lastYear, u"1.00"_s, QString()));
         },
         {},
         {added(5)},
         true},
        {"an edit of the purpose only skips the number check",
         [today](RegisterFolder &folder, PayOrderFields &f) {
             // The row being edited holds number 5 itself, so running the number check would find
             // the row and refuse its own edit.
             folder.insert("QZ.dbf", storedInstruction(5, today, u"1.00"_s, QString()));
             openEditOf(folder, 5);
             f.isNew = false;
             f.sum = money(u"1.00");
             // Keeps the programme code in the text, so the programme question does not come up.
             f.purpose = u"Інше призначення 2011350"_s;
         },
         {},
         {},
         true},
        {"an edit changing the number runs it",
         [today](RegisterFolder &folder, PayOrderFields &f) {
             folder.insert("QZ.dbf", storedInstruction(5, today, u"1.00"_s, QString()));
             folder.insert("QZ.dbf", storedInstruction(6, today, u"1.00"_s, QString()));
             // Row 6 is edited while the fields still carry number 5, which makes this a change
             // from 6 to 5, a number taken this year.
             openEditOf(folder, 6);
             f.isNew = false;
             f.sum = money(u"1.00");
         },
         {},
         {u"error: Документ за №5, рахунок %1 раніше введено в базу документів!\r\n"_s.arg(RegisterFolder::kAccount)},
         false},
        {"kind 7 types its payee and is not sent to the obligation for it",
         [](RegisterFolder &, PayOrderFields &f) {
             f.kind = kKindCash;
             // With the code missing, kind 6 would also be told to choose its obligation; here the
             // missing code is the whole report.
             f.bCode.clear();
         },
         {},
         {u"error: Не вказано код отримувача.\r\n"_s},
         false},
        {"kind 2 never asks about the programme",
         [](RegisterFolder &, PayOrderFields &f) {
             f.kind = kKindOtherClients;
             // Lacks the programme code, which brings up the question for the instruction as
             // validInstruction() makes it.
             f.purpose = u"Повернення"_s;
         },
         {},
         {added(5)},
         true},
        {"a programme code of 4 characters is not asked about",
         [](RegisterFolder &, PayOrderFields &f) {
             f.kpk = u"2011"_s;
             // The code 2011 is missing from this text as well, so it is the length of the code
             // that keeps the question away.
             f.purpose = u"Оплата"_s;
         },
         {},
         {added(5)},
         true},
        {"a purpose holding the programme code is not asked about",
         [](RegisterFolder &, PayOrderFields &) {},
         {},
         {added(5)},
         true},
        {"Yes to the programme question refuses",
         [](RegisterFolder &, PayOrderFields &f) { f.purpose = u"Оплата"_s; },
         {true},
         {kKpkQuestion, u"error: "_s + kKpkLine + u"\r\n"_s},
         false},
        {"No to the programme question saves",
         [](RegisterFolder &, PayOrderFields &f) { f.purpose = u"Оплата"_s; },
         {false},
         {kKpkQuestion, added(5)},
         true},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        // Stored before setUp, so a case can add instructions that draw on this obligation.
        folder.insert("FINZB.dbf", obligation(u"ФЗ-1"_s, 2210, u"100.00"_s));
        PayOrderFields f = validInstruction();
        c.setUp(folder, f);
        // Created after setUp, so `shown` holds the boxes of the save alone.
        testsupport::RecordingMessages messages;
        messages.answers = c.answers;
        data::Money remainder;

        EXPECT_EQ(SavePayOrder(folder.reg(), f, remainder), c.saved);

        EXPECT_EQ(messages.shown, c.shown);
    }
}

// A typed text the working table (code page 866) or the exchange files (1251)
// cannot store unchanged is refused by its field's caption before the
// checks, and nothing is written.
TEST(PayOrderSave, ATypedTextTheTablesCannotHoldIsRefusedByItsCaption)
{
    struct Case {
        const char *name;
        std::function<void(PayOrderFields &f)> type;
        QString shown;
    };
    // The euro sign and the emoji are missing from code page 866, while the box corner exists
    // there and fails on 1251. Control characters are reported by their decimal code, \x1A as 26,
    // and quoted with a visible symbol in their place. The emoji takes two QChars but is reported
    // as the single character U+1F600.
    const Case cases[] = {
        {"NUL in the payee", [](PayOrderFields &f) { f.bName = u"ТОВ"_s + QChar(0); },
         u"error: Поле «Отримувач»: керуючий символ (код 0) не можна зберегти. Значення: «ТОВ␀»"_s},
        {"the end-of-file byte in the actual payer", [](PayOrderFields &f) { f.aNameFact = u"ТОВ\x1A"_s; },
         u"error: Поле «Фактичний платник»: керуючий символ (код 26) не можна зберегти. Значення: «ТОВ␚»"_s},
        {"a tab in the requisite", [](PayOrderFields &f) { f.dr = u"1\t2"_s; },
         u"error: Поле «ДР»: символ табуляції не можна зберегти. Значення: «1␉2»"_s},
        {"a line break in the payee", [](PayOrderFields &f) { f.bName = u"ТОВ\r\nРомашка"_s; },
         u"error: Поле «Отримувач»: перехід на новий рядок не можна зберегти. Значення: «ТОВ␍␊Ромашка»"_s},
        {"the euro sign in the purpose", [](PayOrderFields &f) { f.purpose += u" €"_s; },
         u"error: Поле «Призначення платежу»: символ «€» (U+20AC), якого немає в кодовій сторінці 866, "
         u"не можна зберегти. Значення: «"_s
             + validInstruction().purpose + u" €»"_s},
        {"a box corner the exchange files lack", [](PayOrderFields &f) { f.addtlinf = u"┌"_s; },
         u"error: Поле «Додаткова інформація запису»: символ «┌» (U+250C), якого немає в кодовій сторінці 1251, "
         u"не можна зберегти. Значення: «┌»"_s},
        {"an emoji in the payee", [](PayOrderFields &f) { f.bName = u"😀"_s; },
         u"error: Поле «Отримувач»: символ «😀» (U+1F600), якого немає в кодовій сторінці 866, "
         u"не можна зберегти. Значення: «😀»"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        folder.insert("FINZB.dbf", obligation(u"ФЗ-1"_s, 2210, u"100.00"_s));
        PayOrderFields f = validInstruction();
        c.type(f);
        // The whole file is compared before and after, so a changed header would show up as well
        // as an added row.
        const QByteArray before = testsupport::readFile(folder.file(u"QZ.DBF"_s));
        testsupport::RecordingMessages messages;
        data::Money remainder;

        EXPECT_FALSE(SavePayOrder(folder.reg(), f, remainder));

        EXPECT_EQ(messages.shown, QStringList{c.shown});
        EXPECT_EQ(testsupport::readFile(folder.file(u"QZ.DBF"_s)), before);
        // The working table must not keep a row of the refused instruction either.
        EXPECT_EQ(folder.dm().dxMemR_ZP.rowCount(), 0);
    }
}

// A value of 10 000 characters is refused by the table, quoted short.
TEST(PayOrderSave, ALongValueIsRefusedQuotedShort)
{
    RegisterFolder folder;
    folder.insert("FINZB.dbf", obligation(u"ФЗ-1"_s, 2210, u"100.00"_s));
    PayOrderFields f = validInstruction();
    // Code page 866 has this letter, so the check of characters lets the value through and the
    // refusal comes from the width of POLUT, 140. The message quotes the first 60 characters and
    // an ellipsis.
    f.bName = QString(10000, u'Р');
    const QByteArray before = testsupport::readFile(folder.file(u"QZ.DBF"_s));
    testsupport::RecordingMessages messages;
    data::Money remainder;

    EXPECT_FALSE(SavePayOrder(folder.reg(), f, remainder));

    // The message shows the path with the separators of the platform, so the expected one is
    // converted too.
    EXPECT_EQ(messages.shown,
              QStringList{u"error: Таблиця %1, поле POLUT: значення «%2…» довше за 140 символів"_s.arg(
                  QDir::toNativeSeparators(folder.file(u"QZ.DBF"_s)), QString(60, u'Р'))});
    EXPECT_EQ(testsupport::readFile(folder.file(u"QZ.DBF"_s)), before);
    EXPECT_EQ(folder.dm().dxMemR_ZP.rowCount(), 0);
}

// The remainder's own box comes before the list, and the sum still counts.
TEST(PayOrderSave, RemainderWithoutPayeeAccountWarnsFirst)
{
    RegisterFolder folder;
    folder.insert("FINZB.dbf", obligation(u"ФЗ-1"_s, 2210, u"100.00"_s));
    PayOrderFields f = validInstruction();
    f.bAccount.clear();
    testsupport::RecordingMessages messages;
    // Starts away from zero, so the zero checked at the end shows that the save has set it.
    data::Money remainder = money(u"7.00");

    EXPECT_FALSE(SavePayOrder(folder.reg(), f, remainder));

    // Asserted before the boxes are read by index.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0], u"error: Рахунок отримувача не заповнено"_s);
    // Further lines may follow in this box, so its first line alone is compared.
    EXPECT_TRUE(messages.shown[1].startsWith(u"error: Не вказано рахунок отримувача.\r\n"_s));
    EXPECT_TRUE(remainder.isZero());
}

// Checks the raw bytes of QZ: how the purpose is cut over three fields and how short values are
// padded.
TEST(PayOrderSave, StoredRows)
{
    struct Case {
        const char *name;
        int purposeLength;
        QString kekv;
        QByteArray naz, naz1, naz2, kekvStored;
    };
    // Exactly three pieces of 140: 300 letters, 8 characters of blank and code, and 112 letters
    // make 420. The code begins at position 300, inside the third piece.
    const QString purpose = QString(u'а').repeated(300) + u" 2011350"_s + QString(u'б').repeated(112);
    // With 141 characters the second piece holds a single letter and the third is blank. An empty
    // KEKV is stored as a right-aligned 0, not as blanks.
    const Case cases[] = {
        {"a purpose just over one piece", 141, u"2210"_s, cp866Field(purpose.left(140), 140),
         cp866Field(purpose.mid(140, 1), 140), cp866Field(QString(), 140), "2210"},
        {"a purpose of full length, no KEKV", 420, QString(), cp866Field(purpose.left(140), 140),
         cp866Field(purpose.mid(140, 140), 140), cp866Field(purpose.mid(280, 140), 140), "   0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        PayOrderFields f = validInstruction();
        // No obligation is stored in this folder, and an instruction of this kind is saved without
        // one.
        f.kind = kKindOtherClients;
        f.kekv = c.kekv;
        f.kpol = u"4321"_s;
        // The blanks around the text have to be gone before it is cut, otherwise every piece would
        // be shifted by two characters.
        f.purpose = u"  "_s + purpose.left(c.purposeLength) + u" "_s;
        testsupport::RecordingMessages messages;
        data::Money remainder;

        ASSERT_TRUE(SavePayOrder(folder.reg(), f, remainder));

        // The save writes the trimmed purpose back into the caller's fields.
        EXPECT_EQ(f.purpose, purpose.left(c.purposeLength));
        const ReadBack stored = readBack(folder.file(u"QZ.DBF"_s));
        ASSERT_EQ(stored.live.size(), 1u);
        const RawRecord &r = stored.live[0];
        EXPECT_EQ(r.at(u"NAZ"_s), c.naz);
        EXPECT_EQ(r.at(u"NAZ1"_s), c.naz1);
        EXPECT_EQ(r.at(u"NAZ2"_s), c.naz2);
        // The 4321 given as kpol goes to RRAX, filled with zeros on the left to 12 characters.
        EXPECT_EQ(r.at(u"RRAX"_s), "000000004321");
        EXPECT_EQ(r.at(u"KEKV"_s), c.kekvStored);
        EXPECT_EQ(r.at(u"ND"_s), "         5");
        EXPECT_EQ(r.at(u"SK"_s), "1");
        EXPECT_EQ(r.at(u"KFK"_s).trimmed(), "0");
        EXPECT_EQ(folder.dm().dxMemR_ZP.fieldValue(u"OP").toInt(), 0);
    }
}

// A failing writer shows its error and leaves the working table as it was:
// the appended row goes, an edited row gets its values back.
TEST(PayOrderSave, AFailingWriteIsShownAndUndone)
{
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "new");
        RegisterFolder folder;
        folder.insert("QZ.dbf", storedInstruction(4, qz::today(), u"1.00"_s, QString()));
        // Called in both rounds, so a new instruction also starts from a working table that
        // already holds row 4.
        openEditOf(folder, 4);
        PayOrderFields f = validInstruction();
        f.kind = kKindOtherClients;
        f.isNew = !edit;
        // An edit keeps its own number and a new instruction takes a free one, so the number check
        // passes and the failure comes from the write.
        f.number = edit ? 4 : 5;
        f.kvk = u"9999"_s; // does not fit KVK N3
        testsupport::RecordingMessages messages;
        data::Money remainder;
        data::MemTable &zp = folder.dm().dxMemR_ZP;
        // Taken before the save, as the edited row has to show this value again afterwards.
        const QVariant kvkBefore = zp.value(0, u"KVK");

        EXPECT_FALSE(SavePayOrder(folder.reg(), f, remainder));

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].startsWith(u"error: "_s));
        // An appended row left behind would make two, and a removed edited row none.
        ASSERT_EQ(zp.rowCount(), 1);
        // Neither an edit nor an insert may stay open after the failure, whichever round it is.
        EXPECT_EQ(zp.state(), data::MemTable::State::Browse);
        EXPECT_EQ(zp.value(0, u"OP").toInt(), 0);
        EXPECT_EQ(zp.value(0, u"KVK"), kvkBefore);
        EXPECT_EQ(readBack(folder.file(u"QZ.DBF"_s)).live.size(), 1u);
    }
}

TEST(PayOrderSave, AnUnreadableTableIsToldAndNothingIsWritten)
{
    RegisterFolder folder;
    // The fixture creates the table, so it is removed to make reading fail.
    ASSERT_TRUE(QFile::remove(folder.file(u"QZ.DBF"_s)));
    PayOrderFields f = validInstruction();
    testsupport::RecordingMessages messages;
    data::Money remainder;

    EXPECT_FALSE(SavePayOrder(folder.reg(), f, remainder));

    ASSERT_EQ(messages.shown.size(), 1);
    // The wording of the error is left open; it just has to be a single error box.
    EXPECT_TRUE(messages.shown[0].startsWith(u"error: "_s));
    EXPECT_EQ(folder.dm().dxMemR_ZP.rowCount(), 0);
}
