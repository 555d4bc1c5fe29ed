#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace common {
class Tdm;
}

namespace estimate_change_editors {

// The basis the dialog offers: `basisText` unchanged, or when it is blank
// the default of the mode `editMode` (common::defaultBasis).
QString offeredBasis(const QString &basisText, int editMode);

// TfrmR_iPlanPidstava "Вкажіть підставу": the basis of the certificate about
// to print, kept in dm.BasisText for the prints and for the next opening. The
// text offered is stored at once, so that the close box leaves it; "Продовжити"
// stores the text as it is then.
class TfrmR_iPlanPidstava : public QDialog {
    Q_OBJECT
public:
    TfrmR_iPlanPidstava(common::Tdm &dm, QWidget *parent = nullptr);

    QLineEdit *edtPidstava;
    QPushButton *btnContinue;

private:
    void storeAndClose();

    common::Tdm &m_dm;
};

// Shows the dialog modally with the mode in dm.EditMode and frees it.
void ShowR_iPlanPidstava(common::Tdm &dm, QWidget *parent);

} // namespace estimate_change_editors
