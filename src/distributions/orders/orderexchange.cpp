/*
 * Supplies what a documents::ExchangeWriter needs to put order rows into the exchange file, and
 * the name of that file. Two constant tables work as a pair: one gives the name, type, width and
 * decimals of each field, the other tells how its value is taken from the row. orderExchangeLayout
 * hands out both, with a function that names a row by its numbers. A field added, removed or moved
 * in one table needs the same change in the other.
 */
#include "distributions/orders/orderexchange.h"

#include "common/documents/exchangerow.h"
#include "platform/data/memtable.h"

#include <memory>

namespace distributions {

namespace {

using documents::ExchangeField;
using documents::ExchangeRow;
using documents::ExchangeSource;

// Every text of names is written through ToOemLetters, the territory's
// district name too, so that no І or і is lost in code page 866.
constexpr bool kOemLetters = true;

// Each entry holds the name, the dBase type, the full width and the decimals. The width of an 'N'
// field counts the decimal point too, so S0 with 15 and 2 has 12 places left before the point, one
// of them taken by the sign of a negative sum.
const std::vector<ExchangeField> kOrderFields = {
    {{"KVK", 'N', 3, 0}},
    {{"DAGL", 'D', 8, 0}},
    {{"NRGL", 'C', 5, 0}},
    {{"UTRV", 'N', 2, 0}},
    {{"VTRV", 'N', 2, 0}},
    {{"NOB", 'C', 38, 0}, kOemLetters},
    {{"DK", 'N', 4, 0}},
    {{"NRA", 'C', 38, 0}, kOemLetters},
    {{"NLSA", 'C', 29, 0}},
    {{"KOKPO", 'C', 14, 0}},
    {{"KPOL", 'N', 6, 0}},
    {{"POLUT", 'C', 38, 0}, kOemLetters},
    {{"NAZB", 'C', 38, 0}, kOemLetters},
    {{"MFO", 'N', 9, 0}},
    {{"NLSK", 'C', 29, 0}},
    {{"KEKV", 'N', 4, 0}},
    {{"TPKVKMB", 'C', 4, 0}},
    {{"KPK", 'N', 7, 0}},
    {{"S0", 'N', 15, 2}},
    {{"NAZ", 'C', 160, 0}, kOemLetters},
    {{"FN", 'C', 25, 0}, kOemLetters},
    {{"PON", 'C', 30, 0}, kOemLetters},
    {{"FB", 'C', 25, 0}, kOemLetters},
    {{"POB", 'C', 30, 0}, kOemLetters},
    {{"RIV", 'N', 2, 0}},
    {{"SK", 'N', 2, 0}},
    {{"BUDGET", 'C', 10, 0}},
    {{"NAMER", 'C', 38, 0}, kOemLetters},
    {{"KOKPOR", 'N', 6, 0}},
};

// Every value is the row's own, its texts without the blanks around them.
const std::vector<ExchangeSource> kOrderSources = {
    ExchangeSource::copy("KVK"),
    ExchangeSource::copy("DAGL"),
    ExchangeSource::trimmedCopy("NRGL"),
    ExchangeSource::copy("UTRV"),
    ExchangeSource::copy("VTRV"),
    ExchangeSource::trimmedCopy("NOB"),
    ExchangeSource::copy("DK"),
    ExchangeSource::trimmedCopy("NRA"),
    ExchangeSource::trimmedCopy("NLSA"),
    ExchangeSource::trimmedCopy("KOKPO"),
    ExchangeSource::copy("KPOL"),
    ExchangeSource::trimmedCopy("POLUT"),
    ExchangeSource::trimmedCopy("NAZB"),
    ExchangeSource::copy("MFO"),
    ExchangeSource::trimmedCopy("NLSK"),
    ExchangeSource::copy("KEKV"),
    ExchangeSource::trimmedCopy("TPKVKMB"),
    ExchangeSource::copy("KPK"),
    ExchangeSource::copy("S0"),
    ExchangeSource::trimmedCopy("NAZ"),
    ExchangeSource::trimmedCopy("FN"),
    ExchangeSource::trimmedCopy("PON"),
    ExchangeSource::trimmedCopy("FB"),
    ExchangeSource::trimmedCopy("POB"),
    ExchangeSource::copy("RIV"),
    ExchangeSource::copy("SK"),
    ExchangeSource::trimmedCopy("BUDGET"),
    ExchangeSource::trimmedCopy("NAMER"),
    ExchangeSource::copy("KOKPOR"),
};

} // namespace

const std::vector<ExchangeField> &orderExchangeFields()
{
    return kOrderFields;
}

documents::ExchangeLayout orderExchangeLayout()
{
    // Held by a shared_ptr because the layout may be copied: the copies of the function then go on
    // using one set of indexes, which lives as long as the last of them. Each call of
    // orderExchangeLayout starts a new set.
    const auto indexes = std::make_shared<documents::ExchangeFieldIndexes>();
    documents::ExchangeLayout exchange;
    exchange.fields = kOrderFields;
    exchange.documentName = [indexes](const data::MemTable &table, int row) {
        const ExchangeRow r(table, row, *indexes);
        return QStringLiteral("Запис № з/п %1 розпорядження № %2")
            .arg(r.integer("RecId"))
            .arg(r.text("Nrgl").trimmed());
    };
    exchange.sources = kOrderSources;
    return exchange;
}

// The name depends on the date alone, so orders of one date get the same name. An invalid date
// formats to an empty text and gives "fr.dbf".
QString orderExchangeFile(const QDate &dagl)
{
    return QStringLiteral("fr") + dagl.toString(u"ddMMyy") + QStringLiteral(".dbf");
}

} // namespace distributions
