/*
 * Turns one edited cell of a recipient row into the stored writes it needs, and supplies the
 * normalisers and pick wrappers that grid columns are hooked with. A typed value first passes its
 * field's normaliser; writeRecipientCell then looks up the companion names in the cached tables of
 * the data module and sends each field through ListCorrection::write. It is run as the `writes` of
 * ListCorrection::correct, which treats the calls as one change and afterwards sets the returned
 * pairs into the row.
 */
#include "distributions/grid/recipientcells.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionarydescription.h"
#include "platform/data/memtable.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/gridcolumn.h"

#include <exception>
#include <utility>

namespace distributions {

namespace {

// Null, an empty text and blanks alone count as empty; a numeric 0 does not, because its text is
// "0".
bool emptiedCell(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

QVariant blankWhenEmpty(const QVariant &value, const QVariant &)
{
    return emptiedCell(value) ? QVariant(QStringLiteral(" ")) : value;
}

// The length is taken after trimming, so null, " " and "5" all become 0 while "12" passes
// unchanged. That 0 then leads writeRecipientCell into the branch that clears the bank.
QVariant zeroWhenShort(const QVariant &value, const QVariant &)
{
    return value.toString().trimmed().size() < 2 ? QVariant(qint64(0)) : value;
}

// An exception stops here and turns into the same empty answer as a pick that was not confirmed,
// so the grid needs no error path of its own.
CellPick showingFailures(CellPick pick)
{
    return [pick = std::move(pick)](const QString &text) -> std::optional<QVariant> {
        try {
            return pick(text);
        } catch (const std::exception &error) {
            ui::reportUnhandledError(error);
            return std::nullopt;
        }
    };
}

} // namespace

bool cellNamed(const QString &field, const char *name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

ShownValues writeRecipientCell(const common::Tdm &dm, const ListCorrection &list, const QString &field,
                               const QVariant &value, int row)
{
    const auto write = [&list, row](const char *name, const QVariant &v) { list.write(QLatin1String(name), v, row); };
    if (cellNamed(field, "Kpol")) {
        const data::MemTable &accounts = dm.dxMemAccKr;
        const int account = accounts.find({QStringLiteral("Kpol")}, {value});
        const QString name = common::NullTo(accounts.value(account, u"Naz"), QStringLiteral(" ")).toString();
        const QString code = accounts.value(account, u"Kokpo").toString().trimmed();
        write("Kpol", value);
        write("Polut", common::ToOemLetters(name));
        // Kokpo has to be the last write: in the order table it is part of the key, and the key is
        // bound from the row as it was before the correction. A further write after this one would
        // no longer find the record.
        write("Kokpo", code);
        return {{QStringLiteral("Polut"), name}, {QStringLiteral("Kokpo"), code}};
    }
    if (cellNamed(field, "Mfo")) {
        if (value.toLongLong() == 0) {
            write("Nazb", QStringLiteral(" "));
            write("Mfo", qint64(0));
            // The file takes one blank as the bank's name, while the row on screen gets an empty
            // text.
            return {{QStringLiteral("Nazb"), QString()}};
        }
        const data::MemTable &banks = dm.dxMemR_ZPB;
        const QString name = common::FixUkrLetters(
            banks.value(banks.find({QStringLiteral("Mfo")}, {value}), u"Naz").toString().trimmed());
        write("Mfo", value);
        write("Nazb", common::ToOemLetters(name));
        return {{QStringLiteral("Nazb"), name}};
    }
    // No companion fields from here on, so one write is enough. A typed "ABC" is stored as "ABC "
    // with a trailing blank for Nazb and Naz, but without it for Polut.
    if (cellNamed(field, "Polut"))
        list.write(field, common::ToOemLetters(value.toString()), row);
    else if (cellNamed(field, "Nazb") || cellNamed(field, "Naz"))
        list.write(field, common::ToOemLetters(value.toString()) + u' ', row);
    else
        list.write(field, value, row);
    return {};
}

QVariant zeroAmountWhenEmpty(const QVariant &value, const QVariant &)
{
    return emptiedCell(value) ? QVariant(QStringLiteral("0")) : value;
}

CellNormaliser recipientCellNormaliser(const QString &field)
{
    if (cellNamed(field, "Kpol") || cellNamed(field, "Kekv"))
        return dictionaries::currentWhenEmpty;
    if (cellNamed(field, "Nlsk"))
        return blankWhenEmpty;
    if (cellNamed(field, "Mfo"))
        return zeroWhenShort;
    return {};
}

void setCellPick(ui::GridColumn &column, CellPick pick)
{
    column.editor.kind = ui::GridEditor::Kind::Ellipsis;
    column.editor.pick = showingFailures(std::move(pick));
}

std::optional<QVariant> confirmedCode(common::Tdm &dm, const DictionaryPick &pick, const QString &text)
{
    const QString code = pick(dm, text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed());
    // PickConfirmed is shared state of the data module that the pick sets, so it is read only
    // after the pick has run; the returned code alone does not tell whether the user confirmed it.
    if (dm.PickConfirmed != 1)
        return std::nullopt;
    return code;
}

} // namespace distributions
