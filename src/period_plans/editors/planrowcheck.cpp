/*
 * Decides whether a plan row may be written and words the refusal. CheckPlanRow gathers the
 * certificate's and the codes' refusals, then builds the row's key with shownPlanKey and counts
 * other rows holding it. The duplicate text is made from the same input, so it names the codes the
 * user sees.
 */
#include "period_plans/editors/planrowcheck.h"

#include "period_plans/core/planwriter.h"

#include "common/planrows.h"
#include "common/textroutines.h"

#include <QStringList>
#include <QVariant>
#include <QVariantHash>

namespace period_plans {

namespace {

qint64 typed(const QString &text)
{
    // Text that yields no code counts as 0.
    return common::typedCode(text).value_or(0);
}

} // namespace

common::YearRowKey shownPlanKey(const common::Tdm &dm, const documentwindows::YearRowInput &input, qint64 kekvb,
                                qint64 sk, const std::optional<QString> &number)
{
    // Only the box of the classifier in use is read; programmeCode supplies both KPK and KFK for
    // the key from that one code.
    const common::ProgrammeCode programme =
        common::programmeCode(dm, typed(common::byFunction(dm) ? input.KFK : input.KPK));
    // The map may hold more than the key uses: planKeyFields picks the fields, so the empty NOM of
    // a plan-of-use row plays no part.
    const QVariantHash shown = {{QStringLiteral("KPOL"), typed(input.KPOL)},
                                {QStringLiteral("KPK"), programme.KPK},
                                {QStringLiteral("KFK"), programme.KFK},
                                {QStringLiteral("KEKVB"), kekvb},
                                {QStringLiteral("KEKV"), typed(input.KEKV)},
                                {QStringLiteral("SK"), sk},
                                {QStringLiteral("NOM"), number.value_or(QString())}};
    return {planKeyFields(number ? PlanTable::Change : PlanTable::PlanOfUse), shown};
}

QString planDuplicateText(const documentwindows::YearRowInput &input, qint64 kekvb, const char16_t *wording,
                          const std::optional<QString> &number)
{
    // A KPOL of 42 reads 00042. The label КЕКВ carries the KEKVB, while the KEKV itself stands
    // under "Код показника".
    return QStringLiteral("По одержувачу бюджетних коштів: ") + common::PadLeft(input.KPOL, 5, u'0')
        + QStringLiteral("; КПК: ") + input.KPK + QStringLiteral("; КФК: ") + input.KFK + QStringLiteral("; КЕКВ: ")
        + QString::number(kekvb) + QStringLiteral("; Код показника: ") + input.KEKV
        + (number ? QStringLiteral("; № довідки: ") + *number : QString()) + QStringLiteral("\r")
        + QString::fromUtf16(wording);
}

QString CheckPlanRow(common::Tdm &dm, const QString &yearTable, documentwindows::YearRowInput &input, qint64 kekvb,
                     qint64 sk, const std::optional<documentwindows::EditedRow> &edited, const char16_t *wording,
                     const std::optional<ShownCertificate> &certificate)
{
    QStringList failures;
    if (certificate)
        failures << documentwindows::certificateRefusals(certificate->certificate, certificate->texts);
    // Must come before the key is built, since it tidies the codes in `input` that shownPlanKey
    // reads.
    failures << documentwindows::codeRefusals(dm, input);
    if (failures.isEmpty()) {
        std::optional<QString> number;
        if (certificate)
            number = certificate->certificate.NOM.trimmed();
        const common::YearRowKey key = shownPlanKey(dm, input, kekvb, sk, number);
        // An edited row with an unchanged key skips the count, so it can be saved even if the file
        // already holds its key twice. Otherwise its own record is left out: moving record 7 to
        // the key of record 3 counts 1 and is refused. A new row passes 0, which leaves out none.
        if ((!edited || key != edited->key) && rowsWithKey(dm, yearTable, key, edited ? edited->recordNumber : 0) > 0)
            failures << planDuplicateText(input, kekvb, wording, number);
    }
    return common::CollectedErrors(failures);
}

} // namespace period_plans
