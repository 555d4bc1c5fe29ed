#pragma once

#include "estimate_change_editors/editors/changelineeditor.h"

#include "documentwindows/editortotals.h"
#include "documentwindows/fundchoice.h"

#include <array>
#include <optional>

class QPushButton;
class QStatusBar;

namespace estimate_change_registers {
class ChangeRegister;
}

namespace estimate_change_editors {

// The monthly change-line editor "Зміни плану асигнувань": one line of SK 11,
// 12 or 22 to 25 of a change certificate in the register's loaded table
// (dm.dxMemZminv_gg), the fund deciding SK, its twelve months and their year
// total, with the certificate's total of SUTVR. Modes 1 and 11 add lines (the
// window stays open for the next line of the certificate), 0 and 12 change
// the current one, whose SK stays; the register saves the line (writeRow)
// into its change table of the kind.
class TfrmPlanZmf : public ChangeLineEditor, public documentwindows::FundChoice {
    Q_OBJECT
public:
    TfrmPlanZmf(estimate_change_registers::ChangeRegister &reg, int mode, QWidget *parent = nullptr);
    ~TfrmPlanZmf() override;

    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;
    void cxRadioGroup1PropertiesChange();

    QSpinBox *BaseNum;
    QLineEdit *cxNdov;
    QDateEdit *Dat;
    std::array<QLineEdit *, 12> cxSUTV; // cxSUTV1..cxSUTV12
    QLineEdit *cxSUTVR, *cxCurrencyEdit15;
    QStatusBar *StatusBar1;

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;

private:
    QLayout *buildHeader();
    QLayout *buildBody();
    QWidget *buildAmounts();
    // The SK of the register's kind and the fund chosen.
    int chosenSk() const;
    // Runs the certificate's total for the departmental code `kvk` and shows
    // the stored sum alone.
    void runTotal(qint64 kvk);
    // cxSUTVRPropertiesEditValueChanged: the stored sum with the line's share.
    void showTotal();

    documentwindows::EditorTotals m_totals;
    std::optional<data::Money> m_oldSutvr;
};

// The caption of the monthly change editor: by the kind of schedule and the
// fund's SK when adding (modes 1, 11), by the line's SK when changing (0, 12).
QString planChangeCaption(qint64 sk, int mode);

// Shows the monthly change-line editor modally over the register's loaded
// table in `mode` and frees it; a failure while filling it (a missing year
// table) is shown and nothing opens.
void ShowPlanZmf(estimate_change_registers::ChangeRegister &reg, int mode, QWidget *parent = nullptr);

} // namespace estimate_change_editors
