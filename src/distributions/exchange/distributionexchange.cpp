/*
 * Describes how a distribution row becomes a record of the exchange file, and settles the names
 * and places of the files. DK picks one of two layouts; each pairs a list of fields, in record
 * order, with a list of sources saying how the field gets its value from the row. Both lists are a
 * common part plus a tail, and a field needs an entry in each. layoutOfMarkedRows settles the
 * layout and refuses unsuitable rows; its result is what distributionFieldDefs takes for creating
 * the table and distributionExchangeLayout for filling it. The functions keep no state between
 * calls beyond the two constant field lists.
 */
#include "distributions/exchange/distributionexchange.h"

#include "common/documents/exchangerow.h"
#include "common/identifierchecks.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"

#include <QFileInfo>

#include <memory>

namespace distributions {

namespace {

using documents::ExchangeField;
using documents::ExchangeRow;
using documents::ExchangeSource;

// The names, signers and the note are written through ToOemLetters, the
// recipient's name too, so that no text loses its І and і.
constexpr bool kLetters = true;

// The fields both layouts begin with, up to SK; NLSK is the one field whose
// width differs.
std::vector<ExchangeField> leadingFields(int nlskWidth)
{
    // The order here is the order in the record, so a field put in the middle moves all that
    // follow. The numbers are the width and the decimals: an amount of 15 and 2 has room for
    // 999999999999.99, the point included.
    return {
        {{"KVK", 'N', 3, 0}},
        {{"KVKD", 'N', 3, 0}},
        {{"DAGL", 'D', 8, 0}},
        {{"NRGL", 'N', 5, 0}},
        {{"UTRV", 'N', 2, 0}},
        {{"VTRV", 'N', 2, 0}},
        {{"DK", 'N', 4, 0}},
        {{"KOBL", 'N', 2, 0}},
        {{"KRAJ", 'N', 2, 0}},
        {{"KSEL", 'N', 2, 0}},
        {{"KTER", 'N', 6, 0}},
        {{"NOB", 'C', 38, 0}, kLetters},
        {{"NRA", 'C', 38, 0}, kLetters},
        {{"KOKPO", 'C', 14, 0}},
        {{"KPOL", 'N', 6, 0}},
        {{"POLUT", 'C', 38, 0}, kLetters},
        {{"NAZB", 'C', 38, 0}, kLetters},
        {{"MFO", 'N', 9, 0}},
        {{"NLSK", 'C', nlskWidth, 0}},
        {{"KEKV", 'N', 4, 0}},
        {{"KEKVD", 'N', 4, 0}},
        {{"KFK", 'N', 6, 0}},
        {{"KPK", 'N', 7, 0}},
        {{"KFKD", 'N', 6, 0}},
        {{"S0", 'N', 15, 2}},
        {{"S1", 'N', 15, 2}},
        {{"S2", 'N', 15, 2}},
        {{"NAZ", 'C', 200, 0}, kLetters},
        {{"FN", 'C', 25, 0}, kLetters},
        {{"PON", 'C', 30, 0}, kLetters},
        {{"FB", 'C', 25, 0}, kLetters},
        {{"POB", 'C', 30, 0}, kLetters},
        {{"RIV", 'N', 1, 0}},
        {{"SK", 'N', 1, 0}},
    };
}

// The list is taken by value, so a temporary is moved in, extended and moved out, and a caller's
// named list stays unchanged.
template <typename Item>
std::vector<Item> withTail(std::vector<Item> items, std::initializer_list<Item> tail)
{
    items.insert(items.end(), tail);
    return items;
}

// KOD and KKD both belong to this layout, but only KKD carries the income code; see
// transferSources.
const std::vector<ExchangeField> kTransferFields = withTail(leadingFields(20),
                                                            {
                                                                {{"NLSA", 'C', 20, 0}},
                                                                {{"BUDGET", 'C', 10, 0}},
                                                                {{"KOD", 'N', 8, 0}},
                                                                {{"KKD", 'N', 8, 0}},
                                                                {{"MF", 'C', 11, 0}},
                                                            });

// The old account fields are 19 wide here, too narrow for an IBAN of 29 characters, hence the
// separate IBANA and IBANK.
const std::vector<ExchangeField> kOtherFields = withTail(leadingFields(19),
                                                         {
                                                             {{"NLSA", 'C', 19, 0}},
                                                             {{"BUDGET", 'C', 10, 0}},
                                                             {{"KOD", 'N', 8, 0}},
                                                             {{"IBANA", 'C', 29, 0}},
                                                             {{"IBANK", 'C', 29, 0}},
                                                         });

// The note of the layout of other distributions keeps its first characters.
constexpr int kOtherNoteLength = 50;

// The sources both layouts take alike.
std::vector<ExchangeSource> commonSources()
{
    // Each source names its field, and the order differs from that of the record. MFO, NLSK, NLSA,
    // NAZ and KOD are left out because the two layouts fill them differently. A field added to
    // leadingFields needs a source here, or one in both functions below. S0 is added up and not
    // read from the row: S1 of 100.00 and S2 of 20.00 give 120.00.
    return {
        ExchangeSource::copy("KVK"),
        ExchangeSource::constant("KVKD", qint64(0)),
        ExchangeSource::copy("DAGL"),
        ExchangeSource::copy("NRGL"),
        ExchangeSource::copy("UTRV"),
        ExchangeSource::copy("VTRV"),
        ExchangeSource::copy("DK"),
        ExchangeSource::copy("KOBL"),
        ExchangeSource::copy("KRAJ"),
        ExchangeSource::copy("KSEL"),
        ExchangeSource::copy("KTER"),
        ExchangeSource::copy("NOB"),
        ExchangeSource::copy("NRA"),
        ExchangeSource::copy("KOKPO"),
        ExchangeSource::copy("KPOL"),
        ExchangeSource::copy("POLUT"),
        ExchangeSource::trimmedCopy("NAZB"),
        ExchangeSource::copy("KEKV"),
        ExchangeSource::copy("KEKVD"),
        ExchangeSource::copy("KFK"),
        ExchangeSource::copy("KPK"),
        ExchangeSource::copy("KFKD"),
        ExchangeSource::sum("S0", "S1", "S2"),
        ExchangeSource::copy("S1"),
        ExchangeSource::copy("S2"),
        ExchangeSource::copy("FN"),
        ExchangeSource::copy("PON"),
        ExchangeSource::copy("FB"),
        ExchangeSource::copy("POB"),
        ExchangeSource::copy("RIV"),
        ExchangeSource::mappedCopy("SK", exchangeFund),
        ExchangeSource::copy("BUDGET"),
    };
}

std::vector<ExchangeSource> transferSources()
{
    // A transfer row holds the receiving budget's code in NLSK and the income code in KOD. They go
    // out as MF and KKD, so NLSK is written empty and KOD as 0: a row with KOD 41030000 gives KOD
    // 0 and KKD 41030000.
    return withTail(commonSources(),
                    {
                        ExchangeSource::trimmedCopy("NLSA"),
                        ExchangeSource::copy("MFO"),
                        ExchangeSource::constant("NLSK", QString()),
                        ExchangeSource::copy("NAZ"),
                        ExchangeSource::constant("KOD", qint64(0)),
                        ExchangeSource::copy("MF", "NLSK"),
                        ExchangeSource::computed("KKD", [](const ExchangeRow &r) { return r.integer("KOD"); }),
                    });
}

// An account goes, without the blanks around it, to the IBAN field of its
// side when it is an IBAN and to the old one otherwise; the recipient's bank
// code is kept only with an old account.
std::vector<ExchangeSource> otherSources()
{
    // The conditions look at the row's account, not at the field being written, so IBANA is
    // decided by NLSA and IBANK by NLSK.
    const documents::ExchangeCondition payerOld{"NLSA", common::IsNotIban};
    const documents::ExchangeCondition payerIban{"NLSA", common::IsIban};
    const documents::ExchangeCondition recipientOld{"NLSK", common::IsNotIban};
    const documents::ExchangeCondition recipientIban{"NLSK", common::IsIban};
    // With an old payer account and a recipient IBAN, the sources for NLSA and IBANK apply, and
    // those for IBANA, NLSK and MFO do not.
    return withTail(commonSources(),
                    {
                        ExchangeSource::trimmedCopy("NLSA").onlyWhen(payerOld),
                        ExchangeSource::trimmedCopy("IBANA", "NLSA").onlyWhen(payerIban),
                        ExchangeSource::copy("MFO").onlyWhen(recipientOld),
                        ExchangeSource::trimmedCopy("NLSK").onlyWhen(recipientOld),
                        ExchangeSource::trimmedCopy("IBANK", "NLSK").onlyWhen(recipientIban),
                        ExchangeSource::copy("NAZ").cutTo(kOtherNoteLength),
                        ExchangeSource::copy("KOD"),
                    });
}

// A row as a refusal names it: its "№ з/п" in the distribution of its number.
QString rowName(const ExchangeRow &r)
{
    return QStringLiteral("Запис № з/п %1 розподілу № %2").arg(r.integer("RecId")).arg(r.integer("Nrgl"));
}

} // namespace

DistributionLayout layoutOfDk(int dk)
{
    return dk == kTransferDk ? DistributionLayout::Transfers : DistributionLayout::Others;
}

const std::vector<ExchangeField> &distributionExchangeFields(DistributionLayout layout)
{
    // The reference is to a constant of the program, so it stays valid after the call.
    return layout == DistributionLayout::Transfers ? kTransferFields : kOtherFields;
}

std::vector<dbf::FieldDef> distributionFieldDefs(DistributionLayout layout)
{
    std::vector<dbf::FieldDef> defs;
    // Taking the definitions from the list the writer also gets keeps the created table and the
    // written records in step. The letters rule is dropped, as it concerns writing alone.
    for (const ExchangeField &field : distributionExchangeFields(layout))
        defs.push_back(field.def);
    return defs;
}

documents::ExchangeLayout distributionExchangeLayout(DistributionLayout layout)
{
    // Shared ownership, because documentName is called after this function has returned, and
    // copies of the layout must still find the indexes alive.
    const auto indexes = std::make_shared<documents::ExchangeFieldIndexes>();
    documents::ExchangeLayout exchange;
    exchange.fields = distributionExchangeFields(layout);
    exchange.documentName = [indexes](const data::MemTable &table, int row) {
        return rowName(ExchangeRow(table, row, *indexes));
    };
    // The sources must be chosen by the same value as the fields above, since each layout has
    // fields the other lacks, such as MF and IBANA.
    exchange.sources = layout == DistributionLayout::Transfers ? transferSources() : otherSources();
    return exchange;
}

qint64 exchangeFund(qint64 sk)
{
    // A 0 or 6 already in the row stays as it is, so 0 and 1 both become 0, and the row's value
    // cannot be told back from the file.
    return sk == 1 || sk == 7 ? sk - 1 : sk;
}

QString distributionWorkFile(const QString &account)
{
    // Trimming comes first, since a leading blank would shift the three characters taken. An
    // account of five characters or fewer gives plain fvdd.dbf, and accounts alike in those three
    // characters share one name.
    return QStringLiteral("fvdd") + account.trimmed().mid(5, 3) + QStringLiteral(".dbf");
}

QString distributionExportName(int dk, const QString &kpol)
{
    // The prefix follows the same test as layoutOfDk, so the name agrees with the layout inside.
    // kpol goes in as given, untrimmed.
    return (dk == kTransferDk ? QStringLiteral("vdt_") : QStringLiteral("vdd_")) + kpol + QStringLiteral(".dbf");
}

QString accountFolderTarget(const QString &chosenPath, const QString &account, Qt::CaseSensitivity sensitivity)
{
    const QFileInfo chosen(chosenPath);
    const QString folder = chosen.path();
    // Only the innermost folder is compared. For account 26001, out/26001/a.dbf stays as chosen
    // and out/a.dbf becomes out/26001/a.dbf, so choosing the result again does not nest a second
    // folder. The path is only worked out; no folder is created here.
    if (QFileInfo(folder).fileName().compare(account, sensitivity) == 0)
        return chosenPath;
    return qz::joinPath(qz::joinPath(folder, account), chosen.fileName());
}

DistributionLayout layoutOfMarkedRows(const data::MemTable &table, const std::vector<int> &rows)
{
    documents::ExchangeFieldIndexes indexes;
    // The first row sets the layout the others must match, so the list may not be empty. Different
    // kinds may go together when their layout is one: DK 10 and 20 pass, 10 and 30 do not.
    const DistributionLayout layout = layoutOfDk(int(ExchangeRow(table, rows.front(), indexes).integer("DK")));
    for (int row : rows) {
        const ExchangeRow r(table, row, indexes);
        if (layoutOfDk(int(r.integer("DK"))) != layout)
            throw qz::Error(QStringLiteral("Серед відмічених записів є записи різних типів розподілу !"));
        // The mix is tested first, so a row that gets here has the layout of the first. The
        // account is trimmed as it will be when written, so blanks around an IBAN do not hide it.
        if (layout == DistributionLayout::Transfers && common::IsIban(r.text("NLSA").trimmed())) {
            throw qz::Error(QStringLiteral("%1: рахунок %2 у форматі IBAN не вміщується в поле NLSA файла "
                                           "трансфертів (20 символів). Файл не створено !")
                                .arg(rowName(r), r.text("NLSA").trimmed()));
        }
    }
    return layout;
}

} // namespace distributions
