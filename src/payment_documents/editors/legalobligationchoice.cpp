/*
 * Lists an account's legal obligations with what is left of each, and looks up a single stored
 * one. Both loaders work in one scratch table: they copy the empty template over it, gather legal
 * and financial amounts there with INSERT and UPDATE statements, then read the result into the
 * caller's list. They subtract the financial amounts differently: one inserts them as negated rows
 * and lets a SUM net them, the other adds them to columns of the legal rows. Because the scratch
 * file is shared, each load discards the rows of the load before it. The single lookup reads the
 * stored table directly and leaves the scratch table alone.
 */
#include "payment_documents/editors/legalobligationchoice.h"

#include "payment_documents/core/documenttables.h"

#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

namespace payment_documents {

namespace {

const QString kTemplate = QStringLiteral("ZUrzbf.Dbf");
const QString kChoiceTable = QStringLiteral("UrzbTmp.Dbf");

QString choiceTable()
{
    return sql::quoteTableName(kChoiceTable);
}

QString documentTable(const char *file)
{
    return sql::quoteTableName(QLatin1String(file));
}

// Has to run before the first INSERT of a load: the inserts only append, so rows left by an
// earlier load would otherwise be summed into the new list.
void rebuildChoiceTable(common::Tdm &dm)
{
    qz::copyFileReplacing(qz::resolvePath(dm.folders.programDir, kTemplate), dm.workPath(kChoiceTable));
}

void bindAccount(sql::Query &query, const QString &account)
{
    query.setParameter(u"paRrax", account, sql::Query::ParameterType::Text);
}

// The code is bound as a number, so " 2210 " matches 2210. Text that is not a number converts to 0
// and the query then looks for KEKV 0.
void bindKekv(sql::Query &query, const QString &kekv)
{
    query.setParameter(u"paKekv", kekv.trimmed().toLongLong(), sql::Query::ParameterType::Integer);
}

// Fills the template's fields by position: Kekv, Datedocr, Ndoc, Sr, SOr, Sf, SOf.
void insertOfKekv(sql::Connection &connection, const QString &select, const QString &account, const QString &kekv)
{
    sql::Query query(&connection);
    // Both markers are replaced in one pass, so the text of `select` is not searched for markers
    // again; its own table name must already be filled in.
    query.setSql(QStringLiteral("INSERT INTO %1 %2").arg(choiceTable(), select));
    bindAccount(query, account);
    bindKekv(query, kekv);
    query.execute();
}

// These names pair by position with the columns of the final SELECT, whose sums carry no names of
// their own. A change of order here needs the same change there.
std::vector<data::MemField> ofKekvFields()
{
    using data::MemFieldKind;
    return {
        {QStringLiteral("DateDocr"), MemFieldKind::Date},   {QStringLiteral("NDOC"), MemFieldKind::Text, 32},
        {QStringLiteral("Kekv"), MemFieldKind::Integer, 4}, {QStringLiteral("Sr"), MemFieldKind::Money},
        {QStringLiteral("SOr"), MemFieldKind::Money},       {QStringLiteral("zS"), MemFieldKind::Money},
        {QStringLiteral("zSO"), MemFieldKind::Money},
    };
}

// The prepayment SOr comes before the amount Sr here, the reverse of the list for one code; the
// SELECT that feeds it has the same order.
std::vector<data::MemField> allFields()
{
    using data::MemFieldKind;
    return {
        {QStringLiteral("DateDocr"), MemFieldKind::Date},   {QStringLiteral("NDOC"), MemFieldKind::Text, 32},
        {QStringLiteral("KEKV"), MemFieldKind::Integer, 4}, {QStringLiteral("SOr"), MemFieldKind::Money},
        {QStringLiteral("Sr"), MemFieldKind::Money},        {QStringLiteral("Zs"), MemFieldKind::Money},
        {QStringLiteral("Zso"), MemFieldKind::Money},
    };
}

// The query is opened before `list` is touched, so an error in the statement leaves the old rows
// and columns in place.
void loadList(sql::Connection &connection, const QString &select, std::vector<data::MemField> fields,
              data::MemTable &list)
{
    sql::Query query(&connection);
    query.setSql(select);
    query.open();
    list.replaceContent(std::move(fields), query.takeRows());
    query.close();
}

} // namespace

void LoadLegalObligationsOfKekv(common::Tdm &dm, const QString &account, const QString &kekv, data::MemTable &list)
{
    rebuildChoiceTable(dm);
    sql::Connection &connection = dm.ADOConnection2;
    // Shared by both inserts, so legal and financial rows are chosen by the same account, code and
    // OP rule.
    const QString where = QStringLiteral(" WHERE RRAX = :paRrax AND KEKV = :paKekv AND OP <> 3");
    // A legal row enters its amount twice: as Sr, which stays the full amount, and as Sf, from
    // which the financial rows are then taken.
    insertOfKekv(connection,
                 QStringLiteral(
                     "SELECT KEKV, DATEDOC AS Datedocr, NDOC, S AS Sr, SO AS SOr, S AS Sf, SO AS Sof FROM %1")
                         .arg(documentTable(kLegalTable))
                     + where,
                 account, kekv);
    // Financial rows carry zero in Sr and SOr and negated sums in Sf and SOf, so they lower what
    // is left without changing the legal amount shown.
    insertOfKekv(connection,
                 QStringLiteral(
                     "SELECT KEKV, DATEDOC AS Datedocr, NDOC, 0 AS Sr, 0 AS SOr, -S AS Sf, -SO AS Sof FROM %1")
                         .arg(documentTable(kFinancialTable))
                     + where,
                 account, kekv);
    // A legal amount of 1000 with financial ones of 300 and 200 gives SUM(SR) = 1000 + 0 + 0 =
    // 1000 and SUM(SF) = 1000 - 300 - 200 = 500.
    loadList(connection,
             QStringLiteral("SELECT DATEDOCR, NDOC, KEKV, SUM(SR), SUM(SOR), SUM(SF), SUM(SOF) FROM %1"
                            " GROUP BY KEKV, DATEDOCR, NDOC ORDER BY KEKV, DATEDOCR, NDOC")
                 .arg(choiceTable()),
             ofKekvFields(), list);
}

void LoadLegalObligations(common::Tdm &dm, const QString &account, data::MemTable &list)
{
    rebuildChoiceTable(dm);
    sql::Connection &connection = dm.ADOConnection2;

    // Grouping leaves one scratch row per number, date and code. The UPDATE below depends on that:
    // with two rows for one key it would add the financial sum to both and subtract it twice.
    sql::Query legal(&connection);
    legal.setSql(QStringLiteral("INSERT INTO %1 SELECT KEKV, DATEDOC AS Datedocr, NDOC, SUM(S) AS Sr, SUM(SO) AS SOr,"
                                " 0 AS Sf, 0 AS Sof FROM %2 WHERE RRAX = :paRrax AND OP <> 3"
                                " GROUP BY NDOC, DATEDOC, KEKV")
                     .arg(choiceTable(), documentTable(kLegalTable)));
    bindAccount(legal, account);
    legal.execute();

    sql::Query financial(&connection);
    financial.setSql(QStringLiteral("SELECT DATEDOC, NDOC, KEKV, SUM(S), SUM(SO) FROM %1"
                                    " WHERE RRAX = :paRrax AND OP <> 3 GROUP BY DATEDOC, NDOC, KEKV")
                         .arg(documentTable(kFinancialTable)));
    bindAccount(financial, account);
    financial.open();
    // Only the rows of a stored legal obligation take its financial ones.
    sql::Query add(&connection);
    // Adds to SF and SOF, which the INSERT set to 0. The coalesce turns a null sum into 0, as
    // adding null would make the whole column value null.
    add.setSql(QStringLiteral("UPDATE %1 SET SF = SF + coalesce(:S, 0), SOF = SOF + coalesce(:So, 0)"
                              " WHERE KEKV = :paKekv AND NDOC = :paNDoc AND DATEDOCR = :paDateDoc")
                   .arg(choiceTable()));
    // The types are declared once, before the loop, which then only changes the values and runs
    // the same statement for each financial group.
    add.setParameterType(u"S", sql::Query::ParameterType::Real);
    add.setParameterType(u"So", sql::Query::ParameterType::Real);
    add.setParameterType(u"paKekv", sql::Query::ParameterType::Integer);
    add.setParameterType(u"paNDoc", sql::Query::ParameterType::Text);
    add.setParameterType(u"paDateDoc", sql::Query::ParameterType::Date);
    // Values are read by position in the SELECT above: 0 date, 1 number, 2 code, 3 amount, 4
    // prepayment.
    for (financial.first(); !financial.isEof(); financial.next()) {
        add.setParameter(u"S", financial.value(3));
        add.setParameter(u"So", financial.value(4));
        add.setParameter(u"paKekv", financial.value(2));
        add.setParameter(u"paNDoc", financial.value(1));
        add.setParameter(u"paDateDoc", financial.value(0));
        add.execute();
    }
    financial.close();

    // The subtraction happens here: a legal SR of 1000 whose financial group summed to 500 has SF
    // = 500 and shows Zs = 500. A row no financial group matched keeps SF = 0 and shows its full
    // amount.
    loadList(connection,
             QStringLiteral("SELECT DATEDOCR, NDOC, KEKV, SOR, SR, SR - SF, SOR - SOF FROM %1"
                            " ORDER BY DATEDOCR, NDOC, KEKV")
                 .arg(choiceTable()),
             allFields(), list);
}

std::optional<LegalObligation> FindLegalObligation(common::Tdm &dm, const QString &account, const QString &kekv,
                                                   const QString &nDoc, const QDate &dateDoc)
{
    sql::Query query(&dm.ADOConnection2);
    query.setSql(QStringLiteral("SELECT NDOC, DATEDOC, KEKV, SO, EDRPOUK, S, POLUT, KPK, KFK, KVK, KPOL, BUDGET, NP"
                                " FROM %1 WHERE RRAX = :paRrax AND KEKV = :paKekv AND NDOC = :paNDoc"
                                " AND DATEDOC = :paDateDoc AND OP <> 3")
                     .arg(documentTable(kLegalTable)));
    bindAccount(query, account);
    bindKekv(query, kekv);
    query.setParameter(u"paNDoc", nDoc.trimmed(), sql::Query::ParameterType::Text);
    query.setParameter(u"paDateDoc", dateDoc, sql::Query::ParameterType::Date);
    query.open();
    // No match is an ordinary result, told to the caller as nullopt instead of an obligation with
    // empty fields.
    if (query.isEmpty())
        return std::nullopt;
    LegalObligation found;
    // Values are fetched by column name, so the order of the SELECT list does not matter here,
    // unlike in the two loaders.
    found.nDoc = documents::textOf(query.value(u"NDOC"));
    found.dateDoc = query.value(u"DATEDOC").toDate();
    found.kekv = documents::textOf(query.value(u"KEKV"));
    found.prepayment = documents::moneyOf(query.value(u"SO"));
    found.creditorCode = documents::textOf(query.value(u"EDRPOUK"));
    found.amount = documents::moneyOf(query.value(u"S"));
    found.creditorName = documents::textOf(query.value(u"POLUT"));
    found.kpk = documents::textOf(query.value(u"KPK"));
    found.kfk = documents::textOf(query.value(u"KFK"));
    found.kvk = documents::textOf(query.value(u"KVK"));
    found.kpol = documents::textOf(query.value(u"KPOL"));
    found.budget = documents::textOf(query.value(u"BUDGET"));
    found.np = query.value(u"NP").toLongLong();
    return found;
}

} // namespace payment_documents
