/*
 * Supplies what a list correction needs to know about distribution rows: how a row is found in its
 * file, and which values a cell may take. A rule gets the new value, the table and the row, and
 * answers with an empty string or a message beginning with a line break, so several can be joined.
 * The rules read the other cells of the row as they stand before the correction. They hold
 * pointers and references into the data module and may not outlive it.
 */
#include "distributions/grid/cellchecks.h"

#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "distributions/core/distributiontables.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"

namespace distributions {

namespace {

bool isNetworkLevel(const common::Tdm &dm)
{
    // Any other level relaxes the Vtrv, Mfo and Nlsk rules below.
    return dm.settings.cxRiv == u"2" || dm.settings.cxRiv == u"3";
}

// A code of a dictionary, looked up without moving it; a closed dictionary
// holds none.
bool holdsCode(const data::MemTable &dictionary, const char *field, const QVariant &code)
{
    return dictionary.isActive() && dictionary.find({QLatin1String(field)}, {code}) >= 0;
}

// Null, empty and non-numeric values count as zero too, which is how a missing code is recognised.
// Money is asked directly, because toLongLong deals in whole numbers and could take 0.40 for zero.
bool isZero(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<data::Money>())
        return value.value<data::Money>().isZero();
    return value.toLongLong() == 0;
}

// The row is served by the regional office of the organ code.
bool ofOwnOffice(const common::Tdm &dm, const data::MemTable &rows, int row)
{
    // Compared as numbers, so an office code "05" matches a Utrv of 5.
    return rows.value(row, u"Utrv").toLongLong()
        == common::RegionalOfficeCode(dm.settings.cxObl.trimmed()).toLongLong();
}

QString failIf(bool failed, const char *text)
{
    return failed ? QString::fromUtf8(text) : QString();
}

// An amount of one of S1 and S2 while the other is not 0.
CellRule amountRule(const char *field, const char *other)
{
    // The other amount is read from the row, so moving a sum takes two corrections. With S1 at
    // 100.00, entering 50.00 in S2 is refused; S1 has to be set to 0 first. Zero itself passes for
    // either field.
    return {QLatin1String(field), [other](const QVariant &v, const data::MemTable &rows, int row) {
                return failIf(!isZero(v) && !isZero(rows.value(row, QString::fromLatin1(other))),
                              "\rОдночасно не можна вводити суми на фінансування та оплату рахунків!");
            }};
}

} // namespace

CellRule dictionaryCodeRule(const char *field, const data::MemTable &dictionary, const char *missing,
                            const char *unknown)
{
    // The dictionary is held by reference and the texts by pointer, so both must outlive the rule;
    // string literals do. field names both the checked cell and the dictionary's column.
    return {QLatin1String(field),
            [&dictionary, field, missing, unknown](const QVariant &v, const data::MemTable &, int) {
                if (isZero(v))
                    return QString::fromUtf8(missing);
                return failIf(!holdsCode(dictionary, field, v), unknown);
            }};
}

StoredRows distributionStoredRows(const QString &budgetVidB)
{
    // Worked out once and copied into bindKey, so a later change of the classifier does not reach
    // a StoredRows already made.
    const bool byKfk = budgetVidB == u"ТКВМБ";
    return {
        .file = QLatin1String(kWorkingFile),
        .fields = distributionFields(),
        .numberField = QStringLiteral("RecId"),
        .recordField = QStringLiteral("RecNo"),
        .statusField = QStringLiteral("Kvkd"),
        .keyLines = {QStringLiteral("NRGL = :NRGL and KOKPO =:paKOKPO and KEKV =:paKEKV"),
                     QStringLiteral("and ( KPK =:paKPK or KFK =:paKFK )")},
        .bindKey =
            [byKfk](sql::Query &query, const data::MemTable &rows, int row) {
                using Type = sql::Query::ParameterType;
                const auto number = [&](const char *field) {
                    return rows.value(row, QString::fromLatin1(field)).toLongLong();
                };
                query.setParameter(u"NRGL", number("Nrgl"), Type::Integer);
                // Bound as text, so the leading zeros of an identification code survive.
                query.setParameter(u"paKOKPO", rows.value(row, u"Kokpo").toString().trimmed(), Type::Text);
                query.setParameter(u"paKEKV", number("Kekv"), Type::Integer);
                // The key lines join the two codes with "or", so the unused one must match
                // nothing. With Kfk 70101 under "ТКВМБ" the condition reads KPK = -1 or KFK =
                // 70101; binding the row's real KPK as well would let in rows of another KFK.
                query.setParameter(u"paKPK", byKfk ? qint64(-1) : number("Kpk"), Type::Integer);
                query.setParameter(u"paKFK", byKfk ? number("Kfk") : qint64(-1), Type::Integer);
            },
    };
}

std::vector<CellRule> recipientCellRules(common::Tdm &dm)
{
    // The rules keep the pointer, so the level and the organ code are read when a cell is checked,
    // not when the list is built.
    const common::Tdm *d = &dm;
    return {
        dictionaryCodeRule("Kpol", dm.dxMemAccKr, "\rВідсутній код одержувача(КПОЛ) !",
                           "\rНе вірний код одержувача(КПОЛ)!"),
        {QStringLiteral("Mfo"),
         [d](const QVariant &v, const data::MemTable &rows, int row) {
             // A row of another office, or one at another level, may go without a bank. A code
             // that is given must be in the dictionary at every level.
             if (isZero(v))
                 return failIf(ofOwnOffice(*d, rows, row) && isNetworkLevel(*d), "\rВідсутній код МФО!");
             return failIf(!holdsCode(d->dxMemR_ZPB, "Mfo", v), "\rКод МФО відсутній в довіднику банків!");
         }},
        {QStringLiteral("Nlsk"),
         [d](const QVariant &v, const data::MemTable &rows, int row) {
             const QString account = v.toString().trimmed();
             if (account.isEmpty())
                 return failIf(isNetworkLevel(*d) && ofOwnOffice(*d, rows, row), "\rВідсутній рахунок!");
             // A short account gets its own message before the number checks, which would only
             // report it as wrong.
             if (account.size() < 6)
                 return QStringLiteral("\rНе повністю заданий рахунок!");
             // The account is checked against the bank now in the row, so when both change, the
             // bank has to be corrected first.
             const QString mfo = QString::number(rows.value(row, u"Mfo").toLongLong());
             return failIf(!common::CheckAccountNumber(mfo, account) && !common::CheckIban(mfo, account),
                           "\rПомилка значення рахунку!");
         }},
        {QStringLiteral("Kokpo"),
         [](const QVariant &v, const data::MemTable &, int) {
             const QString code = v.toString().trimmed();
             if (code.isEmpty())
                 return QStringLiteral("\rВідсутній ідентифікаційний код!");
             return failIf(!common::CheckTaxId(code), "\rПомилка в ідентифікаційному коді одержувача!");
         }},
        {QStringLiteral("Polut"),
         [](const QVariant &v, const data::MemTable &, int) {
             return failIf(v.toString().trimmed().isEmpty(), "\rВідсутня назва одержувача!");
         }},
        dictionaryCodeRule("Kekv", dm.dxMemR_ZPK, "\rВідсутній КЕКВ!", "\rВведений КЕКВ відсутній в довіднику!"),
    };
}

std::vector<CellRule> distributionCellRules(common::Tdm &dm)
{
    const common::Tdm *d = &dm;
    // Unlike the level, the classifier is read while the list is built, so the rules must be built
    // again after it changes.
    const QString &vidB = dm.settings.BudgetVidB;
    std::vector<CellRule> rules = {
        dictionaryCodeRule("Utrv", dm.dxMemR_Utrv, "\rВідсутній код ГУТРВ !", "\rКод ГУТРВ відсутній в довіднику!"),
        {QStringLiteral("Vtrv"),
         [d](const QVariant &v, const data::MemTable &, int) {
             // Zero gets no message of its own here: it is looked up like any code and fails when
             // the dictionary lacks it.
             return failIf(isNetworkLevel(*d) && !holdsCode(d->dxMemR_Vtrv, "Vtrv", v),
                           "\rКод УТРВ відсутній в довіднику!");
         }},
        amountRule("S1", "S2"),
        amountRule("S2", "S1"),
    };
    // The loop owns the temporary list, so its rules can be moved out.
    for (CellRule &rule : recipientCellRules(dm))
        rules.push_back(std::move(rule));
    // The programme code checked is the one the classifier uses, from the dictionary that goes
    // with it. A classifier other than the three named here adds no such rule, and the code is
    // then not checked.
    if (vidB == u"ДБ" || vidB == u"ПКВМБ")
        rules.push_back(dictionaryCodeRule("Kpk", vidB == u"ДБ" ? dm.dxMemR_ZPP : dm.dxMemR_ZppMb, "\rВідсутній КПК!",
                                           "\rВведений КПК відсутній в довіднику!"));
    if (vidB == u"ТКВМБ")
        rules.push_back(
            dictionaryCodeRule("Kfk", dm.dxMemR_ZPF, "\rВідсутній КФК!", "\rВведений КФК відсутній в довіднику!"));
    return rules;
}

} // namespace distributions
