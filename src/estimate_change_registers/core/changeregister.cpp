#include "estimate_change_registers/core/changeregister.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changerows.h"
#include "estimate_change_registers/core/changesaves.h"

#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/ui/messageservice.h"

#include <utility>

namespace estimate_change_registers {

namespace {

QString yearTable(const common::Tdm &dm, const char *prefix)
{
    return common::YearTableName(QLatin1String(prefix), dm.settings.OnYear);
}

// The pick lists' rows by the order of their columns, as the lists show them.
const QString kNDov = QStringLiteral("SELECT DISTINCT Nr, Nom, Dat, Sk FROM\n"
                                     "\"Zminv_gg.dbf\"\n"
                                     "WHERE Sk = :paSk1 OR Sk = :paSk2\n"
                                     "ORDER BY Nr, Nom, Dat, Sk");
QString ndKpolSql(const ChangeProfile &profile)
{
    return QStringLiteral("SELECT DISTINCT z.Nr, z.Nom, z.Dat, z.Sk, z.Kpol,\n"
                          " (SELECT max(f.Npo) FROM \"Fpo.dbf\" f WHERE f.Kpol = z.Kpol AND f.Utrv = z.Utrv%1)"
                          " AS Npor FROM\n"
                          "\"Zminv_gg.dbf\"\n"
                          "z WHERE z.Sk = :paSk1 OR z.Sk = :paSk2\n"
                          "ORDER BY z.Nr, z.Nom, z.Dat, z.Sk, z.Kpol")
        .arg(profile.unitNameByKvk ? QStringLiteral(" AND f.Kvk = z.Kvk") : QString());
}
const QString kNDovA = QStringLiteral("SELECT DISTINCT 0 AS OP, Nr, Nom, Dat FROM\n"
                                      "\"Zminv_gg.dbf\"\n"
                                      "ORDER BY Nr, Nom, Dat");

const QString kNoticeStored = QStringLiteral("Запис внесено в базу довідок про зміни розпису !");

// The register's part of a notice's save through the door; a check the
// editor does not give refuses nothing.
bool saveNotice(documents::WorkingRowSave &save, const QString &file, const std::function<void()> &write,
                common::Tdm &dm)
{
    if (!save.check)
        save.check = [] { return QString(); };
    save.isNew = true;
    save.numberField = QStringLiteral("RecId");
    save.write = write;
    save.connection = &dm.ADOConnection2;
    save.file = file;
    if (!documents::saveWorkingRow(save))
        return false;
    ui::messages().message(kNoticeStored);
    return true;
}

void pointAt(sql::Query &query, const QString &text, const QString &table)
{
    query.close();
    query.setSql(text);
    common::setYearTableLine(query, QStringLiteral("Zminv_gg.dbf"), table);
}

sql::Query &openForCodes(sql::Query &query, int sk1, int sk2)
{
    query.close();
    query.setParameter(u"paSk1", sk1);
    query.setParameter(u"paSk2", sk2);
    query.open();
    return query;
}

} // namespace

ChangeRegister::ChangeRegister(common::Tdm &dm, common::GaugeService &gauge, const ChangeProfile &profile)
    : qrSelNDovA(&dm.ADOConnection2, QStringLiteral("qrSelNDovA")),
      m_dm(&dm),
      m_gauge(&gauge),
      m_profile(&profile),
      m_qrSelNDov(&dm.ADOConnection2, QStringLiteral("qrSelNDov")),
      m_qrSelNdKpol(&dm.ADOConnection2, QStringLiteral("qrSelNdKpol"))
{
    setKind(1);
}

void ChangeRegister::setKind(int kind)
{
    m_kind = kind;
    const QString table = changeTable();
    const std::pair<sql::Query *, const QString *> statements[] = {{&m_qrSelNDov, &kNDov}, {&qrSelNDovA, &kNDovA}};
    for (const auto &[query, text] : statements)
        pointAt(*query, *text, table);
}

QString ChangeRegister::changeTable() const
{
    return changeTable(m_kind);
}

QString ChangeRegister::changeTable(int kind) const
{
    return yearTable(dm(), m_profile->changePrefixes.at(std::size_t(kind - 1)));
}

data::MemTable &ChangeRegister::workingTable() const
{
    return dm().dxMemZminv_gg;
}

QString ChangeRegister::annualNoticeTable() const
{
    return yearTable(dm(), common::kAnnualNoticePrefixes.at(std::size_t(m_kind - 1)));
}

QString ChangeRegister::monthlyNoticeTable() const
{
    return yearTable(dm(), common::kMonthlyNoticePrefixes.at(std::size_t(m_kind - 1)));
}

QString ChangeRegister::otherReceiptsTable() const
{
    return yearTable(dm(), m_profile->otherReceiptsPrefix);
}

sql::Query &ChangeRegister::openNDov(int sk1, int sk2)
{
    return openForCodes(m_qrSelNDov, sk1, sk2);
}

sql::Query &ChangeRegister::openNdKpol(int sk1, int sk2)
{
    return openNdKpol(changeTable(), sk1, sk2);
}

sql::Query &ChangeRegister::openNdKpol(const QString &table, int sk1, int sk2)
{
    pointAt(m_qrSelNdKpol, ndKpolSql(*m_profile), table);
    return openForCodes(m_qrSelNdKpol, sk1, sk2);
}

common::KeyFields ChangeRegister::keyFields() const
{
    return changeKeyFields();
}

bool ChangeRegister::addsRow(int editMode) const
{
    return editMode == m_profile->insertMode;
}

void ChangeRegister::writeRow(int editMode, const common::YearRowKey &oldKey, qint64)
{
    const QString query = m_profile->notices ? QStringLiteral("qrUpR_Zminv") : QStringLiteral("qrUpR_Zmglv");
    if (editMode == m_profile->insertMode)
        insertChangeRow(dm(), changeTable());
    else if (editMode == m_profile->updateMode)
        updateChangeRow(dm(), changeTable(), oldKey, query);
}

void ChangeRegister::acSaveDRExecute()
{
    if (m_profile->notices)
        insertNotice(dm(), dm().dxMemDvdrv_gg, annualNoticeTable(), annualNoticeLine());
}

void ChangeRegister::acSaveDMExecute()
{
    if (m_profile->notices)
        insertNotice(dm(), dm().dxMemDvdmv_gg, monthlyNoticeTable(), monthlyNoticeLine());
}

QString ChangeRegister::storedText(int editMode) const
{
    return addsRow(editMode) ? QStringLiteral("Запис внесено в базу змін кошторисів !") : QString();
}

bool ChangeRegister::saveAnnualNotice(documents::WorkingRowSave save)
{
    return saveNotice(
        save, annualNoticeTable(), [this] { acSaveDRExecute(); }, dm());
}

bool ChangeRegister::saveMonthlyNotice(documents::WorkingRowSave save)
{
    return saveNotice(
        save, monthlyNoticeTable(), [this] { acSaveDMExecute(); }, dm());
}

} // namespace estimate_change_registers
