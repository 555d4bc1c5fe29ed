/*
 * Builds the two fund buttons and sets them from a stored row, with both the callback and its
 * silencing resting on the signal of general alone.
 */
#include "documentwindows/fundchoice.h"

#include "platform/ui/controls.h"
#include "platform/ui/errorhandler.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>

namespace documentwindows {

QGroupBox *FundChoice::buildFundGroup(QWidget *parent, std::function<void()> chosen)
{
    cxRadioGroup1 = ui::named(new QGroupBox(QStringLiteral("Фонд"), parent), "cxRadioGroup1");
    general = ui::named(new QRadioButton(QStringLiteral("загальний"), cxRadioGroup1), "general");
    special = ui::named(new QRadioButton(QStringLiteral("спеціальний"), cxRadioGroup1), "special");
    auto *funds = new QHBoxLayout(cxRadioGroup1);
    funds->addWidget(general);
    funds->addWidget(special);
    // Checked before the connect below, so the initial choice does not run chosen.
    general->setChecked(true);
    // Radio buttons of one parent exclude each other, so a switch either way toggles general;
    // connecting special too would run chosen twice.
    QObject::connect(general, &QRadioButton::toggled, cxRadioGroup1,
                     [chosen = std::move(chosen)] { ui::runGuarded(chosen); });
    return cxRadioGroup1;
}

void FundChoice::showFund(bool specialFund)
{
    const QSignalBlocker block(general);
    (specialFund ? special : general)->setChecked(true);
}

} // namespace documentwindows
