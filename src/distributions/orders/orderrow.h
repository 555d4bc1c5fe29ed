#pragma once

#include "platform/data/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace common {
class Tdm;
struct Settings;
} // namespace common

namespace distributions {

// What the order row editor holds for a row: the recipient, the codes, the
// bank, the account, the amount and the note, as typed or filled.
struct OrderRowInput {
    QString kvk{};
    QString kpol{};
    QString code{}; // EDRPOU of the recipient
    QString name{};
    QString kekv{};
    QString programme{}; // the programme code, "КПК" (or "КФК" for "ТКВМБ")
    QString mfo{};
    QString bankName{};
    QString account{};
    QString note{};
    data::Money amount{};
    QVariant utrv{}; // the offices of the recipient account accepted last
    QVariant vtrv{};
};

// The header of the order the row belongs to.
struct OrderHeader {
    QString number{};
    QDate date{};
    QString account{}; // the payer account
    QString budget{};
};

// The failed checks of the row (CheckRow), in their order, each its message;
// the texts are taken trimmed. `BudgetVidB` and `cxRiv` of the settings
// decide which codes and whether the bank and account are required.
QStringList orderRowErrors(const OrderRowInput &row, const common::Settings &settings);

// The refusal of a row with those failures: "Виявлено помилки:" and a line
// each; empty when there is none.
QString orderRowRefusal(const QStringList &errors);

// TPKVKMB and KPK of a programme code by the classifier: "ТКВМБ" keeps the
// code as TPKVKMB with KPK 0; "ПКВМБ" takes the code as KPK and its
// characters 4 to 7, padded to 7 with leading zeros, as TPKVKMB; any other
// sets neither (null).
struct ProgrammeCodes {
    QVariant tpkvkmb{};
    QVariant kpk{};
};
ProgrammeCodes programmeCodes(const QString &programme, const QString &budgetVidB);

// Sets the fields of the row dm.dxMemR_OR is appending or editing: the
// editor's values, the header, the signers and the institution from the
// settings, SK of the payer account's dm.dxMemAccD row (found by Account) and
// KOKPOR the KPOL of the current budget row.
void fillOrderRow(common::Tdm &dm, const OrderHeader &header, const OrderRowInput &row);

} // namespace distributions
