#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

class QDateEdit;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace common {
class Tdm;
}

namespace documentwindows {

// The certificate a change line belongs to: the register number, the
// certificate's number and its date.
struct Certificate {
    qint64 NR = 1;
    QString NOM{};
    QDate DAT{};
};

inline constexpr const char16_t *kNoCertificateNumber = u"Не задано номер довідки змін розпису !";
inline constexpr const char16_t *kCertificateNumberTooLong =
    u"Довжина номера довідки змін розпису не може перевищувати 15 символів.";
inline constexpr const char16_t *kNoCertificateDate = u"Не вказано дату довідки змін розпису!";

// Whether a change table numbers its certificates within registers: its
// field NR (the estimate changes) or none (the plan changes, NR then 1).
enum class RegisterNumber { Held, None };

// The certificate of the last live record of `yearTable` in file order,
// whatever its recipient, codes, fund or departmental code; none when the
// table holds no row. Throws sql::SqlError when the table cannot be read.
std::optional<Certificate> lastCertificate(common::Tdm &dm, const QString &yearTable,
                                           RegisterNumber registerNumber = RegisterNumber::Held);
// The same of a table of received notices: its number NMIN and date DTSP
// (NR 1).
std::optional<Certificate> lastNotice(common::Tdm &dm, const QString &noticeTable);

// The texts of a certificate's checks and the longest number they pass.
struct CertificateTexts {
    const char16_t *noNumber;
    const char16_t *numberTooLong;
    const char16_t *noDate;
    int longestNumber;
};
// Those of the estimate changes' certificates.
inline constexpr CertificateTexts kChangeCertificateTexts{kNoCertificateNumber, kCertificateNumberTooLong,
                                                          kNoCertificateDate, 15};

// What a certificate lacks, in this order, in the texts of `texts`: its
// number (trimmed) empty or longer than `texts.longestNumber`, its date.
QStringList certificateRefusals(const Certificate &certificate,
                                const CertificateTexts &texts = kChangeCertificateTexts);

// The key of a change line within its year table: one row per certificate
// number, recipient, codes (the code not in use 0) and row code.
struct CertificateRowKey {
    QString NOM{};
    qint64 KPOL = 0;
    qint64 KPK = 0;
    qint64 KFK = 0;
    qint64 KEKV = 0;
    qint64 SK = 0;
};
// Whether `yearTable` holds a row of `key` (qrSelExc), the number compared
// exactly: a stored "12" is not "1". Throws sql::SqlError when the table
// cannot be read.
bool certificateRowHeld(common::Tdm &dm, const QString &yearTable, const CertificateRowKey &key);

// How a number box tells a failure of the totals run when it is left: as an
// empty number (the estimate changes), or by the failure's own text.
enum class TotalFailure { AsNoNumber, OwnText };

// What a change editor's certificate boxes hold and how they check it.
struct CertificateForm {
    CertificateTexts texts = kChangeCertificateTexts;
    TotalFailure totalFailure = TotalFailure::AsNoNumber;
    RegisterNumber registerNumber = RegisterNumber::Held;
    // The object names of the number and date boxes ("cxNmin" and "cxDtsp"
    // of a received notice).
    const char *numberName = "cxNdov";
    const char *dateName = "Dat";
};

// The certificate's (or a received notice's) boxes of a change editor, made
// on `editor` in this tab order: "№ реєстру змін" BaseNum (1..999; none when
// `form` holds no register number), "№ довідки" cxNdov (at most 15
// characters, the field's width), "від" Dat (may hold no date; its button
// fills in today), with their checks on leaving, in the texts of `form`: the
// number trimmed and present (its refusal then stops), not longer than the
// texts allow, then `numberLeft` (the editor's totals), whose failure refuses
// the number too, told as `form` says; the date present.
class CertificateBoxes {
public:
    CertificateBoxes(QWidget *editor, std::function<void()> numberLeft, const CertificateForm &form = {});

    Certificate shown() const;
    void show(const Certificate &certificate);
    // Shows `last`, the certificate a new line opens on (none leaves the
    // boxes as they are), and when it has a number runs `numberLeft`, so its
    // totals show at once, as leaving the number shows them. Throws what
    // `numberLeft` throws.
    void showLast(const std::optional<Certificate> &last);

    QSpinBox *BaseNum; // nullptr without a register number
    QLineEdit *cxNdov;
    QDateEdit *Dat;

private:
    CertificateTexts m_texts;
    std::function<void()> m_numberLeft;
};

} // namespace documentwindows
