#pragma once

// Not public API: the workbook layer's own plumbing.

#include "platform/xlsx/package_p.h"
#include "platform/xlsx/workbook.h"

namespace xlsx {

struct Workbook::Private {
    Package package;
};

} // namespace xlsx
