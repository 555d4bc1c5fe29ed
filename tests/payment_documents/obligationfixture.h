#pragma once

#include "registerfixture.h"

#include <QString>

namespace obligationtests {

// The caches the obligation editors read, over a register folder: the
// economic codes 2210 and 2240, the bank 305299, the register's account with programme 611010
// and a second account of fund 2 (current afterwards, so that nothing takes
// its fund from the cache's current row), and a budget of KVK 750 and KPOL
// 1234; the payer named in the settings, whose budget kind is `budgetKind`.
void giveEditorCaches(registertests::RegisterFolder &folder, const QString &budgetKind);

// A creditor account with right check digits, of bank 305299.
extern const QString kCreditorAccount;

// Puts the empty template of the legal-obligation choice, "ZUrzbf.Dbf", into
// the program folder.
void addLegalChoiceTemplate(registertests::RegisterFolder &folder);

// NDI's recipients Otrim.dbf, holding the creditor 87654321 "ТОВ Постачальник"
// of kCreditorAccount under bank 305299, and its template ZOtrim.Dbf; the NDI
// connection opened.
void giveRecipients(registertests::RegisterFolder &folder);

// A stored obligation row of the register's account, fund 1, KEKV 2210, of
// `date` in register `nree`; the financial one also names `nDocF`.
registertests::Values legalRow(const QString &nDoc, const QDate &date, qint64 nree, const QString &sum);
registertests::Values financialRow(const QString &nDoc, const QString &nDocF, const QDate &date, qint64 nree,
                                   const QString &sum);

// The row with `field` set to `value`, in place or added.
registertests::Values with(registertests::Values row, const QString &field, const QVariant &value);

} // namespace obligationtests
