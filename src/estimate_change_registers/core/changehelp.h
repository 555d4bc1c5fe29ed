#pragma once

class QWidget;

namespace estimate_change_registers {

// The help windows of the change registers, "Допомога", each modal and freed
// when closed: the register of the finance ministry's certificates, and the
// register of the main spending unit's (which the period-plan register opens
// too).
void ShowKoshtZmHelp(QWidget *parent);
void ShowKoshtZmGlHelp(QWidget *parent);

} // namespace estimate_change_registers
