#include "payment_documents/commands.h"

#include "payment_documents/tfrmbnp.h"
#include "payment_documents/tfrmexpr_docum.h"
#include "payment_documents/tfrmfndr_docum.h"
#include "payment_documents/tfrmimr_docum.h"
#include "payment_documents/tfrmr_docum.h"

namespace payment_documents {

void registerPaymentDocumentCommands(common::Tdm &dm, common::GaugeService &gauge, QWidget *parent,
                                     const documents::SetCommand &setCommand)
{
    setCommand(QStringLiteral("ShowR_Docum"), [&dm, &gauge, parent] { ShowR_Docum(dm, gauge, parent); });
    setCommand(QStringLiteral("ShowFndR_Docum"), [&dm, &gauge, parent] { ShowFndR_Docum(dm, gauge, parent); });
    setCommand(QStringLiteral("ShowExpR_Docum"), [&dm, parent] { ShowExpR_Docum(dm, parent); });
    setCommand(QStringLiteral("ShowImR_Docum"), [&dm, parent] { ShowImR_Docum(dm, parent); });
    setCommand(QStringLiteral("ShowBnp"), [&dm] { ShowBnp(dm, bnpmode::List); });
}

} // namespace payment_documents
