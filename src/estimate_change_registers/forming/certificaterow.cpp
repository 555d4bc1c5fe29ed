/*
 * Defines the column order of a certificate line and writes lines in it. The two name arrays are
 * the single source of that order: rowFields builds the typed INSERT from them, write supplies
 * values by the same index, and certificateColumns lists the same names for statements copying
 * between tables. A column added or moved has to change in the arrays, in the structures of the
 * header and in write together.
 */
#include "estimate_change_registers/forming/certificaterow.h"

#include "common/tdm.h"
#include "platform/sql/rowstatement.h"

#include <QStringList>

namespace estimate_change_registers {

namespace {

const char *const kIdentityColumns[] = {"BUDGETR", "SRKR",  "NRR",   "NOMR", "DATR", "KVKR",
                                        "KPOLR",   "UTRVR", "VTRVR", "KPKR", "KFKR"};
// Has to follow the CertificateAmount enum item by item; the assertion below checks the count, not
// the order.
const char *const kAmountColumns[] = {"SUTVGR", "SUTVSGR", "SUTVTGR", "SUTVSR", "S100R", "S101R",
                                      "S102R",  "S103R",   "S104R",   "SUTVDR", "S200R", "S201R",
                                      "S202R",  "S203R",   "S204R",   "S205R",  "SUTVIR"};
static_assert(std::size(kAmountColumns) == kAmountCount);

// The 31 columns in order; the caption is written as the caller converted it.
const sql::RowFields &rowFields()
{
    // Built on the first call and then shared, so the INSERT text and each later binding use the
    // same list.
    static const sql::RowFields fields = [] {
        sql::RowFields list;
        for (const char *column : kIdentityColumns) {
            const QString name = QLatin1String(column);
            // Two identity columns are text and one is a date; the others are bound as integers.
            if (name == u"BUDGETR" || name == u"NOMR")
                list.push_back(sql::RowField::text(name));
            else if (name == u"DATR")
                list.push_back(sql::RowField::date(name));
            else
                list.push_back(sql::RowField::integer(name));
        }
        list.push_back(sql::RowField::integer(u"KEKVR"));
        list.push_back(sql::RowField::integer(u"SKR"));
        for (const char *column : kAmountColumns)
            list.push_back(sql::RowField::amount(QString::fromLatin1(column)));
        list.push_back(sql::RowField::text(u"NKEKVR"));
        return list;
    }();
    return fields;
}

} // namespace

CertificateRowStatement::CertificateRowStatement(common::Tdm &dm, const QString &table)
    : m_query(&dm.ADOConnection2, QStringLiteral("qrInZminri"))
{
    m_query.setSql(sql::insertSql(table, rowFields()));
}

void CertificateRowStatement::write(const CertificateRow &row)
{
    const CertificateIdentity &id = row.id;
    // In the order of kIdentityColumns.
    const QVariant identityValues[] = {id.budget, id.srk,  id.nr,   id.nom, id.dat, id.kvk,
                                       id.kpol,   id.utrv, id.vtrv, id.kpk, id.kfk};
    constexpr size_t identity = std::size(kIdentityColumns);
    static_assert(std::size(identityValues) == identity);
    // With 11 identity columns the indexes are: 0 to 10 identity, 11 KEKVR, 12 SKR, 13 to 29 the
    // 17 amounts, 30 the caption. Index 13 thus reads amounts[0].
    sql::bind(m_query, rowFields(), [&](size_t index) -> QVariant {
        if (index < identity)
            return identityValues[index];
        if (index == identity)
            return row.kekv;
        if (index == identity + 1)
            return row.sk;
        if (index < identity + 2 + kAmountCount)
            return QVariant::fromValue(row.amounts[index - identity - 2]);
        return row.caption;
    });
    m_query.execute();
}

// Each name is prefixed with the alias, as in "zr.BUDGETR, zr.SRKR". The caption is left out so
// that a copying statement can supply its own as the last column.
QString certificateColumns(const QString &alias)
{
    QStringList columns;
    for (const char *column : kIdentityColumns)
        columns << alias + u'.' + QLatin1String(column);
    columns << alias + QStringLiteral(".KEKVR") << alias + QStringLiteral(".SKR");
    for (const char *column : kAmountColumns)
        columns << alias + u'.' + QLatin1String(column);
    return columns.join(QStringLiteral(", "));
}

} // namespace estimate_change_registers
