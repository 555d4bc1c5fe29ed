/*
 * Builds the change rows, certificate marks and readable summaries that exchange tests share. Rows
 * go through the fixture's changeRow, marks are set in the OP field of the list a caller passes
 * in, and summaries come from reading the finished DBF file back.
 */
#include "estimate_change_registers/exchange/exchangecases.h"

#include "estimate_change_registers/changefixture.h"

#include "common/documents/recordstatus.h"
#include "platform/data/memtable.h"
#include "support/roundtrip.h"

#include <QDate>

namespace changetests {

fixtures::Row exchangeRow(int kekv, const char *nom, const char *date, const char *sum,
                          const std::map<QString, QString> &over)
{
    // The date loses its hyphens on the way in: "2026-03-01" is stored as "20260301".
    std::map<QString, QString> values = {
        {u"BUDGET"_qs, u"Одеса"_qs},
        {u"SRK"_qs, u"3"_qs},
        {u"NR"_qs, u"1"_qs},
        {u"NOM"_qs, QString::fromUtf8(nom)},
        {u"DAT"_qs, QString::fromLatin1(date).remove(u'-')},
        {u"KVK"_qs, u"350"_qs},
        {u"KPOL"_qs, u"350021"_qs},
        {u"UTRV"_qs, u"26"_qs},
        {u"VTRV"_qs, u"1"_qs},
        {u"KPK"_qs, u"3501010"_qs},
        {u"KFK"_qs, u"0"_qs},
        {u"KEKV"_qs, QString::number(kekv)},
        {u"SK"_qs, u"10"_qs},
        {u"SUTVG"_qs, QString::fromLatin1(sum)},
        {u"S101"_qs, QString::fromLatin1(sum)},
    };
    // Overrides are applied last and field by field, so a new SUTVG in `over` leaves S101 at
    // `sum`.
    for (const auto &[field, value] : over)
        values[field] = value;
    return changeRow(values);
}

documents::CertificateMarker marking(std::vector<std::pair<QString, QString>> entries)
{
    // The entries move into the returned function, which can therefore be called after marking()
    // has ended.
    return [entries = std::move(entries)](data::MemTable &list) {
        for (int row = 0; row < list.rowCount(); ++row) {
            // Number and date must both match, so a certificate of the same number from another
            // day stays unmarked, and an entry that is not in the list has no effect.
            const std::pair<QString, QString> entry{list.value(row, u"NOM").toString(),
                                                    list.value(row, u"DAT").toDate().toString(Qt::ISODate)};
            if (std::find(entries.begin(), entries.end(), entry) != entries.end())
                documents::setStatus(list, row, u"OP", documents::op::Marked);
        }
        // The list is confirmed even when nothing was marked, which lets a test reach the case of
        // an empty selection.
        return true;
    };
}

QStringList summary(const QString &path)
{
    const testsupport::DbfRead file = testsupport::readDbf(path);
    QStringList fieldNames;
    for (const testsupport::DbfRead::Field &field : file.fields)
        fieldNames << field.name;
    QStringList lines;
    for (const QStringList &record : file.records) {
        QStringList values;
        // A field missing from the file gives index -1 and with it an empty text, so the line
        // keeps its seven parts.
        for (const char *name : {"KEKV", "NOM", "DAT", "KVK", "SUTVG", "SUTV1", "BUDGET"})
            values << record.value(fieldNames.indexOf(QLatin1String(name)));
        lines << values.join(u'|');
    }
    return lines;
}

} // namespace changetests
