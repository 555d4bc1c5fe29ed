/*
 * Checks how account twins and document numbers are worked out. The twin accounts are compared
 * with fixed values, with no tables involved. The numbering tests write rows into the tables of a
 * fresh RegisterFolder for each case, then ask the program for a number, so no case sees another's
 * rows.
 */
#include "payment_documents/registerfixture.h"

#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "platform/core/clock.h"

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace Qt::StringLiterals;
using namespace registertests;

namespace {

// Expected twins computed apart from the program (mod 97 and the weighted
// control digit worked out by a separate script), each a valid IBAN.
TEST(TwinAccount, OfFundsFourAndSeven)
{
    struct Case {
        const char *iban;
        int fund;
        const char *twin;
    };
    // A twin differs from its account in the check digits after UA, the 16th character and the
    // 21st, which becomes 1 for fund 4 and 4 for fund 7. In the first row 62 turns to 77, 8 to 4
    // and 0 to 1.
    const Case cases[] = {
        {"UA628201720343180001000012345", 4, "UA778201720343140001100012345"},
        {"UA628201720343180001000012345", 7, "UA618201720343170001400012345"},
        {"UA418201720343110002000067890", 4, "UA978201720343160002100067890"},
        {"UA418201720343110002000067890", 7, "UA818201720343190002400067890"},
        {"UA098999980314051234567800001", 4, "UA908999980314071234167800001"},
        {"UA098999980314051234567800001", 7, "UA508999980314001234467800001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.iban) + " fund " + std::to_string(c.fund));
        const QString twin = TwinAccount(QLatin1String(c.iban), c.fund);
        EXPECT_EQ(twin, QLatin1String(c.twin));
        // The six characters from index 4 are the bank's code, 820172 in the first row.
        EXPECT_TRUE(common::CheckIban(twin.mid(4, 6), twin));
    }
}

TEST(TwinAccount, NoneForAnotherFund)
{
    // Fund 1 gives an empty string, not the account unchanged.
    EXPECT_TRUE(TwinAccount(QStringLiteral("UA628201720343180001000012345"), 1).isEmpty());
}

TEST(InstructionNumbers, NextOfTheAccount)
{
    struct Case {
        const char *name;
        std::vector<QString> numbers; // of the account, in file order
        std::vector<int> deleted;     // indexes given the deletion mark
        const char *next;
    };
    // The result is the largest whole number plus one, right-aligned to ten characters. Thus 9 and
    // a left-aligned 25 give 26, while "12-А" is passed over and 3 gives 4.
    const Case cases[] = {
        {"the first instruction of an account", {}, {}, "         1"},
        {"a run reaching two digits",
         {u"         1"_s, u"         2"_s, u"         3"_s, u"         4"_s, u"         5"_s, u"         6"_s,
          u"         7"_s, u"         8"_s, u"         9"_s, u"        10"_s},
         {},
         "        11"},
        {"a number that is no whole number", {u"         3"_s, u"      12-А"_s}, {}, "         4"},
        {"a left-aligned number", {u"         9"_s, u"25"_s}, {}, "        26"},
        {"a row with the deletion mark", {u"         1"_s, u"         2"_s, u"         7"_s}, {2}, "         3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        // A row of another account: if the count were not limited to the account, its 40 would
        // make every case give 41.
        folder.insert("QZ.dbf", {{u"ND"_s, u"        40"_s}, {u"NLSA"_s, u"UA418201720343110002000067890"_s}});
        for (const QString &nd : c.numbers)
            folder.insert("QZ.dbf", {{u"ND"_s, nd}, {u"NLSA"_s, RegisterFolder::kAccount}});
        // Index 2 marks the 7, so the 2 before it counts as the largest and 3 follows.
        for (int i : c.deleted)
            folder.markDeleted("QZ.dbf", u"ND"_s, c.numbers[size_t(i)]);
        folder.reg().refreshNextNd();
        EXPECT_EQ(folder.reg().NextNd, QLatin1String(c.next));
    }
}

// The number of the account's register of that date, else 1 + the largest
// of the whole table.
TEST(ObligationRegisterNumbers, OfTheDatesRegisterElseAfterTheLargest)
{
    const QDate today = qz::today();
    const auto stored = [](const QDate &dater, int nree) {
        return Values{{u"OP"_s, 0}, {u"NP"_s, 1},      {u"DATER"_s, dater}, {u"RRAX"_s, RegisterFolder::kAccount},
                      {u"SK"_s, 1}, {u"NREE"_s, nree}, {u"KEKV"_s, 2210},   {u"S"_s, u"100.00"_s}};
    };
    for (const char *file : {kLegalTable, kFinancialTable}) {
        SCOPED_TRACE(file);
        RegisterFolder folder;
        sql::Connection &connection = folder.dm().ADOConnection2;
        // An empty table starts at 1.
        EXPECT_EQ(ObligationRegisterNumber(connection, file, RegisterFolder::kAccount, today), 1);

        folder.insert(file, stored(today, 4));
        folder.insert(file, stored(today.addDays(-1), 7));

        // Today's register keeps its 4 although the table holds a 7.
        EXPECT_EQ(ObligationRegisterNumber(connection, file, RegisterFolder::kAccount, today), 4);
        // No register has this date, so the largest, 7, gives 8.
        EXPECT_EQ(ObligationRegisterNumber(connection, file, RegisterFolder::kAccount, today.addDays(-2)), 8);
    }
}

} // namespace
