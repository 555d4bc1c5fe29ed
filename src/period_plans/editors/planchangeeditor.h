#pragma once

#include "period_plans/editors/planeditor.h"

#include "documentwindows/certificatefields.h"

#include <functional>

class QGridLayout;
class QLabel;

namespace period_plans {

// What the change row editors add to the plan editors: the certificate's
// number cxNdov and date Dat (no register number; the texts of `texts`, a
// failing total told by its own text), first in the tab order; the
// recipient's name beside KPOL, shown when KPOL is left; the certificate a
// new row takes from the last live row of the change table, a changed row
// its own; and the save with the certificate.
class PlanChangeRowEditor : public PlanEditor {
    Q_OBJECT
public:
    ~PlanChangeRowEditor() override;

    QLineEdit *cxNdov;
    QDateEdit *Dat;
    QLabel *recipientName; // Panel9 of the yearly editor, Panel7 of the monthly

protected:
    // `numberLeft` runs when the number was left (the editor's totals).
    PlanChangeRowEditor(PlanRegister &reg, int mode, const documentwindows::CertificateTexts &texts,
                        const char *recipientPanel, std::function<void()> numberLeft, QWidget *parent);

    // The lines "№ довідки" and "від".
    QGridLayout *certificateGrid();
    // The code grid (planCodeGrid) with the recipient's name beside KPOL.
    QGridLayout *changeCodeGrid();

    // Mode 1: the number and date of the last live row of the change table in
    // file order, or none; mode 0: the working row's. Throws what it cannot
    // read.
    void fillCertificate();
    // The number as the box shows it, trimmed.
    QString shownNumber() const;

    void recipientLeft() override;
    void programmeLeft() override { }

    // savePlanRow with the certificate shown, the number put back trimmed.
    void saveChangeRow(qint64 sk);

private:
    documentwindows::CertificateTexts m_texts;
    documentwindows::CertificateBoxes m_certificate;
};

} // namespace period_plans
