#pragma once

// The checks of the accounts of open allocations (AccDistr.dbf), pure
// functions of the row, the settings and the classifications. A check gives
// every message of the rules the value breaks, each beginning with a line
// break, or an empty text when it passes.

#include <QString>

#include <functional>

class QVariant;

namespace distributions {

// What the checks read besides the row.
struct AccDContext {
    QString networkLevel{}; // the setting cxRiv: "1", "2" or "3"
    QString budgetKind{};   // BudgetVidB: "ДБ", "ТКВМБ" or "ПКВМБ"
    QString budget{};       // BUDG; its code begins "99" for the state budget
    QString mfoa{};         // the bank of the accounts
    QString mfoca{};        // the bank that also keeps accounts of the state budget
    // Whether the classification of the budget kind holds the code.
    std::function<bool(qint64 code)> hasStateProgramme{}; // ДБ
    std::function<bool(qint64 code)> hasFunction{};       // ТКВМБ
    std::function<bool(qint64 code)> hasLocalProgramme{}; // ПКВМБ
};

// The account a new row stores: at network level 1 of the state budget
// ("ДБ") four characters beginning "901" take the control digit and the
// programme code after them ("9011" and 1234567 give "9011" + d +
// "1234567"); any other account is given back as it is.
QString completeAccD(const QString &account, qint64 kpk, const AccDContext &context);

// A new row, after completeAccD, before it is stored.
QString checkAccDRow(const QString &account, qint64 sk, qint64 kpk, const AccDContext &context);

// A value typed or picked into the field (Account, Sk or Kpk; any other
// passes) of a stored row. An empty programme code is judged as 0.
QString checkAccDField(const QString &field, const QVariant &value, const AccDContext &context);

} // namespace distributions
