#pragma once

#include "distributions/editors/distribentry.h"
#include "distributions/editors/distribform.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class EllipsisEdit;
}

namespace distributions {

class DistributionRegister;

// The picks of the recipient account's "…" button by the payment type, each
// (data module, the field's text) → the chosen account. The dictionaries'
// own unless a caller gives others.
struct AccountPicks {
    std::function<QString(common::Tdm &, const QString &)> invoices{};  // PickAccKr
    std::function<QString(common::Tdm &, const QString &)> financing{}; // PickRecipient
};
AccountPicks dictionaryAccountPicks();

// "Введення розподілу": rows of allocations of the register's open
// distribution at network levels 2 and 3, one recipient a row. Each code
// field is checked as it is left; "Зберегти" (F4) checks the whole row,
// appends it to dm.dxMemR_DR and stores it through the register's row
// insert, then clears the recipient for the next row.
//
//     TfrmDistrib window(reg);
//     window.prepare(1);
//     window.exec();
class TfrmDistrib : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDistrib(DistributionRegister &reg, QWidget *parent = nullptr,
                         AccountPicks accountPicks = dictionaryAccountPicks());

    // The opening of a new row (mode 1): the caches on their first rows, the
    // register's header, the payer account's programme, the regional office
    // of the organ code, the default bank, the source controls by the fund.
    void prepare(int mode);

    // The controls' values, trimmed.
    DistribFields fields() const;

    void acSaveExecute();
    void acClearExecute();

    QLineEdit *cxNrgl, *cxDagl, *OperDate, *cxAccount, *cxBudget, *cxkvk;
    QLineEdit *cxKpk, *cxKfk;
    QLabel *lbKpk, *lbKfk, *Panel3, *Panel4, *bpMFO;
    ui::EllipsisEdit *cxKekv, *cxUtrv, *cxVtrv, *cxMfo, *cxNlsk, *cxKpol;
    std::unique_ptr<SourceOfFinancing> source;
    QGroupBox *cxRadioGroup1;
    QRadioButton *rbFinancing, *rbInvoices;
    QLineEdit *cxNob, *cxNra, *cxCode, *cxPolut, *cxS, *cxNaz;
    QPushButton *bSave, *bClear, *bClose;

    // The codes of the recipient's network row (0 until one is chosen).
    int Kobl = 0, Kraj = 0, Ksel = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The building of the form (tfrmdistribcontrols.cpp).
    QWidget *buildHeader();
    QWidget *buildCodes();
    QWidget *buildRecipient();
    QLayout *buildButtons();
    void connectPicks();
    void installLeaveChecks();

    PaymentType paymentType() const;
    // cxMfo as the regional office and the payment type want it: MFOA for
    // an invoice of the own regional office, else empty.
    void presetBank();
    void showKekvName();
    void accountButtonClick();
    QString bankLeft();
    // The recipients of the bank in cxMfo into dm.dxMemR_OTR.
    void loadBankRecipients();
    // Leaving the account: its refusal sends the focus to the bank.
    QString accountLeft();
    // The account's refusal, or none and the recipient of its credit account
    // in KPOL, the tax id and the name.
    QString accountRefusal();

    DistributionRegister &m_reg;
    AccountPicks m_accountPicks;
    // The payer account's fund and programme, which the recipients'
    // accounts are loaded by.
    qint64 m_payerSk = 0, m_payerKpk = 0;
    // The regional office the bank was last set by.
    QString m_bankOffice;
};

// Shows the editor modally on the register's dm.dxMemR_DR with dm.EditMode
// = `mode` and frees it on return, also when an error escapes.
void ShowDistrib(DistributionRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace distributions
