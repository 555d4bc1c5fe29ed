#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

namespace sql {
class Connection;
}

namespace estimate_change_registers {

struct GroupKey;
struct GroupKeyPlan;

// The register work table "ZminrTmp.Dbf" the register prints read.
inline const QString kRegisterTable = QStringLiteral("ZminrTmp.Dbf");
// Its empty template in the program folder.
inline const QString kRegisterTemplate = QStringLiteral("Zzminr.Dbf");

// A register work table: its name and the sums of the change rows it
// carries, each in the column of its name with a trailing R after the
// identity columns (BUDGETR .. SKR).
struct RegisterTable {
    QString name;
    std::vector<const char *> amounts;
};
// ZminrTmp, the annual sums of the estimate, and "ZminmTmp.Dbf", the year
// and month sums of the monthly plan (SUTVR, SUTV1 .. SUTV12).
const RegisterTable &annualRegister();
const RegisterTable &planRegister();

// What a total row of the register carries besides its codes and sums.
enum class TotalIdentity {
    // Level 1, no unit, office -2 and district 0, so that it sorts before
    // every unit's rows; the largest budget, department and row code.
    Consolidated,
    // The largest value of each identifying field of the rows it sums.
    Individual,
};

// The statements that fill the register work table from the rows of one
// certificate: `source` is the quoted table, `certificate` the condition
// that takes the certificate's rows (with its parameters). Total rows carry
// :Nr, :Nom and :Dat of the chosen certificate line; a total whose rows are
// none writes no row. The rows go to `table`, ZminrTmp unless told.
//
//     RegisterRows rows(dm.ADOConnection2, "\"ZminrTm.Dbf\"", "Nom = :paNom", parameters,
//                       TotalIdentity::Consolidated);
//     rows.groupTotals(keys, plan);
//     rows.programmeTotals();
class RegisterRows {
public:
    RegisterRows(sql::Connection &connection, QString source, QString certificate, QVariantMap parameters,
                 TotalIdentity identity, const RegisterTable &table = annualRegister());

    // qrSumRz, a total a key in the keys' order: the rows whose programme
    // code matches the key's pattern (groupPattern()) and whose functional
    // code is in the key's block of ten thousand.
    void groupTotals(const std::vector<GroupKey> &keys, const GroupKeyPlan &plan);
    // qrSumRZMb: every row, with KPKR and KFKR 0.
    void grandTotal();
    // qrSumRZKpk, qrSumRZKekv: by KPK, KFK, and by KPK, KFK, KEKV.
    void programmeTotals();
    void codeTotals();
    // qrInsRZE: every row itself, with its own NR, NOM and DAT or those of
    // the chosen line.
    enum class Line { Own, Chosen };
    void changeRows(Line line = Line::Own);

private:
    // With `keys` (a VALUES list of KeyNo, KeyKpk, KeyKfk, KeyPattern) each
    // row is joined with every key.
    void insertTotal(const char *name, const QString &codes, const QString &where, const QString &groupBy,
                     const QVariantMap &more = {}, const QString &keys = {});

    sql::Connection *m_connection;
    QString m_source;
    QString m_certificate;
    QVariantMap m_parameters;
    TotalIdentity m_identity;
    const RegisterTable *m_table;
};

} // namespace estimate_change_registers
