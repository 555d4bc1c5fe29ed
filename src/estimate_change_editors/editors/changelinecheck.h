#pragma once

#include "documentwindows/certificatefields.h"
#include "documentwindows/yearrowcheck.h"
#include "platform/data/money.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace common {
class Tdm;
}

namespace estimate_change_editors {

// What the annual change-line editor shows: the certificate, the codes as
// typed and the amounts it writes.
struct ChangeLineInput {
    documentwindows::Certificate certificate;
    documentwindows::YearRowInput codes;
};

inline constexpr const char16_t *kChangeLineDuplicate = u" показники змін кошторису вже внесені !";
inline constexpr const char16_t *kNothingChanges = u"Зверніть увагу, що ЖОДЕН показник не змінюється !?!";

// The check of an annual change line (CheckRow), run by the save whether or
// not the boxes were left: the code items (documentwindows::codeRefusals:
// present and in their dictionaries), the certificate's number and date,
// every amount within N15.2; when none of these refuses, the duplicate query
// (documentwindows::certificateRowHeld) for a new line, and for the line
// `edited` only when its KPOL, KPK, KFK, KEKV or NOM changed. The codes and
// the number are tidied in `input`, for the window to put back. Returns the
// refusal (common::CollectedErrors), empty when the line may be written.
// Throws sql::SqlError when the table cannot be read.
QString CheckChangeLine(common::Tdm &dm, const QString &yearTable, ChangeLineInput &input,
                        const std::optional<documentwindows::EditedRow> &edited);

inline constexpr const char16_t *kPlanChangeLineDuplicate = u"  показники змін місячного плану раніше внесені в базу!";
inline constexpr const char16_t *kRegisterNumberTooBig =
    u"Значення реквізиту \"№ реєстру змін\" не може бути більше 999 !";

// The register number a monthly change line takes at most; 0 and negative
// numbers pass.
inline constexpr qint64 kLastRegisterNumber = 999;

// The check of a monthly change line (CheckRow), run by the save whether or
// not the boxes were left: the code items (documentwindows::codeRefusals),
// then the certificate's number and date and the register number within
// kLastRegisterNumber, which the boxes test on leaving; when none of these
// refuses, the duplicate query as CheckChangeLine runs it. The codes and the
// number are tidied in `input`. Returns the refusal, empty when the line may
// be written. Throws sql::SqlError when the table cannot be read.
QString CheckPlanChangeLine(common::Tdm &dm, const QString &yearTable, ChangeLineInput &input,
                            const std::optional<documentwindows::EditedRow> &edited);

// Whether every amount of a line is 0: the save warns and goes on.
bool nothingChanges(const std::vector<std::pair<QString, data::Money>> &amounts);

// The amounts an annual change line stores, by field name: the typed ones
// (SUTVG, S100..S104, S200..S205, SUTVI) as given, SUTVS, SUTVD and SUTVSG
// from their parts, SUTVR and SUTV1..SUTV12 as 0. Unlike an estimate row's
// (documentwindows::annualSums), S100, S200 and S204 count: a change line
// carries them.
std::vector<std::pair<QString, data::Money>> annualLineAmounts(std::vector<std::pair<QString, data::Money>> typed);

} // namespace estimate_change_editors
