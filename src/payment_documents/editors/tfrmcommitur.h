#pragma once

#include "payment_documents/editors/commitursave.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace ui {
class EllipsisEdit;
}

namespace payment_documents {

class DocumentRegister;

// The legal-obligation editor: a new obligation of the register's account,
// or the current row of dm.dxMemR_ZU corrected. "Зберегти" checks it and
// hands it to the register's writer; a new one leaves the window open for the
// next obligation of the same register, an edited one closes it.
class TfrmCommitUr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCommitUr(DocumentRegister &reg, QWidget *parent = nullptr);

    // Fills the window for a new obligation (mode 1) or for the current row
    // of dm.dxMemR_ZU (mode 0).
    void prepare(int mode);

    CommitUrFields fields() const;

    void acSaveExecute();
    void acClearExecute();
    void KEKVButtonClick();

    QSpinBox *BaseNum;
    QDateEdit *BaseDate;
    QLabel *Np, *aCode, *aName, *Budget, *kvk, *Kpol, *KPK, *KFK, *aAccount;
    QLabel *laBal, *aBal;
    ui::EllipsisEdit *KEKV;
    QDateEdit *DateDoc, *DatePoch, *DateTerm;
    QLineEdit *nDoc, *Amount, *cS1, *edtOZNTN;
    QPlainTextEdit *Note;
    QLabel *LabelNDocLength, *LabelNoteLength;
    QPushButton *bSave, *bClear, *bCancel;

private:
    void openNew();
    void openEdit();
    void installLeaveChecks();

    DocumentRegister &m_reg;
    qint64 m_proposedNumber = 0; // BaseNum as proposed to a new obligation
};

// Shows the editor modally for a new obligation (mode 1) or for the current
// row of the register's dm.dxMemR_ZU (mode 0); it is freed on return, also
// when an error escapes.
void ShowCommitUr(DocumentRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace payment_documents
