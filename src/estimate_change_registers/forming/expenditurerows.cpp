/*
 * Writes a certificate pass's repayment and expenditure lines through pass.rows, reading the
 * change tables with the pass's own filter. Headings and group lines are sums made in SQL, while
 * the repayment and credit rows go through the staging table and are copied from there with their
 * names from klstt.Dbf. The economic-code groups take a second path: collectGroups() puts them
 * into KekvTmp.Dbf and writeGroups() reads them back, so the two run in that order on a freshly
 * made table. The staging table serves both public functions and is made anew before each filling.
 */
#include "estimate_change_registers/forming/expenditurerows.h"

#include "estimate_change_registers/forming/certificatecontext.h"

#include "common/formingtables.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <vector>

namespace estimate_change_registers {

namespace {

// Links collectGroups(), which fills it, to writeGroups(), which reads it. It is made anew for
// each pass, otherwise the groups of one pass would turn up in the next.
const QString kKekvTable = QStringLiteral("KekvTmp.Dbf");

// "SELECT <identity>, <code>, SUM(Sutvg), SUM(Sutvsg), <breakdown sums>":
// the columns sumsRowAt() reads.
QString sumsSelect(const QString &code)
{
    // An aggregate without GROUP BY gives one row even when nothing matches. Both callers
    // therefore append common::onlyWhenRowsMatch() and test isEof() before they use the row.
    // `code` is SQL text, either a literal such as 17 or a parameter name.
    return QStringLiteral("SELECT %1, %2, MAX(Sk), SUM(Sutvg), SUM(Sutvsg), %3")
        .arg(identityMaxima(), code, breakdownSums());
}

// Must list the columns in the order in which breakdownSums() gives their sums, because
// sumsRowAt() reads both kinds of SELECT by the same positions.
const QString kBreakdownColumns =
    QStringLiteral("Sutvs, S100, S101, S102, S103, S104, Sutvd, S200, S201, S202, S203, S204, S205, Sutvi");

// The pass's rows of `table` with row code `sk` into the staging table as
// they are, each under its own code; their count.
int stageRows(const CertificatePassContext &pass, const QString &table, int sk)
{
    common::Tdm &dm = pass.dm;
    sql::Query qrInsKekvEi(&dm.ADOConnection2, QStringLiteral("qrInsKekvEi"));
    // The plain columns take the places that sumsSelect() gives to maxima and sums, so sumsRowAt()
    // can read a single change row just as it reads a total. ORDER BY rowid carries the source
    // table's order into the staging table.
    qrInsKekvEi.setSql(QStringLiteral("SELECT Budget, Srk, Nr, Nom, Dat, Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekv, Sk, "
                                      "Sutvg, Sutvsg, %1\nFROM %2\nWHERE %3\nORDER BY rowid")
                           .arg(kBreakdownColumns, sql::quoteTableName(table), CertificatePassContext::passRows()));
    pass.bindPass(qrInsKekvEi, sk);
    qrInsKekvEi.open();
    CertificateRowStatement staging(dm, kStagingTable);
    int count = 0;
    for (qrInsKekvEi.first(); !qrInsKekvEi.isEof(); qrInsKekvEi.next(), ++count)
        staging.write(sumsRowAt(qrInsKekvEi));
    return count;
}

void copyWithEconomicNames(const CertificatePassContext &pass)
{
    // Sorting by code and then by rowid keeps several rows of one code in the order stageRows()
    // wrote them.
    pass.copyNamedLines(QStringLiteral("klstt.Dbf"), QStringLiteral("Kekv"), QStringLiteral("Na"), QString(),
                        QStringLiteral("zr.KEKVR, zr.rowid"));
}

// The economic-code groups of the pass's assignment rows into "KekvTmp.Dbf",
// each once.
void collectGroups(const CertificatePassContext &pass)
{
    common::Tdm &dm = pass.dm;
    pass.setStage("56");
    sql::Query codes(&dm.ADOConnection2, QStringLiteral("qrInKekvV1"));
    codes.setSql(QStringLiteral("SELECT DISTINCT Kekv FROM %1\nWHERE %2")
                     .arg(sql::quoteTableName(pass.tables.assignments), CertificatePassContext::passRows()));
    pass.bindPass(codes, 10);
    codes.open();
    std::vector<int> found;
    for (codes.first(); !codes.isEof(); codes.next())
        found.push_back(int(codes.value(0).toLongLong()));
    // The codes are already in memory, so the read is closed before the inserts start on the same
    // connection.
    codes.close();
    pass.setStage("57");
    const std::vector<int> groups = common::economicCodeGroups(found);
    pass.setStage("59");
    sql::Query insert(&dm.ADOConnection2, QStringLiteral("qrInKekvVE"));
    // The name stays empty here, since writeGroups() looks it up in klstt.Dbf itself.
    insert.setSql(
        QStringLiteral("INSERT INTO %1 (Kekvr, Nar) VALUES (:Kekvr, '')").arg(sql::quoteTableName(kKekvTable)));
    for (const int group : groups) {
        insert.setParameter(u"Kekvr", group, sql::Query::ParameterType::Integer);
        insert.execute();
    }
}

// The group lines in ascending code, each with the sums of the pass's codes
// its pattern takes.
void writeGroups(const CertificatePassContext &pass)
{
    common::Tdm &dm = pass.dm;
    pass.setStage("60");
    sql::Query qrSelKekvV(&dm.ADOConnection2, QStringLiteral("qrSelKekvV"));
    // The name comes from a subquery with max() and not from a join. A code listed twice in
    // klstt.Dbf still gives one line, and a code missing there keeps its line with an empty name.
    qrSelKekvV.setSql(QStringLiteral("SELECT k.Kekvr, ifnull((SELECT max(s.Na) FROM %1 s WHERE s.Kekv = k.Kekvr), '')\n"
                                     "FROM %2 k\nORDER BY k.Kekvr")
                          .arg(sql::quoteTableName(QStringLiteral("klstt.Dbf")), sql::quoteTableName(kKekvTable)));
    qrSelKekvV.open();
    sql::Query qrSelKekvE0i(&dm.ADOConnection2, QStringLiteral("qrSelKekvE0i"));
    // :Kekv puts the group's own code into the code column, while :paKekv carries the pattern that
    // chooses the rows to be summed. One statement serves all the groups, with its parameters
    // bound again in each round.
    qrSelKekvE0i.setSql(QStringLiteral("%1\nFROM %2\nWHERE %3 AND %4%5")
                            .arg(sumsSelect(QStringLiteral(":Kekv")), sql::quoteTableName(pass.tables.assignments),
                                 CertificatePassContext::passRows(), common::economicGroupCondition(),
                                 common::onlyWhenRowsMatch()));
    for (qrSelKekvV.first(); !qrSelKekvV.isEof(); qrSelKekvV.next()) {
        pass.setStage("61");
        const int group = int(qrSelKekvV.value(0).toLongLong());
        pass.setStage("62");
        pass.bindPass(qrSelKekvE0i, 10);
        qrSelKekvE0i.setParameter(u"Kekv", group, sql::Query::ParameterType::Integer);
        qrSelKekvE0i.setParameter(u"paKekv", common::economicGroupPattern(group), sql::Query::ParameterType::Text);
        qrSelKekvE0i.openFirstRow();
        // A group without a matching row gets no line. The query is closed on this path too, as
        // the next round opens it again.
        if (qrSelKekvE0i.isEof()) {
            qrSelKekvE0i.close();
            continue;
        }
        CertificateRow row = sumsRowAt(qrSelKekvE0i);
        qrSelKekvE0i.close();
        if (!pass.ministry)
            pass.setStage("63");
        // The ministry's register tests the combined amount, the other one each fund by itself.
        // With 500 in the general fund and -500 in the special fund the combined amount is 0, so
        // the ministry's register drops the group and the main unit's keeps it.
        const bool written = pass.ministry ? !row.amounts[kSutvtg].isZero()
                                           : !row.amounts[kSutvg].isZero() || !row.amounts[kSutvsg].isZero();
        if (!written)
            continue;
        row.sk = 10;
        row.caption = qrSelKekvV.value(1).toString();
        pass.rows.write(row);
    }
}

} // namespace

// The heading and the rows under it are read from the same table with the same pass filter and row
// code 21, so the heading's sums match its lines. Change the filter of one and the other has to
// follow.
void writeRepaymentRows(const CertificatePassContext &pass)
{
    common::Tdm &dm = pass.dm;
    const QString caption = common::ToOemLetters(
        QStringLiteral("повернення кредитів до бюджету (розписати за кодами програмно· класифікаці· видатків та "
                       "кредитування бюджету, класифікаці· кредитування бюджету)"));
    if (!pass.exists(pass.tables.repayment)) {
        pass.setStage("52");
        pass.rows.write(pass.heading(17, caption));
        return;
    }
    pass.setStage("48");
    sql::Query qrInsPKi(&dm.ADOConnection2, QStringLiteral("qrInsPKi"));
    qrInsPKi.setSql(QStringLiteral("%1\nFROM %2\nWHERE %3%4")
                        .arg(sumsSelect(QStringLiteral("17")), sql::quoteTableName(pass.tables.repayment),
                             CertificatePassContext::passRows(), common::onlyWhenRowsMatch()));
    pass.bindPass(qrInsPKi, 21);
    qrInsPKi.openFirstRow();
    // No row here means that the table exists but holds nothing for this pass. The heading is then
    // left out, unlike the zero heading written above when the table itself is absent.
    if (!qrInsPKi.isEof()) {
        CertificateRow heading = sumsRowAt(qrInsPKi);
        heading.caption = caption;
        pass.rows.write(heading);
    }
    qrInsPKi.close();
    pass.setStage("49");
    // Clears what an earlier pass or the credit rows left in the staging table, which would
    // otherwise be copied again as repayment lines.
    common::recreateWorkTable(dm, kCertificateTemplate, kStagingTable);
    pass.setStage("50");
    stageRows(pass, pass.tables.repayment, 21);
    pass.setStage("51");
    copyWithEconomicNames(pass);
}

void writeExpenditureRows(const CertificatePassContext &pass, const CertificateRow &total)
{
    common::Tdm &dm = pass.dm;
    pass.setStage("53");
    // Starting from a copy of the total keeps its identity and breakdown sums. The kind, row code,
    // combined amount and caption are then replaced.
    CertificateRow expenditure = total;
    expenditure.kekv = 18;
    expenditure.sk = 10;
    // The combined amount is worked out here from the two funds: 300 in the general fund and -120
    // in the special fund give 180.
    expenditure.amounts[kSutvtg] = total.amounts[kSutvg] + total.amounts[kSutvsg];
    expenditure.caption = QStringLiteral("ВИДАТКИ ТА НАДАННЯ КРЕДИТIВ - усього");
    pass.rows.write(expenditure);

    pass.setStage("54");
    pass.rows.write(pass.heading(19, common::ToOemLetters(QStringLiteral("у тому числі:"))));
    pass.setStage("54.1");
    pass.rows.write(pass.heading(20,
                                 common::ToOemLetters(QStringLiteral(
                                     "видатки (розписати за кодами економічної класифікації видатків бюджету)"))));

    pass.setStage(pass.ministry ? "56" : "55");
    // Has to come before collectGroups(), which adds its groups without removing earlier ones.
    common::recreateWorkTable(dm, dm.folders.ndiDir, QStringLiteral("ZKekv.Dbf"), kKekvTable);
    collectGroups(pass);
    writeGroups(pass);

    pass.setStage("64");
    // writeRepaymentRows() fills the same staging table, and its rows must not be copied as
    // credits.
    common::recreateWorkTable(dm, kCertificateTemplate, kStagingTable);
    pass.setStage("64.1");
    // Written before the check for the credits table, so the heading appears even when there are
    // no credits to list under it.
    pass.rows.write(
        pass.heading(21,
                     common::ToOemLetters(QStringLiteral(
                         "надання кредитів з бюджету (розписати за кодами класифікації кредитування бюджету)"))));
    pass.setStage("65");
    if (!pass.exists(pass.tables.credits))
        return;
    // The count spares the copy when the credits table exists but has no row for this pass.
    if (stageRows(pass, pass.tables.credits, 20) > 0) {
        pass.setStage("68");
        copyWithEconomicNames(pass);
    }
}

} // namespace estimate_change_registers
