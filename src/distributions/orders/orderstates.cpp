/*
 * Enables the header for a new order only, and the Load button otherwise.
 */
#include "distributions/orders/orderstates.h"

namespace distributions {

OrderControls orderControls(OrderState state)
{
    const bool isNew = state == OrderState::NewOrder;
    return {.header = isNew, .loadButton = !isNew};
}

} // namespace distributions
