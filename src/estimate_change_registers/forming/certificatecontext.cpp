/*
 * Builds the SQL fragments, bindings and row conversions that the steps of one certificate pass
 * share. Source rows are filtered by passRows with the values of bindPass, summed through
 * identityMaxima and breakdownSums, and read back by sumsRowAt. The link between them is the
 * column position alone, so the built SELECT and its reader have to change together.
 * copyNamedLines works inside the database, moving lines from the staging table to the certificate
 * table.
 */
#include "estimate_change_registers/forming/certificatecontext.h"

#include "common/tdm.h"
#include "platform/core/filenames.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QFileInfo>

namespace estimate_change_registers {

bool CertificatePassContext::exists(const QString &table) const
{
    return QFileInfo::exists(qz::resolvePath(dm.folders.programDir, table));
}

// A query using this text needs bindPass before it runs; a parameter added here needs its binding
// there.
QString CertificatePassContext::passRows()
{
    return QStringLiteral("(Sk = :paSk) AND (Nom = :paNom) AND (Kpk = :paKpk) AND (Kfk = :paKfk) AND "
                          "(Kpol = :paKpol) AND (KVK <> 0)");
}

void CertificatePassContext::bindPass(sql::Query &query, int sk) const
{
    query.setParameter(u"paSk", sk, sql::Query::ParameterType::Integer);
    // Bound trimmed, so blanks around the chosen number take no part in the comparison.
    query.setParameter(u"paNom", pass.nom.trimmed(), sql::Query::ParameterType::Text);
    query.setParameter(u"paKpk", pass.kpk, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKfk", pass.kfk, sql::Query::ParameterType::Integer);
    query.setParameter(u"paKpol", pass.kpol, sql::Query::ParameterType::Integer);
}

void CertificatePassContext::copyNamedLines(const QString &dictionary, const QString &keyColumn,
                                            const QString &nameColumn, const QString &extra, const QString &order) const
{
    sql::Query copy(&dm.ADOConnection2, QStringLiteral("qrZminrTmV"));
    // The INSERT names no columns, so the SELECT has to follow the table's layout: the 30 columns
    // of certificateColumns, then the caption. max() reduces a key found several times in the
    // dictionary to one name and gives null for a missing key, which ifnull turns into the blank
    // caption.
    copy.setSql(QStringLiteral("INSERT INTO %1\nSELECT %2,\n"
                               " ifnull((SELECT max(d.%3) FROM %4 d WHERE d.%5 = zr.KEKVR), '')\n"
                               "FROM %6 zr WHERE (zr.KVKR <> 0)%7\nORDER BY %8")
                    .arg(sql::quoteTableName(kCertificateTable), certificateColumns(QStringLiteral("zr")), nameColumn,
                         sql::quoteTableName(dictionary), keyColumn, sql::quoteTableName(kStagingTable),
                         extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra, order));
    copy.execute();
}

CertificateRow CertificatePassContext::heading(qint64 kind, const QString &caption) const
{
    CertificateRow row;
    row.id = pass;
    row.kekv = kind;
    row.sk = 10;
    row.caption = caption;
    return row;
}

// MAX lets these columns stand beside sums: a value shared by all summed rows comes through
// unchanged, and where rows differ the greatest is taken.
QString identityMaxima(const QString &date)
{
    return QStringLiteral("MAX(Budget), MAX(Srk), MAX(Nr), MAX(Nom), ") + date
        + QStringLiteral(", MAX(Kvk), MAX(Kpol), MAX(Utrv), MAX(Vtrv), MAX(Kpk), MAX(Kfk)");
}

QString breakdownSums()
{
    return QStringLiteral("SUM(Sutvs), SUM(S100), SUM(S101), SUM(S102), SUM(S103), SUM(S104), SUM(Sutvd), "
                          "SUM(S200), SUM(S201), SUM(S202), SUM(S203), SUM(S204), SUM(S205), SUM(Sutvi)");
}

CertificateIdentity identityAt(const sql::Query &query, int first)
{
    CertificateIdentity id;
    id.budget = query.value(first).toString();
    id.srk = query.value(first + 1).toLongLong();
    id.nr = query.value(first + 2).toLongLong();
    id.nom = query.value(first + 3).toString();
    // The date is read as ISO text; other text gives an invalid QDate.
    id.dat = QDate::fromString(query.value(first + 4).toString(), Qt::ISODate);
    id.kvk = query.value(first + 5).toLongLong();
    id.kpol = query.value(first + 6).toLongLong();
    id.utrv = query.value(first + 7).toLongLong();
    id.vtrv = query.value(first + 8).toLongLong();
    id.kpk = query.value(first + 9).toLongLong();
    id.kfk = query.value(first + 10).toLongLong();
    return id;
}

CertificateRow sumsRowAt(const sql::Query &query)
{
    CertificateRow row;
    row.id = identityAt(query, 0);
    row.kekv = query.value(11).toLongLong();
    row.sk = query.value(12).toLongLong();
    row.amounts[kSutvg] = amountAt(query, 13);
    row.amounts[kSutvsg] = amountAt(query, 14);
    // Computed here, as the query has no column for it: funds of 100 and 25 give 125.
    row.amounts[kSutvtg] = row.amounts[kSutvg] + row.amounts[kSutvsg];
    // The enum runs in the order of the query's columns: kSutvs (3) reads column 15, kSutvi (16)
    // reads column 28.
    for (int column = kBreakdown; column < kAmountCount; ++column)
        row.amounts[std::size_t(column)] = amountAt(query, 15 + column - kBreakdown);
    return row;
}

data::Money amountAt(const sql::Query &query, int column)
{
    const QVariant value = query.value(column);
    // SUM over nothing but nulls is null, so this case does occur with summed columns.
    return value.isNull() ? data::Money() : data::Money::fromDouble(value.toDouble());
}

} // namespace estimate_change_registers
