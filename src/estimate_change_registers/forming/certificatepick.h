#pragma once

#include "estimate_change_registers/core/certificatepasses.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace sql {
class Query;
}

namespace estimate_change_registers {

// A certificate line of a pick list; the date as ISO text.
struct CertificateLine {
    QVariant nr;
    QString nom;
    QVariant dat;
    QVariant sk;
};

// Runs the query `list` (NR, NOM, DAT, SK), lists its rows and gives the row
// chosen; nothing when the list was closed otherwise or a row without a
// number was chosen. dm.PickConfirmed is 0 until the pick confirms. Throws
// when the list cannot be read.
std::optional<CertificateLine> pickCertificate(common::Tdm &dm, sql::Query &list, const CertificatePicker &pick);

// Picks a certificate from the list of the change table's certificates with
// row code `sk1` or `sk2` (ChangeRegister::openNDov) and forms it through
// `form`. dm.PickConfirmed is 0 until the pick confirms; a failure to read or
// to form is told as the load failure. True when a certificate was formed.
bool pickAndForm(ChangeRegister &reg, int sk1, int sk2, const CertificatePicker &pick,
                 const std::function<void(const CertificateLine &)> &form);

// The live rows of the certificate of `line` in a change table (:paSk,
// :paNom), and the parameters of that condition with the NR, NOM and DAT
// the register's rows carry.
struct CertificateRows {
    QString condition;
    QVariantMap parameters;
};
CertificateRows certificateRows(const CertificateLine &line);

} // namespace estimate_change_registers
