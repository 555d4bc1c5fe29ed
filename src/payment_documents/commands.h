#pragma once

#include "common/documents/commands.h"

class QWidget;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace payment_documents {

// Gives the main window the commands of the payment documents, by the names
// of their procedures ("ShowR_Docum"), through `setCommand`; their windows
// open over `parent`.
void registerPaymentDocumentCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                                     const documents::SetCommand &setCommand);

} // namespace payment_documents
