/*
 * Holds the rules of a notice line apart from any window: its SK and captions, its check, its
 * storage and the totals it belongs to. noticeByFunction() decides which of two codes counts, and
 * CheckNotice() and fillNoticeRow() both ask it, so the code that was checked is the one stored.
 * The check must come first, because the fill turns unreadable codes into 0 without complaint.
 */
#include "estimate_change_editors/notices/noticeline.h"

#include "documentwindows/certificatefields.h"
#include "documentwindows/yearrowcheck.h"

#include "common/planrows.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/data/memtable.h"

#include <QStringList>

namespace estimate_change_editors {

namespace {

// A kind other than 1 and 2 is worded as repayment, matching the fallback of the two SK functions
// below.
QString kindWords(int kind)
{
    return kind == 1 ? QStringLiteral("асигнувань")
        : kind == 2  ? QStringLiteral("надання кредитів")
                     : QStringLiteral("повернення кредитів");
}

} // namespace

// Only the exact text ДБ selects the programme code; any other setting, an empty one included,
// selects the functional code.
bool noticeByFunction(const common::Tdm &dm)
{
    return dm.settings.BudgetKind != u"ДБ";
}

int annualNoticeSk(int kind)
{
    return kind == 1 ? 10 : kind == 2 ? 20 : 21;
}

// The special fund is one above the general one: kind 3 gives 24, or 25 for the special fund.
int monthlyNoticeSk(int kind, bool specialFund)
{
    const int general = kind == 1 ? 11 : kind == 2 ? 22 : 24;
    return specialFund ? general + 1 : general;
}

QString annualNoticeCaption(int kind)
{
    return QStringLiteral("Довідка про зміни річного розпису ") + kindWords(kind);
}

QString monthlyNoticeCaption(int kind)
{
    return QStringLiteral("Довідка про зміни помісячного розпису ") + kindWords(kind);
}

// Collects the refusals instead of stopping at the first, so the user sees them together. The code
// not in use is not looked at.
QString CheckNotice(common::Tdm &dm, NoticeInput &input)
{
    QStringList failures;
    if (noticeByFunction(dm))
        documentwindows::checkCode(failures, input.KFK, QStringLiteral("Відсутній КФК !"), dm.dxMemR_ZPF,
                                   QStringLiteral("Kfk"), QStringLiteral("Введений КФК відсутній в довіднику!"));
    else
        documentwindows::checkCode(failures, input.KPK, QStringLiteral("Відсутній КПК !"), dm.dxMemR_ZPP,
                                   QStringLiteral("Kpk"), QStringLiteral("Введений КПК відсутній в довіднику!"));
    documentwindows::checkCode(failures, input.KEKV, QStringLiteral("Відсутній КЕКВ!"), dm.dxMemR_ZPK,
                               QStringLiteral("Kekv"), QStringLiteral("Введений КЕКВ відсутній в довіднику!"));
    // Trimmed before the test, so a number of blanks counts as missing and outer spaces do not
    // count towards its length.
    input.NMIN = input.NMIN.trimmed();
    failures << documentwindows::certificateRefusals({.NOM = input.NMIN, .DAT = input.DTSP});
    if (input.DATVV.isNull())
        failures << QString::fromUtf16(kNoEntryDate);
    return common::CollectedErrors(failures);
}

// Writes into the current row, so the caller must have appended one first.
void fillNoticeRow(const common::Tdm &dm, data::MemTable &rows, const NoticeInput &input)
{
    const bool byFunction = noticeByFunction(dm);
    rows.setFieldValue(u"BUDGET", input.BUDGET);
    rows.setFieldValue(u"DATVV", input.DATVV);
    rows.setFieldValue(u"NMIN", input.NMIN);
    rows.setFieldValue(u"DTSP", input.DTSP);
    rows.setFieldValue(u"KVK", common::typedCode(input.KVK).value_or(0));
    // Whatever the unused box still holds is dropped: with a local budget, KPK is stored as 0 even
    // if a text was left in it.
    rows.setFieldValue(u"KPK", byFunction ? qint64(0) : common::typedCode(input.KPK).value_or(0));
    rows.setFieldValue(u"KFK", byFunction ? common::typedCode(input.KFK).value_or(0) : qint64(0));
    rows.setFieldValue(u"KEKV", common::typedCode(input.KEKV).value_or(0));
    rows.setFieldValue(u"SK", common::typedCode(input.SK).value_or(0));
    // Amounts are stored unscaled, so 12.500 typed in thousands stays 12.500. The editor supplies
    // the field names, which must exist in `rows`.
    for (const auto &[field, amount] : input.amounts)
        rows.setFieldValue(field, QVariant::fromValue(amount));
}

// The order matters, since totals are addressed by index: 0 is SUTVG and 1 is SUTVSG.
std::vector<documentwindows::EditorTotals::Spec> annualNoticeTotals()
{
    using By = documentwindows::EditorTotals::By;
    return {{QStringLiteral("qrZvZS_kvk"), QStringLiteral("SUTVG"), By::Notice},
            {QStringLiteral("qrZvSS_kvk"), QStringLiteral("SUTVSG"), By::Notice}};
}

std::vector<documentwindows::EditorTotals::Spec> monthlyNoticeTotals()
{
    using By = documentwindows::EditorTotals::By;
    // Being bound to the SK, this sum keeps the general and special funds of one notice apart.
    return {{QStringLiteral("qrZvZS_kvk"), QStringLiteral("SUTVR"), By::NoticeOfSk}};
}

} // namespace estimate_change_editors
