/*
 * Keeps the state of the open register (the account, the fund, the proposed number and the key of
 * the instruction being edited) and passes saving on to the free functions with the working tables
 * of Tdm. beginInstructionEdit has to run before the row is changed, because acSavePExecute hands
 * over the number and date it remembered.
 */
#include "payment_documents/documentregister.h"

#include "payment_documents/documenttables.h"
#include "payment_documents/registerwriters.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/core/error.h"

namespace payment_documents {

DocumentRegister::DocumentRegister(common::Tdm &dm)
    : m_dm(&dm)
{
}

// The code is read as a decimal number, so "07" gives 7; an empty or non-numeric code throws.
int DocumentRegister::fundNumber() const
{
    bool ok = false;
    const int fund = fundCode.toInt(&ok);
    if (!ok)
        throw qz::Error(QStringLiteral("Не вибрано фонд"));
    return fund;
}

// Padded by NdText to the form `ND` is kept in. The result holds for the `account` of this moment,
// so a change of account calls for a new refresh.
void DocumentRegister::refreshNextNd()
{
    NextNd = NdText(NextInstructionNumber(m_dm->ADOConnection2, account));
}

void DocumentRegister::beginInstructionEdit()
{
    EditedNd = m_dm->dxMemR_ZP.fieldValue(u"ND").toString();
    EditedDa = m_dm->dxMemR_ZP.fieldValue(u"DA").toDate();
}

void DocumentRegister::acSavePExecute()
{
    // The qualified name is needed: inside the class the bare one would mean this method, not the
    // free function.
    payment_documents::acSavePExecute(*m_dm, EditedNd, EditedDa);
}

void DocumentRegister::acSaveUExecute(const QDate &daterBefore)
{
    payment_documents::acSaveUExecute(*m_dm, daterBefore);
}

void DocumentRegister::acSaveFExecute(const QDate &daterBefore)
{
    payment_documents::acSaveFExecute(*m_dm, daterBefore);
}

void DocumentRegister::close()
{
    m_dm->dxMemR_ZU.close();
    m_dm->dxMemR_ZF.close();
    m_dm->dxMemR_ZP.close();
    LastPurposeText.clear();
}

void loadLegalObligations(DocumentRegister &)
{
    throw qz::Error(QStringLiteral("loadLegalObligations: not built yet"));
}

void loadFinancialObligations(DocumentRegister &)
{
    throw qz::Error(QStringLiteral("loadFinancialObligations: not built yet"));
}

void loadPaymentInstructions(DocumentRegister &)
{
    throw qz::Error(QStringLiteral("loadPaymentInstructions: not built yet"));
}

bool loadRegister(DocumentRegister &, common::GaugeService &)
{
    throw qz::Error(QStringLiteral("loadRegister: not built yet"));
}

} // namespace payment_documents
