#pragma once

#include "payment_documents/editors/commitfinsave.h"
#include "platform/data/memtable.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace app {
class TfrmInfoPanel;
}
namespace ui {
class EllipsisEdit;
}

namespace payment_documents {

class DocumentRegister;

// The financial-obligation editor: a new obligation of the register's
// account, or the current row of dm.dxMemR_ZF corrected. Its creditor fields
// keep the recipients dictionary up to date; two buttons take over a legal
// obligation from a list of what is left of them. "Зберегти" (F4) checks it
// and hands it to the register's writer; a new one leaves the window open for
// the next obligation of the same register, an edited one closes it.
class TfrmCommitFin : public QDialog {
    Q_OBJECT
public:
    TfrmCommitFin(DocumentRegister &reg, app::TfrmInfoPanel &info, QWidget *parent = nullptr);

    // Fills the window for a new obligation (mode 1) or for the current row
    // of dm.dxMemR_ZF (mode 0).
    void prepare(int mode);

    CommitFinFields fields() const;

    void acSaveExecute();
    void acClearExecute();
    void KEKVButtonClick();
    void bMFOButtonClick();
    void bAccountButtonClick();
    // The legal obligations of the KEKV entered, and those of every KEKV.
    void nDocButtonClick();
    void SpeedButton1Click();
    // The legal obligation's number in its register, or a message that the
    // obligation entered is not stored.
    void SelURZB();

    // The reference of the warning given when the amount is left.
    data::Money OpenedSum;
    qint64 NPRZ = 0;
    // The list of a legal-obligation choice; closed between choices.
    data::MemTable dxMemR_ZU;

    QDateEdit *OperDate, *BaseDate, *DateDoc, *DateDocF, *Note, *Daterz;
    QSpinBox *BaseNum;
    QLabel *Np, *aCode, *aName, *aAccount, *kvk, *Kpol, *KPK, *KFK, *Budget, *bpMFO;
    QLabel *laBal, *aBal, *laNote;
    ui::EllipsisEdit *KEKV, *nDoc, *bMFO, *bAccount;
    QLineEdit *nDocF, *Amount, *cS1, *bCode, *bName;
    QPushButton *SpeedButton1;
    QPushButton *NoteToday, *DaterzToday;
    QCheckBox *chkQZPub, *chkPKPerson;
    QPushButton *bSave, *bClear, *bCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The building of the form, in the order of its controls (commitfincontrols.cpp).
    QGroupBox *buildRegistrationGroup();
    QGroupBox *buildFinancialGroup();
    QGroupBox *buildNotesGroup();
    void buildButtons();

    void openNew();
    void openEdit();
    // The legal obligation chosen in dxMemR_ZU taken over with what is left
    // of it; with its creditor and KEKV too when `withCreditor`.
    void takeLegalObligation(const QString &kekv, const QString &nDoc, const QDate &dateDoc, bool withCreditor);
    // bMFO looked up: its bank shown and its recipients loaded. False when
    // the code is refused.
    bool bankEntered();
    // The bank an IBAN carries in characters 5 to 10 shown in bpMFO, when the
    // banks know it; bMFO keeps its code.
    void showIbanBank(const QString &account);
    void refillRecipients(const QString &mfo);
    void setNoteHint(const QString &hint);
    void installLeaveChecks();

    DocumentRegister &m_reg;
    app::TfrmInfoPanel &m_info;
    qint64 m_proposedNumber = 0; // BaseNum as proposed to a new obligation
};

// Shows the editor modally for a new obligation (mode 1) or for the current
// row of the register's dm.dxMemR_ZF (mode 0), with the information panel
// beside it; both are freed on return, also when an error escapes.
void ShowCommitFin(DocumentRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace payment_documents
