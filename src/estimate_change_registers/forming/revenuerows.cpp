/*
 * Writes the revenue and financing part of a certificate from its total row and from sums over the
 * pass's breakdown and assignment tables. Headings go straight to pass.rows, while coded lines are
 * first collected in a staging table and then copied with their dictionary names. This happens in
 * three rounds (own revenue, income, financing), and the staging table is recreated before each.
 * The order of the steps fixes the order of the lines, and setStage() before a step records where
 * a failure occurred.
 */
#include "estimate_change_registers/forming/revenuerows.h"

#include "estimate_change_registers/forming/certificatecontext.h"

#include "common/formingtables.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <vector>

namespace estimate_change_registers {

namespace {

// An own-revenue line of the total's breakdown: written when one of the
// columns it tests is not 0, with their sum. The parent lines sum every
// child they test, so that each equals its printed children.
struct OwnRevenueLine {
    // The stage set before the line is tested, so it is recorded even for a line that is then
    // skipped.
    const char *stage;
    qint64 code;
    // Indexes into CertificateRow::amounts; they serve both for the test and for the sum.
    std::vector<int> columns;
};

// The lines are staged in this order and copied by rowid, so each parent has to stand before its
// children.
const OwnRevenueLine kOwnRevenueLines[] = {
    {"21", 25010000, {kS101, kS102, kS103, kS104}},
    {"22", 25010100, {kS101}},
    {"23", 25010200, {kS102}},
    {"24", 25010300, {kS103}},
    {"25", 25010400, {kS104}},
    {"26", 25020000, {kS201, kS202, kS203, kS204, kS205}},
    {"27", 25020100, {kS201}},
    {"28", 25020200, {kS202}},
    {"29", 25020300, {kS203}},
    {"30", 25020400, {kS204}},
    {"31", 25020500, {kS205}},
};

// A line of the total's identity with every amount 0.
CertificateRow fromTotal(const CertificateRow &total, qint64 kind, const QString &caption)
{
    CertificateRow row;
    row.id = total.id;
    row.kekv = kind;
    row.sk = 10;
    row.caption = caption;
    return row;
}

// The lines of `select` (the identity in its first 11 columns, then the
// code, the special-fund amount, S100 and S200) into the staging table, each
// dated with the certificate's date.
void stageLines(const CertificatePassContext &pass, CertificateRowStatement &staging, sql::Query &select)
{
    // The column positions are fixed, so a select without S100 and S200 has to pad with two zeros.
    select.open();
    for (select.first(); !select.isEof(); select.next()) {
        CertificateRow row;
        row.id = identityAt(select, 0);
        row.id.dat = pass.pass.dat;
        row.kekv = select.value(11).toLongLong();
        row.sk = 10;
        // The total amount equals the special-fund amount because these lines carry nothing in
        // Sutvg.
        row.amounts[kSutvsg] = row.amounts[kSutvtg] = amountAt(select, 12);
        row.amounts[kS100] = amountAt(select, 13);
        row.amounts[kS200] = amountAt(select, 14);
        staging.write(row);
    }
    select.close();
}

// The sums `select` gives over the pass's rows of `table` (statements A and
// B), each column an amount.
std::vector<data::Money> passSums(const CertificatePassContext &pass, const QString &name, const QString &select,
                                  const QString &table)
{
    // `select` has to consist of aggregates: without GROUP BY they return one row even for a pass
    // with no rows, and nvl turns the null sum into 0, so the callers can read their elements with
    // at().
    sql::Query query(&pass.dm.ADOConnection2, name);
    query.setSql(QStringLiteral("SELECT %1 FROM %2\nWHERE %3")
                     .arg(select, sql::quoteTableName(table), CertificatePassContext::passRows()));
    pass.bindPass(query, 10);
    query.openFirstRow();
    std::vector<data::Money> sums;
    for (int column = 0; column < query.columnCount(); ++column)
        sums.push_back(amountAt(query, column));
    return sums;
}

} // namespace

// The order of the calls matters more than the stage numbers, which are labels and do not run in
// sequence: 33 comes before 21, and 32 before 34.
void writeRevenueRows(const CertificatePassContext &pass, const CertificateRow &total)
{
    common::Tdm &dm = pass.dm;
    pass.setStage("17");
    CertificateRow revenue = total;
    revenue.kekv = 10;
    revenue.sk = 10;
    // Recomputed from the two funds, so 300 in Sutvg and 200 in Sutvsg give 500; the other amounts
    // stay as in the total.
    revenue.amounts[kSutvtg] = total.amounts[kSutvg] + total.amounts[kSutvsg];
    revenue.caption = QStringLiteral("НАДХОДЖЕННЯ - усього");
    pass.rows.write(revenue);

    pass.setStage("18");
    CertificateRow special = revenue;
    special.kekv = 11;
    // Sutvi is taken out of the special-fund amount and its own column is cleared: 200 with 50 in
    // Sutvi gives 150 and 0.
    special.amounts[kSutvsg] = total.amounts[kSutvsg] - total.amounts[kSutvi];
    special.amounts[kSutvi] = data::Money();
    special.caption = QStringLiteral("Надходження коштів до спеціального фонду бюджету");
    pass.rows.write(special);

    pass.setStage("19");
    pass.rows.write(fromTotal(total, 12, common::ToOemLetters(QStringLiteral("у тому числі:"))));

    pass.setStage("20");
    // Has to precede the staging statement, which inserts into this table and then serves all
    // three rounds.
    common::recreateWorkTable(dm, kCertificateTemplate, kStagingTable);
    CertificateRowStatement staging(dm, kStagingTable);

    pass.setStage("33");
    {
        sql::Query qrInsDohG(&dm.ADOConnection2, QStringLiteral("qrInsDohG"));
        qrInsDohG.setSql(
            QStringLiteral("SELECT %1, nvl(SUM(Sutvf), 0), COUNT(*)\nFROM %2\nWHERE %3 AND (Kfb = 0)")
                .arg(identityMaxima(), sql::quoteTableName(pass.tables.breakdown), CertificatePassContext::passRows()));
        pass.bindPass(qrInsDohG, 10);
        qrInsDohG.openFirstRow();
        // Written also without income lines, then as a zero heading of the
        // pass.
        CertificateRow income = pass.heading(14, QString());
        // Over no rows the maxima are null, so the count in column 12, after the 11 identity
        // columns and the sum, decides whether the identity is read or the heading's is kept.
        if (qrInsDohG.value(12).toLongLong() > 0)
            income.id = identityAt(qrInsDohG, 0);
        income.id.dat = pass.pass.dat;
        income.amounts[kSutvsg] = income.amounts[kSutvtg] = amountAt(qrInsDohG, 11);
        income.caption =
            common::ToOemLetters(QStringLiteral("доходи (розписати за кодами класифікаці· доходів бюджету)"));
        pass.rows.write(income);
    }

    for (const OwnRevenueLine &line : kOwnRevenueLines) {
        pass.setStage(line.stage);
        bool tested = false;
        data::Money sum;
        for (const int column : line.columns) {
            tested = tested || !total.amounts[std::size_t(column)].isZero();
            sum += total.amounts[std::size_t(column)];
        }
        if (!tested)
            continue;
        CertificateRow row = fromTotal(total, line.code, QString());
        row.amounts[kSutvsg] = row.amounts[kSutvtg] = sum;
        staging.write(row);
    }
    pass.setStage("32");
    // The names come from kldoh.Dbf by its column Kfk; no condition is given, so every staged line
    // is copied, in the order it was written.
    pass.copyNamedLines(QStringLiteral("kldoh.Dbf"), QStringLiteral("Kfk"), QStringLiteral("Namep"), QString(),
                        QStringLiteral("zr.rowid"));

    pass.setStage("34");
    // Removes the own-revenue lines, which the copy below would otherwise write a second time.
    common::recreateWorkTable(dm, kCertificateTemplate, kStagingTable);
    pass.setStage("35");
    {
        sql::Query qrInsDoh(&dm.ADOConnection2, QStringLiteral("qrInsDoh"));
        // Grouped by Kfd, so a pass without income lines stages nothing and needs no extra guard.
        // The two zeros fill the S100 and S200 places that stageLines() reads.
        qrInsDoh.setSql(
            QStringLiteral("SELECT %1, Kfd, SUM(Sutvf), 0, 0\nFROM %2\nWHERE %3 AND (Kfb = 0)\n"
                           "GROUP BY Kfd\nORDER BY Kfd")
                .arg(identityMaxima(), sql::quoteTableName(pass.tables.breakdown), CertificatePassContext::passRows()));
        pass.bindPass(qrInsDoh, 10);
        stageLines(pass, staging, qrInsDoh);
    }
    // The staging rows are looked at (36) and copied when there are any
    // (37): one statement here, which copies none when there is none.
    pass.setStage("36");
    pass.setStage("37");
    pass.copyNamedLines(QStringLiteral("kldoh.Dbf"), QStringLiteral("Kfk"), QStringLiteral("Namep"), QString(),
                        QStringLiteral("zr.rowid"));

    pass.setStage("38");
    // S100 and S200 of the assignment rows, every other-receipts line.
    const std::vector<data::Money> balances =
        passSums(pass, QStringLiteral("A"), QStringLiteral("nvl(SUM(S100), 0), nvl(SUM(S200), 0)"),
                 pass.tables.assignments);
    pass.setStage("39");
    // Taken without a condition on Kfb, so the sum covers both the income lines (Kfb 0) and the
    // financing lines.
    const data::Money otherReceipts =
        passSums(pass, QStringLiteral("B"), QStringLiteral("nvl(SUM(Sutvf), 0)"), pass.tables.breakdown).at(0);

    pass.setStage("40");
    CertificateRow financing = fromTotal(total, 15, QString());
    // The sum and its three parts stand in one row: balances of 100 and 20 with other receipts of
    // 30 give 150, and the parts go to Sutvs, Sutvd and Sutvi.
    financing.amounts[kSutvsg] = financing.amounts[kSutvtg] = balances.at(0) + balances.at(1) + otherReceipts;
    financing.amounts[kSutvs] = balances.at(0);
    financing.amounts[kSutvd] = balances.at(1);
    financing.amounts[kSutvi] = otherReceipts;
    financing.caption = common::ToOemLetters(
        pass.ministry ? QStringLiteral("Фінансування (розписати за кодами класифікаці· фінансування за типом "
                                       "боргового зобов\"язання)")
                      : QStringLiteral("фінансування (розписати за кодами класифікаці· фінансування бюджету за "
                                       "типом боргового зобов\"язання)"));
    pass.rows.write(financing);
    pass.setStage("41");
    financing.kekv = 16;
    financing.caption = common::ToLegacyLetters(QStringLiteral("Фінансування****"));
    pass.rows.write(financing);

    pass.setStage("42");
    common::recreateWorkTable(dm, kCertificateTemplate, kStagingTable);
    pass.setStage("43");
    {
        // Inside this block the name hides the vector of sums above, which has already been used
        // for the financing headings.
        sql::Query balances(&dm.ADOConnection2, QStringLiteral("A"));
        // An ungrouped sum, so onlyWhenRowsMatch() is needed to stage no 602100 line for a pass
        // without assignment rows.
        balances.setSql(QStringLiteral("SELECT %1, 602100, SUM(S100 + S200), SUM(S100), SUM(S200)\nFROM %2\nWHERE %3%4")
                            .arg(identityMaxima(), sql::quoteTableName(pass.tables.assignments),
                                 CertificatePassContext::passRows(), common::onlyWhenRowsMatch()));
        pass.bindPass(balances, 10);
        stageLines(pass, staging, balances);
    }
    pass.setStage("44");
    {
        sql::Query codes(&dm.ADOConnection2, QStringLiteral("A"));
        // Staged after the 602100 line and copied by rowid, so that line comes first whatever the
        // codes here are.
        codes.setSql(
            QStringLiteral("SELECT %1, Kfb, SUM(Sutvf), 0, 0\nFROM %2\nWHERE %3 AND (Kfb <> 0)\n"
                           "GROUP BY Kfb\nORDER BY Kfb")
                .arg(identityMaxima(), sql::quoteTableName(pass.tables.breakdown), CertificatePassContext::passRows()));
        pass.bindPass(codes, 10);
        stageLines(pass, staging, codes);
    }
    // The copy is built (45.1; 45.2 in the main spending unit's register),
    // left without parameters (45.3) and run (45.4).
    pass.setStage("45.1");
    if (!pass.ministry)
        pass.setStage("45.2");
    pass.setStage("45.3");
    pass.setStage("45.4");
    // Unlike the earlier copies this one drops lines whose special-fund amount is 0, such as a
    // 602100 line with 40 in S100 and -40 in S200.
    pass.copyNamedLines(QStringLiteral("klfin.Dbf"), QStringLiteral("Kfb"), QStringLiteral("Namep"),
                        QStringLiteral("(zr.SUTVSGR <> 0)"), QStringLiteral("zr.rowid"));
    // Statements A and B are closed (46) and released (47) as they go out of
    // scope above.
    pass.setStage("46");
    pass.setStage("47");
}

} // namespace estimate_change_registers
