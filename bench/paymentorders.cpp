/*
 * Supplies the field layout and the record contents of generated payment orders. Each value is a
 * constant or follows from the record index, through cycles of different lengths, so the data is
 * varied yet the same on every run. fillPaymentOrder() has the signature that
 * writeGeneratedTable() takes as its fill function.
 */
#include "paymentorders.h"

#include "common/tablelayouts.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"

#include <QDate>
#include <QString>
#include <QStringList>

using namespace common;

std::vector<dbf::FieldDef> paymentOrderFields()
{
    return QzFieldList().fields;
}

namespace {

// An IBAN-shaped account of 29 characters, different for each seed.
QString account(int seed)
{
    // The parts are 2 + 2 + 6 + 19 characters. The remainder keeps the second part at two digits,
    // 10 to 98, for seeds from 0 up, and the last part is padded with zeros: seed 0 ends in
    // 0003431000000000000.
    return QStringLiteral("UA") + QString::number(10 + seed % 89) + QStringLiteral("820172")
        + QStringLiteral("%1").arg(3431000000000000LL + seed * 7919LL, 19, 10, QLatin1Char('0'));
}

// Fills record `i` with values a budget institution's payment orders hold.
} // namespace

void fillPaymentOrder(dbf::RecordBuffer &row, int i)
{
    static const QStringList recipients = {
        QStringLiteral("Товариство з обмеженою відповідальністю \"Будівельна компанія Дніпро-Сервіс\""),
        QStringLiteral("ФОП Коваленко Олена Петрівна"),
        QStringLiteral("Комунальне підприємство \"Теплоенерго\" Житомирської міської ради"),
        QStringLiteral("Приватне акціонерне товариство \"Укрпостачзбут\""),
        QStringLiteral("Головне управління ДПС у Київській області"),
        QStringLiteral("Державна установа \"Центр обслуговування підрозділів\""),
    };
    static const QStringList purposes = {
        QStringLiteral("Оплата за канцелярські товари згідно рахунку №%1 від 05.03.2026, у т.ч. ПДВ 20%"),
        QStringLiteral("Оплата за теплову енергію за лютий 2026 р. згідно договору №%1, без ПДВ"),
        QStringLiteral("Поточний ремонт приміщень (акт виконаних робіт №%1), у т.ч. ПДВ"),
        QStringLiteral("Заробітна плата за березень 2026 р., відомість №%1"),
        QStringLiteral("Оплата послуг зв'язку за договором №%1 від 02.01.2026"),
    };
    static const int kpks[] = {611010, 611021, 1014060, 2010, 3719110};
    static const int kekvs[] = {2111, 2120, 2210, 2240, 2271, 2800};
    auto at = [&row](const char16_t *name) { return row.fieldIndex(name); };
    auto money = [](qint64 kopecks) { return dbf::Decimal{kopecks, 2}; };
    const QDate day = QDate(2026, 1, 1).addDays(i % 365);
    // In kopecks, from 100.00 to at most 2500099.99; record 1 gets 179.19. The cast keeps the
    // product from overflowing an int at large indexes.
    const qint64 sum = 10000 + (qint64(i) * 7919) % 250000000;

    row.setNumber(at(u"OP"), qint64(i % 2));
    row.setText(at(u"ND"), QString::number(i + 1));
    row.setText(at(u"NPD"), QString::number(100000 + i));
    row.setDate(at(u"DA"), day);
    row.setNumber(at(u"NREE"), qint64(i % 9999 + 1));
    row.setDate(at(u"DATERZ"), day.addDays(1));
    row.setNumber(at(u"MFOP"), qint64(820172));
    row.setText(at(u"NLSA"), account(i));
    row.setText(at(u"KOKPOR"), QString::number(20000000 + i % 9000000));
    row.setText(at(u"RRAX"), QStringLiteral("3541%1").arg(i % 100000000, 8, 10, QLatin1Char('0')));
    row.setNumber(at(u"KVK"), qint64(61));
    // One record in a hundred (50, 150, 250 and so on) gets the rare code, so a search for it
    // selects about 1% of a large table. The others cycle through the five common codes.
    row.setNumber(at(u"KPK"), i % 100 == 50 ? kRarePaymentKpk : qint64(kpks[i % 5]));
    row.setNumber(at(u"KPOL"), qint64(i % 500));
    row.setNumber(at(u"KFK"), qint64(91010 + i % 7));
    row.setNumber(at(u"S"), money(sum));
    row.setNumber(at(u"KV"), qint64(1));
    row.setNumber(at(u"KOBL"), qint64(6));
    row.setNumber(at(u"KRAJ"), qint64(i % 30));
    row.setNumber(at(u"KSEL"), qint64(0));
    row.setNumber(at(u"NPRZ"), qint64(i + 1));
    row.setNumber(at(u"KEKV"), qint64(kekvs[i % 6]));
    row.setNumber(at(u"S1"), money(sum));
    // Every fourth record also has a second code and amount. For these indexes i % 6 is 0, 2 or 4,
    // so the second code is the next in the list and differs from the first: record 4 has 2271 and
    // 2800. S1 still holds the whole sum, and S2 is a third of it, rounded down to a kopeck.
    if (i % 4 == 0) {
        row.setNumber(at(u"NPRZ1"), qint64(i + 2));
        row.setNumber(at(u"KEKV1"), qint64(kekvs[(i + 1) % 6]));
        row.setNumber(at(u"S2"), money(sum / 3));
    }
    row.setText(at(u"PRM"), u"1");
    row.setText(at(u"NAZB"), QStringLiteral("Тарвель м. Київ"));
    row.setNumber(at(u"MFO"), qint64(820172));
    // For an index from 0 up this seed never equals i, so the account differs from the one in
    // NLSA; record 0 uses seeds 0 and 7.
    row.setText(at(u"NLSK"), account(i * 31 + 7));
    row.setText(at(u"KOKPO"), QString::number(30000000 + i % 9000000));
    // Six recipients against five purposes: a pair comes back only after 30 records.
    row.setText(at(u"POLUT"), recipients[i % recipients.size()]);
    // Only the %1 mark is replaced; the bare percent sign that ends the first text stays as it is.
    row.setText(at(u"NAZ"), purposes[i % purposes.size()].arg(i + 1));
    row.setNumber(at(u"VZK"), qint64(1));
    row.setNumber(at(u"SK"), qint64(i % 3));
    row.setText(at(u"PRM1"), QStringLiteral("бюджет"));
    row.setNumber(at(u"KEKD"), qint64(0));
    row.setText(at(u"NAMER"), QStringLiteral("Відділ освіти Житомирської міської ради"));
    row.setText(at(u"NDOC"), QStringLiteral("Д-%1").arg(i + 1));
    row.setDate(at(u"DATEDOC"), day.addDays(-3));
    // One record in ten fills these fields too; in the others this function leaves them as they
    // came in the buffer.
    if (i % 10 == 0) {
        row.setText(at(u"NAZ1"), QStringLiteral("Додаткова угода №%1 до договору").arg(i % 50));
        row.setNumber(at(u"TAXAMT"), money(sum / 6));
        // The next recipient in the list, wrapping at its end, so it is never the one in POLUT.
        row.setText(at(u"UNAM_A"), recipients[(i + 1) % recipients.size()]);
    }
}
