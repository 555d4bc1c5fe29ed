#pragma once

#include "estimate_change_registers/forming/consolidatedregister.h"

class QWidget;

namespace estimate_change_registers {

class ChangeRegister;
struct ChangeRegisterWindows;

// "Зміни річного кошторису" of the print menu (acPrintKoshtZmF, Ctrl+P), by
// the setting Vrosp:
// - "звед.": the whole-estimate consolidated register of a certificate
//   picked in `pick`, previewed in ShowR_koshtZmPr, then its special fund in
//   ShowR_koshtZmZsfPr, each with the mode of the register (the ministry's
//   2, the main unit's 1); `chosen` keeps the certificate between them;
// - "інд.": when the change table of the kind holds the rows of one
//   spending unit, its register previewed in ShowR_ikoshtZmPr and then
//   ShowR_ikoshtZmZsfPr_MB or ShowR_ikoshtZmZsfPr_DB by the budget kind; of
//   several, the register's message with their count; of none,
//   kNothingToPrint. A certificate list with no line is not shown either:
//   kNothingToPrint is said instead.
// A preview follows only a forming that succeeded with a confirmed pick. A
// failure of the dispatch itself shows common::loadFailureText(). The
// progress window is closed at the end, whatever happened.
void acPrintKoshtZmFExecute(ChangeRegister &reg, const ChangeRegisterWindows &windows, FormedCertificate &chosen,
                            const CertificatePicker &pick, QWidget *parent = nullptr);

// "Зміни помісячного плану" of the print menu (acPrintPlanZmZf), the same
// way: "звед.", the consolidated plan register of a certificate picked in
// `pick`, previewed in ShowR_PlanZmPr with the register's mode; "інд.", the
// one unit's plan register previewed in ShowR_iPlanZmPr, or the message on
// several units in this item's wording. A failure of the dispatch itself
// shows common::loadFailureText() in the ministry's register, "Виникла
// помилка Реєстр змін (#1002)" in the main unit's.
void acPrintPlanZmZfExecute(ChangeRegister &reg, const ChangeRegisterWindows &windows, const CertificatePicker &pick,
                            QWidget *parent = nullptr);

} // namespace estimate_change_registers
