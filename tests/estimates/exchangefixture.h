#pragma once

#include "estimatefixture.h"

namespace estimatetests {

// Adds the templates of the exchange files and the refined estimate to the
// folder: "Zzdb1.Dbf", "Zzdbu.Dbf", "Zzdbu1.Dbf" (marked 1251) and the
// network "fpo.dbf".
void addExchangeTemplates(EstimateFolder &folder);

// The codes of an estimate row of the unit 350021 of office 26 (VTRV 1),
// programme 3501010, KFK 0, budget 2650000000, SRK 2.
std::map<QString, QString> unitRow(int kekv, int sk, const QString &kvk = QStringLiteral("750"));

// Such a row with its amount: SUTVG of an annual row, SUTVR of a plan row.
fixtures::Row amountRow(int kekv, int sk, const QString &amount, const QString &kvk = QStringLiteral("750"));

} // namespace estimatetests
