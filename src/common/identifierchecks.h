#pragma once

#include <QStringView>

class QString;

namespace common {

// Checks of the identifiers entered in dictionaries and documents. Pure
// functions: none of them throws, whatever the input.

// The control digit of an older account number against its bank code (MFO).
QString AccountKey(const QString &mfo, const QString &account);
bool CheckAccountKey(const QString &mfo, const QString &account);
bool CheckAccountNumber(const QString &mfo, const QString &account);

QString IbanCheckDigits(const QString &iban);
bool IsIban(QStringView text);
bool IsNotIban(QStringView text);
bool CheckIban(const QString &mfo, const QString &iban);
QString AccountFromIban(const QString &iban);

bool CheckEdrpou(const QString &code);
bool CheckTaxId(const QString &code);
bool CheckRecipientCode(const QString &code);

} // namespace common
