#pragma once

#include <QString>

#include <array>

namespace sql {
class Query;
}

namespace common {

class Tdm;

// The tables of the working year in the program folder: a prefix of their
// role and kind of schedule, characters 3 and 4 of the setting OnYear, ".dbf"
// (never the system date):
//
//     YearTableName(kEstimatePrefixes[kind - 1], dm.settings.OnYear);   // "Zvdb_26.dbf"
//     setYearTableLine(query, QStringLiteral("Zvdb_gg.dbf"), name);      // the statement names it
QString YearTableName(const QString &prefix, const QString &onYear);

// The prefix lists by kind of schedule: 1 assignments, 2 credits granted,
// 3 credit repayment.
inline constexpr std::array<const char *, 3> kEstimatePrefixes = {"Zvdb_", "Zkdb_", "Zpdb_"};
inline constexpr std::array<const char *, 3> kSchedulePrefixes = {"Rvdb_", "Rkdb_", "Rpdb_"};
inline constexpr std::array<const char *, 3> kChangePrefixes = {"Zminv_", "Zmink_", "Zminp_"};
inline constexpr std::array<const char *, 3> kChangeTotalPrefixes = {"Zmglv_", "Zmglk_", "Zmglp_"};
// The finance ministry's annual and monthly notices of changes.
inline constexpr std::array<const char *, 3> kAnnualNoticePrefixes = {"Dvdrv_", "Dvdrk_", "Dvdrp_"};
inline constexpr std::array<const char *, 3> kMonthlyNoticePrefixes = {"Dvdmv_", "Dvdmk_", "Dvdmp_"};
// The other receipts of assignments, kind 1 only.
inline constexpr const char *kOtherReceiptsPrefix = "Zvdbf_";
// The other receipts of the changes of assignments by the ministry's and by
// the main spending unit's certificates, kind 1 only.
inline constexpr const char *kChangeOtherReceiptsPrefix = "Zmnvf_";
inline constexpr const char *kChangeTotalOtherReceiptsPrefix = "Zmnvg_";
// The special-fund expenditure schedule of a state budget, kind 1 only.
inline constexpr const char *kSpecialFundSchedulePrefix = "Rvsf_";

// Makes sure a year table exists: when no file of its name is in the program
// folder in any letter case, the template of the program folder is copied to
// it (qz::copyFileReplacing, so the table keeps the template's language byte;
// a missing template throws qz::Error naming it and makes no table). An
// existing table is never touched.
void makeSureExists(const Tdm &dm, const QString &templateName, const QString &table);

// Puts the quoted `fileName` in place of the line of the query's text that
// holds `placeholder` (the table a statement is written with, "Zvdb_gg.dbf",
// matched without regard to case). Throws qz::Error when no line holds it.
void setYearTableLine(sql::Query &query, const QString &placeholder, const QString &fileName);

} // namespace common
