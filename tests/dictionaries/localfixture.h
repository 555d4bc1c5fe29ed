#pragma once

#include "support/tempfolder.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace dictionarytests {

// A program folder for the local-budget dictionaries and the small picks:
// NDI holds Budget.dbf (a city budget of department 7, the state budget of
// department 350), Pklvid.dbf (3501010 of department 350 and 3601010 of
// 360), PklvidMb.dbf (programme 210150), TPklvkmb.dbf (typical
// programmes 150 and 160), Kvk_mb.dbf (department 7) and Klbud_mf.dbf
// (budgets of regions 07 and 26); the program folder holds Fpo.dbf (units
// 350300, 350100 and 350200 of office 26, 350400 of office 5 and one of
// office 26 without a KPOL). The data module is over it, its connections
// open, and its caches of those tables loaded: the network with office 26's
// units, the city budget current.
class LocalFolder {
public:
    LocalFolder();
    ~LocalFolder();

    common::Tdm &dm() { return *m_dm; }
    // The rows of the NDI table by the statement.
    QVariant scalar(const QString &statement);

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

// The value of `field` on each row of `table`, in the order shown.
QStringList columnOf(const data::MemTable &table, const QString &field);

} // namespace dictionarytests
