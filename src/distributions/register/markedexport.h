#pragma once

#include "common/documents/exchangewriter.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace distributions {

class DistributionRegister;

// The exchange file an export writes, decided once its marked rows are known.
struct ExchangeTarget {
    QString workFile; // in the program folder, made anew
    documents::ExchangeLayout layout;
    QString offeredName; // the name the save dialog offers
    int codeMode = 2;    // of common::createTable: 2 code page 1251, 1 code page 866
};

// An export of the marked rows of a register's working table into an
// exchange file: its texts, the account whose subfolder receives the copy,
// and the file the marked rows go into.
struct MarkedRowsExport {
    QString statusField; // the rows' status (documents::op)
    QString notLoaded;   // shown when the table has no rows
    QString notMarked;   // shown when no row is marked
    QString caption;     // of the save dialog
    QString done;        // shown after the copy, %1 the path of the copy
    QString account;
    Qt::CaseSensitivity accountFolderCase = Qt::CaseSensitive;
    // The file of the marked rows (in screen order, at least one). Throws
    // qz::Error with the message that refuses the export.
    std::function<ExchangeTarget(const data::MemTable &table, const std::vector<int> &marked)> target;
};

// Writes the marked rows of `table`, in screen order, into the target's
// work file of the program folder (made by common::createTable in its code mode,
// rows by documents::ExchangeWriter on dm.ADOConnection2), offers the save
// dialog (ui::chooseFileToSave) in `lastFolder` (where removable disks are
// mounted while it is no folder), copies the work file (documents::copyWorkFile)
// to accountFolderTarget of the choice, the account's subfolder made with
// its parents, and shows `done`. `lastFolder` then takes the chosen folder.
// The rows are unmarked only when the copy succeeded, the first of them
// becoming the current row; a refusal, a failed write or copy (each shown
// through ui::messages()) and a cancelled dialog keep every mark, and a
// failed write offers no dialog. True when the file was copied.
bool exportMarkedRows(common::Tdm &dm, data::MemTable &table, const MarkedRowsExport &how, QString &lastFolder,
                      QWidget *parent = nullptr);

// The register's "Експортувати позначені записи": the marked rows of
// dm.dxMemR_DR into the exchange file of their layout (layoutOfMarkedRows),
// named after the register's account, offered as the budget's file
// (dm.OwnKpol).
bool exportDistribution(DistributionRegister &reg, QString &lastFolder, QWidget *parent = nullptr);

} // namespace distributions
