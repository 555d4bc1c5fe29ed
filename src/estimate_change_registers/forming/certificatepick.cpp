#include "estimate_change_registers/forming/certificatepick.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"

#include <QString>

namespace estimate_change_registers {

std::optional<CertificateLine> pickCertificate(common::Tdm &dm, sql::Query &list, const CertificatePicker &pick)
{
    data::MemTable rows(QStringLiteral("dxMemNDov"));
    if (!pickListRow(dm, list, rows, pick) || rows.fieldValue(u"NOM").toString().isEmpty())
        return std::nullopt;
    QVariant dat = rows.fieldValue(u"DAT");
    if (dat.typeId() == QMetaType::QDate)
        dat = dat.toDate().toString(Qt::ISODate);
    return CertificateLine{rows.fieldValue(u"NR"), rows.fieldValue(u"NOM").toString(), dat, rows.fieldValue(u"SK")};
}

} // namespace estimate_change_registers
