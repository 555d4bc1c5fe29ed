#pragma once

#include "common/codenames.h"
#include "common/programfolders.h"
#include "common/settings.h"
#include "platform/core/jobfolder.h"
#include "platform/data/memtable.h"
#include "platform/sql/connection.h"
#include "platform/sql/dbfdataset.h"
#include "platform/sql/query.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace common {

// The data module: the two connections, the shared queries with their SQL,
// the dictionary caches every editor and pick window reads, the working tables
// of the document windows, the DBF datasets seen by `qryTemp` under their
// aliases, and the shared values. One instance lives for the whole run; tests
// make their own on fixture folders.
//
//     Tdm dm(folders);
//     dm.ADOConnection1.open();          // NDI
//     dm.ADOConnection2.open();          // program folder
//     RefreshMem(dm.qrSelBudg, dm.dxMemR_ZPBudg);
//     dm.ReloadBudgetKpk();
class Tdm {
public:
    explicit Tdm(const ProgramFolders &folders);
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    ProgramFolders folders;
    QString IniFileName; // folders.programDir + "/VE2Vuv.ini"
    Settings settings;   // section DBConnection of the settings file
    QString OwnKpol;     // KPOL of the current budget, trimmed text

    // Shared values of the windows.
    int EditMode = 0;
    bool DataChanged = false;
    int PickConfirmed = 0;
    QString BasisText;

    sql::Connection ADOConnection1; // the NDI folder
    sql::Connection ADOConnection2; // the program folder

    // Queries of the caches filled at start-up.
    sql::Query qrSelUtrv, qrSelBNK, qrSelBudg;
    sql::Query qrSelKPK, qrBudgets, qrKpkAll;
    sql::Query qrKfk, qrKpkMb, qrTKpkMB;
    sql::Query qrKvkMbAll, qrSelKFB, qrKKDAll;
    sql::Query qrBudMF, qrSelKFK, qrSelKpkMb;
    sql::Query qrSelKEKV, qrSelRSK, qrSelTPklvkmb;
    sql::Query qrSelKVK_MB;
    // Queries of the caches filled on demand, and the dictionary writers.
    sql::Query qrSelACC, qrSelOtr, qrSelVtrv;
    sql::Query qrSelFpo, qrSelAccD, qrSelAccKr;
    sql::Query qrInACC, qrInOTR, qrUpOTR;
    sql::Query qrSelACC1;
    // Subsets of the economic codes (loaded into dxMemR_ZPK by their windows).
    sql::Query qrSelKekvA, qrSelKekvCr, qrSelKekvCrP;
    sql::Query qrSelKekvSh, qrSelKekvAPv, qrSelKekvShPv;
    sql::Query qrSelKEKVpv;

    // Caches filled at start-up, in the order of loading.
    data::MemTable dxMemR_Utrv, dxMemR_ZPB, dxMemR_ZPBudg;
    data::MemTable dxMemR_ZPP, tbBudgets, tbKpkAll;
    data::MemTable tbKFK, tbKpkMb, tbTKpkMB;
    data::MemTable tbKvkMb, dxMemR_KFB, tbKKDAll;
    data::MemTable tbBudMF, dxMemR_ZPF, dxMemR_ZppMb;
    data::MemTable dxMemR_ZPK, dxMemR_SK;
    // Caches filled on demand.
    data::MemTable dxMemR_ACC, dxMemR_OTR, dxMemR_Vtrv;
    data::MemTable dxMemR_FPO, dxMemAccD, dxMemAccKr;
    data::MemTable dxMemKvkMB, dxMemR_DF, dxMemNDov;
    // Working tables of the document windows, each with its design-time
    // fields; those whose grids number their rows ("№ з/п") begin with an
    // Integer field RecId, which their owners fill. The caches keep no RecId
    // field: their rows are keyed by MemTable::recId(). dxMemR_DR and
    // dxMemR_OR end with the hidden Integer field RecNo, the record number of
    // the row in Vdd.dbf and Order.dbf.
    data::MemTable dxMemR_ZU, dxMemR_ZF, dxMemR_ZP;
    data::MemTable dxMemR_DR, dxMemR_OR, dxMemZvdb_gg;
    data::MemTable dxMemRvdb_gg, dxMemZminv_gg, dxMemDvdrv_gg;
    data::MemTable dxMemDvdmv_gg, dxMemPvdb_gg, dxMemZmPv_gg;

    // DBF datasets for temporary tables, and the queries that see them under
    // the aliases tbSrc, tbDst, tbNdi, tbKs, tbFp and tbKEKV (a connection on
    // the program folder, opened by the start-up with the other two).
    sql::DbfDataset tblTmpSource, tblTmpDest, tblTmpNDI;
    sql::DbfDataset tblZvDB, tblFPO, tblKEKV;
    sql::DbfDataset tblKKD;
    sql::Connection datasetConnection;
    sql::Query qryTemp, qryTemp1;

    // Pictures of the windows' buttons and grids: 0 add, 2 removed row, 3 select
    // (a marked row), 14 exit, 19 help.
    QList<QIcon> ilFormButtons;

    // Loads dxMemR_ZPP with the programme codes of the current budget's
    // departmental code (Kpk div 10 000 = Kvk), ordered by Kpk. A failure shows
    // the missing-file message and leaves the cache as it was.
    void ReloadBudgetKpk();

    // The caches the name look-ups read.
    NameCaches nameCaches() const;

    // Gives back to the system what the tables of a window that closed held
    // once no open window reads them: the memory of the rows the working
    // tables dropped (kept for their next loads) and the maps of the files of
    // the three connections (a statement reading one keeps its map until it
    // ends). A window that loaded its tables calls it as it closes.
    void releaseUnusedMemory();

    // Where the work file `name` of a step kept in the job folder
    // (common::workSteps()) is: in this run's own folder inside the program
    // folder, made at its first use and gone with the run. The statements of
    // ADOConnection2 and of datasetConnection find such a table there. Throws
    // qz::Error when the folder cannot be made, or for a name no step lists.
    QString workPath(const QString &name);

private:
    QString jobFolderOf(const QString &table);

    qz::JobFolder m_jobFolder;
};

} // namespace common
