#pragma once

#include <QDialog>

class QPushButton;

namespace data {
class MemTable;
}
namespace ui {
class DataGrid;
}

namespace payment_documents {

// The pick list of financial obligations an instruction may pay: the
// caller's table of obligations with their remainders in a read-only grid
// with footer sums, "OK" and "Закрити". OK, Enter and a double click on a row
// accept; "Закрити" and Escape cancel.
class TfrmFinzb : public QDialog {
    Q_OBJECT
public:
    TfrmFinzb(const QString &account, data::MemTable &obligations, QWidget *parent = nullptr);

    ui::DataGrid *cxGrid1;
    QPushButton *bOK;
    QPushButton *bCancel;
};

// Shows the obligations of the account modally: the NDOCF of the table's
// current row when the pick is accepted, else an empty text.
QString ShowFinzb(const QString &account, data::MemTable &obligations, QWidget *parent = nullptr);

} // namespace payment_documents
