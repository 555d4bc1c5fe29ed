#pragma once

#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>

namespace data {
class MemTable;
}

namespace payment_documents {

// The "*" column every document grid of the subsystem shows over `OP`.
ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages);

} // namespace payment_documents
