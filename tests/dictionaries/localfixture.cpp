/*
 * Builds the program folder for the local-budget dictionaries and offers two views of the data:
 * scalar asks the stored tables through SQL, columnOf reads a loaded cache. The constructor writes
 * the tables, opens both connections and then fills the caches, in that order, as the loads need
 * both the files and the connections. Comparing the two views tells whether a change reached the
 * file or stayed in memory.
 */
#include "localfixture.h"

#include "common/dataaccess.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace dictionarytests {

namespace {

// A unit of the network, in the field order of Fpo.dbf.
fixtures::Row unit(const char *kpol, const char *utrv, const char *name, const char *ips = "0")
{
    // The values are matched to the fields by position, so their order and number must follow the
    // layout. The name fills two fields. Names go through fromUtf8 because they are Cyrillic; the
    // codes are plain digits, for which Latin-1 is enough.
    return {QString(),
            QStringLiteral("350"),
            QStringLiteral("26"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QLatin1String(kpol),
            QLatin1String(utrv),
            QStringLiteral("1"),
            QStringLiteral("2"),
            QStringLiteral("0"),
            QString::fromUtf8(name),
            QStringLiteral("12345678"),
            QString::fromUtf8(name),
            QStringLiteral("0"),
            QString(),
            QLatin1String(ips)};
}

} // namespace

LocalFolder::LocalFolder()
{
    using S = QString;
    fixtures::FolderBuilder folder(m_folder.path());
    folder.addTable(S("NDI/Budget.dbf"), fixtures::BudgetFieldList(),
                    {{S("2600000000"), S("Бюджет міста"), S("7"), S("70011"), S("0"), S("Охорона здоров'я"),
                      S("ПКВМБ")},
                     {S("9900000000"), S("Державний бюджет"), S("350"), S("350021"), S("0"), S(), S("ДБ")}},
                    dbf::kLanguageByte866);
    folder.addTable(S("NDI/Pklvid.dbf"), fixtures::PklvidFieldList(),
                    {{S("3501010"), S("10000"), S("Керівництво")}, {S("3601010"), S("10000"), S("Інше відомство")}},
                    dbf::kLanguageByte866);
    folder.addTable(S("NDI/PklvidMb.dbf"), fixtures::PklvidMbFieldList(),
                    {{S("210150"), S("0"), S("Рада"), S("Забезпечення діяльності ради"), S("стара")}},
                    dbf::kLanguageByte866);
    // Programme 160 is stored before 150, so file order differs from order by code.
    folder.addTable(S("NDI/TPKLVKMB.DBF"), fixtures::TpklvkmbFieldList(),
                    {{S("160"), S("111"), S("Керівництво"), S("Керівництво і управління"), S()},
                     {S("150"), S("111"), S("Діяльність ради"), S("Забезпечення діяльності ради"), S("типова")}},
                    dbf::kLanguageByte866);
    folder.addTable(S("NDI/Kvk_mb.dbf"), fixtures::KvkMbFieldList(),
                    {{S("7"), S("Охорона здоров'я"), S("Орган з питань охорони здоров'я")}}, dbf::kLanguageByte866);
    // Two of the three budgets share region 07, and region 26 comes first in the file.
    folder.addTable(S("NDI/Klbud_mf.dbf"), fixtures::KlbudMfFieldList(),
                    {{S("26"), S("1"), S("26100000000"), S("Бюджет міста Києва")},
                     {S("07"), S("0"), S("07100000000"), S("Обласний бюджет")},
                     {S("07"), S("1"), S("07201100000"), S("Бюджет міста Луцька")}},
                    dbf::kLanguageByte866);
    // The units are stored out of code order, 350300 before 350100. This table carries the
    // language byte of code page 1251, while the NDI tables above carry that of 866.
    folder.addTable(S("fpo.dbf"), common::FpoFieldList(),
                    {unit("350300", "26", "Третій"), unit("350100", "26", "Перший", "3"),
                     unit("350200", "26", "Другий"), unit("350400", "5", "Інша область"), unit("", "26", "Без коду")},
                    dbf::kLanguageByte1251);
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(S("NDI"))});
    m_dm->ADOConnection1.open();
    m_dm->ADOConnection2.open();
    EXPECT_TRUE(common::RefreshMem(m_dm->qrSelBudg, m_dm->dxMemR_ZPBudg));
    EXPECT_TRUE(common::RefreshMem(m_dm->qrSelKpkMb, m_dm->dxMemR_ZppMb));
    EXPECT_TRUE(common::RefreshMem(m_dm->qrSelKVK_MB, m_dm->dxMemKvkMB));
    EXPECT_TRUE(common::RefreshMem(m_dm->qrBudMF, m_dm->tbBudMF));
    // Office 26 leaves out unit 350400, which has office 5. The unit with an empty code has office
    // 26 as well.
    EXPECT_TRUE(common::LoadQueryToMem(m_dm->qrSelFpo, m_dm->dxMemR_FPO, S("paUtrv"), 26));
}

// The complete Tdm is needed here to delete m_dm, which goes before the folder it reads.
LocalFolder::~LocalFolder() = default;

QVariant LocalFolder::scalar(const QString &statement)
{
    sql::Query query(&m_dm->ADOConnection1);
    query.setSql(statement);
    query.open();
    // No row gives an invalid QVariant. Otherwise the first column of the row the query stands on
    // after opening is returned, so the statement should put the wanted value first.
    return query.isEmpty() ? QVariant() : query.value(0);
}

QStringList columnOf(const data::MemTable &table, const QString &field)
{
    QStringList values;
    // Values are compared as text: a number becomes its digits, an invalid value an empty string.
    for (int row = 0; row < table.rowCount(); ++row)
        values << table.value(row, field).toString();
    return values;
}

} // namespace dictionarytests
