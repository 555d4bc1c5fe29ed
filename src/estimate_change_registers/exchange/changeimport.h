#pragma once

#include "common/documents/certificatemarks.h"

#include <QString>

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;

// The open dialog of the import: "Файл змін кошторису та помісячного плану
// в форматі Dbf", the files of the change table's prefix (Zminv_*.dbf for
// the ministry's kind 1), starting at the folder used last in the run
// (ui::exportFolder()), which then becomes the folder of the file chosen.
// Empty when cancelled.
QString chooseChangeFile(QWidget *parent, const ChangeRegister &reg);

// The import of a change exchange file into the register's change table:
// - a file that lacks a field of the change row or holds one as another
//   type, or holds a value of those fields the program cannot read, is
//   refused naming the file and the field (documents::checkExchangeFile)
//   before anything is written;
// - the file is copied into the job folder as "ChangeImport.dbf", the copy
//   removed when the import ends;
// - the copy's certificates for `mark` (as the export's); unconfirmed,
//   nothing is said; none marked, "Відсутні відмічені довідки для запису на
//   магнітний носій !";
// - a value of the live rows of the marked certificates wider than its
//   field of the change row is refused naming the file, the record and the
//   value as the file holds it (documents::checkValuesFit);
// - those rows, by number and date, into the profile's work table of the
//   job folder ("ZminTmp.Dbf", made from "Zmin.Dbf" and removed when the
//   import ends); none, "Дані на магнітному носії відсутні !";
// - the change table copied to its backup (prefix + YY + ".bak"), so that a
//   refused or empty file leaves the last import's backup as it was;
// - those rows merged in file order (mergeChangeRows), then "Дані з
//   магнітного носія дописано в БД змін кошторису !".
// A refused file or a failure shows "Неможливо загрузити файл\r помилкова
// структура або невірні дані!" with the reason, the change table as it was.
// True when rows were merged.
bool importChanges(ChangeRegister &reg, const QString &path, const documents::CertificateMarker &mark);

} // namespace estimate_change_registers
