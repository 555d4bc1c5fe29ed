/*
 * Builds the rows and the folder on which the exchange tests work. Both sample rows start from one
 * common set of values, and a helper lays the differing fields, or a test's own changes, over a
 * copy. The finished rows are then appended to the table in memory, which the folder object has
 * opened beforehand.
 */
#include "exchangerows.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QDate>
#include <QDir>

namespace distributiontests {

namespace {

QVariant money(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

// S0, KFK and KEKVD are not set and so stay null in the table.
DrRow commonRow()
{
    return {
        {"Kvk", 350},
        {"Dagl", QDate(2025, 3, 1)},
        {"Nrgl", 12},
        {"Utrv", 26},
        {"Vtrv", 5},
        {"Kobl", 1},
        {"Kraj", 2},
        {"Ksel", 3},
        {"Kter", 44},
        {"Nob", QStringLiteral("ГУ Івано-Франківськ")},
        {"Nra", QStringLiteral("УДКС Коломия")},
        {"Kokpo", QStringLiteral("14360570")},
        {"Kpol", 100},
        {"Polut", QStringLiteral("Школа і сад")},
        {"Nazb", QStringLiteral("Банк Інвест ")},
        {"Kekv", 2210},
        {"Kpk", 3501010},
        {"Kfkd", 0},
        {"S1", money("5.25")},
        {"S2", money("1.50")},
        {"Naz", QStringLiteral("Оплата послуг")},
        {"Fn", QStringLiteral("Іванов І.І.")},
        {"Pon", QStringLiteral("Директор")},
        {"Fb", QStringLiteral("Петренко")},
        {"Pob", QStringLiteral("Головний бухгалтер")},
        {"Riv", 2},
        {"Budget", QStringLiteral("9900000000")},
        {"Kvkd", 4},
    };
}

} // namespace

DrRow allocationRow()
{
    return with(commonRow(),
                {
                    {"Dk", 0},
                    {"Nlsa", QString::fromLatin1(kPayerIban)},
                    {"Mfo", 322313},
                    {"Nlsk", QStringLiteral("26005233566001")},
                    {"Sk", 7},
                    {"KOD", 25010100},
                });
}

DrRow transferRow()
{
    return with(commonRow(),
                {
                    {"Dk", 30},
                    {"Nlsa", QStringLiteral("35413001001234")},
                    {"Mfo", 820172},
                    {"Nlsk", QStringLiteral("02100000000")},
                    {"Sk", 1},
                    {"KOD", 41051000},
                });
}

// Takes the row by value, so the caller's row stays unchanged; names not yet in it are added.
DrRow with(DrRow row, const DrRow &changes)
{
    for (const auto &[name, value] : changes)
        row[name] = value;
    return row;
}

void appendRows(data::MemTable &table, const std::vector<DrRow> &rows)
{
    for (const DrRow &row : rows) {
        // Counted before the append: with two rows present the new one gets 3. It is written after
        // the row's values, so it replaces any RecId among them.
        const int number = table.rowCount() + 1;
        table.append();
        for (const auto &[name, value] : row)
            table.setFieldValue(name, value);
        table.setFieldValue(u"RecId", number);
        table.post();
    }
}

ExchangeFolder::ExchangeFolder()
{
    QDir(m_folder.path()).mkdir(QStringLiteral("NDI"));
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
    m_dm->ADOConnection2.open();
    m_dm->dxMemR_DR.open();
}

// Defined here, where Tdm is a complete type; the header only declares it, and the unique pointer
// needs the full type to delete it.
ExchangeFolder::~ExchangeFolder() = default;

} // namespace distributiontests
