#pragma once

namespace distributions {

// The order register's two states: browsing the orders, and a new order
// begun by New.
enum class OrderState { Browse, NewOrder };

// What the register enables in a state.
struct OrderControls {
    bool header = false;     // the payer account, the territory and the date
    bool loadButton = false; // the Load button (its action and F9 stay on)
};

OrderControls orderControls(OrderState state);

} // namespace distributions
