#pragma once

#include <QString>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimates {

// True when the program folder holds a file of the name (in any case).
bool programFileExists(const common::Tdm &dm, const QString &name);

// The captions of the schedule and the estimate tab for the kind.
QString scheduleCaption(int kind);
QString estimateCaption(int kind);

// The schedule table of the kind and the working year (read only, may be
// missing).
QString scheduleTableName(const common::Tdm &dm, int kind);
// The estimate table of the kind and the working year ("Zvdb_26.dbf").
QString estimateTableName(const common::Tdm &dm, int kind);

// What choosing a kind does: the estimate table of the kind is copied from
// "Zzdb.Dbf" when missing, and for kind 1 in individual mode the other
// receipts table Zvdbf_ from "Zzdbf.Dbf" (qz::copyFileReplacing: a failed
// copy leaves no table and throws qz::Error naming it); for kinds 2 and 3
// dm.dxMemR_ZPK takes the credit codes (RefreshMem); both working tables
// are closed.
void chooseKind(common::Tdm &dm, int kind);

// The load: the schedule of the kind, when its table exists, into
// dm.dxMemRvdb_gg, then the estimate table into dm.dxMemZvdb_gg, each with
// its line in the progress window and read by RefreshMem (which tells a
// table it cannot read and goes on). Each working row carries its running
// number in RecId and the estimate rows their record number (RecNo). The
// progress window is hidden whatever happens.
void loadEstimateTables(common::Tdm &dm, int kind, common::GaugeService &gauge);

} // namespace estimates
