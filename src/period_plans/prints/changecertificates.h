#pragma once

#include "period_plans/forming/changelines.h"

#include <functional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace period_plans {

// The certificates of changes of the change register's print menu.
enum class ChangeCertificate { Yearly, Monthly };

// The windows a certificate opens: the pick list of certificates and, for the
// yearly one, the basis dialog (it leaves its text in dm.BasisText).
struct CertificateWindows {
    CertificatePicker pick;
    std::function<void()> askBasis;
};

// Prints a certificate of changes of the change table `table`: the user picks
// a certificate of one spending unit (the yearly rows, SK 10; or the monthly
// rows of one fund, SK 11 or 12); each combination of its live rows,
// ascending, is formed under the progress window and previewed in turn, the
// yearly one after dm.EditMode is set to 11 and the basis asked. A cancelled
// pick prints nothing. A failure shows "Неможливо загрузити файл\r помилкова
// структура або невірні дані!" and ends the run; the progress window is
// hidden whatever happens.
void printChangeCertificate(common::Tdm &dm, common::GaugeService &gauge, ChangeCertificate certificate,
                            const QString &table, const CertificateWindows &windows);

} // namespace period_plans
