#pragma once

#include "documentwindows/yeartableregister.h"

#include "common/documents/workingrow.h"
#include "platform/sql/query.h"

#include <QString>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace estimate_change_registers {

struct ChangeProfile;

// The open change register as its editors, formings and prints see it: the
// profile of the window (the ministry's or the main spending unit's), the
// kind of schedule chosen in cxNrgl, the mode it last opened an editor with,
// the year tables of the kind and the certificate pick lists' statements. No
// widgets: the register window owns one and sets its kind. Its rows are the
// change table of the kind and the loaded dm.dxMemZminv_gg, which the change
// line editors fill and save through it (documentwindows::saveYearTableRow).
//
//     ChangeRegister reg(dm, gauge, ministryProfile());
//     reg.setKind(2);                               // Zmink_26.dbf in 2026
//     sql::Query &list = reg.openNDov(20, 22);      // for PickNDov
class ChangeRegister : public documentwindows::YearTableRegister {
public:
    ChangeRegister(common::Tdm &dm, common::GaugeService &gauge, const ChangeProfile &profile);
    ChangeRegister(const ChangeRegister &) = delete;
    ChangeRegister &operator=(const ChangeRegister &) = delete;

    common::Tdm &dm() const override { return *m_dm; }
    QString yearTableName() const override { return changeTable(); }
    data::MemTable &workingTable() const override;
    // changeKeyFields: the certificate is in the key.
    common::KeyFields keyFields() const override;
    common::GaugeService &gauge() const { return *m_gauge; }
    const ChangeProfile &profile() const { return *m_profile; }

    // 1 assignments, 2 credits granted, 3 credit repayment.
    int kind() const { return m_kind; }
    // Points the year tables and the statements at the kind's tables.
    void setKind(int kind);

    // The mode the register last opened an editor with (also in dm.EditMode).
    int editMode = 0;

    // The change row of dm.dxMemZminv_gg into the change table of the kind
    // (changesaves.h): in the profile's insert mode a new row, in its update
    // mode the row that had `oldKey` before the edit (the record number is
    // not needed: one row per key); in any other mode nothing. A new row
    // tells "Запис внесено в базу змін кошторисів !".
    bool addsRow(int editMode) const override;
    void writeRow(int editMode, const common::YearRowKey &oldKey, qint64 recordNumber) override;
    QString storedText(int editMode) const override;

    // The saves the editors call once they have filled and posted the current
    // row of the loaded table. Each writes the row (changesaves.h), shows
    // nothing and throws whatever fails or is refused, with the file as it was.
    //
    // The notice line of dm.dxMemDvdrv_gg (dm.dxMemDvdmv_gg) into the annual
    // (monthly) notice table of the kind; nothing in the main spending unit's
    // register, which keeps no notices.
    void acSaveDRExecute();
    void acSaveDMExecute();

    // The editors' save door (documents::saveWorkingRow) over those: the
    // editor gives the loaded table, its checks, texts and fill, the register
    // the table, the write and the file; a new notice shows "Запис внесено в
    // базу довідок про зміни розпису !". A refusal or a failure is shown and
    // leaves the loaded table as it was. True when the row was written.
    bool saveAnnualNotice(documents::WorkingRowSave save);
    bool saveMonthlyNotice(documents::WorkingRowSave save);

    // The year tables of the kind and the working year ("Zminv_26.dbf").
    QString changeTable() const;
    // The change table of another kind (1 to 3), which the certificates read
    // whatever kind the register shows.
    QString changeTable(int kind) const;
    QString annualNoticeTable() const;  // ministry only
    QString monthlyNoticeTable() const; // ministry only
    // The other receipts of the changes (kind 1 in individual mode).
    QString otherReceiptsTable() const;

    // The certificates of the change table for the pick lists, opened for two
    // row codes: distinct NR, NOM, DAT, SK (qrSelNDov, for PickNDov), and the
    // same with KPOL and the unit's name Npor of "Fpo.dbf" by KPOL and UTRV
    // (qrSelNdKpol, for PickNDovKpol; of `table` when given, else of the
    // kind's change table). Each throws sql::SqlError when a table cannot be
    // read.
    sql::Query &openNDov(int sk1, int sk2);
    sql::Query &openNdKpol(int sk1, int sk2);
    sql::Query &openNdKpol(const QString &table, int sk1, int sk2);
    // Distinct OP 0, NR, NOM, DAT of the change table (qrSelNDovA, from which
    // dm.dxMemNDov is filled for PickNDovW); not opened.
    sql::Query qrSelNDovA;

private:
    common::Tdm *m_dm;
    common::GaugeService *m_gauge;
    const ChangeProfile *m_profile;
    int m_kind = 1;
    sql::Query m_qrSelNDov;
    sql::Query m_qrSelNdKpol;
};

} // namespace estimate_change_registers
