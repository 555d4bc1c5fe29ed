#pragma once

#include "common/documents/certificatemarks.h"

#include <QString>

namespace estimate_change_registers {

class ChangeRegister;

using documents::kAllCertificates;

// The loads of the register's sheets for the certificate box's text: all
// rows for kAllCertificates (empty numbers too), else the rows whose number
// equals the trimmed text, letter case and all (the annual notices' stored
// number also without its leading blanks). Each replaces the fields and rows
// of its memory table with RecId (the running number), the table's columns
// and RecNo (the record number, for the saves); each throws on a failure,
// leaving its memory table closed. None writes a table.
void loadAnnualNotices(ChangeRegister &reg, const QString &certificate);  // dm.dxMemDvdrv_gg
void loadMonthlyNotices(ChangeRegister &reg, const QString &certificate); // dm.dxMemDvdmv_gg
void loadChanges(ChangeRegister &reg, const QString &certificate);        // dm.dxMemZminv_gg

// The register's load (acExec) under the profile's line in the progress
// window, which is hidden however it ends. The ministry's register loads the
// annual notices, the monthly notices and the changes; a table it cannot read
// shows "Неможливо завантажити дані з файлу " with the table's name and the
// next one still loads. The main spending unit's register loads the changes;
// a failure shows "Неможливо загрузити файл \rпомилкова структура" and goes on
// to the caller. An empty kind box text shows "Потрібно задати параметри
// відбору!" and loads nothing. False when a table was not loaded.
bool loadChangeRegister(ChangeRegister &reg, const QString &kindText, const QString &certificate);

} // namespace estimate_change_registers
