#pragma once

#include "platform/data/memtable.h"
#include "platform/sql/query.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace ui {
class DataGrid;
}

namespace payment_documents {

class DocumentRegister;

// The remainders of obligations of the register's account and one economic
// code on the register's FinDA, in two sheets over the temporary tables of
// the computation (acZalZExecute of remainders.h), with their prints.
class TfrmR_ZalDoc : public QDialog {
    Q_OBJECT
public:
    // kind 1 makes the legal sheet active, any other the financial one.
    TfrmR_ZalDoc(DocumentRegister &reg, int kind, QWidget *parent = nullptr);
    ~TfrmR_ZalDoc() override;

    void acZalZExecute();
    void acPrintZalExecute();

    QDateEdit *OperDate;
    QLabel *aAccount;
    QLineEdit *KEKV;
    QToolButton *bKEKV;
    QTabWidget *cxGrid1;
    ui::DataGrid *cxGrid1DBTableView1; // the legal sheet
    ui::DataGrid *cxGrid1DBTableView2; // the financial sheet
    QToolBar *ToolBar1;
    QAction *acZalZ;
    QAction *acPrintZal;
    QAction *acExit;

    // The rows of the temporary tables as the sheets show them.
    sql::Query qrUrzbTmp1;
    sql::Query qrFinzbTmp;
    data::MemTable tbUrzbTmp1;
    data::MemTable tbFinzbTmp;

private:
    bool legalSheetActive() const;
    void closeTemporaryQueries();

    DocumentRegister *m_reg;
};

// Creates the window over the open register, runs it modally and frees it.
void ShowR_ZalDoc(DocumentRegister &reg, int kind, QWidget *parent = nullptr);

} // namespace payment_documents
