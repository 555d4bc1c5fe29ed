#pragma once

#include "payment_documents/editors/payordersave.h"
#include "platform/data/memtable.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace app {
class TfrmInfoPanel;
}

namespace payment_documents {

class DocumentRegister;
enum class PurposeBuilder;

// The payment-instruction editor: a new instruction of one kind, or the
// current row of the register's dm.dxMemR_ZP corrected. "Зберегти" (F4)
// checks and writes it through the register; a new one then stays open for
// the next number, an edited one closes.
class TfrmPayOrder : public QDialog {
    Q_OBJECT
public:
    TfrmPayOrder(DocumentRegister &reg, app::TfrmInfoPanel &info, QWidget *parent = nullptr);

    // Fills the window for a new instruction (mode 1) or for the current row
    // of dm.dxMemR_ZP (mode 0) of the kind: title, enabled controls, values.
    void prepare(int mode, int kind);

    // What the window shows, with its state, as the save reads it.
    PayOrderFields fields() const;

    void bSaveExecute();
    void bClearExecute();
    void sbSelectFZClick();
    void ButtonSelectOtrimClick();
    void ButtonSelectKEKVClick();
    void sbAddClick();
    // sbCreate1, sbCreate2 and sbCreate3.
    void sbCreateClick(PurposeBuilder builder);
    void sbOpenClick();
    void sbSaveClick();
    // Computes FinRemainder of the shown obligation and shows it in aBal.
    void CalcFinRemainder(const QString &kekv);

    int PayOrderKind = 0;
    QString LegalDocNo;
    QDate LegalDocDate;
    data::Money OldSum;
    data::Money FinRemainder;
    // The list of the obligation choice.
    data::MemTable dxMemR_ZFP;

    QSpinBox *cxBaseNum;
    QDateEdit *BaseDate, *OperDate, *DateDoc;
    QLineEdit *aName, *aCode, *aAccount, *aProvider, *aNameFact, *aCodeFact;
    QLineEdit *bName, *bCode, *bAccount, *bProvider, *bNameFact, *bCodeFact;
    QLineEdit *cS;
    QCheckBox *cxCheckBox1;
    QLineEdit *KVK, *KPK, *KPOL, *KEKV, *DR;
    QTabWidget *pages;
    QPlainTextEdit *Notes;
    QLabel *Label23;
    // The purpose tools, shown only with the page "Звичайне".
    QWidget *PanelTools;
    QToolButton *sbAdd, *sbCreate1, *sbCreate2, *sbCreate3, *sbOpen, *sbSave;
    QLineEdit *aCERTID, *aADDTLINF, *aCTGYDTLS, *cTAXAMT, *aCTGY, *aTP, *aREFNB, *aADMZNE;
    QGroupBox *GroupBoxF;
    QLineEdit *nDoc, *aBal;
    QPushButton *sbSelectFZ, *ButtonSelectOtrim, *ButtonSelectKEKV;
    QPushButton *bSave, *bClear, *bClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The building of the form, in the order of its controls (payordercontrols.cpp).
    void buildFields();
    void buildPlainPurpose();
    void buildPurposeTools();
    void buildStructuredPurpose();
    void buildObligationGroup();
    void buildButtons();
    void layOut();
    void installFieldBehaviour();
    void installLeaveChecks();

    void applyKind(int kind);
    void openNew();
    void openEdit();
    void showBankOf(const QString &account);

    DocumentRegister &m_reg;
    app::TfrmInfoPanel &m_info;
    PayOrderFields m_opened; // the obligation paid when the window opened
};

// Shows the editor modally for a new instruction (mode 1) or for the current
// row of the register's dm.dxMemR_ZP (mode 0), with the information panel
// beside it; both are freed on return, also when an error escapes.
void ShowPayOrder(DocumentRegister &reg, int mode, int kind, QWidget *parent = nullptr);

} // namespace payment_documents
