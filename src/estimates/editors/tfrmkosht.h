#pragma once

#include "documentwindows/editortotals.h"
#include "documentwindows/yearroweditor.h"

#include <QStringList>

#include <array>
#include <functional>

class QPushButton;

namespace dictionaries {
class ReceiptsTotal;
}

namespace estimates {

class EstimateRegister;

// The other-receipts breakdown of an annual row, given the texts of BUDGET,
// SK, UTRV, SRK, KVK, KPOL, KPK, KFK and KEKV in this order, and the
// editor's other-receipts total, which it may raise.
using OtherReceipts = std::function<void(const QStringList &texts, dictionaries::ReceiptsTotal &total)>;

// The annual estimate row editor "Річний кошторис": one row of SK 10, 20 or
// 21 of the register's working table, its general fund, the special fund
// in its parts and the other receipts, with the six running totals of the
// year table.
class TfrmKosht : public documentwindows::YearRowEditor {
    Q_OBJECT
public:
    // `otherReceipts` may be empty: SpeedButton1 is then disabled.
    TfrmKosht(EstimateRegister &reg, int mode, OtherReceipts otherReceipts = {}, QWidget *parent = nullptr);
    ~TfrmKosht() override;

    void fill() override;

    void acSaveExecute() override;
    void acClearExecute() override;
    void SpeedButton1Click();

    QLineEdit *cxSUTVG, *cxSUTVSG, *cxSUTVS, *cxSUTVD, *cxSUTVI, *cxS204;
    std::array<QLineEdit *, 4> cxS10x; // cxS101..cxS104
    std::array<QLineEdit *, 4> cxS20x; // cxS201, cxS202, cxS203, cxS205
    std::array<QLabel *, 6> totals;    // in the order of documentwindows::annualTotals()
    QPushButton *SpeedButton1;

protected:
    std::vector<std::pair<QString, data::Money>> amounts() const override;
    const char16_t *duplicateWording() const override;
    void programmeLeft() override;
    void recipientLeft() override;

private:
    QWidget *buildAmounts();
    void cxS101Exit();
    void cxS201Exit();
    void cxSUTVSExit();
    // Shows the general (SUTVG) or special (SUTVSG) fund's three totals.
    void showTotals(bool general);

    class ReceiptsTotal;

    EstimateRegister &m_register;
    OtherReceipts m_otherReceipts;
    documentwindows::EditorTotals m_totals;
    std::optional<data::Money> m_storedG, m_storedSG;
};

// Shows the annual editor modally over the register's working table and
// frees it; a failure while filling it is shown and nothing opens.
void ShowKosht(EstimateRegister &reg, int mode, const OtherReceipts &otherReceipts = {}, QWidget *parent = nullptr);

} // namespace estimates
