#include "distributions/orders/orderexchange.h"

#include "common/documents/exchangerow.h"
#include "platform/data/memtable.h"

#include <memory>

namespace distributions {

namespace {

using documents::ExchangeField;
using documents::ExchangeRow;

// Every text of names is written through ToOemLetters, the territory's
// district name too, so that no І or і is lost in code page 866.
constexpr bool kOemLetters = true;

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

documents::ExchangeValues orderValues(const ExchangeRow &r)
{
    return {
        {"KVK", r.number("KVK")},
        {"DAGL", r.date("DAGL")},
        {"NRGL", r.text("NRGL").trimmed()},
        {"UTRV", r.number("UTRV")},
        {"VTRV", r.number("VTRV")},
        {"NOB", r.text("NOB").trimmed()},
        {"DK", r.number("DK")},
        {"NRA", r.text("NRA").trimmed()},
        {"NLSA", r.text("NLSA").trimmed()},
        {"KOKPO", r.text("KOKPO").trimmed()},
        {"KPOL", r.number("KPOL")},
        {"POLUT", r.text("POLUT").trimmed()},
        {"NAZB", r.text("NAZB").trimmed()},
        {"MFO", r.number("MFO")},
        {"NLSK", r.text("NLSK").trimmed()},
        {"KEKV", r.number("KEKV")},
        {"TPKVKMB", r.text("TPKVKMB").trimmed()},
        {"KPK", r.number("KPK")},
        {"S0", r.number("S0")},
        {"NAZ", r.text("NAZ").trimmed()},
        {"FN", r.text("FN").trimmed()},
        {"PON", r.text("PON").trimmed()},
        {"FB", r.text("FB").trimmed()},
        {"POB", r.text("POB").trimmed()},
        {"RIV", r.number("RIV")},
        {"SK", r.number("SK")},
        {"BUDGET", r.text("BUDGET").trimmed()},
        {"NAMER", r.text("NAMER").trimmed()},
        {"KOKPOR", r.number("KOKPOR")},
    };
}

} // namespace

const std::vector<ExchangeField> &orderExchangeFields()
{
    return kOrderFields;
}

documents::ExchangeLayout orderExchangeLayout()
{
    const auto indexes = std::make_shared<documents::ExchangeFieldIndexes>();
    documents::ExchangeLayout exchange;
    exchange.fields = kOrderFields;
    exchange.documentName = [indexes](const data::MemTable &table, int row) {
        return QStringLiteral("Запис розпорядження № з/п %1").arg(ExchangeRow(table, row, *indexes).integer("RecId"));
    };
    exchange.values = [indexes](const data::MemTable &table, int row) {
        return orderValues(ExchangeRow(table, row, *indexes));
    };
    return exchange;
}

QString orderExchangeFile(const QDate &dagl)
{
    return QStringLiteral("fr") + dagl.toString(u"ddMMyy") + QStringLiteral(".dbf");
}

} // namespace distributions
