#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace sql {
class Query;
}

namespace estimate_change_registers {

class ChangeRegister;

// The certificate chosen in the pick list: one certificate of one spending
// unit.
struct ChosenCertificate {
    int nr = 0;
    QString nom;
    QDate dat;
    int sk = 0;
    int kpol = 0;
};

// One programme and function of the chosen certificate; its identity values
// are the largest over the certificate's live rows (KVK <> 0) of that KPK and
// KFK.
struct CertificatePass {
    QString budget;
    int srk = 0;
    int kvk = 0;
    int utrv = 0;
    int vtrv = 0;
    int kpk = 0;
    int kfk = 0;
};

// Shows the certificates and leaves the table on the chosen row, as
// dictionaries::PickNDovKpol does; dm.PickConfirmed tells whether one was.
using CertificatePicker = std::function<QString(common::Tdm &, data::MemTable &)>;

// What a print of the registers says when it finds nothing to print.
inline const QString kNothingToPrint = QStringLiteral("Інформація відсутня !");

// Runs `list`, puts its rows into `rows` and shows them through `pick`; true
// when the user confirmed a row, `rows` left on it. An empty list is not
// shown: kNothingToPrint is said instead. dm.PickConfirmed is reset first.
// Throws when the list cannot be read.
bool pickListRow(common::Tdm &dm, sql::Query &list, data::MemTable &rows, const CertificatePicker &pick);

// The certificates of one spending unit with row code `sk` in `table` (a
// change table of the working year), shown by `pick`. Empty when the user
// closes the list without a choice; dm.PickConfirmed is reset first. Throws
// sql::SqlError when the table cannot be read.
//
//     const auto chosen = pickCertificate(reg, reg.yearTable(0), 10);
//     if (!chosen)
//         return; // cancelled: nothing to tell
std::optional<ChosenCertificate> pickCertificate(ChangeRegister &reg, const QString &table, int sk);
std::optional<ChosenCertificate> pickCertificate(ChangeRegister &reg, const QString &table, int sk,
                                                 const CertificatePicker &pick);

// Picks a certificate with row code `sk` in the register's change table of
// the general fund (pickCertificate) and forms it through `form`. The gauge
// is hidden after; a failure to read or to form is told as the load failure.
// True when a certificate was formed.
bool formPickedCertificate(ChangeRegister &reg, int sk, const CertificatePicker &pick,
                           const std::function<void(const ChosenCertificate &)> &form);

// The passes of the chosen certificate in `table`: one per distinct (KPK,
// KFK) of its live rows with row code `sk`, its NOM and its KPOL, in
// ascending KPK and KFK. Rows that differ only in budget, level,
// departmental code or offices make one pass, not one each. Throws
// sql::SqlError when the table cannot be read.
std::vector<CertificatePass> certificatePasses(ChangeRegister &reg, const QString &table, int sk,
                                               const ChosenCertificate &chosen);

// The progress text of a pass: "КФК: <kfk>. <what>" when the budget's kind
// names its programmes by function ("ТКВМБ"), else "КПК: <kpk>. <what>".
QString passGaugeText(const common::Tdm &dm, const CertificatePass &pass, const QString &what);

} // namespace estimate_change_registers
