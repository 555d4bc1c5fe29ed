/*
 * Chooses, by classification, the statements that make the group keys of a register, runs them
 * into the key table and turns a key into the pattern its total is summed by. A plan holds one
 * level per statement, and each key carries the index of its level, because the prefix width
 * depends on the level and cannot be told from the key's value. A key must therefore be used with
 * the plan that made it.
 */
#include "estimate_change_registers/forming/groupkeys.h"

#include "common/subtotals.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

namespace estimate_change_registers {

namespace {

// Rounds the programme code down to the step: with 10000, code 1234567 gives 1230000. The
// functional code is kept whole, so a department has one key for each functional code it uses.
KeyLevel departments(const char *name, int width, qint64 step = 10000)
{
    return {name, QStringLiteral("INT(Kpk/%1)*%1 AS kpkr, Kfk AS kfkr").arg(step), width};
}

// Works like departments() with a finer step: with 1000, code 1234567 gives 1234000.
KeyLevel programmeGroups(const char *name, int width, bool narrowerWhenRound, qint64 step = 1000)
{
    return {name, QStringLiteral("INT(Kpk/%1)*%1 AS kpkr, Kfk AS kfkr").arg(step), width, narrowerWhenRound};
}

// Here the programme code stays whole and the functional code is rounded: 91234 gives 90000.
KeyLevel functionalSections(const char *name)
{
    return {name, QStringLiteral("Kpk AS kpkr, INT(kfk/10000)*10000 AS kfkr"), 4};
}

} // namespace

GroupKeyPlan groupKeyPlan(KeyForming forming, bool mainUnit, const QString &budgetVidB)
{
    const bool specialFund = forming == KeyForming::SpecialFund;
    if (budgetVidB == u"ДБ") {
        return {{departments(specialFund ? "qrInKpkI1s" : "qrInKpkI1", 3),
                 programmeGroups(specialFund ? "qrInKpkI2s" : "qrInKpkI2", 4, false)}};
    }
    if (budgetVidB == u"ПКВМБ") {
        if (!specialFund)
            return {{departments("qrInKpkIm1", 2), programmeGroups("qrInKpkIm2", 4, true)}};
        // The main unit's special fund groups by hundred thousands and ten
        // thousands of the code.
        if (mainUnit)
            return {{departments("qrInKpkI1ms", 2, 100000), programmeGroups("qrInKpkI2ms", 3, false, 10000)}};
        return {{departments("qrInKpkI1ms", 2), programmeGroups("qrInKpkI2ms", 3, false)}};
    }
    if (budgetVidB == u"ТКВМБ") {
        return {{functionalSections(specialFund ? "qrInKfkIsf" : "qrInKfkI")}, forming != KeyForming::Individual};
    }
    // Without levels insertGroupKeys() runs no statement and returns no keys, which the callers
    // take as nothing to form.
    return {};
}

GroupKeyPlan planGroupKeyPlan(bool individual, bool mainUnit, const QString &budgetVidB)
{
    if (budgetVidB == u"ПКВМБ") {
        // Taking 1 off both widths gives 2 and 3 digits for the main unit's consolidated register,
        // against 3 and 4 otherwise.
        const int narrower = !individual && mainUnit ? 1 : 0;
        return {{departments("qrInKpkIm1", 3 - narrower), programmeGroups("qrInKpkIm2", 4 - narrower, false)}};
    }
    return groupKeyPlan(individual ? KeyForming::Individual : KeyForming::WholeEstimate, mainUnit, budgetVidB);
}

int patternWidth(const GroupKeyPlan &plan, const GroupKey &key)
{
    const KeyLevel &level = plan.levels.at(std::size_t(key.level));
    // With width 4, key 1234000 keeps four digits, while 1230000 takes three, since its fourth
    // digit is just the zero left by rounding.
    if (level.narrowerWhenRound && key.kpkr % 10000 == 0)
        return level.width - 1;
    return level.width;
}

QString groupPattern(const GroupKeyPlan &plan, const GroupKey &key)
{
    return common::subtotalPrefix(key.kpkr, patternWidth(plan, key));
}

// The key table must be empty at the start, as rows are matched to levels by their position alone.
// DISTINCT works within one statement, so two levels may both give 1230000, and both keys are
// kept, each with its own width.
std::vector<GroupKey> insertGroupKeys(sql::Connection &connection, const GroupKeyPlan &plan, const QString &keysTable,
                                      const QString &source, const QVariantMap &parameters)
{
    sql::Query qrSelKpk(&connection, QStringLiteral("qrSelKpk"));
    qrSelKpk.setSql(QStringLiteral("SELECT Kpkr, Kfkr FROM %1").arg(sql::quoteTableName(keysTable)));
    std::vector<GroupKey> keys;
    for (int level = 0; level < int(plan.levels.size()); ++level) {
        const KeyLevel &statement = plan.levels[std::size_t(level)];
        sql::Query insert(&connection, QLatin1String(statement.name));
        insert.setSql(QStringLiteral("INSERT INTO %1 (KPKR, KFKR)\nSELECT DISTINCT %2\n%3\nORDER BY kpkr, kfkr")
                          .arg(sql::quoteTableName(keysTable), statement.columns, source));
        bindNamed(insert, parameters);
        insert.execute();
        // The rows after those of the levels before are this level's.
        qrSelKpk.close();
        qrSelKpk.open();
        // If the first level inserted 2 rows and the second 5, rows 0 and 1 get level 0 and rows 2
        // to 6 get level 1.
        for (int row = int(keys.size()); row < qrSelKpk.rowCount(); ++row)
            keys.push_back({qrSelKpk.value(row, 0).toLongLong(), qrSelKpk.value(row, 1).toLongLong(), level});
    }
    return keys;
}

void bindNamed(sql::Query &query, const QVariantMap &parameters)
{
    for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter) {
        // One parameter set serves statements that use different parts of it, so names absent from
        // the text are skipped.
        if (query.hasParameter(parameter.key()))
            query.setParameter(parameter.key(), parameter.value());
    }
}

} // namespace estimate_change_registers
