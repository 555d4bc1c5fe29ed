/*
 * Asks for the basis of a certificate in a small modal dialog and leaves it in dm.BasisText, where
 * the plan certificates read it. The constructor stores the offered text at once, and the button
 * stores what the user has made of it.
 */
#include "estimate_change_editors/certificates/tfrmr_iplanpidstava.h"

#include "common/certificateprint.h"
#include "common/tdm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace estimate_change_editors {

QString offeredBasis(const QString &basisText, int editMode)
{
    // Trimming is for the test alone: a basis with spaces around it comes back unchanged, one of
    // nothing but spaces gives the default.
    return basisText.trimmed().isEmpty() ? common::defaultBasis(editMode) : basisText;
}

TfrmR_iPlanPidstava::TfrmR_iPlanPidstava(common::Tdm &dm, QWidget *parent)
    : QDialog(parent),
      edtPidstava(new QLineEdit(this)),
      btnContinue(new QPushButton(QStringLiteral("Продовжити"), this)),
      m_dm(dm)
{
    setObjectName(QStringLiteral("frmR_iPlanPidstava"));
    setWindowTitle(QStringLiteral("Вкажіть підставу"));
    edtPidstava->setObjectName(QStringLiteral("edtPidstava"));
    edtPidstava->setMinimumWidth(420);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setDefault(true);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Підстава:"), this));
    row->addWidget(edtPidstava, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(btnContinue, 0, Qt::AlignHCenter);

    edtPidstava->setText(offeredBasis(m_dm.BasisText, m_dm.EditMode));
    m_dm.BasisText = edtPidstava->text();
    connect(btnContinue, &QPushButton::clicked, this, &TfrmR_iPlanPidstava::storeAndClose);
}

void TfrmR_iPlanPidstava::storeAndClose()
{
    m_dm.BasisText = edtPidstava->text();
    accept();
}

void ShowR_iPlanPidstava(common::Tdm &dm, QWidget *parent)
{
    TfrmR_iPlanPidstava dialog(dm, parent);
    // The result of exec is not used, so the caller cannot tell the button from the close box and
    // reads the outcome from dm.
    dialog.exec();
}

} // namespace estimate_change_editors
