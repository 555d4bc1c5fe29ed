/*
 * Checks a row typed in a year-table editor before it is stored, and works out its sums.
 * CheckRow() gathers the refusals on codes, duplicates and field widths into one text instead of
 * stopping at the first. codeRefusals() has to run before the rest, because it tidies the codes in
 * `input` that the key and the messages are then made from. The sums find their amounts by field
 * name, and an absent field counts as 0.
 */
#include "documentwindows/yearrowcheck.h"

#include "common/planrows.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "common/yeartablerow.h"
#include "common/yeartables.h"
#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <QStringList>
#include <QVariant>
#include <QVariantHash>

#include <exception>
#include <functional>
#include <optional>

namespace documentwindows {

namespace {

// Whether `text` is a code of `table`'s `field`.
bool inDictionary(const data::MemTable &table, const QString &field, const QString &text)
{
    // Text that is no code, and a table that is not open, both count as not found, so the code is
    // refused as unknown.
    const std::optional<qint64> code = common::typedCode(text);
    return code && table.isActive() && table.find({field}, {*code}) >= 0;
}

qint64 codeOf(const QString &text)
{
    // A refused code becomes 0, so that a key can still be built and the remaining checks run.
    return common::typedCode(text).value_or(0);
}

data::Money amountIn(const std::vector<std::pair<QString, data::Money>> &amounts, const QString &field)
{
    // The first entry of that name wins; a repeated field is not added up.
    for (const auto &amount : amounts) {
        if (amount.first.compare(field, Qt::CaseInsensitive) == 0)
            return amount.second;
    }
    return data::Money();
}

// The key a row of `input` is stored with: the programme code by the
// classifier, the other one 0.
common::YearRowKey shownKey(const common::Tdm &dm, const YearRowInput &input)
{
    // Only the box of the classifier in force is read, so text left in the other one has no effect
    // on the key.
    const common::ProgrammeCode programme =
        common::programmeCode(dm, codeOf(common::byFunction(dm) ? input.KFK : input.KPK));
    const QVariantHash shown = {{QStringLiteral("KPOL"), codeOf(input.KPOL)},
                                {QStringLiteral("UTRV"), codeOf(input.UTRV)},
                                {QStringLiteral("KPK"), programme.KPK},
                                {QStringLiteral("KFK"), programme.KFK},
                                {QStringLiteral("KEKV"), codeOf(input.KEKV)},
                                {QStringLiteral("SK"), codeOf(input.SK)}};
    return {common::estimateKeyFields(), shown};
}

bool isDuplicate(common::Tdm &dm, const QString &yearTable, const common::YearRowKey &key,
                 const std::optional<EditedRow> &edited)
{
    sql::Query qrSelExc(&dm.ADOConnection2, QStringLiteral("qrSelExc"));
    // The table name stands on a line of its own for setYearTableLine(), which puts the year's
    // table there; the two spellings of the name must stay the same.
    qrSelExc.setSql(QStringLiteral("SELECT Kpol, Kpk, Kfk, Kekv, Sk from\nZvdb_gg.dbf\nwhere %1 and rowid <> :RecNo")
                        .arg(common::keyCondition(common::estimateKeyFields())));
    common::setYearTableLine(qrSelExc, QStringLiteral("Zvdb_gg.dbf"), yearTable);
    key.bind(qrSelExc);
    // A changed row must not be found as its own duplicate. A new row has no record number yet,
    // and -1 leaves no stored row out.
    qrSelExc.setParameter(u"RecNo", edited ? edited->recordNumber : qint64(-1));
    qrSelExc.open();
    const bool found = !qrSelExc.isEmpty();
    qrSelExc.close();
    return found;
}

} // namespace

// Trims `text` in the caller's input and adds at most one refusal: an empty code is not also
// reported as unknown.
void checkCode(QStringList &failures, QString &text, const QString &empty, const data::MemTable &table,
               const QString &field, const QString &unknown)
{
    text = text.trimmed();
    if (text.isEmpty())
        failures << empty;
    else if (!inDictionary(table, field, text))
        failures << unknown;
}

QStringList codeRefusals(common::Tdm &dm, YearRowInput &input)
{
    QStringList failures;
    if (common::byFunction(dm))
        checkCode(failures, input.KFK, QStringLiteral("Відсутній КФК !"), dm.dxMemR_ZPF, QStringLiteral("Kfk"),
                  QStringLiteral("Введений КФК відсутній в довіднику!"));
    else
        checkCode(failures, input.KPK, QStringLiteral("Відсутній КПК !"), common::programmeCodes(dm),
                  QStringLiteral("Kpk"), QStringLiteral("Введений КПК відсутній в довіднику!"));
    checkCode(failures, input.KEKV, QStringLiteral("Відсутній КЕКВ!"), dm.dxMemR_ZPK, QStringLiteral("Kekv"),
              QStringLiteral("Введений КЕКВ відсутній в довіднику!"));
    checkCode(failures, input.UTRV, QStringLiteral("Відсутній код ГУТРВ !"), dm.dxMemR_Utrv, QStringLiteral("Utrv"),
              QStringLiteral("Код ГУТРВ відсутній в довіднику!"));
    // The recipient is looked up in the network of the entered UTRV. If that code is unknown or
    // its network cannot be read, dxMemR_FPO may hold something else, so KPOL is then checked only
    // for being empty.
    bool networkLoaded = false;
    if (inDictionary(dm.dxMemR_Utrv, QStringLiteral("Utrv"), input.UTRV)) {
        // A failure to load becomes one more refusal, so the user still sees the others.
        try {
            common::LoadNetwork(dm, codeOf(input.UTRV));
            networkLoaded = true;
        } catch (const std::exception &) {
            failures << QString::fromUtf16(kNetworkUnreadable);
        }
    }
    input.KPOL = common::RemoveSpaces(input.KPOL);
    if (input.KPOL.isEmpty())
        failures << QStringLiteral("Відсутній код одержувача(КПОЛ) !");
    else if (networkLoaded && !inDictionary(dm.dxMemR_FPO, QStringLiteral("Kpol"), input.KPOL))
        failures << QStringLiteral("Код одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !");
    // Only presence is checked; unlike the codes, SRK is neither trimmed in `input` nor looked up.
    if (input.SRK.trimmed().isEmpty())
        failures << QStringLiteral("Відсутній рівень розпорядника !");
    return failures;
}

QStringList capacityRefusals(const std::vector<std::pair<QString, data::Money>> &amounts,
                             const std::function<int(const QString &)> &widthOf)
{
    QStringList failures;
    for (const auto &[field, amount] : amounts) {
        // The same width serves the test and the message. It counts the decimal point, so N15.2
        // leaves 12 places before it.
        const int width = widthOf(field);
        if (!common::AmountFits(amount, width, 2))
            failures
                << QStringLiteral("Сума %1 не вміщується в поле %2 (N%3.2)!").arg(amount.toString(2), field).arg(width);
    }
    return failures;
}

QString CheckRow(common::Tdm &dm, const QString &yearTable, YearRowInput &input, const std::optional<EditedRow> &edited,
                 const char16_t *duplicateWording)
{
    // Changes `input`: the codes come back tidied, even when the row is refused.
    QStringList failures = codeRefusals(dm, input);
    const common::YearRowKey key = shownKey(dm, input);
    // An unchanged key is not queried, so a stored row can have its amounts edited even if another
    // row already shares its key. A new row, or one whose key was altered, is looked up in the
    // table.
    if ((!edited || key != edited->key) && isDuplicate(dm, yearTable, key, edited))
        failures << QStringLiteral("По розпоряднику: ") + common::PadLeft(input.KPOL, 5, u'0')
                + QStringLiteral("; КПК: ") + input.KPK + QStringLiteral("; КФК: ") + input.KFK
                + QStringLiteral("; КЕКВ: ") + input.KEKV + QString::fromUtf16(duplicateWording);
    failures << capacityRefusals(input.amounts, amountWidth);
    return common::CollectedErrors(failures);
}

int amountWidth(const QString &field)
{
    // Whole names are compared, so SUTV1 does not match SUTVS or SUTVR and gets 15, as does any
    // field outside the list.
    static const QStringList totals = {QStringLiteral("SUTVG"), QStringLiteral("SUTVSG"), QStringLiteral("SUTVS"),
                                       QStringLiteral("SUTVD"), QStringLiteral("SUTVI"),  QStringLiteral("SUTVR")};
    return totals.contains(field, Qt::CaseInsensitive) ? 17 : 15;
}

AnnualSums annualSums(const std::vector<std::pair<QString, data::Money>> &amounts)
{
    const auto sum = [&](std::initializer_list<const char *> fields) {
        data::Money total;
        for (const char *field : fields)
            total += amountIn(amounts, QString::fromLatin1(field));
        return total;
    };
    AnnualSums sums;
    sums.SUTVS = sum({"S101", "S102", "S103", "S104"});
    sums.SUTVD = sum({"S201", "S202", "S203", "S205"});
    // Uses the two sums just set. With S101 = 100, S201 = 50 and SUTVI = 5, SUTVS is 100, SUTVD is
    // 50 and SUTVSG is 155.
    sums.SUTVSG = sums.SUTVS + sums.SUTVD + amountIn(amounts, QStringLiteral("SUTVI"));
    return sums;
}

data::Money planYearTotal(const std::vector<std::pair<QString, data::Money>> &amounts)
{
    data::Money total;
    // The names run from SUTV1 to SUTV12 without a leading zero. An SUTVR among the amounts is
    // ignored, so the total always follows the months.
    for (int month = 1; month <= 12; ++month)
        total += amountIn(amounts, QStringLiteral("SUTV%1").arg(month));
    return total;
}

} // namespace documentwindows
