/*
 * Sets up a temporary program folder, with or without Bnp.dbf, opens a data module on it and reads
 * the table back as rows of text. The table has to be written before the connection opens, and
 * stored() reads through that same connection.
 */
#include "purposefixture.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"

#include <QDir>

namespace purposetests {

PurposeFolder::PurposeFolder(const std::vector<Row> &rows, bool withTable)
{
    // Created in either case, so that NDI exists even when no table is put into it.
    QDir().mkpath(ndiDir());
    if (withTable) {
        fixtures::FolderBuilder folder(m_folder.path());
        folder.addTable(QStringLiteral("NDI/BNP.DBF"), common::BnpFieldList(), rows, dbf::kLanguageByte866);
    }
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), ndiDir()});
    m_dm->ADOConnection1.open();
}

PurposeFolder::~PurposeFolder() = default;

QString PurposeFolder::ndiDir() const
{
    return m_folder.file(QStringLiteral("NDI"));
}

std::vector<Row> PurposeFolder::stored()
{
    sql::Query query(&m_dm->ADOConnection1);
    // The column order fixes the indexes callers use: NOM is 1 and NAP is 2.
    query.setSql(QStringLiteral(R"(SELECT NOMG, NOM, NAP, NAP1, NAP2 FROM "Bnp.dbf" ORDER BY NOM)"));
    query.open();
    std::vector<Row> rows;
    for (query.first(); !query.isEof(); query.next()) {
        Row row;
        for (int column = 0; column < query.columnCount(); ++column)
            row.push_back(query.value(column).toString());
        rows.push_back(row);
    }
    return rows;
}

} // namespace purposetests
