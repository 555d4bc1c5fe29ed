#pragma once

#include <functional>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace documentwindows {

// The fund of a monthly row: the group "Фонд" (cxRadioGroup1) with
// "загальний" (general, chosen at first) and "спеціальний" (special) side by
// side. A window holds it as a part and puts the group where its layout
// wants it:
//     layout->addWidget(buildFundGroup(this, [this] { cxRadioGroup1PropertiesChange(); }));
class FundChoice {
public:
    QGroupBox *cxRadioGroup1 = nullptr;
    QRadioButton *general = nullptr;
    QRadioButton *special = nullptr;

protected:
    FundChoice() = default;
    ~FundChoice() = default;
    FundChoice(const FundChoice &) = delete;
    FundChoice &operator=(const FundChoice &) = delete;

    // Builds the group over `parent`; `chosen` runs, guarded, after each
    // choice of a fund.
    QGroupBox *buildFundGroup(QWidget *parent, std::function<void()> chosen);
    // Shows the fund of a stored row without running `chosen`.
    void showFund(bool specialFund);
};

} // namespace documentwindows
