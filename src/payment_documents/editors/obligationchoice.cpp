/*
 * Builds the pick list of financial obligations with what is left of each. Obligations and the
 * instructions paying them are put into one scratch table in the same column layout, the first
 * with a paid sum of 0, the second with granted sums of 0. One grouped query then lists the
 * obligation rows and subtracts the instruction rows that match. The scratch table must be
 * replaced by its template first and both kinds of rows inserted before that query runs.
 */
#include "payment_documents/editors/obligationchoice.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"

#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QString>

namespace payment_documents {

namespace {

const QString kChoiceTemplate = QStringLiteral("ZfinzbP1.Dbf");
const QString kFinancialChoiceTable = QStringLiteral("FinzbTmp.Dbf");

// Both statements fill the template's fields by position: Kekv, Datedoc,
// Ndoc, Datedocr, NdocF, Nlsk, Edrpoukr, Sf, SOf, Sp.
void insertRows(sql::Connection &connection, const QString &select, const QString &account)
{
    sql::Query query(&connection);
    query.setSql(QStringLiteral("INSERT INTO %1 %2").arg(sql::quoteTableName(kFinancialChoiceTable), select));
    query.setParameterType(u"paRrax", sql::Query::ParameterType::Text);
    query.setParameter(u"paRrax", account);
    query.execute();
}

// Sp is fixed at 0, which is what marks a row as an obligation for the final query.
void insertObligations(sql::Connection &connection, const QString &account)
{
    insertRows(connection,
               QStringLiteral("SELECT KEKV, DATEDOC, NDOC, DATEDOCF AS Datedocr, NDOCF, NLSK, EDRPOUK AS Edrpoukr,"
                              " S AS Sf, SO AS SOf, 0 AS Sp FROM %1 WHERE RRAX = :paRrax AND OP <> 3")
                   .arg(sql::quoteTableName(QLatin1String(kFinancialTable))),
               account);
}

// The columns shift meaning on the way in: DATEDOCU and NDOCU go to the legal obligation's
// columns, while DATEDOC and NDOC go to the financial one's, where the final query looks for the
// number. The account is matched on NLSA here, not RRAX.
void insertInstructions(sql::Connection &connection, const QString &account)
{
    insertRows(connection,
               QStringLiteral("SELECT KEKV, DATEDOCU AS Datedoc, NDOCU AS Ndoc, DATEDOC AS Datedocr, NDOC AS NdocF,"
                              " NLSK, KOKPO AS Edrpoukr, 0 AS Sf, 0 AS SOf, S AS Sp FROM %1"
                              " WHERE NLSA = :paRrax AND OP <> 3 AND trim(NDOC) <> ''")
                   .arg(sql::quoteTableName(QLatin1String(kInstructionTable))),
               account);
}

// Named by position after the columns of the final SELECT; Zs is computed there and has no column
// in the scratch table.
std::vector<data::MemField> listFields()
{
    using data::MemFieldKind;
    return {
        {QStringLiteral("Kekv"), MemFieldKind::Integer, 4},    {QStringLiteral("Datedoc"), MemFieldKind::Date},
        {QStringLiteral("Ndoc"), MemFieldKind::Text, 32},      {QStringLiteral("Datedocr"), MemFieldKind::Date},
        {QStringLiteral("NdocF"), MemFieldKind::Text, 32},     {QStringLiteral("Nlsk"), MemFieldKind::Text, 30},
        {QStringLiteral("Edrpoukr_"), MemFieldKind::Text, 14}, {QStringLiteral("Sf_"), MemFieldKind::Money},
        {QStringLiteral("SOf_"), MemFieldKind::Money},         {QStringLiteral("Zs"), MemFieldKind::Money},
    };
}

} // namespace

QString LoadObligationChoice(DocumentRegister &reg, data::MemTable &list)
{
    common::Tdm &dm = reg.dm();
    // Only the first character of the fund code counts. An empty code or a non-digit gives 0,
    // which takes the path without a twin.
    const int fund = reg.fundCode.left(1).toInt();
    // For fund 4 the obligations come from the twin account, for fund 7 from the register's own;
    // in both cases the instructions of the two accounts are counted. Other funds use the
    // register's account alone.
    const QString twin = fund == 4 || fund == 7 ? TwinAccount(reg.account, fund) : QString();
    const QString account = fund == 4 ? twin : reg.account;

    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, kChoiceTemplate), dm.workPath(kFinancialChoiceTable));

    sql::Connection &connection = dm.ADOConnection2;
    insertObligations(connection, account);
    insertInstructions(connection, reg.account);
    if (!twin.isEmpty())
        insertInstructions(connection, twin);

    // Rows with a paid sum are instructions (a stored one is never 0); each
    // counts against the obligation it pays, matched as the save's remainder
    // check matches it, so the creditor and the legal obligation shown are
    // those of the obligation.
    sql::Query grouped(&connection);
    // Granted 1000 with instructions of 300 and 200 gives Sf_ = 1000 and Zs = 1000 - 500 = 500.
    // Without instructions the inner SUM is null, and the coalesce keeps Zs at 1000. The payments
    // are summed in a subquery because a join would repeat the obligation's row for each
    // instruction and inflate Sf_.
    grouped.setSql(
        QStringLiteral("SELECT f.KEKV, f.DATEDOC, f.NDOC, f.DATEDOCR, f.NDOCF, f.NLSK, f.EDRPOUKR AS Edrpoukr_,"
                       " SUM(f.SF) AS Sf_, SUM(f.SOF) AS SOf_,"
                       " SUM(f.SF) - coalesce((SELECT SUM(p.SP) FROM %1 p WHERE p.SP <> 0 AND p.KEKV = f.KEKV"
                       " AND trim(p.NDOCF) = trim(f.NDOCF) AND p.NLSK = f.NLSK), 0) AS Zs"
                       " FROM %1 f WHERE f.SP = 0"
                       " GROUP BY f.KEKV, f.DATEDOC, f.NDOC, f.DATEDOCR, f.NDOCF, f.NLSK, f.EDRPOUKR"
                       " ORDER BY f.DATEDOCR")
            .arg(sql::quoteTableName(kFinancialChoiceTable)));
    grouped.open();
    // The list is replaced only after the copy, the inserts and the query have gone through, so an
    // error in them leaves it as it was.
    list.replaceContent(listFields(), grouped.takeRows());
    grouped.close();
    return account;
}

} // namespace payment_documents
