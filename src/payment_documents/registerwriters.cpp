/*
 * Defines the three save entry points so that each leaves only by throwing qz::Error: no argument
 * is read, no table is touched, and callers never get a normal return.
 */
#include "payment_documents/registerwriters.h"

#include "platform/core/error.h"

#include <QString>

namespace payment_documents {

void acSavePExecute(common::Tdm &, const QString &, const QDate &)
{
    throw qz::Error(QStringLiteral("acSavePExecute: not built yet"));
}

void acSaveUExecute(common::Tdm &, const QDate &)
{
    throw qz::Error(QStringLiteral("acSaveUExecute: not built yet"));
}

void acSaveFExecute(common::Tdm &, const QDate &)
{
    throw qz::Error(QStringLiteral("acSaveFExecute: not built yet"));
}

} // namespace payment_documents
