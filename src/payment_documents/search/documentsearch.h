#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace payment_documents {

// The sheets of the search window, each over one document table and one
// working table of the data module.
enum class SearchSheet {
    LegalObligations,     // "URZB.dbf" into dm.dxMemR_ZU
    FinancialObligations, // "FINZB.dbf" into dm.dxMemR_ZF
    PaymentInstructions,  // "QZ.dbf" into dm.dxMemR_ZP
};

// What the search window's fields hold. Period and fund always apply; every
// other criterion only when its text is not empty (an amount also when it is
// not 0) and only on the tables that have it: no economic code on the
// instructions, no payee account or bank on the legal obligations, a
// request number on the instructions alone.
struct SearchCriteria {
    QDate first{};           // first day of the period
    QDate last{};            // last day of the period
    QString fund{};          // its first character is the fund code, a digit
    QString payerAccount{};  // compared as typed
    QString payeeAccount{};  // compared as typed
    QString payeeBank{};     // a bank code, a whole number
    QString payeeCode{};     // compared as typed
    QString number{};        // the document's number; blanks on either side ignored
    QString requestNumber{}; // the instruction's request number; blanks ignored
    QString amount{};        // a decimal number, compared exactly
    QString economicCode{};  // a whole number
};

// The progress text of the sheet's search.
QString searchProgressText(SearchSheet sheet);

// Finds the documents of the sheet's table in the period and the fund whose
// payer account is one of the institution's (an IBAN at the bank MFOA with
// 0343, 0355, 031, 032, 034, 041 or 042 in it, or at the bank MFOCA with
// 0355), whatever their status, and that meet the criteria. Replaces the
// fields and rows of the sheet's working table by the columns and rows
// found, its first row current, and returns the count and sum line
// "Кількість документів- N на суму- S". Only reads the table. Throws
// qz::Error when a criterion is not a number where one is needed or the
// table cannot be read; the working table then keeps what it had.
QString SearchDocuments(common::Tdm &dm, SearchSheet sheet, const SearchCriteria &criteria);

// What the window says when a search found nothing and the fund is the one
// of code 0 ("0-Не визначено", the fund the window opens on): that the
// documents' fund is to be chosen. Empty for any other fund, or when
// something was found.
QString emptyResultHint(const SearchCriteria &criteria, int found);

// SearchDocuments() behind the progress window, which shows the sheet's
// progress text and is hidden afterwards in every case. A failure shows
// "Неможливо загрузити файл \rпомилкова структура" and gives nothing.
std::optional<QString> RunDocumentSearch(common::Tdm &dm, common::GaugeService &gauge, SearchSheet sheet,
                                         const SearchCriteria &criteria);

} // namespace payment_documents
