#pragma once

#include "common/documents/exchangewriter.h"

#include <QString>

#include <vector>

namespace data {
class MemTable;
}

namespace distributions {

// The exchange files of distributions, which the receiving authority's
// programs read: dBase IV, code page 1251, one record a distribution row,
// in one of two layouts by the kind of the rows.
//
//     const DistributionLayout layout = DistributionLayout::Others;
//     common::createTable(dm.workPath(distributionWorkFile(account)), distributionFieldDefs(layout), 2);
//     documents::ExchangeWriter writer(dm.ADOConnection2, distributionExchangeLayout(layout));
//     writer.append(distributionWorkFile(account), dm.dxMemR_DR, row); // throws documents::ExchangeWriteError
enum class DistributionLayout { Transfers, Others };

// The DK of the rows of a transfer distribution.
inline constexpr int kTransferDk = 30;

// The layout the rows of a kind go into: DK 30 the transfer layout, any
// other the layout of other distributions.
DistributionLayout layoutOfDk(int dk);

// The fields of a layout in their order, each with its letters rule.
const std::vector<documents::ExchangeField> &distributionExchangeFields(DistributionLayout layout);
std::vector<dbf::FieldDef> distributionFieldDefs(DistributionLayout layout);

// The layout for the writer: its fields, the values of a row of
// dm.dxMemR_DR by the layout's rules, the row named by its "№ з/п" (RecId)
// and its distribution's number (Nrgl): "Запис № з/п 2 розподілу № 12".
documents::ExchangeLayout distributionExchangeLayout(DistributionLayout layout);

// SK as the file carries it: 1 → 0, 7 → 6, any other unchanged.
qint64 exchangeFund(qint64 sk);

// The work file of the job folder: "fvdd" + characters 6 to 8 of the
// trimmed account + ".dbf" (fvdd456.dbf for UA123456789012345678901234567).
QString distributionWorkFile(const QString &account);

// The name the save dialog offers: "vdt_" (transfers, DK 30) or "vdd_"
// (any other DK) + the budget's KPOL + ".dbf".
QString distributionExportName(int dk, const QString &kpol);

// Where the copy of an exchange file goes when `chosenPath` was picked in
// the save dialog: that path when its folder is named after the account
// (compared with `sensitivity`), else the same name in the account's
// subfolder of that folder.
QString accountFolderTarget(const QString &chosenPath, const QString &account, Qt::CaseSensitivity sensitivity);

// Refuses (qz::Error, the program's message naming the row as the writer
// does) marked rows of both layouts, and a transfer row whose account is an
// IBAN, which the transfer file's NLSA (20 characters) cannot hold; else the
// layout of the rows. `rows` lists rows of `table`, at least one.
DistributionLayout layoutOfMarkedRows(const data::MemTable &table, const std::vector<int> &rows);

} // namespace distributions
