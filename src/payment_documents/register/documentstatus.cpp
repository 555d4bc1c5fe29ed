/*
 * Builds the picture column of the document grids, turning each row's status number into an image
 * index through documents::statusImage.
 */
#include "payment_documents/register/documentstatus.h"

#include "common/documents/recordstatus.h"

namespace payment_documents {

ui::GridColumn statusImageColumn(const QList<QIcon> &formButtonImages)
{
    return ui::imageColumn(QStringLiteral("OP"), formButtonImages,
                           [](const QVariant &status) { return documents::statusImage(status.toInt()); });
}

} // namespace payment_documents
