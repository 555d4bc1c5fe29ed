/*
 * Checks, without a window, the rules that map a register state to the groups of controls it
 * enables and a Dk code to the kind of distribution. The window tests cover the same rules through
 * real widgets.
 */
#include "distributions/core/distributionregister.h"
#include "distributions/register/registerstates.h"

#include <gtest/gtest.h>

namespace {

using distributions::RegisterControls;
using distributions::RegisterState;

TEST(RegisterStates, EachStateEnablesItsControls)
{
    struct Case {
        const char *name;
        RegisterState state;
        // The state from which the parameters were opened. It makes a difference in the last two
        // cases, where New frees the kind and Edit does not.
        RegisterState from;
        RegisterControls expected;
        bool rowTools;
    };
    // Flags not named in a case are expected to be off, so a control enabled in the wrong state
    // fails too.
    const Case cases[] = {
        {"browse offers the list", RegisterState::Browse, RegisterState::New, {.list = true, .help = true}, false},
        {"a new distribution its rows", RegisterState::New, RegisterState::New, {.help = true, .rowTools = true}, true},
        {"an edited one its rows", RegisterState::Edit, RegisterState::New, {.help = true, .rowTools = true}, true},
        {"the parameters of a new one the header and the kind",
         RegisterState::Parameters,
         RegisterState::New,
         {.help = true, .header = true, .kind = true, .parameters = true},
         false},
        {"the parameters of an edited one keep the kind",
         RegisterState::Parameters,
         RegisterState::Edit,
         {.help = true, .header = true, .parameters = true},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RegisterControls controls = distributions::registerControls(c.state, c.from);
        EXPECT_EQ(controls.list, c.expected.list);
        EXPECT_EQ(controls.help, c.expected.help);
        EXPECT_EQ(controls.header, c.expected.header);
        EXPECT_EQ(controls.kind, c.expected.kind);
        EXPECT_EQ(controls.rowTools, c.expected.rowTools);
        EXPECT_EQ(controls.parameters, c.expected.parameters);
        EXPECT_EQ(distributions::rowToolsActive(c.state), c.rowTools);
    }
}

// The codes are not the enum's own values: an archived row with Dk 30, for instance, has to be
// read as Transfers.
TEST(RegisterStates, TheKindFollowsTheFirstRowsDk)
{
    EXPECT_EQ(distributions::kindOfDk(0), distributions::DistributionKind::Allocations);
    EXPECT_EQ(distributions::kindOfDk(30), distributions::DistributionKind::Transfers);
    EXPECT_EQ(distributions::kindOfDk(10), distributions::DistributionKind::Crediting);
}

} // namespace
