#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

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

// The list a forming lets the user choose its certificate in: the NOM of
// the chosen row, the list left on it, with dm.PickConfirmed set;
// dictionaries::PickNDov in the program, a script in tests.
using CertificatePick = std::function<QString(common::Tdm &, data::MemTable &)>;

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
std::optional<CertificateLine> pickCertificate(common::Tdm &dm, sql::Query &list, const CertificatePick &pick);

} // namespace estimate_change_registers
