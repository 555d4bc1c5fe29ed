#pragma once

class QString;
class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace report {
struct LaidOutDocument;
}

namespace distributions {

// The order form TfrmR_OrderPr, read from an order exchange file the user
// picks (never from "Order.dbf"):
//
//     ShowR_OrderPr(dm, this); // the order register's print command
//     report::LaidOutDocument pages = layOutOrderFile(dm, path);

// Reads the rows of the file at `path` where it lies, in the form's order
// (KPOL, NLSK, KEKV). Throws what the SQL layer throws when it cannot, or
// when the file lacks a field the form reads.
void readOrderFile(const QString &path, data::MemTable &rows);

// The pages of the order over the rows; none for no rows. The title comes
// from the first row and dm.settings (NameK, BUDG, BudgetVidB).
report::LaidOutDocument layOutOrder(common::Tdm &dm, data::MemTable &rows);
report::LaidOutDocument layOutOrderFile(common::Tdm &dm, const QString &path);

// The file dialog, opening at the run's export folder (ui::exportFolder),
// then the preview over `parent`. A cancelled dialog and
// an empty file do nothing; a failure shows the form's message and, on a
// line below it, the reason; no file is changed or copied.
void ShowR_OrderPr(common::Tdm &dm, QWidget *parent);

} // namespace distributions
