#pragma once

#include "period_plans/core/planrow.h"

#include "documentwindows/certificatefields.h"
#include "documentwindows/yearrowcheck.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace common {
class Tdm;
}

namespace period_plans {

// The wording that ends the duplicate text of the yearly plan editor.
inline constexpr const char16_t *kPlanOfUseDuplicate =
    u" показники плану використання бюджетних коштів раніше внесені в базу!";

// The certificate of a change row as its editor shows it, with the texts of
// that editor's checks of it.
struct ShownCertificate {
    documentwindows::Certificate certificate;
    documentwindows::CertificateTexts texts;
};

// The checks of the certificates of the yearly and the monthly change rows:
// numbers of at most 10 characters, though the table's field holds 15.
inline constexpr documentwindows::CertificateTexts kYearlyChangeCertificate{
    u"Не задано номер довідки про зміни плану використання !",
    u"Довжина номера довідки про зміни плану використання не може перевищувати 10 символів.",
    u"Не вказано дату довідки про зміни плану використання!", 10};
inline constexpr documentwindows::CertificateTexts kMonthlyChangeCertificate{
    u"Не задано номер довідки про зміни помісячного плану використання !",
    u"Довжина номера довідки про зміни помісячного плану використання не може перевищувати 10 символів.",
    u"Не вказано дату довідки про зміни помісячного плану використання!", 10};

// The wordings that end the duplicate texts of the change editors.
inline constexpr const char16_t *kPlanChangeDuplicate =
    u" показники змін плану використання бюджетних коштів раніше внесені в базу!";
inline constexpr const char16_t *kMonthlyPlanChangeDuplicate =
    u" показники змін помісячного плану використання бюджетних коштів раніше внесені в базу!";

// The key a row of `input` is stored with: KPOL, the programme code by the
// classifier (the other one 0), `kekvb`, KEKV and `sk`, and of a change row
// the certificate's `number`.
common::YearRowKey shownPlanKey(const common::Tdm &dm, const documentwindows::YearRowInput &input, qint64 kekvb,
                                qint64 sk, const std::optional<QString> &number = std::nullopt);

// The text of a key another row of the year table already holds: the
// recipient (KPOL filled with "0" to five characters), KPK and KFK as typed,
// KEKVB, KEKV, a change row's certificate `number`, then on a line of its own
// `wording`.
QString planDuplicateText(const documentwindows::YearRowInput &input, qint64 kekvb, const char16_t *wording,
                          const std::optional<QString> &number = std::nullopt);

// The row check of the period plans' editors (CheckRow), run by their save
// whether or not the fields were left: a change row's certificate as its
// editor checks it on leaving its boxes; the codes in use present and in
// their dictionaries (documentwindows::codeRefusals); only when they all
// pass, and for a new row or an edited one whose key changed, the test of another row of `yearTable`
// holding the key the row is stored with (shownPlanKey, and of a change row
// the trimmed number, compared exactly; the edited row itself left out). Codes are
// trimmed and KPOL stripped of blanks in `input`, for the window to put
// back. Returns the refusal (common::CollectedErrors), empty when the row
// may be written; throws when the year table cannot be read.
QString CheckPlanRow(common::Tdm &dm, const QString &yearTable, documentwindows::YearRowInput &input, qint64 kekvb,
                     qint64 sk, const std::optional<documentwindows::EditedRow> &edited, const char16_t *wording,
                     const std::optional<ShownCertificate> &certificate = std::nullopt);

} // namespace period_plans
