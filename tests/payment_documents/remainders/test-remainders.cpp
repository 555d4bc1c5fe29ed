/*
 * Drives the remainder sheets from source tables to printed page and window. Helpers write legal
 * obligations, financial obligations and payment instructions into the document tables, a
 * computation fills the working table of one sheet, and the result is then read back by query,
 * laid out as a print or looked at through the form. The fixture's folder and recorded messages
 * are shared by these steps, so a test that checks messages more than once has to clear them. A
 * sheet has to be computed before its rows or its print are read, and the register's period end
 * and fund must be set before that.
 */
#include "payment_documents/registerfixture.h"

#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "support/poppler.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/remainders/remainders.h"
#include "payment_documents/remainders/remaindersprint.h"
#include "payment_documents/remainders/tfrmr_zaldoc.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/report/pages.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace registertests;
using namespace Qt::StringLiterals;

namespace {

// The default code of the inserted rows and of a computation. The tables take it as an integer,
// the computation and the form as text.
const QString kKekv = u"2210"_s;
// A number that takes the whole width of its field.
const QString kLongNumber = u"ДОГОВОР-2026/0001-АБВГДЕЖЗИКЛМНО"_s;

// The year is the current one, so an expected text either leaves the year out, as rows() does with
// dd.MM, or builds it from day(...).year(). 29 February would give an invalid date in a common
// year.
QDate day(int month, int dayOfMonth)
{
    return QDate(qz::today().year(), month, dayOfMonth);
}

// A file that cannot be opened gives an empty array and does not stop the test.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A register folder with the two templates; the period ends on 30 June.
class RemaindersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The templates carry a structure and no rows. A legal computation without ZUrzbf1.Dbf
        // ends as NotComputed, which two tests below provoke by removing a template.
        fixtures::FolderBuilder builder(folder.dm().folders.programDir);
        builder.addTable(u"ZUrzbf1.Dbf"_s, fixtures::UrzbTmp1FieldList(), {}, dbf::kLanguageByte866);
        builder.addTable(u"ZfinzbP.Dbf"_s, fixtures::FinQzTmpFieldList(), {}, dbf::kLanguageByte866);
        // Rows whose DATER or DA falls after this day stay out of the sheets; the tests use dates
        // in July for that.
        folder.reg().FinDA = day(6, 30);
    }

    // The twin depends on the fund: twin(4) and twin(7) are separate accounts, though rows()
    // prints either as "T".
    QString twin(int fund) const { return TwinAccount(RegisterFolder::kAccount, fund); }

    // DATEDOC is put one day before DATER, so a row given day(2, 10) is expected as 09.02|10.02.
    // An op of documents::op::Deleted keeps the row out of the sheet.
    void legal(const QString &account, const QString &number, double amount, double prepaid, const QDate &dater,
               int op = 0, const QString &kekv = kKekv)
    {
        folder.insert("URZB.dbf",
                      {{u"OP"_s, op},
                       {u"RRAX"_s, account},
                       {u"NDOC"_s, number},
                       {u"DATEDOC"_s, dater.addDays(-1)},
                       {u"DATER"_s, dater},
                       {u"KEKV"_s, kekv.toInt()},
                       {u"S"_s, amount},
                       {u"SO"_s, prepaid}});
    }
    // legalNumber ties the row to the legal obligation whose NDOC it repeats, while number is its
    // own, which instructions refer to. DATEDOCF lies two days before DATER: day(3, 5) is expected
    // as 03.03|05.03. The code is fixed, so these rows are not for tests of another code.
    void financial(const QString &account, const QString &legalNumber, const QString &number, double amount,
                   double prepaid, const QDate &dater, int op = 0)
    {
        folder.insert("FINZB.dbf",
                      {{u"OP"_s, op},
                       {u"RRAX"_s, account},
                       {u"NDOC"_s, legalNumber},
                       {u"NDOCF"_s, number},
                       {u"DATEDOCF"_s, dater.addDays(-2)},
                       {u"DATER"_s, dater},
                       {u"KEKV"_s, kKekv.toInt()},
                       {u"S"_s, amount},
                       {u"SO"_s, prepaid}});
    }
    // The obligation is the NDOCF of the financial obligation being paid, written to NDOC here.
    // NdText pads the number on the left, so 7 is expected as nine blanks and a 7.
    void instruction(const QString &payer, int nd, const QString &obligation, double amount, const QDate &da,
                     int op = 0)
    {
        folder.insert("QZ.dbf",
                      {{u"OP"_s, op},
                       {u"ND"_s, NdText(nd)},
                       {u"DA"_s, da},
                       {u"NLSA"_s, payer},
                       {u"NDOC"_s, obligation},
                       {u"KEKV"_s, kKekv.toInt()},
                       {u"S"_s, amount}});
    }

    RemainderOutcome compute(RemainderSheet sheet, const QString &kekv = kKekv)
    {
        return acZalZExecute(folder.reg(), sheet, kekv);
    }

    // The rows of a temporary table in `Np` order, one line each: the account
    // as "A" (the payer's) or "T" (the twin), dates as dd.MM, blank for none.
    QStringList rows(const char *table, const QStringList &fields)
    {
        sql::Query query(&folder.dm().ADOConnection2);
        // The remainder runs from row to row, so the rows are comparable only in the order of
        // their numbers; without ORDER BY the query promises no order.
        query.setSql(u"SELECT * FROM %1 ORDER BY NP"_s.arg(sql::quoteTableName(QLatin1String(table))));
        query.open();
        QStringList lines;
        for (query.first(); !query.isEof(); query.next()) {
            QStringList cells;
            for (const QString &field : fields) {
                const QVariant value = query.value(field);
                // The declared column type picks the format, because the value alone need not tell
                // a date or an amount from other content.
                const QString type = query.columnType(query.columnIndex(field));
                if (field == u"RRAX") {
                    const QString account = value.toString();
                    // An account that is neither the payer's nor a twin is printed in full, so a
                    // row taken from a foreign account shows up in the comparison.
                    cells << (account == RegisterFolder::kAccount            ? u"A"_s
                                  : account == twin(4) || account == twin(7) ? u"T"_s
                                                                             : account);
                } else if (value.isNull()) {
                    // Only a null becomes an empty cell. An amount of zero is printed as 0.00,
                    // which is why a financial row of the legal sheet starts like
                    // 3|A||||0.00|0.00.
                    cells << QString();
                } else if (type.startsWith(u"DATE")) {
                    cells << value.toDate().toString(u"dd.MM");
                } else if (type.startsWith(u"REAL")) {
                    // Going through Money fixes two decimals, so 120.5 is compared as 120.50 and
                    // no binary fraction reaches the expected text.
                    cells << data::Money::fromDouble(value.toDouble()).toString();
                } else {
                    cells << value.toString();
                }
            }
            lines << cells.join(u'|');
        }
        return lines;
    }
    // The cells are the legal part, then the financial part, then the remainder ZSU. A row fills
    // one of the two parts and leaves the other with blanks and zero amounts.
    QStringList legalRows()
    {
        return rows(kLegalRemaindersTable,
                    {u"NP"_s, u"RRAX"_s, u"NDOC"_s, u"DATEDOC"_s, u"DATERU"_s, u"SU"_s, u"SOU"_s, u"NDOCF"_s,
                     u"DATEDOCF"_s, u"DATERF"_s, u"SF"_s, u"SOF"_s, u"ZSU"_s});
    }
    // Here the obligation comes first, then the instruction paying it, and the remainder ZSF
    // closes the line.
    QStringList financialRows()
    {
        return rows(kFinancialRemaindersTable,
                    {u"NP"_s, u"RRAX"_s, u"NDOCF"_s, u"DATEDOCF"_s, u"DATERF"_s, u"SF"_s, u"SOF"_s, u"ND"_s, u"DA"_s,
                     u"SP"_s, u"ZSF"_s});
    }

    // Declared before the folder, so it is constructed first and destroyed last; messages shown
    // while the folder is set up or torn down are within its lifetime.
    testsupport::RecordingMessages messages;
    RegisterFolder folder;
};

// One number may have several legal rows: their amounts add up before the financial rows are taken
// off. For Д-1 that runs 1000, 1000 + 500 = 1500, 1500 - 400 = 1100, 1100 - 250 = 850. The
// prepayments of 100 and 40 are shown but do not enter the remainder.
TEST_F(RemaindersTest, LegalSheetGroupsObligationsOfOneNumber)
{
    const QString a = RegisterFolder::kAccount;
    legal(a, u"Д-1"_s, 1000, 100, day(2, 10));
    legal(a, kLongNumber, 300, 0, day(3, 2));
    legal(a, u"Д-1"_s, 500, 0, day(2, 20));
    // This row and the three after it must not appear: a deleted one, one past the period end, one
    // of another code and one on a twin account that the register's initial fund does not use.
    legal(a, u"Д-3"_s, 700, 0, day(3, 1), documents::op::Deleted);
    // DATEDOC becomes 30 June, still inside the period, while DATER is 1 July. The row is left
    // out, so it is DATER that is held against the period end.
    legal(a, u"Д-4"_s, 800, 0, day(7, 1));
    legal(a, u"Д-5"_s, 900, 0, day(3, 1), 0, u"2240"_s);
    legal(twin(4), u"Д-6"_s, 600, 0, day(3, 1));
    financial(a, u"Д-1"_s, u"Ф-1"_s, 400, 40, day(3, 5));
    financial(a, u"Д-1"_s, u"Ф-2"_s, 250, 0, day(4, 5));
    // Deleted, so its 50 is not taken from the remainder of Д-1. The next row drops out by its
    // DATER of 2 July, although its DATEDOCF is 30 June.
    financial(a, u"Д-1"_s, u"Ф-3"_s, 50, 0, day(4, 6), documents::op::Deleted);
    financial(a, u"Д-1"_s, u"Ф-4"_s, 60, 0, day(7, 2));
    // No legal obligation has the number Д-9, so this row has no group to join and is absent from
    // the sheet.
    financial(a, u"Д-9"_s, u"Ф-5"_s, 70, 0, day(4, 7));
    // Both numbers fill their fields, so a number cut on the way would lose the match between the
    // two tables. The group leaves 300 - 120.5 = 179.50.
    financial(a, kLongNumber, kLongNumber, 120.5, 0, day(4, 8));
    const QStringList files = {u"URZB.DBF"_s, u"FINZB.DBF"_s, u"QZ.DBF"_s};
    // The source tables are captured before the computation and compared byte for byte at the end:
    // a computation may write its working table but not the documents.
    std::vector<QByteArray> before;
    for (const QString &file : files)
        before.push_back(fileBytes(folder.file(file)));

    ASSERT_EQ(compute(RemainderSheet::Legal), RemainderOutcome::Computed);
    EXPECT_EQ(messages.shown, QStringList());
    // Within a group the legal rows come before the financial ones. NP runs on through both
    // groups, while the remainder starts afresh with the group of the long number.
    EXPECT_EQ(legalRows(),
              (QStringList{
                  u"1|A|Д-1|09.02|10.02|1000.00|100.00||||0.00|0.00|1000.00"_s,
                  u"2|A|Д-1|19.02|20.02|500.00|0.00||||0.00|0.00|1500.00"_s,
                  u"3|A||||0.00|0.00|Ф-1|03.03|05.03|400.00|40.00|1100.00"_s,
                  u"4|A||||0.00|0.00|Ф-2|03.04|05.04|250.00|0.00|850.00"_s,
                  u"5|A|"_s + kLongNumber + u"|01.03|02.03|300.00|0.00||||0.00|0.00|300.00"_s,
                  u"6|A||||0.00|0.00|"_s + kLongNumber + u"|06.04|08.04|120.50|0.00|179.50"_s,
              }));

    // The file keeps the whole number and the blank date of a row without one.
    const ReadBack read = readBack(folder.dm().workPath(QLatin1String(kLegalRemaindersTable)));
    // An assertion and not an expectation, because the lines below index up to live[5].
    ASSERT_EQ(read.live.size(), 6u);
    // The raw field of the file is compared in code page 866, which also covers the encoding that
    // a query would hide.
    EXPECT_EQ(read.live[4].at(u"NDOC"_s), cp866Field(kLongNumber, 32));
    EXPECT_EQ(read.live[5].at(u"NDOCF"_s), cp866Field(kLongNumber, 32));
    EXPECT_EQ(read.live[0].at(u"DATEDOCF"_s), QByteArray(8, ' '));
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(fileBytes(folder.file(files[i])), before[size_t(i)]) << files[i].toStdString();
}

// The obligations of one number add up and the instructions paying it are taken off: 400 + 100 =
// 500, then 500 - 150 = 350 for Ф-1. Ф-2 is inserted first and still comes out second, so
// insertion order does not set the order of the sheet.
TEST_F(RemaindersTest, FinancialSheetSubtractsTheInstructionsPayingEachObligation)
{
    const QString a = RegisterFolder::kAccount;
    financial(a, u"Д-1"_s, u"Ф-2"_s, 250, 0, day(4, 5));
    financial(a, u"Д-1"_s, u"Ф-1"_s, 400, 40, day(3, 5));
    financial(a, u"Д-1"_s, u"Ф-1"_s, 100, 0, day(3, 6));
    financial(a, u"Д-1"_s, u"Ф-3"_s, 50, 0, day(4, 6), documents::op::Deleted);
    instruction(a, 7, u"Ф-1"_s, 150, day(3, 10));
    // Neither this instruction nor the next reduces Ф-1: one is deleted, the other is dated 1
    // July, a day after the period end.
    instruction(a, 8, u"Ф-1"_s, 90, day(3, 11), documents::op::Deleted);
    instruction(a, 9, u"Ф-1"_s, 80, day(7, 1));
    // Pays Ф-2 in full. The obligation and its payment stay listed, with a remainder of 0.00.
    instruction(a, 10, u"Ф-2"_s, 250, day(4, 10));
    // Paid from the twin account of fund 7, which does not count under the register's initial
    // fund. The next test shows such a payment counted once the fund is 7.
    instruction(twin(7), 11, u"Ф-2"_s, 10, day(4, 11));

    ASSERT_EQ(compute(RemainderSheet::Financial), RemainderOutcome::Computed);
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(financialRows(),
              (QStringList{
                  u"1|A|Ф-1|03.03|05.03|400.00|40.00|||0.00|400.00"_s,
                  u"2|A|Ф-1|04.03|06.03|100.00|0.00|||0.00|500.00"_s,
                  u"3|A||||0.00|0.00|         7|10.03|150.00|350.00"_s,
                  u"4|A|Ф-2|03.04|05.04|250.00|0.00|||0.00|250.00"_s,
                  u"5|A||||0.00|0.00|        10|10.04|250.00|0.00"_s,
              }));
}

// Fund 4 keeps its obligations on the twin account, fund 7 on the payer's;
// both pay from either account.
TEST_F(RemaindersTest, FundsWithATwinAccount)
{
    struct Case {
        int fund;
        QStringList legal;
        QStringList financial;
    };
    // Under fund 4 the twin's figures are used: 1000 - 400 = 600 and 400 - 100 - 30 = 270. Under
    // fund 7 the payer's are: 2000 - 900 = 1100 and 900 - 100 - 20 = 780. Instruction 3 is paid
    // from the twin of fund 7, yet its row carries "A"; instruction 2, from the twin of fund 4,
    // carries "T".
    const Case cases[] = {
        {4,
         {u"1|T|Д-1|09.02|10.02|1000.00|0.00||||0.00|0.00|1000.00"_s,
          u"2|T||||0.00|0.00|Ф-1|03.03|05.03|400.00|0.00|600.00"_s},
         {u"1|T|Ф-1|03.03|05.03|400.00|0.00|||0.00|400.00"_s, u"2|A||||0.00|0.00|         1|10.03|100.00|300.00"_s,
          u"3|T||||0.00|0.00|         2|11.03|30.00|270.00"_s}},
        {7,
         {u"1|A|Д-1|09.02|10.02|2000.00|0.00||||0.00|0.00|2000.00"_s,
          u"2|A||||0.00|0.00|Ф-1|03.03|05.03|900.00|0.00|1100.00"_s},
         {u"1|A|Ф-1|03.03|05.03|900.00|0.00|||0.00|900.00"_s, u"2|A||||0.00|0.00|         1|10.03|100.00|800.00"_s,
          u"3|A||||0.00|0.00|         3|12.03|20.00|780.00"_s}},
    };
    const QString a = RegisterFolder::kAccount;
    // The same numbers exist on both accounts with different amounts, so a row read from the wrong
    // account changes the sums.
    legal(twin(4), u"Д-1"_s, 1000, 0, day(2, 10));
    legal(a, u"Д-1"_s, 2000, 0, day(2, 10));
    financial(twin(4), u"Д-1"_s, u"Ф-1"_s, 400, 0, day(3, 5));
    financial(a, u"Д-1"_s, u"Ф-1"_s, 900, 0, day(3, 5));
    instruction(a, 1, u"Ф-1"_s, 100, day(3, 10));
    instruction(twin(4), 2, u"Ф-1"_s, 30, day(3, 11));
    instruction(twin(7), 3, u"Ф-1"_s, 20, day(3, 12));
    // An account that is neither the payer's nor a twin: this payment of Ф-1 must not reduce the
    // remainder under either fund.
    instruction(u"UA418201720343110002000067890"_s, 4, u"Ф-1"_s, 5, day(3, 12));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fund);
        // The tables stay the same for both funds and only this code changes. The second pass also
        // shows that a computation replaces the earlier rows and does not add to them.
        folder.reg().fundCode = QString::number(c.fund);
        ASSERT_EQ(compute(RemainderSheet::Legal), RemainderOutcome::Computed);
        EXPECT_EQ(legalRows(), c.legal);
        ASSERT_EQ(compute(RemainderSheet::Financial), RemainderOutcome::Computed);
        EXPECT_EQ(financialRows(), c.financial);
        EXPECT_EQ(messages.shown, QStringList());
    }
}

// A missing code has an outcome of its own, NoKekv; missing obligations and a missing template
// both end as NotComputed and differ by their message.
TEST_F(RemaindersTest, WhatStopsTheComputationIsTold)
{
    const QString a = RegisterFolder::kAccount;
    legal(a, u"Д-1"_s, 1000, 0, day(2, 10));
    struct Case {
        const char *name;
        RemainderSheet sheet;
        QString kekv;
        const char *removedTemplate;
        RemainderOutcome outcome;
        QString message;
    };
    // A code of blanks counts as none. The case that removes a template has to stay last, since
    // the file is not put back and the folder serves all the cases.
    const Case cases[] = {
        {"no code", RemainderSheet::Legal, u"  "_s, nullptr, RemainderOutcome::NoKekv,
         u"message: Для перегляду залишків зобов\"язань потрібно задати КЕКВ!"_s},
        {"no legal obligation of the code", RemainderSheet::Legal, u"2240"_s, nullptr, RemainderOutcome::NotComputed,
         u"message: Відсутні юридичні зобов\"язання по рахунку "_s + a + u" КЕКВ 2240"_s},
        {"no financial obligation", RemainderSheet::Financial, kKekv, nullptr, RemainderOutcome::NotComputed,
         u"message: Відсутні фінансові зобов\"яання по рахунку "_s + a + u" КЕКВ 2210"_s},
        {"no template", RemainderSheet::Legal, kKekv, "ZUrzbf1.Dbf", RemainderOutcome::NotComputed,
         u"message: Неможливо загрузити файл \rпомилкова структура"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps what earlier cases showed, and the comparison below expects exactly
        // one message.
        messages.shown.clear();
        if (c.removedTemplate) {
            ASSERT_TRUE(QFile::remove(folder.file(QLatin1String(c.removedTemplate))));
        }
        EXPECT_EQ(compute(c.sheet, c.kekv), c.outcome);
        EXPECT_EQ(messages.shown, QStringList{c.message});
    }
}
// "band/element: text" of every text of the document, in order.
QStringList textsOf(const report::LaidOutDocument &document)
{
    QStringList texts;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts)
            texts << run.band + u'/' + run.element + u": "_s + run.text;
    }
    return texts;
}

TEST_F(RemaindersTest, PrintsOfBothSheets)
{
    const QString a = RegisterFolder::kAccount;
    // The print takes the name of the code from this table. The row of 2240 comes first, so
    // printing the name of 2210 needs a lookup and not just the first row.
    folder.dm().dxMemR_ZPK.replaceContent({{u"Kekv"_s, data::MemFieldKind::Integer},
                                           {u"Namek"_s, data::MemFieldKind::Text}},
                                          {{2240, u"Оплата послуг"_s},
                                           {2210, u"Предмети, матеріали, обладнання та інвентар"_s}});
    legal(a, u"Д-1"_s, 1234567.5, 1234.5, day(2, 10));
    financial(a, u"Д-1"_s, u"Ф-1"_s, 1000, 0, day(3, 5));
    instruction(a, 7, u"Ф-1"_s, 250.5, day(3, 10));
    // Both sheets are computed before either is laid out, because each layout reads what its own
    // computation left in the working table.
    ASSERT_EQ(compute(RemainderSheet::Legal), RemainderOutcome::Computed);
    ASSERT_EQ(compute(RemainderSheet::Financial), RemainderOutcome::Computed);
    const QString titleLine = u"title/onDate: на 30 червня %1р., рахунок № "_s.arg(day(6, 30).year()) + a;
    const QString footer = u"pageFooter/printed: Віддрук. "_s + qz::today().toString(u"dd.MM.yyyy");

    struct Case {
        const char *name;
        report::LaidOutDocument (*layOut)(common::Tdm &, const QDate &);
        QStringList expected; // in this order among the texts
    };
    // The expected remainders follow from the three rows above: 1 234 567.50 - 1 000.00 = 1 233
    // 567.50 on the legal sheet and 1 000.00 - 250.50 = 749.50 on the financial one. The lists
    // need not name every text of a print; they are looked for in order, with other texts allowed
    // between.
    const Case cases[] = {
        {"legal",
         layOutR_ZalZ,
         {u"title/heading: Інформація про залишки юридичних зобов\"язань"_s,
          titleLine,
          u"title/kekvCaption: КЕКВ"_s,
          u"title/kekv: 2210"_s,
          u"title/kekvName: Предмети, матеріали, обладнання та інвентар"_s,
          u"columnHeader/gDATEDOC: Дані зобов'язання"_s,
          u"columnHeader/gDATEDOCF: Дані фінансового зобов'язання"_s,
          u"detail/dNP: 1"_s,
          u"detail/dDATEDOC: 09.02.%1"_s.arg(day(2, 9).year()),
          u"detail/dNDOC: Д-1"_s,
          u"detail/dSU: 1 234 567.50"_s,
          u"detail/dSOU: 1 234.50"_s,
          u"detail/dSF: 0.00"_s,
          u"detail/dSOF: 0.00"_s,
          u"detail/dZSU: 1 234 567.50"_s,
          u"detail/dNP: 2"_s,
          u"detail/dSU: 0.00"_s,
          u"detail/dNDOCF: Ф-1"_s,
          u"detail/dSF: 1 000.00"_s,
          u"detail/dZSU: 1 233 567.50"_s,
          u"summary/total: Усього"_s,
          u"summary/sSU: 1 234 567.50"_s,
          u"summary/sSF: 1 000.00"_s,
          u"pageFooter/page: Стор. 1"_s,
          footer}},
        {"financial",
         layOutR_ZalZF,
         {u"title/heading: Інформація про залишки фінансових зобов\"язань"_s,
          titleLine,
          u"title/kekvName: Предмети, матеріали, обладнання та інвентар"_s,
          u"columnHeader/gDATEDOCF: Дані фінансового зобов'язання"_s,
          u"detail/dNP: 1"_s,
          u"detail/dNDOCF: Ф-1"_s,
          u"detail/dSF: 1 000.00"_s,
          u"detail/dSP: 0.00"_s,
          u"detail/dZSF: 1 000.00"_s,
          u"detail/dNP: 2"_s,
          u"detail/dSF: 0.00"_s,
          u"detail/dDA: 10.03.%1"_s.arg(day(3, 10).year()),
          u"detail/dND:          7"_s,
          u"detail/dSP: 250.50"_s,
          u"detail/dZSF: 749.50"_s,
          u"summary/total: Усього"_s,
          u"summary/sSF: 1 000.00"_s,
          u"summary/sSP: 250.50"_s,
          u"pageFooter/page: Стор. 1"_s,
          footer}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const report::LaidOutDocument document = c.layOut(folder.dm(), folder.reg().FinDA);
        ASSERT_EQ(document.pages.size(), 1u);
        const QStringList texts = textsOf(document);
        // The search goes on behind the last match, so a text that occurs twice, such as the
        // amounts of two detail rows, has to be found in its own place. A text that is missing
        // leaves the position alone, and the rest are still checked.
        qsizetype from = 0;
        for (const QString &text : c.expected) {
            const qsizetype at = texts.indexOf(text, from);
            EXPECT_GE(at, 0) << text.toStdString() << "\nin\n" << texts.join(u'\n').toStdString();
            if (at >= 0)
                from = at + 1;
        }
    }
}

// The row number and the date beside it, a prepayment of 0.00 and the
// widest amounts the masks print: each stays whole on its line, and the PDF
// reads back word for word.
TEST_F(RemaindersTest, NoTextOfTheSheetsRunsIntoItsNeighbour)
{
    const QString a = RegisterFolder::kAccount;
    // The financial obligation uses up the legal one and the instruction uses up the financial
    // one, so the wide amounts stand in the amount columns of both prints.
    legal(a, u"1"_s, 9999999999.99, 999999999.99, day(2, 12));
    financial(a, u"1"_s, u"2"_s, 9999999999.99, 0, day(3, 13));
    instruction(a, 1, u"2"_s, 9999999999.99, day(3, 14));
    ASSERT_EQ(compute(RemainderSheet::Legal), RemainderOutcome::Computed);
    ASSERT_EQ(compute(RemainderSheet::Financial), RemainderOutcome::Computed);

    struct Case {
        const char *name;
        report::LaidOutDocument (*layOut)(common::Tdm &, const QDate &);
        QStringList whole;
    };
    const Case cases[] = {
        {"legal",
         layOutR_ZalZ,
         {u"detail/dSU: 9 999 999 999.99"_s, u"detail/dSOU: 999 999 999.99"_s, u"detail/dSF: 9 999 999 999.99"_s,
          u"detail/dSOF: 0.00"_s}},
        {"financial", layOutR_ZalZF, {u"detail/dSF: 9 999 999 999.99"_s, u"detail/dSP: 9 999 999 999.99"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const report::LaidOutDocument document = c.layOut(folder.dm(), folder.reg().FinDA);
        const QStringList texts = textsOf(document);
        // Only the presence of each whole text counts here; the order is covered by the test
        // above.
        for (const QString &text : c.whole)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << "\nin\n" << texts.join(u'\n').toStdString();
        // Each entry is a difference between the laid-out words and those read from the PDF, so an
        // empty list is the pass and the entries serve as the failure text.
        const QStringList otherwise =
            testsupport::wordsReadOtherwise(document, folder.dm().folders.programDir + u"/sheet.pdf"_s);
        EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'\n').toStdString();
    }
}

// The window over a register of fund 1 with one legal and one financial
// obligation of code 2210.
class RemaindersWindowTest : public RemaindersTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it puts the templates in the folder and sets the period end
        // that the window shows.
        RemaindersTest::SetUp();
        // The list holds 2210 alone, which makes 2240 an unknown code for the window.
        folder.dm().dxMemR_ZPK.replaceContent({{u"Kekv"_s, data::MemFieldKind::Integer},
                                               {u"Namek"_s, data::MemFieldKind::Text}},
                                              {{2210, u"Предмети, матеріали, обладнання та інвентар"_s}});
        legal(RegisterFolder::kAccount, u"Д-1"_s, 1000, 0, day(2, 10));
        financial(RegisterFolder::kAccount, u"Д-1"_s, u"Ф-1"_s, 400, 0, day(3, 5));
    }

    // The tests move the keyboard focus, which needs an active window. ASSERT_TRUE leaves only
    // this helper when the wait fails; the calling test runs on, marked as failed.
    static void open(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(RemaindersWindowTest, TheCodeIsCheckedOnLeavingAndBeforeComputing)
{
    // The second argument picks the sheet the window opens on: 1 gives the tab of index 0, and 2,
    // in the next test, the tab of index 1.
    TfrmR_ZalDoc window(folder.reg(), 1);
    open(window);
    EXPECT_EQ(window.OperDate->date(), day(6, 30));
    EXPECT_FALSE(window.OperDate->isEnabled());
    EXPECT_EQ(window.aAccount->text(), RegisterFolder::kAccount);
    EXPECT_EQ(window.cxGrid1->currentIndex(), 0);

    // An empty code and one absent from the list both bring the error; 2210 is in the list and
    // brings none.
    const char *codes[] = {"", "2240", "2210"};
    for (const char *code : codes) {
        SCOPED_TRACE(code);
        messages.shown.clear();
        // The check hangs on the field losing focus, so the field must have it first. Moving the
        // focus to the grid then stands for the user leaving the field.
        window.KEKV->setFocus();
        window.KEKV->setText(QLatin1String(code));
        window.cxGrid1DBTableView1->view()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(messages.shown,
                  qstrcmp(code, "2210") == 0 ? QStringList() : QStringList{u"error: Невірний код КЕКВ"_s});
    }

    messages.shown.clear();
    window.KEKV->clear();
    // Starting the computation with an empty field gives the message of the computation itself,
    // not the error of the field check, and the print action stays hidden.
    window.acZalZ->trigger();
    EXPECT_EQ(messages.shown, QStringList{u"message: Для перегляду залишків зобов\"язань потрібно задати КЕКВ!"_s});
    EXPECT_FALSE(window.acPrintZal->isVisible());
}

TEST_F(RemaindersWindowTest, PrintAppearsOnlyAfterASuccessfulComputation)
{
    TfrmR_ZalDoc window(folder.reg(), 2);
    open(window);
    EXPECT_EQ(window.cxGrid1->currentIndex(), 1);
    // The visibility is read from the toolbar's button, which is what the user sees of the action.
    // The assertion guards the pointer for the lines below.
    QWidget *printButton = window.ToolBar1->widgetForAction(window.acPrintZal);
    ASSERT_NE(printButton, nullptr);
    EXPECT_FALSE(printButton->isVisible());

    window.KEKV->setText(kKekv);
    // The window was opened on the financial sheet; the computation follows the tab that is
    // current when the action is triggered. Its two rows are the legal obligation and the
    // financial one below it.
    window.cxGrid1->setCurrentIndex(0);
    window.acZalZ->trigger();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_TRUE(printButton->isVisible());
    EXPECT_EQ(window.tbUrzbTmp1.rowCount(), 2);

    // A failed computation leaves no earlier result on show.
    ASSERT_TRUE(QFile::remove(folder.file(QLatin1String(kLegalRemaindersTemplate))));
    window.acZalZ->trigger();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown, QStringList{u"message: Неможливо загрузити файл \rпомилкова структура"_s});
    EXPECT_FALSE(printButton->isVisible());
    EXPECT_EQ(window.tbUrzbTmp1.rowCount(), 0);

    messages.shown.clear();
    // The financial sheet does not need the removed template, so it still computes after the
    // failure and brings the print button back. Its single row is the obligation, as no
    // instruction was inserted.
    window.cxGrid1->setCurrentIndex(1);
    window.acZalZ->trigger();
    QApplication::processEvents();
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_TRUE(printButton->isVisible());
    EXPECT_EQ(window.tbFinzbTmp.rowCount(), 1);
}

// The demo folder's general-fund account shows rows on both sheets and in
// both prints for the code of its first contract.
TEST(DemoRemainders, BothSheetsOfTheFirstContract)
{
    testsupport::RecordingMessages messages;
    testsupport::TempFolder root;
    fixtures::buildDemoFolder(root.path());
    common::Tdm dm(common::ProgramFolders{root.path(), root.file(u"NDI"_s)});
    dm.ADOConnection2.open();
    sql::Query account(&dm.ADOConnection2);
    // The account is read from the demo data and not written out here; the assertion below keeps
    // value() from being called on an empty result.
    account.setSql(u"SELECT RRAX FROM \"URZB.dbf\" WHERE KEKV = 2210"_s);
    account.open();
    ASSERT_FALSE(account.isEmpty());
    DocumentRegister reg(dm);
    reg.account = account.value(u"RRAX").toString();
    reg.fundCode = u"1"_s;
    // The last day of the current month: back to day 1, a month on, a day back. 15 May gives 1
    // May, 1 June, 31 May. Going to day 1 first matters because adding a month to 31 January would
    // be cut to the end of February.
    reg.FinDA = qz::today().addDays(1 - qz::today().day()).addMonths(1).addDays(-1);

    for (const auto sheet : {RemainderSheet::Legal, RemainderSheet::Financial}) {
        SCOPED_TRACE(sheet == RemainderSheet::Legal ? "legal" : "financial");
        ASSERT_EQ(acZalZExecute(reg, sheet, kKekv), RemainderOutcome::Computed);
        const report::LaidOutDocument document =
            sheet == RemainderSheet::Legal ? layOutR_ZalZ(dm, reg.FinDA) : layOutR_ZalZF(dm, reg.FinDA);
        // Each detail row prints its number once under dNP, so counting that element counts the
        // rows on the first page.
        int rows = 0;
        for (const report::TextRun &run : document.pages.at(0).texts)
            rows += run.element == u"dNP";
        EXPECT_EQ(rows, 2);
    }
    EXPECT_EQ(messages.shown, QStringList());
}

} // namespace
