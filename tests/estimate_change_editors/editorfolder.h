#pragma once

#include "estimate_change_registers/changefixture.h"

#include "documentwindows/yearrowcheck.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "support/recordingmessages.h"

#include <QJsonObject>
#include <QString>

class QWidget;

#include <map>
#include <vector>

namespace changeeditortests {

// The ministry's change table of kind 1 in the working year 2026.
inline const QString kChanges = QStringLiteral("Zminv_26.dbf");

// A change table no folder holds: a check that reads it throws.
inline const QString kNoTable = QStringLiteral("Zminv_99.dbf");

// Shows the window as the active one, where its shortcuts work.
void showActive(QWidget &window);
// Moves the focus from `from` to `to` and lets the leave check of `from` run.
void leave(QWidget *from, QWidget *to);

// A stored annual change line of budget 9900000000, KVK 350, level 2, SK 10:
// the values named over these.
fixtures::Row storedLine(const std::map<QString, QString> &values);

// A state budget of KVK 350 (classifier "ДБ") at network level 2 of office
// 26 (cxObl "2601"), whose network holds recipients 350021 (VTRV 1), 350022
// (VTRV 3) and 350; office 27 holds only 350021. The dictionaries know KPK
// 3501010, 3501020 and the department's 3500000, KFK 110, KEKV 2210 and
// 2240, offices 26 and 27. The change table holds, in file order:
//   1. NR 1, "12" of 02.03.2026, 350021, KPK 3501010, KEKV 2210, SUTVG 100,
//      S101 40 (SUTVS 40), S204 7 (SUTVD 7), SUTVSG 47, SUTV3 5
//      (a month an annual line never keeps);
//   2. the same certificate, KEKV 2240, SUTVG 50;
//   3. NR 3, "7/2" of 05.04.2026, recipient 350, KPK 3501010, KEKV 2210,
//      SUTVG 5;
//   4. NR 4, "5" of 06.04.2026, recipient 350022, KPK 0, KFK 110, KEKV 2240,
//      SUTVG 30.
// The table is the change table of kind 1 of the register of `profile` in
// the working year `onYear` (kChanges for the ministry's in 2026); the
// register has it loaded into dm.dxMemZminv_gg.
class EditorFolder {
public:
    explicit EditorFolder(
        const estimate_change_registers::ChangeProfile &profile = estimate_change_registers::ministryProfile(),
        const QString &onYear = QStringLiteral("2026"));

    common::Tdm &dm() { return folder.dm(); }
    // Loads the change table again.
    void reload();
    // Makes the loaded line of `nom` and `kekv` current.
    void goToLine(const QString &nom, qint64 kekv);
    // The live records of a table as python3-dbfread reads them.
    std::vector<QJsonObject> records(const QString &name) const;

    changetests::ChangeFolder folder;
    estimate_change_registers::ChangeRegister reg;
    testsupport::RecordingMessages messages;
};

// The editors' folder with the annual lines of its change table given way to
// monthly lines of the ministry's register, in file order:
//   1. NR 2, "12" of 02.03.2026, recipient 350, KPK 3501010, KEKV 2210,
//      SK 11, SUTV1 10, SUTV2 20 (SUTVR 30);
//   2. the same certificate and codes, KEKV 2240, SUTV5 5;
//   3. NR 3, "9" of 03.03.2026, the codes of line 1, SUTV1 1;
//   4. NR 5, "8" of 07.04.2026, recipient 350022, KPK 0, KFK 110, KEKV 2240,
//      SK 12 (the special fund), SUTV12 7;
//   5. with `generalLast`, once more "12" of NR 2, recipient 350021 (VTRV
//      1) with the KPK and KEKV of line 1, SUTV4 15 (SUTVR 15): the
//      certificate's general fund then holds 50;
// loaded into dm.dxMemZminv_gg.
class MonthlyFolder : public EditorFolder {
public:
    explicit MonthlyFolder(bool generalLast = false);
};

// The stored change line an edit starts from: recipient `kpol`'s KPK
// 3501010, KFK 0, KEKV 2210 of row code `sk`, register number `nr`,
// certificate "12".
documentwindows::EditedRow storedLine(qint64 kpol, qint64 sk, qint64 nr);

} // namespace changeeditortests
