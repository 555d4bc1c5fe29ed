#pragma once

#include "common/documents/recordstatus.h"
#include "platform/ui/gridcolumn.h"

#include <QIcon>
#include <QList>

namespace data {
class MemTable;
}

namespace payment_documents {

// The record status of the document tables is the documents' one, in `OP`.
namespace op = documents::op;

// The "*" column every document grid of the subsystem shows over `OP`.
ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages);

} // namespace payment_documents
