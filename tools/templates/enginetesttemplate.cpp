/*
 * Describes a one-sheet template with three optional layout parts switched on: row numbering, a
 * removable note and a centre header.
 */
#include "templates/columns_p.h"

namespace fixtures {

using namespace columns;

TemplateDescription engineTestTemplate()
{
    TemplateSheet report = sheet("Звіт за період", "Надходження за період",
                                 {
                                     text("ЄДРПОУ", "EDRPOU", 12),
                                     text("Найменування", "NAME", 30),
                                     amount("Сума", "S"),
                                     date("Дата", "DAT"),
                                 });
    // The number takes column A, so EDRPOU starts in B, the total of S is in D7 and the note in
    // A9.
    report.autoNumber = true;
    report.serviceNote = QStringLiteral("Службовий рядок шаблону: під час заповнення вилучається");
    report.centerHeader = QStringLiteral("Доходи & видатки станом на %s");
    return {QStringLiteral("Test.xltx"), {report}};
}

} // namespace fixtures
