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

// A change row of the unit's annual key for the economic code: its SUTVG and
// date (yyyyMMdd).
fixtures::Row changeRow(int kekv, const char *sutvg, const char *date, const char *vtrv = "1");

// Writes a change table (Zminv_, Zmglv_...) of those rows.
void addChanges(EstimateFolder &folder, const QString &name, const std::vector<fixtures::Row> &rows);

} // namespace estimatetests
