#pragma once

#include <QString>

class QWidget;

namespace common {
class Tdm;
}

namespace estimates {

// The open dialog of the import: "Файл кошторису та плану асигнувань в
// форматі Dbf", the kind's files (Zvdb_*.dbf for kind 1), starting in
// `lastFolder` (else where removable disks are mounted), which then takes
// the folder of the file chosen. Empty when cancelled.
QString chooseImportFile(QWidget *parent, int kind, QString &lastFolder);

// The import of the estimate register from the exchange file `path`: a file
// that lacks a field of the estimate row or holds one as another type, or
// holds a value of those fields the program cannot read, is refused naming
// the file and the field (documents::checkExchangeFile); the file is copied
// into the job folder as "EstimateImport.dbf", whose live rows (KVK not 0,
// common::liveRows) are taken, and which is removed when the import ends. A
// value of those rows wider than its field of the year table is refused
// naming the file, the record and the value as the file holds it
// (documents::checkValuesFit). No live row (an empty file, or one of removed
// rows only): "Дані на магнітному носії відсутні !". Each row, checked first
// (a row code SK not of the kind, a key given twice: the file named, then a
// line each by its record number in the file, the first ten rows and how
// many more, documents::rowFaultsError), is added when no stored row of KVK
// not 0 has its key, else its 29 sums are written into that row (BUDGET,
// SRK, KVK, VTRV stay); S100, S200 and S204 as 0.
// Only once the rows pass is the year table copied to its backup
// (ExchangeFileNames::backup): a refused or empty file leaves the backup of
// the last import as it was. The rows are written as one change of the year
// table under its lock (sql::TableChange): no other program stores a key
// between its search and its write, and a failure leaves the table as it
// was. True when rows were written ("Дані з магнітного носія дописано в БД
// кошторису !"); a refused file or a failure shows "Неможливо загрузити
// файл\r помилкова структура або невірні дані!" with the reasons.
bool importEstimate(common::Tdm &dm, int kind, const QString &path);

} // namespace estimates
