#include "payment_documents/commands.h"

#include "payment_documents/exchange/tfrmexpr_docum.h"
#include "payment_documents/exchange/tfrmimr_docum.h"
#include "payment_documents/purposes/tfrmbnp.h"
#include "payment_documents/register/tfrmr_docum.h"
#include "payment_documents/search/tfrmfndr_docum.h"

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
