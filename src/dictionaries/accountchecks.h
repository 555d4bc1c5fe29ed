#pragma once

// Not public: the checks of the expenditure accounts dictionary, pure
// functions of the row, the settings and the classifications.

#include <QString>

#include <functional>

class QVariant;

namespace dictionaries {

// What the checks read besides the row.
struct AccountCheckContext {
    QString mfoa{};       // bank code of the servicing office for local budgets
    QString mfoca{};      // bank code for the state budget
    QString budgetKind{}; // "ДБ", "ПКВМБ" or "ТКВМБ"
    // Whether the classification of the budget kind holds the code.
    std::function<bool(qint64 code)> hasStateProgramme{}; // ДБ
    std::function<bool(qint64 code)> hasFunction{};       // ТКВМБ
    std::function<bool(qint64 code)> hasLocalProgramme{}; // ПКВМБ
};

// The whole row before it is stored: the message of the first rule it
// breaks, or an empty text.
QString checkAccountRow(const QString &account, qint64 sk, qint64 kpk, const AccountCheckContext &context);

// One value typed or picked into the cell `field` of a row whose account
// (as the row holds it) is `rowAccount`: the message refusing it, or an
// empty text. An empty programme code is judged as "0".
QString checkAccountField(const QString &field, const QVariant &value, const QString &rowAccount);

} // namespace dictionaries
