#pragma once

#include "estimate_change_editors/editors/changelineeditor.h"

#include "documentwindows/editortotals.h"

#include <array>
#include <functional>
#include <optional>

class QPushButton;
class QStatusBar;

namespace dictionaries {
class ReceiptsTotal;
}
namespace estimate_change_registers {
class ChangeRegister;
}

namespace estimate_change_editors {

// The other-receipts window of a change line (ShowSutvfZm), given the
// editor's mode, the line as the boxes show it and the editor's
// other-receipts total, which it may raise.
using OtherReceipts = std::function<void(int mode, const ChangeLineInput &line, dictionaries::ReceiptsTotal &total)>;

// The annual change-line editor "Зміни кошторису": one line of SK 10, 20 or
// 21 of a change certificate in the register's loaded table
// (dm.dxMemZminv_gg), its general fund, the special fund in its parts and the
// other receipts, with the certificate's two totals. Modes 1 and 11 add
// lines (the window stays open for the next line of the certificate), 0 and
// 12 change the current one; the register saves the line (writeRow) into
// its change table of the kind.
class TfrmKoshtZmf : public ChangeLineEditor {
    Q_OBJECT
public:
    // `otherReceipts` may be empty: sbSUTVI then stays hidden.
    TfrmKoshtZmf(estimate_change_registers::ChangeRegister &reg, int mode, OtherReceipts otherReceipts = {},
                 QWidget *parent = nullptr);
    ~TfrmKoshtZmf() override;

    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;
    void sbSUTVIClick();

    QSpinBox *BaseNum;
    QLineEdit *cxNdov;
    QDateEdit *Dat;
    QLineEdit *cxSUTVG, *cxSUTVSG, *cxSUTVS, *cxSUTVD, *cxSUTVI, *cxS204;
    std::array<QLineEdit *, 5> cxS10x; // cxS100..cxS104
    std::array<QLineEdit *, 5> cxS20x; // cxS200, cxS201, cxS202, cxS203, cxS205
    QLineEdit *cxSumZF, *cxSumSF;
    QPushButton *sbSUTVI;
    QStatusBar *StatusBar1;

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;

private:
    class ReceiptsTotal;

    QLayout *buildHeader();
    QLayout *buildBody();
    QLayout *buildFooter();
    // The sums of the special fund's parts, as every change of a part shows them.
    void showSums();
    // Runs the two totals of the certificate the boxes show (KVK of the
    // current budget), or of the line edited as it was loaded.
    void refreshTotals();
    void runTotals(const documentwindows::EditorTotals::Key &key);
    void showTotal(int index);

    OtherReceipts m_otherReceipts;
    documentwindows::EditorTotals m_totals;
    std::optional<data::Money> m_storedG, m_storedSG;
};

// Shows the annual change-line editor modally over the register's loaded
// table in `mode` and frees it; a failure while filling it (a missing year
// table) is shown and nothing opens.
void ShowKoshtZmf(estimate_change_registers::ChangeRegister &reg, int mode, const OtherReceipts &otherReceipts = {},
                  QWidget *parent = nullptr);

} // namespace estimate_change_editors
