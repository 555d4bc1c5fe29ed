#pragma once

#include "estimate_change_registers/forming/certificaterow.h"

#include <QString>

#include <optional>

namespace common {
class Tdm;
}
namespace sql {
class Query;
}

namespace estimate_change_registers {

// The tables of the working year a certificate is formed from, by register.
struct CertificateTables {
    QString assignments; // SK 10
    QString credits;     // SK 20
    QString repayment;   // SK 21
    QString breakdown;   // other receipts of the assignment rows
};

// The work tables of the forming.
inline const QString kCertificateTable = QStringLiteral("ZmnriTmp.Dbf");
inline const QString kStagingTable = QStringLiteral("ZmnriTmv.Dbf");
inline const QString kCertificateTemplate = QStringLiteral("Zzminri.Dbf");

// What every step of one pass reads: the register's variant, its tables, the
// chosen certificate with the programme and function of the pass, the stage
// label a failure is reported with, and the row statement into the
// certificate table.
struct CertificatePassContext {
    common::Tdm &dm;
    bool ministry; // the finance ministry's register, else the main spending unit's
    CertificateTables tables;
    // The pass row's values with the chosen certificate's line, number, date
    // and unit: what the zero headings carry.
    CertificateIdentity pass;
    QString &stage;
    CertificateRowStatement &rows;

    // Records the label of the step about to run.
    void setStage(const char *label) const { stage = QString::fromLatin1(label); }
    // True when the table of the program folder is there.
    bool exists(const QString &table) const;
    // "(Sk = :paSk) AND (Nom = :paNom) AND (Kpk = :paKpk) AND (Kfk = :paKfk)
    // AND (Kpol = :paKpol) AND (KVK <> 0)": the pass's live rows of a table.
    static QString passRows();
    // Binds those parameters, `sk` as :paSk.
    void bindPass(sql::Query &query, int sk) const;
    // Copies the staging lines with a departmental code (and the `extra`
    // condition) into the certificate table in `order`, each captioned with
    // the name `nameColumn` of the dictionary `dictionary` whose `keyColumn`
    // equals its KEKVR, or blank.
    void copyNamedLines(const QString &dictionary, const QString &keyColumn, const QString &nameColumn,
                        const QString &extra, const QString &order) const;
    // A zero heading of the pass: its identity, the kind, SKR 10, every amount
    // 0.
    CertificateRow heading(qint64 kind, const QString &caption) const;
};

// "MAX(Budget), MAX(Srk), ... MAX(Kfk)": the identity of grouped source rows
// in CertificateIdentity's order, the date as `date` gives it.
QString identityMaxima(const QString &date = QStringLiteral("MAX(Dat)"));
// "SUM(Sutvs), SUM(S100), ... SUM(Sutvi)": the special-fund breakdown sums.
QString breakdownSums();

// The identity in columns `first` ... `first` + 10 of the query's current
// row, in CertificateIdentity's order.
CertificateIdentity identityAt(const sql::Query &query, int first);
// The line of the query's current row holding the identity (columns 0 to
// 10), KEKVR, SKR, SUTVGR, SUTVSGR and the breakdown (15 to 28), its total
// the sum of the two funds, its caption blank.
CertificateRow sumsRowAt(const sql::Query &query);
// The amount of a column; a null is 0.
data::Money amountAt(const sql::Query &query, int column);

} // namespace estimate_change_registers
