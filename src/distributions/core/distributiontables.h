#pragma once

#include "platform/core/error.h"

#include <QStringList>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace distributions {

// The tables of the register, in the program folder: the empty template, the
// working table of the open distribution (which one program has at a time,
// workingtable.h) and the archive of the saved ones. Every file is found
// without regard to case.
inline constexpr char kTemplateFile[] = "Zvdd.Dbf";
inline constexpr char kWorkingFile[] = "Vdd.dbf";
inline constexpr char kArchiveFile[] = "VddArh.dbf";

// A save refused because its number belongs to another saved distribution.
class ArchivedNumberError : public qz::Error {
public:
    using qz::Error::Error;
};

// The fields of a distribution row, in the order the row insert names them.
// Rows go from one table to another by these names, so the tables may order
// their fields differently.
const QStringList &distributionFields();

// Replaces the rows of dm.dxMemR_DR by those of the working table, keeping its
// fields: RecId numbers them 1, 2, 3... and RecNo holds each one's record
// number. Throws sql::SqlError naming the file when it cannot be read; the
// table keeps its rows then.
void loadWorkingRows(common::Tdm &dm);

// The saved distributions, the latest date first: Nrgl, Dagl and the sum S0
// of their rows. Throws sql::SqlError naming the archive when it cannot be read.
void loadDistributionList(common::Tdm &dm, data::MemTable &list);

// The number a new distribution proposes: the archive's largest plus one, 1
// for an empty archive.
qint64 nextDistributionNumber(common::Tdm &dm);

// Puts the active rows (Kvkd 0) of the archived distribution into the working
// table, which the caller has taken (WorkingTable::take).
void copyArchivedRows(common::Tdm &dm, qint64 number);

// True when the archive holds rows of the number.
bool isArchived(common::Tdm &dm, qint64 number);

// Removes the archived rows of the number.
void deleteDistribution(common::Tdm &dm, qint64 number);

// Stores the working table's rows in the archive in place of the rows of
// `edited`, the number the distribution had when its edit began (0 for a new
// one), as one change of the archive: whatever fails leaves the archive byte
// for byte as it was. Throws ArchivedNumberError, writing nothing, when
// `number` is archived and is not `edited`: a saved distribution is never
// overwritten by another.
void archiveWorkingRows(common::Tdm &dm, qint64 edited, qint64 number);

namespace testhooks {
// Called by archiveWorkingRows between removing the rows it replaces and
// inserting the new ones; lets tests fail a save there.
extern void (*afterArchivedRowsRemoved)();
} // namespace testhooks

} // namespace distributions
