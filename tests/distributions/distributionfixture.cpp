/*
 * Builds a program folder on disk and opens a data module and a register over it for the
 * distribution tests. The tables are written first, then the data module is made with its
 * settings, both connections and dxMemR_DR are opened, and the register comes last. Archived rows
 * are given as a few values and spread over the full layout, in reverse when the archive's layout
 * is reversed.
 */
#include "distributionfixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbfreadback.h"

#include <algorithm>

namespace distributiontests {

fixtures::Row rowOf(const ArchivedRow &row)
{
    // The indexes below are zero-based positions in the table layout, so a field added or moved
    // there shifts them. Positions not set stay blank.
    fixtures::Row values(37);
    const auto set = [&values](int index, const QString &value) { values[std::size_t(index)] = value; };
    set(0, QStringLiteral("350"));
    set(1, QLatin1String(row.dagl));
    set(2, QString::number(row.nrgl));
    set(5, QString::number(row.dk));
    set(12, QStringLiteral("UA628201720324110001000012345"));
    set(14, QString::number(row.kpol));
    set(15, QStringLiteral("Отримувач %1").arg(row.kpol));
    set(24, QLatin1String(row.s0));
    set(25, QLatin1String(row.s0));
    set(33, QStringLiteral("1"));
    set(34, QStringLiteral("9900000000"));
    set(35, QString::number(row.kvkd));
    return values;
}

dbf::FieldList reversedLayout()
{
    dbf::FieldList layout = common::DistributionRowFieldList();
    std::reverse(layout.fields.begin(), layout.fields.end());
    return layout;
}

DistributionFolder::DistributionFolder(const std::vector<ArchivedRow> &archive, const std::vector<int> &deleted,
                                       const dbf::FieldList *archiveLayout)
{
    fixtures::FolderBuilder folder(m_folder.path());
    const dbf::FieldList layout = common::DistributionRowFieldList();
    std::vector<fixtures::Row> rows;
    for (const ArchivedRow &row : archive) {
        fixtures::Row values = rowOf(row);
        // Values are matched to fields by position, so they have to be turned round together with
        // the layout.
        if (archiveLayout)
            std::reverse(values.begin(), values.end());
        rows.push_back(values);
    }
    folder.addTable(QStringLiteral("Zvdd.Dbf"), layout, {}, dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("Vdd.dbf"), layout, {}, dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("VddArh.dbf"), archiveLayout ? *archiveLayout : layout, rows, dbf::kLanguageByte866,
                    deleted);
    folder.addTable(QStringLiteral("Fpo.dbf"), common::FpoFieldList(), {}, dbf::kLanguageByte1251);
    folder.addTable(QStringLiteral("NDI/AccDistr.dbf"), fixtures::AccDistrFieldList(), {}, dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("NDI/Utrv.dbf"), fixtures::UtrvFieldList(), {}, dbf::kLanguageByte866);
    // Both folders have to be passed here: the dictionaries lie in NDI, the other tables in the
    // folder itself.
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
    m_dm->settings.BudgetVidB = QStringLiteral("ДБ");
    m_dm->settings.BUDG = QStringLiteral("9900000000-350-ДБ-Державний бюджет");
    m_dm->settings.cxObl = QStringLiteral("2601");
    m_dm->settings.cxRiv = QStringLiteral("2");
    m_dm->settings.cxSrk = QStringLiteral("3");
    m_dm->ADOConnection1.open();
    m_dm->ADOConnection2.open();
    m_dm->dxMemR_DR.open();
    m_reg = std::make_unique<distributions::DistributionRegister>(*m_dm);
}

// Defined here because the header only declares Tdm and DistributionRegister, and unique_ptr needs
// the complete types to delete them. Members go in reverse order: the register, the data module,
// then the folder.
DistributionFolder::~DistributionFolder() = default;

std::vector<int> DistributionFolder::archivedNumbers() const
{
    std::vector<int> numbers;
    // Reads the file itself and not the data module, so the result is what is really stored. A
    // blank NRGL would come out as 0.
    for (const testsupport::RawRecord &record : testsupport::readBack(file(QStringLiteral("VddArh.dbf"))).live)
        numbers.push_back(record.at(QStringLiteral("NRGL")).trimmed().toInt());
    return numbers;
}

} // namespace distributiontests
