#pragma once

#include "common/documents/exchangewriter.h"
#include "platform/dbf/fielddef.h"

#include <QString>

#include <vector>

class QDate;
class QDateTime;

namespace payment_documents {

// The exchange files the institution hands to the receiving authority: one
// record a document, dBase IV, code page 1251, three layouts.
//
//     createTable(dm.workPath(u"fplat00.dbf"_s), ExchangeFieldList(ExchangeKind::Instructions).fields, 2);
//     documents::ExchangeWriter writer(dm.ADOConnection2,
//                                      exchangeLayout(ExchangeKind::Instructions, dm.settings.BudgetVidB));
//     writer.append(QStringLiteral("fplat00.dbf"), dm.dxMemR_ZP, row); // throws documents::ExchangeWriteError
//
// A field the file's rules leave unfilled is blank, or 0 with its decimals
// when it is a number; an empty date of the working row is blank, never
// 30.12.1899.
enum class ExchangeKind { Instructions, Financial, Legal };

// The payment-instruction file comes in three variants by kind of payment.
enum class InstructionVariant { Payments, RemainderSent, RemainderReceived };

// The fields of a kind of file in their order, each with its letters rule.
using documents::ExchangeField;
const std::vector<ExchangeField> &ExchangeFields(ExchangeKind kind);
// The layout: the fields of ExchangeFields() and code page 1251 (201).
dbf::FieldList ExchangeFieldList(ExchangeKind kind);

// Which classification codes an obligation of a budget of kind `budgetVidB`
// carries: the programme code (KPK) for "ДБ" and "ПКВМБ", the functional code
// (KFK) for "ПКВМБ" and "ТКВМБ". The document tables and the files hold 0 for
// a code the kind does not carry.
bool obligationHasKpk(const QString &budgetVidB);
bool obligationHasKfk(const QString &budgetVidB);
// FLAGS of a financial obligation as it is stored and sent: "00" for none.
QString obligationFlags(const QString &flags);

// VZK 11 → RemainderSent, 12 → RemainderReceived, any other → Payments.
InstructionVariant VariantOfKind(int vzk);

// "fplat00.dbf", "fplat11.dbf", "fplat12.dbf".
QString InstructionWorkingName(InstructionVariant variant);
// "f" + characters 6 to 8 of the trimmed account + "f.dbf" (or "u.dbf").
QString ObligationWorkingName(ExchangeKind kind, const QString &account);

// Prefix + the fund-manager code padded with "0" to 6 (never cut) + the date
// as DDMMYYYY + ".dbf": "Fp00123405032024.dbf". The prefix is "Ff" or "Fu"
// for the obligations and that of `variant` for the instructions.
QString ExchangeFileName(ExchangeKind kind, InstructionVariant variant, const QString &kpol, const QDate &date);

// "_" + the document date + "_" + the date and "_" + the time of the loading:
// "_20240305_20240306_101502045".
QString ExportFolderSuffix(const QDate &documentDate, const QDateTime &loadedAt);
// The folder the files of one export go into: the chosen folder, the account
// as entered and the suffix.
QString ExportFolderPath(const QString &chosenFolder, const QString &account, const QString &suffix);

// The layout of a kind of file for the writer: its fields, the values of a
// working row by the file's rules (KPK and KFK of an obligation by the kind
// of budget `budgetVidB`), and the document an error names.
documents::ExchangeLayout exchangeLayout(ExchangeKind kind, const QString &budgetVidB);

} // namespace payment_documents
