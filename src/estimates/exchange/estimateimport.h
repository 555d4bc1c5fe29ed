#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace estimates {

// The open dialog of the import: "Файл кошторису та плану асигнувань в
// форматі Dbf", the kind's files (Zvdb_*.dbf for kind 1), starting in
// `lastFolder` (else where removable disks are mounted), which then takes
// the folder of the file chosen. Empty when cancelled.
QString chooseImportFile(QWidget *parent, int kind, QString &lastFolder);

// What keeps the rows of an exchange file (as read, in file order) out of
// the year table of the kind: a field of the estimate row missing or of
// another type or more decimals (dbf::fieldFault), one item each; else, one
// item a faulty row, a line for each of its faults by its number from 1: a
// row code SK not of the kind, a value wider than its field of the year
// table, a key (KPOL, UTRV, KPK, KFK, KEKV, SK) given twice. The first ten
// items and a line of how many more (qz::cutList); empty when the rows may
// be written.
QStringList exchangeFileFaults(const QString &path, const data::MemTable &rows, int kind);

// The import of the estimate register from the exchange file `path`: the
// year table is copied to its backup and the file into the job folder as
// "EstimateImport.dbf", which is read (an empty one: "Дані на магнітному носії
// відсутні !") and removed when the import ends. Each row, checked first
// (exchangeFileFaults), is added when no stored row of KVK not 0 has its
// key, else its 29 sums are written into that row (BUDGET, SRK, KVK, VTRV
// stay); S100, S200 and S204 as 0. The rows are written as one change of
// the year table under its lock (sql::TableChange): no other program stores
// a key between its search and its write, and a failure leaves the table as
// it was. True when rows were written ("Дані з магнітного носія дописано в
// БД кошторису !"); a refused file or a failure shows "Неможливо загрузити
// файл\r помилкова структура або невірні дані!" with the reasons.
bool importEstimate(common::Tdm &dm, int kind, const QString &path);

} // namespace estimates
