/*
 * Builds the program folder the register tests work in and gives them ways to put rows there. The
 * constructor creates empty tables, opens the connection and sets up a register over the data
 * module, in that order, since each step needs the one before. Rows written through SQL land in
 * the table files and are seen after a load, while appendWorking goes straight to a working table.
 */
#include "registerfixture.h"

#include "fixtures/folderbuilder.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "payment_documents/core/documentregister.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace registertests {

// Pads with blanks but does not cut: a text with more bytes than the width comes back longer than
// the field.
QByteArray cp866Field(const QString &text, int width)
{
    return qz::encode(qz::CodePage::Cp866, text).leftJustified(width, ' ');
}

const QString RegisterFolder::kAccount = QStringLiteral("UA628201720343180001000012345");

RegisterFolder::RegisterFolder()
{
    fixtures::FolderBuilder folder(m_folder.path());
    folder.addTable(QStringLiteral("URZB.DBF"), common::UrzbFieldList(), {}, dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("FINZB.DBF"), common::FinzbFieldList(), {}, dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("QZ.DBF"), common::QzFieldList(), {}, dbf::kLanguageByte866);
    // The file is there only to make the NDI folder exist, since the data module is given its
    // path.
    folder.addFile(QStringLiteral("NDI/.keep"), {});
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
    m_dm->settings.BudgetVidB = QStringLiteral("ДБ");
    m_dm->ADOConnection2.open();
    m_reg = std::make_unique<payment_documents::DocumentRegister>(*m_dm);
    m_reg->account = kAccount;
    m_reg->fundCode = QStringLiteral("1");
    m_reg->periodKind = payment_documents::PeriodKind::Year;
    m_reg->stDa = QDate(qz::today().year(), 1, 1);
    m_reg->FinDA = QDate(qz::today().year(), 12, 31);
}

// Defined here, where the types held by the unique pointers are complete; the header only declares
// them.
RegisterFolder::~RegisterFolder() = default;

void RegisterFolder::insert(const char *table, const Values &values)
{
    QStringList names;
    QStringList params;
    for (const auto &[name, value] : values) {
        names << name;
        // Each parameter is named after its field, so a field may appear only once in the values.
        // For NREE and SK the text ends in (NREE,SK) VALUES (:NREE,:SK).
        params << u':' + name;
    }
    sql::Query query(&m_dm->ADOConnection2);
    query.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(sql::quoteTableName(QLatin1String(table)), names.join(u','), params.join(u',')));
    // Binding needs the finished statement, hence a second pass over the values.
    for (const auto &[name, value] : values)
        query.setParameter(name, value);
    query.execute();
}

void RegisterFolder::markDeleted(const char *table, const QString &field, const QVariant &value)
{
    sql::Query query(&m_dm->ADOConnection2);
    query.setSql(
        QStringLiteral("DELETE FROM %1 WHERE %2 = :value").arg(sql::quoteTableName(QLatin1String(table)), field));
    query.setParameter(u"value", value);
    query.execute();
}

void RegisterFolder::appendWorking(data::MemTable &table, const Values &values)
{
    table.append();
    for (const auto &[name, value] : values)
        table.setFieldValue(name, value);
    // Set after the given values, so an OP among them is overwritten with 2.
    table.setFieldValue(u"OP", 2);
    table.post();
}

} // namespace registertests
