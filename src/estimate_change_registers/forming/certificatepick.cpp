/*
 * Lets the user pick a certificate from a list and turns the chosen row into what a forming needs.
 * pickAndForm opens the register's list, passes it to pickCertificate and hands the resulting line
 * to the caller's callback; certificateRows then gives such a callback the condition and
 * parameters for that line.
 */
#include "estimate_change_registers/forming/certificatepick.h"

#include "estimate_change_registers/core/changeregister.h"

#include "common/formingtables.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <QString>

#include <exception>

namespace estimate_change_registers {

std::optional<CertificateLine> pickCertificate(common::Tdm &dm, sql::Query &list, const CertificatePicker &pick)
{
    data::MemTable rows(QStringLiteral("dxMemNDov"));
    if (!pickListRow(dm, list, rows, pick) || rows.fieldValue(u"NOM").toString().isEmpty())
        return std::nullopt;
    QVariant dat = rows.fieldValue(u"DAT");
    // A date value becomes text such as 2026-03-05; a value of another type is passed on as it is.
    if (dat.typeId() == QMetaType::QDate)
        dat = dat.toDate().toString(Qt::ISODate);
    return CertificateLine{rows.fieldValue(u"NR"), rows.fieldValue(u"NOM").toString(), dat, rows.fieldValue(u"SK")};
}

bool pickAndForm(ChangeRegister &reg, int sk1, int sk2, const CertificatePicker &pick,
                 const std::function<void(const CertificateLine &)> &form)
{
    reg.dm().PickConfirmed = 0;
    try {
        const std::optional<CertificateLine> line = pickCertificate(reg.dm(), reg.openNDov(sk1, sk2), pick);
        if (!line)
            return false;
        // Inside the try, so an exception from the callback ends in the same message as a list
        // that cannot be read.
        form(*line);
    } catch (const std::exception &) {
        ui::messages().message(common::loadFailureText());
        return false;
    }
    return true;
}

CertificateRows certificateRows(const CertificateLine &line)
{
    // The number is given twice: as :paNom it selects the rows, as Nom it is a value for the rows
    // written.
    return {QStringLiteral("Sk = :paSk AND Nom = :paNom AND ") + common::liveRows(),
            {{QStringLiteral("paSk"), line.sk},
             {QStringLiteral("paNom"), line.nom},
             {QStringLiteral("Nr"), line.nr},
             {QStringLiteral("Nom"), line.nom},
             {QStringLiteral("Dat"), line.dat}}};
}

} // namespace estimate_change_registers
