#pragma once

#include "documentwindows/editortotals.h"
#include "documentwindows/fundchoice.h"
#include "documentwindows/yearroweditor.h"

#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace documentwindows {

// What the monthly plan row editors share besides the code part: the fund
// (cxRadioGroup1) deciding the row's SK, the twelve months and their year
// sum cxSUTVR, and the three running totals of SUTVR by recipient, programme
// code and KVK (planTotals()). A window derives from its editor base and
// from this part, and says which SK a fund gives and which fund an SK shows.
//
// The totals: a code left or a fund chosen queries its total for the
// budget's KVK and shows the bare sum (a fund also sets the recipient and
// programme totals to 0 until their codes are left again). On a change of the
// year sum a new row's recipient and programme totals are queried once (when
// their code is shown) with the year sum in them, then stay; its KVK total
// follows the year sum. A changed row's totals each follow the year sum less
// the stored one. A total whose query never ran shows 0.
//
// A change row's part holds one total instead (MonthlyTotals::OfCertificate):
// SUTVR of the certificate the window shows ("Підсумок по довідці ", "всього"),
// queried when the number is left or a fund chosen, for the budget's KVK, and
// shown bare; a new row's then follows the year sum, a changed row's the year
// sum less the stored one.
class MonthlyPlanPart : public FundChoice {
public:
    std::array<QLineEdit *, 12> cxSUTV{}; // cxSUTV1..cxSUTV12
    QLineEdit *cxSUTVR = nullptr;
    std::vector<QLabel *> totals; // "по КПОЛ", "по КПК", "по КВК"; or "всього"

    // cxRadioGroup1PropertiesChange: SK of the fund chosen, the KVK total of
    // that fund, the other two 0 (a certificate's total of that fund).
    void cxRadioGroup1PropertiesChange();

protected:
    enum Total { RecipientTotal, ProgrammeTotal, KvkTotal };
    enum class MonthlyTotals { OfPlan, OfCertificate };

    MonthlyPlanPart(YearRowEditor &editor, const QString &yearTable, MonthlyTotals kind = MonthlyTotals::OfPlan);
    virtual ~MonthlyPlanPart();
    MonthlyPlanPart(const MonthlyPlanPart &) = delete;
    MonthlyPlanPart &operator=(const MonthlyPlanPart &) = delete;

    // The SK of the fund chosen, and whether a row of `sk` shows the special
    // fund when it is opened.
    virtual int fundSk(bool specialFund) const = 0;
    virtual bool showsSpecialFund(qint64 sk) const = 0;
    // The certificate number the window shows, trimmed (a change row's).
    virtual QString certificateNumber() const { return {}; }

    // The fund group "Фонд", "загальний" chosen.
    QGroupBox *fundGroup(QWidget *parent);
    // The months, each taking what the table's month field `month` holds,
    // laid out as `layout` says, and the year sum (YearRowEditor::monthGrid)
    // in a grid of `box`, and the totals panel on its last line.
    QGridLayout *monthsAndTotals(QWidget *box, const dbf::FieldDef &month, YearRowEditor::MonthLayout layout);

    // A new row: months and year 0, the KVK total of the row's KVK and SK,
    // the other two 0 (a certificate's total queried only for a number
    // shown, else 0).
    void showNewRow();
    // A stored row once its codes (and certificate) are shown: the fund of
    // its SK, the totals of its codes, its months and its stored year sum.
    // Throws what a total cannot read.
    void showStoredRow();
    // What a monthly row writes: SUTV1..SUTV12 as shown, SUTVR their sum,
    // SUTVG and SUTVSG 0.
    std::vector<std::pair<QString, data::Money>> monthlyAmounts() const;
    // After a programme code or the recipient was left.
    void codeLeft(Total total);
    // After the certificate's number was left: its total queried. Throws
    // what it cannot read.
    void certificateLeft();
    // acClearExecute: KEKV emptied, months and year 0, each total queried
    // again with its last key and shown bare; the programme code takes the
    // focus.
    void clearRow();

private:
    // The codes shown with the budget's KVK.
    EditorTotals::Key enteredKey() const;
    // Runs the total and shows its bare sum.
    void runTotal(int index, const EditorTotals::Key &key);
    void showTotal(int index, const data::Money &amount, const std::optional<data::Money> &stored);
    // cxSUTVRPropertiesEditValueChanged.
    void yearChanged();

    YearRowEditor &m_editor;
    MonthlyTotals m_kind;
    EditorTotals m_totals;
    std::optional<data::Money> m_storedR;
};

} // namespace documentwindows
