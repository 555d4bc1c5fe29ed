#pragma once

#include "estimate_change_editors/editors/changelinecheck.h"

#include "documentwindows/certificatefields.h"
#include "documentwindows/yearroweditor.h"

#include <functional>
#include <optional>

class QGridLayout;

namespace estimate_change_registers {
class ChangeRegister;
}

namespace estimate_change_editors {

// The check a change line passes before it is written: CheckChangeLine or
// CheckPlanChangeLine.
using ChangeLineCheck = QString (*)(common::Tdm &dm, const QString &yearTable, ChangeLineInput &input,
                                    const std::optional<documentwindows::EditedRow> &edited);

// The base of the annual and the monthly change-line editors: the register
// they write into, the certificate's boxes and their save.
class ChangeLineEditor : public documentwindows::YearRowEditor {
    Q_OBJECT
protected:
    // `numberLeft` runs when the certificate's number was left, and when a
    // new line opens with a number (the editor's totals).
    ChangeLineEditor(estimate_change_registers::ChangeRegister &reg, int mode, std::function<void()> numberLeft,
                     QWidget *parent);

    // The field of the classifier shown, the other hidden.
    // The totals go by the certificate, not by the programme or the recipient.
    void programmeLeft() override { }
    void recipientLeft() override { }

    // A grid whose first three lines are the certificate's boxes, captioned:
    // the register number (laBaseNum), the certificate's number (laNdov) and
    // its date (laDat).
    QGridLayout *certificateLines();

    // The status tips of the code boxes (their tooltips) and of the three
    // buttons.
    void tipCodesAndButtons();

    // Modes 1 and 11 add lines, the others change the current one.
    bool addingLine() const;
    // A new line's certificate: that of the change table's last line
    // (documentwindows::lastCertificate), its totals shown at once
    // (CertificateBoxes::showLast). Throws what it cannot read.
    void showLastCertificate();
    // The save of the line `input` (saveThrough): `check` (the codes and the
    // number it tidied put back), NR, NOM and DAT filled with the codes, the
    // certificate's number a typed text beside the budget code.
    void saveChangeLine(ChangeLineInput &input, ChangeLineCheck check);

    estimate_change_registers::ChangeRegister &m_register;
    documentwindows::CertificateBoxes m_certificate;
};

} // namespace estimate_change_editors
