#pragma once

class QString;
class QWidget;

namespace common {
class Tdm;
}
namespace report {
struct LaidOutDocument;
}

namespace payment_documents {

// The authority's register forms filled from an obligation exchange file:
// "Додаток 2", the financial obligations (TfrmR_FPrint, qrR_F), and
// "Додаток 1", the legal obligations (TfrmR_ZPrint, qrR_Z).
//
//     PrintR_F(dm, folder + "/Ff00123405032024.dbf", this);
//
// The file is read where it lies and never changed.
enum class ObligationRegister { Financial, Legal };

// The pages of the register of the file; none for an empty file. Throws
// qz::Error for a file that cannot be read or lacks a field.
report::LaidOutDocument layOutObligationRegister(common::Tdm &dm, const QString &path, ObligationRegister kind);

// Preview the register over `parent`; an empty file shows nothing, any
// failure "Неможливо загрузити файл" with its second line.
void PrintR_F(common::Tdm &dm, const QString &path, QWidget *parent);
void PrintR_Z(common::Tdm &dm, const QString &path, QWidget *parent);

} // namespace payment_documents
