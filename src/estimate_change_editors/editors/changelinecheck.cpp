/*
 * Decides whether a change line may be written and works out the sums it stores. Both checks trim
 * the certificate's number, gather the refusals of the codes, the certificate and their own
 * limits, and look for a duplicate in the year table once that list is empty. The line travels by
 * reference, so the caller sees the tidied texts afterwards. The amount functions at the end need
 * no table and keep no state.
 */
#include "estimate_change_editors/editors/changelinecheck.h"

#include "common/planrows.h"
#include "common/tdm.h"
#include "common/textroutines.h"

#include <QStringList>

#include <initializer_list>

namespace estimate_change_editors {

namespace {

// The width of every amount box of the editor: N15.2.
constexpr int kAmountWidth = 15;

// Text from which no code can be read becomes 0, so a key can be built without a further test.
qint64 codeOf(const QString &text)
{
    return common::typedCode(text).value_or(0);
}

// SK is not compared, although the key of the query carries it. NOM is compared as text, so "7"
// and "07" are different numbers.
bool keyChanged(const documentwindows::CertificateRowKey &key, const common::YearRowKey &edited)
{
    return key.KPOL != edited.code(u"KPOL") || key.KPK != edited.code(u"KPK") || key.KFK != edited.code(u"KFK")
        || key.KEKV != edited.code(u"KEKV") || key.NOM != edited.value(u"NOM").toString();
}

// The duplicate item of a line whose other items passed: run for a new line,
// and for the line `edited` only when its KPOL, KPK, KFK, KEKV or NOM changed.
QStringList duplicateRefusal(common::Tdm &dm, const QString &yearTable, const ChangeLineInput &input,
                             const std::optional<documentwindows::EditedRow> &edited, const char16_t *wording)
{
    const documentwindows::YearRowInput &codes = input.codes;
    // One typed code picks the programme: KFK when the settings go by function, KPK otherwise.
    // Both codes of the key then come from the programme found, not from the boxes.
    const common::ProgrammeCode programme =
        common::programmeCode(dm, codeOf(common::byFunction(dm) ? codes.KFK : codes.KPK));
    const documentwindows::CertificateRowKey key{.NOM = input.certificate.NOM,
                                                 .KPOL = codeOf(codes.KPOL),
                                                 .KPK = programme.KPK,
                                                 .KFK = programme.KFK,
                                                 .KEKV = codeOf(codes.KEKV),
                                                 .SK = codeOf(codes.SK)};
    // With an unchanged key the query would find the edited line itself, so the test stops before
    // it. Changing KEKV from 2111 to 2210 runs the query; changing an amount alone does not.
    if ((edited && !keyChanged(key, edited->key)) || !documentwindows::certificateRowHeld(dm, yearTable, key))
        return {};
    // The message quotes the codes as typed, except that KPOL is padded to five digits: 123
    // appears as 00123.
    return {QStringLiteral("По розпоряднику: ") + common::PadLeft(codes.KPOL, 5, u'0') + QStringLiteral("; КПК: ")
            + codes.KPK + QStringLiteral("; КФК: ") + codes.KFK + QStringLiteral("; КЕКВ: ") + codes.KEKV
            + QStringLiteral("; № довідки: ") + input.certificate.NOM + QString::fromUtf16(wording)};
}

} // namespace

QString CheckChangeLine(common::Tdm &dm, const QString &yearTable, ChangeLineInput &input,
                        const std::optional<documentwindows::EditedRow> &edited)
{
    input.certificate.NOM = input.certificate.NOM.trimmed();
    QStringList failures = documentwindows::codeRefusals(dm, input.codes);
    failures << documentwindows::certificateRefusals(input.certificate);
    // The limit is the same for each field, so the function ignores the field name it is given.
    failures << documentwindows::capacityRefusals(input.codes.amounts, [](const QString &) { return kAmountWidth; });
    // The query waits for the other items because codeOf turns unreadable text into 0, and a key
    // with such a code would search for a line nobody entered.
    if (failures.isEmpty())
        failures = duplicateRefusal(dm, yearTable, input, edited, kChangeLineDuplicate);
    return common::CollectedErrors(failures);
}

QString CheckPlanChangeLine(common::Tdm &dm, const QString &yearTable, ChangeLineInput &input,
                            const std::optional<documentwindows::EditedRow> &edited)
{
    input.certificate.NOM = input.certificate.NOM.trimmed();
    QStringList failures = documentwindows::codeRefusals(dm, input.codes);
    failures << documentwindows::certificateRefusals(input.certificate);
    // 999 passes and 1000 is refused. Unlike CheckChangeLine, this check does not test the
    // amounts' widths.
    if (input.certificate.NR > kLastRegisterNumber)
        failures << QString::fromUtf16(kRegisterNumberTooBig);
    if (failures.isEmpty())
        failures = duplicateRefusal(dm, yearTable, input, edited, kPlanChangeLineDuplicate);
    return common::CollectedErrors(failures);
}

// Amounts are tested one by one rather than summed, so 5 and -5 count as a change. An empty list
// gives true.
bool nothingChanges(const std::vector<std::pair<QString, data::Money>> &amounts)
{
    for (const auto &amount : amounts) {
        if (amount.second != data::Money())
            return false;
    }
    return true;
}

std::vector<std::pair<QString, data::Money>> annualLineAmounts(std::vector<std::pair<QString, data::Money>> typed)
{
    // Adds up the typed amounts whose names are listed; a field missing from `typed` adds nothing.
    const auto sum = [&typed](std::initializer_list<const char *> fields) {
        data::Money total;
        for (const auto &[field, amount] : typed) {
            for (const char *part : fields) {
                if (field == QLatin1String(part))
                    total += amount;
            }
        }
        return total;
    };
    const data::Money SUTVS = sum({"S100", "S101", "S102", "S103", "S104"});
    const data::Money SUTVD = sum({"S200", "S201", "S202", "S203", "S204", "S205"});
    // With S100 = 10, S101 = 5, S201 = 3 and SUTVI = 2, SUTVS is 15, SUTVD is 3 and SUTVSG is 20.
    // SUTVG stays outside this sum.
    const data::Money SUTVSG = SUTVS + SUTVD + sum({"SUTVI"});
    typed.emplace_back(QStringLiteral("SUTVS"), SUTVS);
    typed.emplace_back(QStringLiteral("SUTVD"), SUTVD);
    typed.emplace_back(QStringLiteral("SUTVSG"), SUTVSG);
    typed.emplace_back(QStringLiteral("SUTVR"), data::Money());
    for (int month = 1; month <= 12; ++month)
        typed.emplace_back(QStringLiteral("SUTV%1").arg(month), data::Money());
    return typed;
}

} // namespace estimate_change_editors
