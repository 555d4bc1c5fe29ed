#pragma once

#include "common/documents/certificatemarks.h"

#include <QString>
#include <QStringList>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

using documents::kAllCertificates;

// The items of the certificate box cxNom: kAllCertificates, then each
// distinct certificate number of the working year's change table in
// ascending order (qrSelNom). Throws when the table cannot be read.
QStringList certificateNumbers(common::Tdm &dm);

// The load of the change register: the rows of the working year's change
// table whose KEKVB is `code` and whose certificate is `certificate` into
// dm.dxMemZmPv_gg (sql::loadMemTable), each with its running number RecId
// and its record number RecNo, the progress window saying "Завантажуються
// дані змін річного та помісячного плану використання бюджетних коштів ..."
// meanwhile. kAllCertificates puts no condition on the number; any other
// trimmed text is a bound LIKE pattern on the trimmed number ("%" and "_"
// wildcards, letters of either case apart), so "1" never loads "12". A code
// kekvbToLoad refuses reads nothing (false). A table that cannot be read
// shows "Неможливо загрузити файл \rпомилкова структура" and its error is
// thrown on.
bool loadChangeRows(common::Tdm &dm, const QString &code, const QString &certificate, common::GaugeService &gauge);

} // namespace period_plans
