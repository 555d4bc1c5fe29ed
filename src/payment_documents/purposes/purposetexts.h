#pragma once

#include "platform/data/money.h"

#include <QString>

#include <span>

namespace payment_documents {

// The payment purpose of an instruction: the free text of the page
// "Звичайне", its builders, and the checks of the structured purpose. Pure
// functions; the editor's controls and the purposes dictionary call them.
//
//     text = BuildPurpose(PurposeBuilder::WithVat, {Notes->text(), kpk, kekv, sum, dm.settings.BudgetVidB});
//     if (const QString refusal = TaxAmountError(tax, sum); !refusal.isEmpty()) ...

// The longest free text.
inline constexpr int kPurposeLength = 420;

// A control of the two purpose pages of the editor, which builds them from
// the tables below.
struct PurposeControl {
    const char *name{};     // objectName
    const char *text{};     // the caption of a field, the hint of a button (UTF-8)
    int maxLength = 0;      // of a text field; 0 for the others
    const char *field = {}; // of the instruction tables; none for a button
};

// The tool buttons of the page "Звичайне", in their order.
std::span<const PurposeControl> PurposeToolButtons();
// The eight fields of the page "Структурований формат", in their order.
std::span<const PurposeControl> StructuredPurposeFields();
// The fixed warning of that page.
QString StructuredPurposeWarning();

// The rule of every change of the free text: its first 420 characters.
QString LimitPurpose(const QString &text);
// The counter beside the free text: the length + " / 420".
QString PurposeCounter(const QString &text);
// The text trimmed, then without carriage returns and line feeds, as the
// free text is left and a picked or stored purpose is taken.
QString TidyPurpose(const QString &text);
// The message refusing a (tidied) text longer than 420 characters; "" for
// any other.
QString PurposeLengthError(const QString &text);

// The programme code of the builders: `kpk` padded on the left with "0" to 7
// characters (a longer code kept whole); for a local budget (`budgetVidB`
// other than "ДБ") whose padded code has "0" as its third character, only
// characters 4 to 7 of it.
QString PurposeKpkCode(const QString &kpk, const QString &budgetVidB);
// The VAT in `sum`: a sixth of it rounded half away from zero, as "0.00" with
// a decimal comma ("16,67").
QString VatPart(data::Money sum);

// The buttons that build the purpose.
enum class PurposeBuilder {
    WithVat,       // sbCreate1: a prefix with the VAT put in front of the text
    WithoutVat,    // sbCreate2: a prefix without VAT put in front of the text
    BudgetPayment, // sbCreate3: the text replaced by the budget-payment text
};

// What the builders read of the editor.
struct PurposeSource {
    QString text{};       // the free text now
    QString kpk{};        // the shown programme code; empty when null
    QString kekv{};       // the shown economic code; empty when null
    data::Money sum{};    // the instruction's sum
    QString budgetVidB{}; // dm.settings.BudgetVidB
};

// The free text after the button, held to 420 characters.
QString BuildPurpose(PurposeBuilder builder, const PurposeSource &source);

// The payee account of the structured purpose (aCTGYDTLS) on leaving: the
// message refusing it, or "" for an empty (trimmed) or right one.
QString StructuredAccountError(const QString &account);
// The tax amount (cTAXAMT) on leaving, against the instruction's sum: the
// message refusing it, or "".
QString TaxAmountError(data::Money tax, data::Money sum);
// The typing filter of a payee account (bAccount, aCTGYDTLS), applied again
// after each change it makes: trimmed and in capitals; a first character
// other than "U" empties it, a second other than "A" leaves "U", and while
// any character from the third on is not a digit the last one goes.
QString FilterIbanTyping(const QString &text);

} // namespace payment_documents
