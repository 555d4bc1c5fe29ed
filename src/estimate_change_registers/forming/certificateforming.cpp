/*
 * Forms and shows the estimate change certificate, one pass for each programme and function of the
 * chosen certificate. In a pass the assignment and credit rows are summed into a part-sum table,
 * those into one total row, and that row is handed to the revenue and expenditure writers, which
 * fill the certificate table together with the repayment writer. The work tables have fixed names
 * and are remade by each pass, so a pass is shown before the next begins. The stage label is
 * shared by reference: each step sets it first, and the error handler reports the last one set.
 */
#include "estimate_change_registers/forming/certificateforming.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/certificatecontext.h"
#include "estimate_change_registers/forming/expenditurerows.h"
#include "estimate_change_registers/forming/revenuerows.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QDebug>
#include <QFile>

#include <exception>
#include <optional>

namespace estimate_change_registers {

namespace {

// Holds at most two rows in a pass, one for assignments (10) and one for credits (20); kTotal
// holds their sum.
const QString kPartSums = QStringLiteral("ZmnriT.Dbf");
const QString kTotal = QStringLiteral("ZmnriTm.Dbf");

CertificateTables tablesOf(const ChangeRegister &reg)
{
    // Filled by position: kinds 1, 2 and 3 have to stay in the order assignments, credits,
    // repayment of CertificateTables.
    return {reg.changeTable(1), reg.changeTable(2), reg.changeTable(3), reg.otherReceiptsTable()};
}

// Number, unit, programme and function set here are also what bindPass filters the source tables
// by, so a wrong value changes which rows are summed, not just the headings.
CertificateIdentity passIdentity(const ChosenCertificate &chosen, const CertificatePass &pass)
{
    CertificateIdentity id;
    id.budget = pass.budget;
    id.srk = pass.srk;
    id.nr = chosen.nr;
    id.nom = chosen.nom;
    id.dat = chosen.dat;
    id.kvk = pass.kvk;
    id.kpol = chosen.kpol;
    id.utrv = pass.utrv;
    id.vtrv = pass.vtrv;
    id.kpk = pass.kpk;
    id.kfk = pass.kfk;
    return id;
}

// One programme and function of the chosen certificate: its work tables
// made anew, its total row summed from the assignment and credit rows, its
// lines written in the order of the form.
class CertificatePassForming {
public:
    explicit CertificatePassForming(const CertificatePassContext &pass)
        : m_pass(pass)
    {
    }

    // The steps depend on each other in this order: part sums, total, empty certificate table,
    // lines. The numbers given to setStage are what the user sees on a failure, so they identify
    // the step and should stay unique.
    void form()
    {
        common::Tdm &dm = m_pass.dm;
        m_pass.setStage("8");
        // Gone first: a forming that fails leaves no certificate of an
        // earlier run to be printed.
        QFile::remove(dm.workPath(kCertificateTable));
        common::recreateWorkTable(dm, QStringLiteral("Zzminri1.Dbf"), kPartSums);
        m_pass.setStage("9");
        // A table that does not exist adds nothing to the part sums, and the pass goes on without
        // it.
        if (m_pass.exists(m_pass.tables.assignments))
            insertPartSum(m_pass.tables.assignments, 10);
        m_pass.setStage("10");
        if (m_pass.exists(m_pass.tables.credits))
            insertPartSum(m_pass.tables.credits, 20);
        m_pass.setStage("11");
        common::recreateWorkTable(dm, QStringLiteral("Zzminr.Dbf"), kTotal);
        m_pass.setStage("12");
        insertTotal();
        m_pass.setStage("13");
        const std::optional<CertificateRow> total = totalRow();
        m_pass.setStage("14");
        common::recreateWorkTable(dm, kCertificateTemplate, kCertificateTable);
        // Only the main spending unit's register gets a fresh staging table here.
        if (!m_pass.ministry) {
            m_pass.setStage("15");
            common::recreateWorkTable(dm, kCertificateTemplate, kStagingTable);
        }
        m_pass.setStage("16");
        // Without a total row the revenue and expenditure parts are left out. The repayment rows
        // are written regardless, since the total sums only assignments and credits.
        if (total)
            writeRevenueRows(m_pass, *total);
        writeRepaymentRows(m_pass);
        if (total)
            writeExpenditureRows(m_pass, *total);
    }

private:
    // qrInsIncSz: the sums of the pass's rows of the table with row code
    // `sk`, when it has any.
    void insertPartSum(const QString &table, int sk)
    {
        // The 29 selected columns keep the order sumsRowAt relies on: 11 of identity, a 0 for the
        // kind, the row code, two fund sums and 14 breakdown sums. An aggregate without GROUP BY
        // returns a row even when nothing matches; the condition appended last is there to prevent
        // that.
        sql::Query qrInsIncSz(&m_pass.dm.ADOConnection2, QStringLiteral("qrInsIncSz"));
        qrInsIncSz.setSql(common::insertSelectSql(
            kPartSums,
            QStringLiteral("SELECT %1, 0, MAX(Sk), SUM(Sutvg), SUM(Sutvsg), %2\nFROM %3\nWHERE %4%5")
                .arg(identityMaxima(), breakdownSums(), sql::quoteTableName(table), CertificatePassContext::passRows(),
                     common::onlyWhenRowsMatch())));
        m_pass.bindPass(qrInsIncSz, sk);
        qrInsIncSz.execute();
    }

    // qrInsIncSa: the total row of the part sums.
    void insertTotal()
    {
        // Same 29 columns again, now over the part sums. MIN(Skrr) gives 10 when assignments are
        // present, with or without credits, and 20 when there are credits alone.
        sql::Query qrInsIncSa(&m_pass.dm.ADOConnection2, QStringLiteral("qrInsIncSa"));
        qrInsIncSa.setSql(common::insertSelectSql(
            kTotal,
            QStringLiteral("SELECT MAX(Budgetrr), MAX(Srkrr), MAX(Nrrr), MAX(Nomrr), MAX(Datrr), MAX(Kvkrr),\n"
                           " MAX(Kpolrr), MAX(Utrvrr), MAX(Vtrvrr), MAX(Kpkrr), MAX(Kfkrr), 0, MIN(Skrr),\n"
                           " SUM(Sutvgrr), SUM(Sutvsgrr), SUM(Sutvsrr), SUM(S100rr), SUM(S101rr),\n"
                           " SUM(S102rr), SUM(S103rr), SUM(S104rr), SUM(Sutvdrr), SUM(S200rr),\n"
                           " SUM(S201rr), SUM(S202rr), SUM(S203rr), SUM(S204rr), SUM(S205rr),\n"
                           " SUM(Sutvirr)\nFROM %1%2")
                .arg(sql::quoteTableName(kPartSums), common::onlyWhenRowsMatch())));
        qrInsIncSa.execute();
    }

    // qrSelZminriTm: the total row with a departmental code, if any.
    std::optional<CertificateRow> totalRow()
    {
        // SELECT * is read by position in sumsRowAt, so the layout of the total table must match
        // the order insertTotal writes.
        sql::Query qrSelZminriTm(&m_pass.dm.ADOConnection2, QStringLiteral("qrSelZminriTm"));
        qrSelZminriTm.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2")
                                 .arg(sql::quoteTableName(kTotal), common::liveRows(QStringLiteral("KVKR"))));
        qrSelZminriTm.openFirstRow();
        if (qrSelZminriTm.isEof())
            return std::nullopt;
        return sumsRowAt(qrSelZminriTm);
    }

    // A reference: the context has to outlive this object, as it does in the loop of
    // acFormKoshtZmI2.
    const CertificatePassContext &m_pass;
};

} // namespace

bool acFormKoshtZmI2(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent,
                     const CertificatePicker &pick)
{
    common::Tdm &dm = reg.dm();
    // Profiles are compared by address, so the register must refer to the very object
    // ministryProfile() returns; an equal copy would count as the main spending unit's.
    const bool ministry = &reg.profile() == &ministryProfile();
    const CertificateTables tables = tablesOf(reg);
    QString stage;
    // Stays false after a cancelled pick, which is how the caller tells it from a finished run.
    bool formed = false;
    try {
        stage = QStringLiteral("1");
        dm.BasisText.clear();
        const std::optional<ChosenCertificate> chosen = pickCertificate(reg, tables.assignments, 10, pick);
        if (chosen) {
            stage = QStringLiteral("3");
            const std::vector<CertificatePass> passes = certificatePasses(reg, tables.assignments, 10, *chosen);
            const char *const dictionaries[] = {"klstt.Dbf", "kldoh.Dbf", "klfin.Dbf"};
            for (int i = 0; i < 3; ++i) {
                // The three copies get the labels 4, 5 and 6.
                stage = QString::number(4 + i);
                common::CopyFromNdi(dm.folders, QLatin1String(dictionaries[i]), common::NdiCopy::WhenMissingOrOlder);
            }
            // One statement serves all passes: it addresses the certificate table by name, and
            // each pass remakes the table under that name.
            CertificateRowStatement rows(dm, kCertificateTable);
            for (const CertificatePass &row : passes) {
                const CertificatePassContext pass{dm, ministry, tables, passIdentity(*chosen, row), stage, rows};
                pass.setStage("7");
                reg.gauge().ShowGauge(
                    0, 0, 0,
                    passGaugeText(
                        dm, row, QStringLiteral("Формування даних для звіту про зміни індивідуального кошторису ...")));
                CertificatePassForming(pass).form();
                // Set after the forming and before the windows, the certificate window being given
                // this value.
                dm.EditMode = ministry ? 1 : 11;
                pass.setStage("69");
                // The windows are optional: one that is not set is skipped. They are called inside
                // the loop because the next pass removes the certificate table.
                if (windows.ShowR_iPlanPidstava)
                    windows.ShowR_iPlanPidstava(reg, parent);
                pass.setStage("70");
                if (windows.ShowR_ikoshtZmPr2)
                    windows.ShowR_ikoshtZmPr2(reg, row.kpk, row.kfk, dm.EditMode, parent);
                pass.setStage("71");
                if (windows.ShowR_ikoshtZMzsfPr2)
                    windows.ShowR_ikoshtZMzsfPr2(reg, parent);
                pass.setStage("72");
            }
            formed = true;
        }
        // Also reached after a cancelled pick, so the basis text is cleared then too.
        stage = QStringLiteral("73");
        dm.BasisText.clear();
    } catch (const std::exception &error) {
        // The exception's own text goes to the diagnostic output alone; the user is told the
        // stage.
        qWarning().noquote() << "estimate change certificate, stage" << stage << ":" << error.what();
        reg.gauge().HideGauge();
        ui::messages().error(QStringLiteral("Довідка про зміни кошторису: помилка етапу №") + stage);
        return false;
    }
    reg.gauge().HideGauge();
    return formed;
}

void acPrintKoshtZmI2Execute(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    // In another mode the command ends without a message.
    if (reg.dm().settings.Vrosp != u"інд.")
        return;
    // The forming reports its own failures.
    acFormKoshtZmI2(reg, windows, parent, dictionaries::PickNDovKpol);
}

} // namespace estimate_change_registers
