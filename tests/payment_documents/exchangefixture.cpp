/*
 * Supplies the data the exchange tests share: a temporary program folder with a data module, a
 * filler for in-memory tables and a sample row for each of three document kinds. A row maps
 * upper-case field names to typed values, and variants are derived from a sample by laying changes
 * over it, so a test states only what differs. The samples refer to one another by document
 * number, which makes the three kinds look like one chain of papers.
 */
#include "exchangefixture.h"

#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/fielddef.h"

#include <QDate>
#include <QDir>

namespace exchangetest {

namespace {

// Amounts are parsed from text, so values such as 9.99, which binary floating point cannot hold
// exactly, do not pass through a double.
QVariant money(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

// Picks the in-memory kind for a DBF field. Numbers split by their decimals: N with 2 decimals
// becomes Money, N with 0 becomes Integer. Type codes other than N and D fall to Text, so a new
// code in a layout is treated as text without notice.
data::MemFieldKind kindOf(const dbf::FieldDef &def)
{
    switch (def.type) {
    case 'N':
        return def.decimals > 0 ? data::MemFieldKind::Money : data::MemFieldKind::Integer;
    case 'D':
        return data::MemFieldKind::Date;
    default:
        return data::MemFieldKind::Text;
    }
}

} // namespace

ExchangeFolder::ExchangeFolder()
{
    // Made first, so that the path handed to the data module below names an existing directory.
    QDir(m_folder.path()).mkdir(QStringLiteral("NDI"));
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
    // Only the program-folder connection is opened. A test that needs tables from NDI sets the
    // folder of ADOConnection1 and opens it itself.
    m_dm->ADOConnection2.open();
}

ExchangeFolder::~ExchangeFolder() = default;

// Fields follow the order of the layout and values are placed by name, so the order within a row
// does not matter. The table's earlier content is replaced, fields included.
void fillWorkingTable(data::MemTable &table, const dbf::FieldList &layout, const std::vector<Row> &rows)
{
    std::vector<data::MemField> fields;
    for (const dbf::FieldDef &def : layout.fields)
        fields.push_back({def.name, kindOf(def), def.width});
    std::vector<std::vector<QVariant>> values;
    for (const Row &row : rows) {
        std::vector<QVariant> line;
        for (const data::MemField &field : fields) {
            // The layout's name is turned to upper case for the lookup, so row keys must be
            // written in upper case. A key that matches no field is left out without notice.
            const auto it = row.find(field.name.toUpper());
            // A field the row does not mention becomes an empty variant, which keeps each line as
            // long as the field list and its values in the right columns.
            line.push_back(it == row.end() ? QVariant() : it->second);
        }
        values.push_back(std::move(line));
    }
    // Handed over last, because the loop above still reads the fields for each row.
    table.replaceContent(std::move(fields), std::move(values));
}

// ND is right-aligned in ten characters: eight spaces and 15. NLSA holds the account in its UA
// form, while RRAX holds just twelve digits here. NDOC and DATEDOC name the document ФЗ-12 of 20
// February 2024, the same pair that financialRow carries in NDOCF and DATEDOCF.
Row instructionRow()
{
    return {
        {"OP", qint64(4)},
        {"ND", QStringLiteral("        15")},
        {"NPD", QStringLiteral("7")},
        {"DA", QDate(2024, 3, 5)},
        {"NREE", qint64(3)},
        {"DATERZ", QDate(2024, 3, 4)},
        {"MFOP", qint64(820172)},
        {"NLSA", QStringLiteral("UA213223130000026007233566001")},
        {"KOKPOR", QStringLiteral("02141234")},
        {"RRAX", QStringLiteral("000000001234")},
        {"KVK", qint64(123)},
        {"KPK", qint64(1234567)},
        {"KPOL", qint64(1234)},
        {"KFK", qint64(10116)},
        {"S", money("1500.5")},
        {"KEKV", qint64(2240)},
        {"S1", money("9.99")},
        {"NAZB", QStringLiteral("АТ Ощадбанк")},
        {"MFO", qint64(300465)},
        {"NLSK", QStringLiteral("UA903052992990004149123456789")},
        {"KOKPO", QStringLiteral("87654321")},
        {"POLUT", QStringLiteral("ТОВ Світ")},
        {"NAZ", QStringLiteral("Оплата за папір")},
        {"NAZ1", QStringLiteral("згідно з рахунком")},
        {"NAZ2", QStringLiteral("№ 5 від 01.03.2024")},
        {"VZK", qint64(6)},
        {"SK", qint64(2)},
        {"PRM1", QStringLiteral("ДР-1")},
        {"PRM2", QStringLiteral("1")},
        {"NAMER", QStringLiteral("Ліцей №1")},
        {"NDOC", QStringLiteral("ФЗ-12")},
        {"DATEDOC", QDate(2024, 2, 20)},
        {"NDOCU", QStringLiteral("ЮЗ-7")},
        {"DATEDOCU", QDate(2024, 2, 1)},
        {"ADMZNE", QStringLiteral("ADM")},
        {"REFNB", QStringLiteral("REF")},
        {"TP", QStringLiteral("TP1")},
        {"CTGY", QStringLiteral("CTG")},
        {"CTGYDTLS", QStringLiteral("CTD")},
        {"CERTID", QStringLiteral("CRT")},
        {"TAXAMT", money("125.5")},
        {"ADDTLINF", QStringLiteral("Інфо")},
        {"UID_A", QStringLiteral("UA1")},
        {"UNAM_A", QStringLiteral("Платник")},
        {"UID_B", QStringLiteral("UB1")},
        {"UNAM_B", QStringLiteral("Отримувач")},
    };
}

// RRAX holds the UA form of the account here, unlike in instructionRow. NDOC and DATEDOC repeat
// the number ЮЗ-7 and the date 10 January 2024 of legalRow. NOTE is a date in this kind but text
// in legalRow, so a row cannot simply be used with the other layout.
Row financialRow()
{
    return {
        {"OP", qint64(4)},
        {"NP", qint64(5)},
        {"DATER", QDate(2024, 3, 5)},
        {"EDRPOUR", QStringLiteral("02141234")},
        {"RRAX", QStringLiteral("UA213223130000026007233566001")},
        {"KPK", qint64(1234567)},
        {"KPOL", qint64(1234)},
        {"KVK", qint64(123)},
        {"KFK", qint64(10116)},
        {"KEKV", qint64(2240)},
        {"DATEDOC", QDate(2024, 1, 10)},
        {"NDOC", QStringLiteral("ЮЗ-7")},
        {"DATEDOCF", QDate(2024, 2, 20)},
        {"NDOCF", QStringLiteral("ФЗ-12")},
        {"S", money("2000")},
        {"EDRPOUK", QStringLiteral("87654321")},
        {"POLUT", QStringLiteral("ТОВ Світ")},
        {"NAZB", QStringLiteral("АТ Ощадбанк")},
        {"MFOK", qint64(300465)},
        {"NLSK", QStringLiteral("UA903052992990004149123456789")},
        {"SK", qint64(2)},
        {"DATERZ", QDate(2024, 3, 4)},
        {"NPRZ", qint64(8)},
        {"NAMER", QStringLiteral("Ліцей №1")},
        {"SO", money("100.25")},
        {"BUDGET", QStringLiteral("0250000000")},
        {"NREE", qint64(3)},
        {"NOTE", QDate(2024, 4, 30)},
        {"FLAGS", QStringLiteral("10")},
    };
}

// SO is zero but still built by money, so that it has the same type as S. Whole numbers are given
// as qint64, as in the other samples, which matches the Integer fields they are meant for.
Row legalRow()
{
    return {
        {"OP", qint64(4)},
        {"NP", qint64(2)},
        {"DATER", QDate(2024, 3, 5)},
        {"EDRPOUR", QStringLiteral("02141234")},
        {"RRAX", QStringLiteral("UA213223130000026007233566001")},
        {"KPK", qint64(1234567)},
        {"KPOL", qint64(1234)},
        {"KVK", qint64(123)},
        {"KFK", qint64(10116)},
        {"KEKV", qint64(2240)},
        {"DATEDOC", QDate(2024, 1, 10)},
        {"NDOC", QStringLiteral("ЮЗ-7")},
        {"S", money("5000")},
        {"EDRPOUK", QStringLiteral("87654321")},
        {"POLUT", QStringLiteral("ТОВ Світ")},
        {"DATETERM", QDate(2024, 12, 31)},
        {"SK", qint64(2)},
        {"NAMER", QStringLiteral("Ліцей №1")},
        {"SO", money("0")},
        {"NOTE", QStringLiteral("Поставка і монтаж")},
        {"BUDGET", QStringLiteral("0250000000")},
        {"NREE", qint64(1)},
        {"DATEPOCH", QDate(2024, 1, 15)},
        {"OZNTN", QStringLiteral("Відкриті торги")},
    };
}

// The row is taken by value, so a named row passed in stays as it was. Changes win over existing
// values and new names are added: legalRow with OP changed to 3 differs from the sample in OP
// alone. In nested calls the outermost change is applied last and wins.
Row with(Row row, const Row &changes)
{
    for (const auto &[name, value] : changes)
        row[name] = value;
    return row;
}

} // namespace exchangetest
