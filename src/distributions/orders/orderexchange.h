#pragma once

#include "common/documents/exchangewriter.h"

#include <QDate>
#include <QString>

#include <vector>

namespace distributions {

// The exchange file of an order, which the receiving authority's programs
// read: dBase IV, code page 866 (code mode 1), one record a marked row of
// dm.dxMemR_OR. Unlike "Order.dbf" it has no KVKD and no MFOP, and its
// accounts are 29 characters wide. Made by common::createTable with the code
// mode below, its rows written by documents::ExchangeWriter:
//
//     documents::ExchangeWriter writer(dm.ADOConnection2, orderExchangeLayout());
//     writer.append(orderExchangeFile(dagl), dm.dxMemR_OR, row); // throws documents::ExchangeWriteError

inline constexpr int kOrderExchangeCodeMode = 1;

// The fields in their order, each with its letters rule.
const std::vector<documents::ExchangeField> &orderExchangeFields();

// The layout for the writer: its fields, the values of a row of
// dm.dxMemR_OR (texts of names through ToOemLetters, empty when absent;
// TPKVKMB empty when the row has none; absent codes 0), the row named by its
// "№ з/п" (RecId) and its order's number (Nrgl): "Запис № з/п 2
// розпорядження № 12".
documents::ExchangeLayout orderExchangeLayout();

// "fr" + day, month and the year's last two digits, two digits each, +
// ".dbf": fr050326.dbf for 5 March 2026.
QString orderExchangeFile(const QDate &dagl);

} // namespace distributions
