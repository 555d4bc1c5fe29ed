/*
 * Maps a register state to the groups of controls it switches on, everything not named staying
 * off, with rowToolsActive giving action handlers the same answer for the row tools.
 */
#include "distributions/register/registerstates.h"

#include "distributions/core/distributionregister.h"

namespace distributions {

RegisterControls registerControls(RegisterState state, RegisterState parametersFrom)
{
    RegisterControls controls;
    controls.help = true;
    switch (state) {
    case RegisterState::Browse:
        controls.list = true;
        break;
    case RegisterState::New:
    case RegisterState::Edit:
        controls.rowTools = true;
        break;
    case RegisterState::Parameters:
        controls.header = true;
        // Entered from New the kind can still be chosen; entered from Edit it stays locked.
        controls.kind = parametersFrom == RegisterState::New;
        controls.parameters = true;
        break;
    }
    return controls;
}

bool rowToolsActive(RegisterState state)
{
    return state == RegisterState::New || state == RegisterState::Edit;
}

} // namespace distributions
