/*
 * Cuts the live changes of one unit out of the change table into a DBF file of its own.
 * splitChanges() lists the units found in the table, lets the caller's `pick` choose one, writes
 * its rows to a work file and copies that into the TEMP folder under the name changeSplitNames()
 * gives. The change table itself is only read.
 */
#include "estimate_change_registers/exchange/changesplit.h"

#include "estimate_change_registers/core/changeexchange.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/tdm.h"
#include "common/textroutines.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

namespace estimate_change_registers {

// Both names share the kind's prefix, the year suffix and an underscore, and differ in padding.
// With splitKpolDigits 5, KPOL 123 ends the work file's name in 00123.dbf and the delivered one in
// 123.dbf; a longer code is not cut.
ChangeSplitNames changeSplitNames(const ChangeRegister &reg, qint64 kpol)
{
    const ChangeProfile &profile = reg.profile();
    const QString start = QLatin1String(profile.changePrefixes.at(std::size_t(reg.kind() - 1)))
        + common::YearSuffix(reg.dm().settings.OnYear) + QLatin1Char('_');
    return {.workFile = start + QStringLiteral("%1.dbf").arg(kpol, profile.splitKpolDigits, 10, QLatin1Char('0')),
            .delivered = start + QString::number(kpol) + QStringLiteral(".dbf")};
}

void splitChanges(ChangeRegister &reg, const UnitPicker &pick)
{
    common::Tdm &dm = reg.dm();
    if (!dm.dxMemZminv_gg.isActive() || dm.dxMemZminv_gg.rowCount() == 0) {
        ui::messages().message(QStringLiteral("Потрібно завантажити дані!"));
        return;
    }
    try {
        sql::Query qrSelKpol(&dm.ADOConnection2, QStringLiteral("qrSelKpol"));
        // A unit missing from Fpo.dbf is still listed, with a null Npopr. One kpol can fill
        // several rows when its Kvk, Utrv or Vtrv differ.
        qrSelKpol.setSql(QStringLiteral("SELECT DISTINCT Zm.Kvk, Zm.kpol, Zm.Utrv, Zm.Vtrv,\n"
                                        "  (select max(Fp.Npop) from \"Fpo.dbf\" Fp\n"
                                        " where Zm.kpol = Fp.kpol and Zm.Utrv = Fp.Utrv) as Npopr\n"
                                        "  from\n%1\n  Zm where Zm.Kvk <> 0\n"
                                        "  order by Zm.kpol, Zm.Kvk, Zm.Utrv, Zm.Vtrv")
                             .arg(sql::quoteTableName(reg.changeTable())));
        data::MemTable units(QStringLiteral("qrSelKpol"));
        sql::loadMemTable(qrSelKpol, units);
        qrSelKpol.close();
        const int kpol = pick(units);
        // Zero stands for no choice; nothing has been written by then.
        if (kpol == 0)
            return;
        const ChangeSplitNames names = changeSplitNames(reg, kpol);
        // Selects by Kpol alone, so the file takes all live rows of the unit, whichever of its
        // listed rows was picked. The lambda keeps its own copy of kpol for the time the insert is
        // bound.
        const documents::CertificateFilter unitRows{.condition = QStringLiteral("(Kpol =:paKpol) and (kvk<>0)"),
                                                    .bind = [kpol](sql::Query &insert) {
                                                        insert.setParameter(u"paKpol", kpol,
                                                                            sql::Query::ParameterType::Integer);
                                                    }};
        const documents::WorkFileExport work = changeExchangeFile(names.workFile, reg.changeTable(), unitRows);
        // Keeps the work file in place until copyInto() has read it.
        const documents::WorkFile made = work.write(dm);
        const QString target =
            work.copyInto(dm, qz::resolvePath(dm.folders.programDir, QStringLiteral("TEMP")), names.delivered);
        ui::messages().message(
            QStringLiteral("Файл індивідуальних змін кошторису %1 зформовано!").arg(qz::nativeName(target)));
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
    }
}

} // namespace estimate_change_registers
