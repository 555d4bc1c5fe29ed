/*
 * Answers the questions the obligation editors ask of stored documents: how much of an obligation
 * is left, whether an amount fits into that, and which NP a legal obligation has. Each remainder
 * is the difference of two sums read through one helper with the same parameters, first what was
 * granted, then what was used. The tables are only read, and the figures are taken afresh on each
 * call.
 */
#include "payment_documents/editors/obligationlookups.h"

#include "payment_documents/core/documenttables.h"

#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace payment_documents {

namespace {

using Texts = std::initializer_list<std::pair<const char16_t *, QString>>;

// The first column of the single row of `select`: a null sum is 0.
data::Money sumOf(sql::Connection &folder, const QString &select, const QString &kekv, Texts texts)
{
    // Each statement passed in must use :paKekv and the names listed in `texts`, since the same
    // set is bound whichever table is summed.
    sql::Query query(&folder);
    query.setSql(select);
    query.setParameter(u"paKekv", kekv.trimmed().toLongLong(), sql::Query::ParameterType::Integer);
    for (const auto &[name, value] : texts) {
        query.setParameter(name, value, sql::Query::ParameterType::Text);
    }
    query.open();
    // A SUM without GROUP BY returns one row even when nothing matched, so the value can be read
    // without testing for an empty result; it is then null.
    const QVariant sum = query.value(0);
    query.close();
    return sum.isNull() ? data::Money() : data::Money::fromDouble(sum.toDouble());
}

QString lookupTable(const char *fileName)
{
    return sql::quoteTableName(QLatin1String(fileName));
}

} // namespace

bool RemainderCovers(const data::Money &remainder, const data::Money &countedBack, const data::Money &amount)
{
    // The extra 100 units let a strict comparison accept an exact fit. With remainder 0, 500
    // counted back and an amount of 500 the left side is 100 units, above zero; an amount 100
    // units larger brings it to zero and is refused.
    return remainder + countedBack - amount + data::Money::fromUnits(100) > data::Money();
}

data::Money LegalObligationRemainder(sql::Connection &folder, const QString &account, const QString &kekv,
                                     const QString &nDoc)
{
    // One text serves both tables, which share these column names. The date is not compared, so
    // rows with the same number and code are summed across dates.
    const QString select = QStringLiteral("SELECT SUM(S) FROM %1 WHERE RRAX = :paRrax AND KEKV = :paKekv"
                                          " AND NDOC = :paNDoc AND OP <> 3");
    const Texts texts = {{u"paRrax", account}, {u"paNDoc", nDoc.trimmed()}};
    return sumOf(folder, select.arg(lookupTable(kLegalTable)), kekv, texts)
        - sumOf(folder, select.arg(lookupTable(kFinancialTable)), kekv, texts);
}

data::Money FinancialObligationRemainder(sql::Connection &folder, const QString &account, const QString &kekv,
                                         const QString &nDocF, const QString &nlsk)
{
    // One set of values serves both sums, but :paRrax is compared with RRAX for the obligations
    // and with NLSA for the instructions.
    const Texts texts = {{u"paRrax", account}, {u"paNdoc", nDocF.trimmed()}, {u"paNlsk", nlsk}};
    const data::Money granted =
        sumOf(folder,
              QStringLiteral("SELECT SUM(S) FROM %1 WHERE RRAX = :paRrax AND KEKV = :paKekv AND NDOCF = :paNdoc"
                             " AND NLSK = :paNlsk AND OP <> 3")
                  .arg(lookupTable(kFinancialTable)),
              kekv, texts);
    // One instruction can pay under several codes, so each part counts only if its own code
    // matches. For 2210, a row with KEKV 2210, S 100, S1 50, KEKV1 2210, S2 30 and KEKV2 2240, S3
    // 20 adds 100 + 50 + 30 = 180. The inner coalesce keeps one null part from making the whole
    // row null and dropping it from the SUM.
    const data::Money paid =
        sumOf(folder,
              QStringLiteral("SELECT SUM(CASE WHEN KEKV = :paKekv THEN coalesce(S, 0) + coalesce(S1, 0) ELSE 0 END"
                             " + CASE WHEN KEKV1 = :paKekv THEN coalesce(S2, 0) ELSE 0 END"
                             " + CASE WHEN KEKV2 = :paKekv THEN coalesce(S3, 0) ELSE 0 END"
                             " + CASE WHEN KEKV3 = :paKekv THEN coalesce(S4, 0) ELSE 0 END)"
                             " FROM %1 WHERE NLSA = :paRrax AND trim(NDOC) = :paNdoc AND NLSK = :paNlsk AND OP <> 3")
                  .arg(lookupTable(kInstructionTable)),
              kekv, texts);
    return granted - paid;
}

std::optional<qint64> LegalObligationNp(sql::Connection &folder, const QString &account, const QString &kekv,
                                        const QString &nDoc)
{
    sql::Query query(&folder, QStringLiteral("qrSelUrzb"));
    query.setSql(QStringLiteral("SELECT NP, DATER FROM %1 WHERE RRAX = :paRrax AND KEKV = :paKekv AND NDOC = :paNDoc"
                                " AND OP <> 3")
                     .arg(lookupTable(kLegalTable)));
    query.setParameter(u"paRrax", account, sql::Query::ParameterType::Text);
    query.setParameter(u"paKekv", kekv.trimmed().toLongLong(), sql::Query::ParameterType::Integer);
    query.setParameter(u"paNDoc", nDoc.trimmed(), sql::Query::ParameterType::Text);
    query.open();
    std::optional<qint64> np;
    // nullopt means no such obligation; a row whose NP is null still gives 0.
    if (!query.isEmpty())
        np = query.value(0).toLongLong();
    query.close();
    return np;
}

} // namespace payment_documents
