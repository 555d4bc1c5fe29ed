/*
 * Builds a temporary program folder for the change register tests and opens a data module over it.
 * The constructor writes the templates and the economic codes first, then creates the module, sets
 * its working year and opens both connections. Afterwards a test adds year tables through the add
 * methods, which use the same builder as the constructor. The row helpers turn named values into
 * rows in the field order of the layout that the matching add method writes.
 */
#include "changefixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"

#include <QDir>

namespace changetests {

namespace {

// Walks the layout, not the map, so the row has one value per field in layout order. A name the
// layout lacks is dropped silently: a misspelt key gives a blank field, not an error.
fixtures::Row rowOf(const dbf::FieldList &layout, const std::map<QString, QString> &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

} // namespace

fixtures::Row changeRow(const std::map<QString, QString> &values)
{
    return rowOf(common::ChangeRowFieldList(), values);
}

fixtures::Row annualNotice(const std::map<QString, QString> &values)
{
    return rowOf(fixtures::AnnualNoticeFieldList(), values);
}

fixtures::Row monthlyNotice(const std::map<QString, QString> &values)
{
    return rowOf(fixtures::MonthlyNoticeFieldList(), values);
}

fixtures::Row otherReceipt(const std::map<QString, QString> &values)
{
    return rowOf(fixtures::ChangeOtherReceiptsFieldList(), values);
}

// The builder takes its path from m_folder, which must therefore stay declared before m_builder in
// the class.
ChangeFolder::ChangeFolder()
    : m_builder(m_folder.path())
{
    m_builder.addTable(QStringLiteral("Zmin.Dbf"), common::ChangeRowFieldList(), {}, dbf::kLanguageByte1251);
    m_builder.addTable(QStringLiteral("Zdvdr.Dbf"), fixtures::AnnualNoticeFieldList(), {}, dbf::kLanguageByte866);
    m_builder.addTable(QStringLiteral("Zdvdm.Dbf"), fixtures::MonthlyNoticeFieldList(), {}, dbf::kLanguageByte866);
    m_builder.addTable(QStringLiteral("Zzminf.Dbf"), fixtures::ChangeOtherReceiptsFieldList(), {},
                       dbf::kLanguageByte866);
    m_builder.addTable(QStringLiteral("ZDvd.Dbf"), fixtures::CertificateListFieldList(), {}, dbf::kLanguageByte866);
    m_builder.addTable(QStringLiteral("ZmChR.Dbf"), fixtures::AnnualNoticeCheckFieldList(), {}, dbf::kLanguageByte866);
    m_builder.addTable(QStringLiteral("ZmChM.Dbf"), fixtures::MonthlyNoticeCheckFieldList(), {}, dbf::kLanguageByte866);
    m_builder.addTable(QStringLiteral("NDI/KLstt.dbf"), fixtures::KlsttFieldList(),
                       {{QStringLiteral("2210"), QStringLiteral("Предмети")}, {QStringLiteral("4112")}},
                       dbf::kLanguageByte866);
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
    // Matches the suffix of the year tables the tests add, as in "Zminv_26.dbf".
    m_dm->settings.OnYear = QStringLiteral("2026");
    m_dm->settings.Vrosp = QStringLiteral("звед.");
    m_dm->settings.SumK = QStringLiteral("грн.");
    m_dm->ADOConnection1.open();
    m_dm->ADOConnection2.open();
}

// Defined here, where Tdm is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
ChangeFolder::~ChangeFolder() = default;

// The builder names its tables relative to the folder, so the module's work path is converted
// before a test can pass it on.
QString ChangeFolder::workTable(const QString &name)
{
    return QDir(path()).relativeFilePath(m_dm->workPath(name));
}

// Takes the settings as they are at the time of the call, including what a test has changed since
// construction.
std::unique_ptr<common::Tdm> ChangeFolder::openModule() const
{
    auto dm = std::make_unique<common::Tdm>(common::ProgramFolders{path(), file(QStringLiteral("NDI"))});
    dm->settings = m_dm->settings;
    dm->ADOConnection1.open();
    dm->ADOConnection2.open();
    return dm;
}

void ChangeFolder::addChanges(const QString &name, const std::vector<fixtures::Row> &rows)
{
    m_builder.addTable(name, common::ChangeRowFieldList(), rows, dbf::kLanguageByte866);
}

void ChangeFolder::addAnnualNotices(const QString &name, const std::vector<fixtures::Row> &rows)
{
    m_builder.addTable(name, fixtures::AnnualNoticeFieldList(), rows, dbf::kLanguageByte866);
}

void ChangeFolder::addMonthlyNotices(const QString &name, const std::vector<fixtures::Row> &rows)
{
    m_builder.addTable(name, fixtures::MonthlyNoticeFieldList(), rows, dbf::kLanguageByte866);
}

void ChangeFolder::addOtherReceipts(const QString &name, const std::vector<fixtures::Row> &rows)
{
    m_builder.addTable(name, fixtures::ChangeOtherReceiptsFieldList(), rows, dbf::kLanguageByte866);
}

// Lists the top level only: tables in NDI do not appear.
QStringList ChangeFolder::files() const
{
    return QDir(path()).entryList(QDir::Files, QDir::Name);
}

// Reads by row number without stepping the table's cursor. A blank value still adds an empty text,
// so positions in the list match row numbers.
QStringList fieldValues(const data::MemTable &table, const QString &field)
{
    QStringList values;
    for (int row = 0; row < table.rowCount(); ++row)
        values << table.value(row, field).toString();
    return values;
}

} // namespace changetests
