#include "period_plans/editors/planrowcheck.h"

#include "period_plans/core/planwriter.h"

#include "common/planrows.h"
#include "common/textroutines.h"

#include <QStringList>

namespace period_plans {

namespace {

qint64 typed(const QString &text)
{
    return common::typedCode(text).value_or(0);
}

bool keyChanged(const PlanKey &shown, const PlanKey &stored)
{
    return shown.KPOL != stored.KPOL || shown.KPK != stored.KPK || shown.KFK != stored.KFK
        || shown.KEKVB != stored.KEKVB || shown.KEKV != stored.KEKV || shown.NOM != stored.NOM;
}

} // namespace

PlanKey shownPlanKey(const common::Tdm &dm, const documentwindows::YearRowInput &input, qint64 kekvb, qint64 sk)
{
    const common::ProgrammeCode programme =
        common::programmeCode(dm, typed(common::byFunction(dm) ? input.KFK : input.KPK));
    return {.KPOL = typed(input.KPOL),
            .KPK = programme.KPK,
            .KFK = programme.KFK,
            .KEKVB = kekvb,
            .KEKV = typed(input.KEKV),
            .SK = sk};
}

QString planDuplicateText(const documentwindows::YearRowInput &input, qint64 kekvb, const char16_t *wording,
                          const std::optional<QString> &number)
{
    return QStringLiteral("По одержувачу бюджетних коштів: ") + common::PadLeft(input.KPOL, 5, u'0')
        + QStringLiteral("; КПК: ") + input.KPK + QStringLiteral("; КФК: ") + input.KFK + QStringLiteral("; КЕКВ: ")
        + QString::number(kekvb) + QStringLiteral("; Код показника: ") + input.KEKV
        + (number ? QStringLiteral("; № довідки: ") + *number : QString()) + QStringLiteral("\r")
        + QString::fromUtf16(wording);
}

QString CheckPlanRow(common::Tdm &dm, const QString &yearTable, documentwindows::YearRowInput &input, qint64 kekvb,
                     qint64 sk, const std::optional<EditedPlanRow> &edited, const char16_t *wording,
                     const std::optional<ShownCertificate> &certificate)
{
    QStringList failures;
    if (certificate)
        failures << documentwindows::certificateRefusals(certificate->certificate, certificate->texts);
    failures << documentwindows::codeRefusals(dm, input);
    if (failures.isEmpty()) {
        PlanKey key = shownPlanKey(dm, input, kekvb, sk);
        std::optional<QString> number;
        if (certificate)
            number = key.NOM = certificate->certificate.NOM.trimmed();
        if ((!edited || keyChanged(key, edited->key))
            && rowsWithKey(dm, yearTable, key, edited ? edited->recordNumber : 0,
                           certificate ? PlanTable::Change : PlanTable::PlanOfUse)
                > 0)
            failures << planDuplicateText(input, kekvb, wording, number);
    }
    return common::CollectedErrors(failures);
}

} // namespace period_plans
