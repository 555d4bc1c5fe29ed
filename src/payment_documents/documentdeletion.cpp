#include "payment_documents/documentdeletion.h"

#include "platform/core/error.h"

#include <QString>

namespace payment_documents {

void acEnableExecute(DocumentRegister &, Sheet)
{
    throw qz::Error(QStringLiteral("acEnableExecute: not built yet"));
}

void acEnableAllExecute(DocumentRegister &, Sheet)
{
    throw qz::Error(QStringLiteral("acEnableAllExecute: not built yet"));
}

void acRecallAllExecute(DocumentRegister &, Sheet)
{
    throw qz::Error(QStringLiteral("acRecallAllExecute: not built yet"));
}

void acDeleteExecute(DocumentRegister &, Sheet, common::GaugeService &)
{
    throw qz::Error(QStringLiteral("acDeleteExecute: not built yet"));
}

} // namespace payment_documents
