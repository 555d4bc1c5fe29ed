#pragma once

#include "estimate_change_registers/core/changeregisterwindows.h"

namespace estimate_change_editors {

// The windows of the change registers this library has built, for
// registerChangeRegisterCommands: the annual change-line editor
// (ShowKoshtZmf) with its other receipts (ShowSutvfZm), the monthly one
// (ShowPlanZmf), the annual and monthly notice editors (ShowDovKoshtZmf,
// ShowDovplanZmf), the deviation protocols of the changes from a notice
// (ShowChZmDovRPr, ShowChZmDovMPr), the basis dialog (ShowR_iPlanPidstava),
// the estimate change certificate (ShowR_ikoshtZmPr2) with its special-fund
// summary (ShowR_ikoshtZMzsfPr2), the special-fund plan certificate
// (ShowR_iplanZmPr2S), the consolidated registers of changes
// (ShowR_koshtZmPr, ShowR_koshtZmZsfPr) and the individual ones
// (ShowR_ikoshtZmPr, ShowR_ikoshtZmZsfPr_DB, ShowR_ikoshtZmZsfPr_MB); the
// others stay empty.
estimate_change_registers::ChangeRegisterWindows changeRegisterWindows();

} // namespace estimate_change_editors
