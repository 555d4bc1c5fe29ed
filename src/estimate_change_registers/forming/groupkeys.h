#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

namespace sql {
class Connection;
class Query;
} // namespace sql

namespace estimate_change_registers {

// The formings of the change registers that total the change rows by groups
// of programme (or functional) codes.
enum class KeyForming {
    WholeEstimate, // the consolidated register of the whole estimate
    SpecialFund,   // its special-fund breakdown, formed right after it
    Individual,    // the register of the one spending unit of the table
};

// One statement of group keys and the width of the prefix its keys total.
// A key takes the width of the statement that made it, never of its place in
// the key table, so that each department of a certificate gets its own
// department total.
struct KeyLevel {
    const char *name;
    // The SELECT DISTINCT columns: kpkr, kfkr.
    QString columns;
    int width = 4;
    // A key whose programme code ends in four zeros (characters 4 to 7 of
    // its seven digits) takes one position less.
    bool narrowerWhenRound = false;
};

// How a forming builds its keys, by (forming, register, BudgetVidB):
//
//     const GroupKeyPlan plan = groupKeyPlan(KeyForming::WholeEstimate, false, dm.settings.BudgetVidB);
//     for (const GroupKey &key : insertGroupKeys(dm.ADOConnection2, plan, "KpkTmp.Dbf", source, parameters))
//         total(key.kpkr, key.kfkr, groupPattern(plan, key));
//
// No levels (a classification other than "ДБ", "ПКВМБ", "ТКВМБ"): no keys,
// nothing formed.
struct GroupKeyPlan {
    std::vector<KeyLevel> levels;
    // A total of all the certificate's rows (KPKR 0, KFKR 0) before the
    // group totals ("ТКВМБ" in the consolidated registers).
    bool grandTotal = false;
};

GroupKeyPlan groupKeyPlan(KeyForming forming, bool mainUnit, const QString &budgetVidB);

// The keys of the monthly plan's registers, consolidated or individual, by
// BudgetVidB: those of the whole estimate's, but for "ПКВМБ", whose
// departments total the first three digits of the code and its groups the
// first four (the main unit's consolidated register: two and three). The
// individual register keys as the ministry's and has no grand total.
GroupKeyPlan planGroupKeyPlan(bool individual, bool mainUnit, const QString &budgetVidB);

struct GroupKey {
    qint64 kpkr = 0;
    qint64 kfkr = 0;
    int level = 0; // index into GroupKeyPlan::levels
};

// The width of the key's prefix of programme-code digits.
int patternWidth(const GroupKeyPlan &plan, const GroupKey &key);
// The LIKE pattern of the key's group for common::subtotalCondition().
QString groupPattern(const GroupKeyPlan &plan, const GroupKey &key);

// Fills the key table `keysTable` (KPKR, KFKR) level by level, each level's
// distinct keys in ascending order, from `source` ("FROM ... WHERE ...", its
// parameters in `parameters`), and gives the keys in the table's order with
// the level that made each.
std::vector<GroupKey> insertGroupKeys(sql::Connection &connection, const GroupKeyPlan &plan, const QString &keysTable,
                                      const QString &source, const QVariantMap &parameters);

// Binds those of `parameters` the query's text names.
void bindNamed(sql::Query &query, const QVariantMap &parameters);

} // namespace estimate_change_registers
