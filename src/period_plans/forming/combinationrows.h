#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace common {
class Tdm;
}
namespace sql {
class Query;
}

namespace period_plans {

// What one individual form of a plan is made for: the economic code the
// allocations are provided for, the programme and the functional code.
struct PlanCombination {
    int kekvb = 0;
    qint64 kpk = 0;
    qint64 kfk = 0;

    bool operator==(const PlanCombination &) const = default;
};

// The rows of a year table a form reads beyond their row code and codes: a
// condition on the table's columns with its parameters, nothing for all.
//
//     PlanRowFilter{QStringLiteral("(Nom = :paNom) and (Kpol = :paKpol)"), {{u"paNom"_s, nom}, {u"paKpol"_s, kpol}}}
struct PlanRowFilter {
    QString condition;
    std::vector<std::pair<QString, QVariant>> parameters;
};

// The live rows (KVK not 0) of `table` with the row code `sk` that `filter`
// takes: the rows a form of the period plans is made of. A certificate of
// changes sums every stored row of its combination (`stored`), whatever its
// KVK; its combinations are still those of the live rows.
struct LivePlanRows {
    QString table;
    int sk = 0;
    PlanRowFilter filter;
    bool stored = false;

    // "(Sk = :paSk) and (KVK <> 0)" (the KVK test not when `stored`) and the
    // filter's condition.
    QString condition() const;
    // Binds :paSk and the filter's parameters.
    void bind(sql::Query &query) const;
};

// qrDiKekvbKpkKfk: the distinct combinations of the rows, ascending.
std::vector<PlanCombination> planCombinations(common::Tdm &dm, const LivePlanRows &rows);

// The rows of one combination and the columns of the year table a line of
// the form copies from them, each into a work-table column of its name with
// "R" (Budget into BUDGETR).
struct CombinationRows {
    LivePlanRows rows;
    PlanCombination combination;
    QStringList codes;

    // The rows' condition and "(Kekvb = :paKekvb) and (Kpk = :paKpk) and
    // (Kfk = :paKfk)".
    QString condition() const;
    void bind(sql::Query &query) const;
    // "BUDGETR, SRKR, …" of `codes`.
    QString lineColumns() const;
};

// The plan row's codes a line of the individual forms names: Budget, Srk,
// Kvk, Kpol, Utrv, Vtrv, Kpk, Kfk, Kekvb.
QStringList planLineCodes();
// The same of a change row, with the certificate's Nom and Dat after Srk.
QStringList planChangeLineCodes();

} // namespace period_plans
