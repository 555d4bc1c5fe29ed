#pragma once

#include "estimate_change_registers/core/certificatepasses.h"

#include <QString>
#include <QVariant>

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

} // namespace estimate_change_registers
