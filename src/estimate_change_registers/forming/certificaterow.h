#pragma once

#include "platform/data/money.h"
#include "platform/sql/query.h"

#include <QDate>
#include <QString>

#include <array>

namespace common {
class Tdm;
}

namespace estimate_change_registers {

// The columns that name whose line a certificate line is: budget, level,
// certificate line, number and date, departmental code, spending unit,
// offices, programme and function.
struct CertificateIdentity {
    QString budget;
    qint64 srk = 0;
    qint64 nr = 0;
    QString nom;
    QDate dat;
    qint64 kvk = 0;
    qint64 kpol = 0;
    qint64 utrv = 0;
    qint64 vtrv = 0;
    qint64 kpk = 0;
    qint64 kfk = 0;
};

// The amount columns of a certificate line, in the table's order.
enum CertificateAmount {
    kSutvg,
    kSutvsg,
    kSutvtg,
    kSutvs,
    kS100,
    kS101,
    kS102,
    kS103,
    kS104,
    kSutvd,
    kS200,
    kS201,
    kS202,
    kS203,
    kS204,
    kS205,
    kSutvi,
    kAmountCount
};
// The first of the special-fund breakdown columns (SUTVS ... SUTVI).
constexpr int kBreakdown = kSutvs;

// One line of the official form as "ZmnriTmp.Dbf" holds it (template
// "Zzminri.Dbf"): the identity, KEKVR (the line's kind or its code), SKR, the
// amounts and the caption NKEKVR, written as given.
struct CertificateRow {
    CertificateIdentity id;
    qint64 kekv = 0;
    qint64 sk = 0;
    std::array<data::Money, kAmountCount> amounts{};
    QString caption;
};

// The row statement qrInZminri: inserts a whole line into a table of the
// certificate's layout, every column bound from the line it is given, so
// that nothing of an earlier line is carried into the next.
class CertificateRowStatement {
public:
    CertificateRowStatement(common::Tdm &dm, const QString &table);
    void write(const CertificateRow &row);

private:
    sql::Query m_query;
};

// The names of the certificate layout's 30 columns before the caption, for
// statements that copy lines between its tables.
QString certificateColumns(const QString &alias);

} // namespace estimate_change_registers
