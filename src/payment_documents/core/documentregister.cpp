/*
 * Loads the three sheets of a register into working tables of the data module and passes edited
 * rows on to the writers. loadRegister runs the stages in turn, each selecting by the account,
 * fund and dates held in DocumentRegister, so these have to be set first. beginInstructionEdit and
 * refreshNextNd prepare the values that acSavePExecute hands to its writer. The class keeps a
 * plain pointer to the data module without owning it, so the module must outlive the register.
 */
#include "payment_documents/core/documentregister.h"

#include "payment_documents/core/documenttables.h"
#include "payment_documents/core/registerwriters.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <exception>

namespace payment_documents {

DocumentRegister::DocumentRegister(common::Tdm &dm)
    : m_dm(&dm)
{
}

int DocumentRegister::fundNumber() const
{
    // An empty code fails the conversion just as letters do and so ends in the error, whereas "0"
    // is a valid fund; a plain toInt() would return 0 for both.
    bool ok = false;
    const int fund = fundCode.toInt(&ok);
    if (!ok)
        throw qz::Error(QStringLiteral("Не вибрано фонд"));
    return fund;
}

void DocumentRegister::refreshNextNd()
{
    // The account must be set by now, since the number follows the largest one stored for it.
    NextNd = NdText(NextInstructionNumber(m_dm->ADOConnection2, account));
}

void DocumentRegister::beginInstructionEdit()
{
    // Taken before the editor changes the row: number and date can both be edited, and the stored
    // row is then found by the old pair.
    EditedNd = m_dm->dxMemR_ZP.fieldValue(u"ND").toString();
    EditedDa = m_dm->dxMemR_ZP.fieldValue(u"DA").toDate();
}

void DocumentRegister::acSavePExecute()
{
    payment_documents::writeInstruction(*m_dm, EditedNd, EditedDa, NextNd);
}

void DocumentRegister::acSaveUExecute(const QDate &daterBefore, qint64 proposedNree)
{
    payment_documents::writeLegalObligation(*m_dm, daterBefore, proposedNree);
}

void DocumentRegister::acSaveFExecute(const QDate &daterBefore, qint64 proposedNree)
{
    payment_documents::writeFinancialObligation(*m_dm, daterBefore, proposedNree);
}

void DocumentRegister::close()
{
    m_dm->dxMemR_ZU.close();
    m_dm->dxMemR_ZF.close();
    m_dm->dxMemR_ZP.close();
    LastPurposeText.clear();
}

namespace {

// The working table of one stage from its table: the rows of the register's
// period, account and fund, sorted by `sortField` as the sheet shows them.
void loadStage(DocumentRegister &reg, const QString &select, const QString &dateField, data::MemTable &target,
               const QString &sortField)
{
    sql::Query query(&reg.dm().ADOConnection2);
    // The date field also decides the account column: DA goes with NLSA, DATER with RRAX. Both
    // date bounds are inclusive, so equal dates select that single day. Only field names are put
    // into the text; the values travel as parameters.
    query.setSql(select
                 + QStringLiteral(" WHERE %1 >= :stDA AND %1 <= :finDA AND %2 = :aAccount AND SK = :cbSK")
                       .arg(dateField, dateField == u"DA" ? QStringLiteral("NLSA") : QStringLiteral("RRAX")));
    query.setParameter(u"stDA", reg.stDa);
    query.setParameter(u"finDA", reg.FinDA);
    query.setParameterType(u"aAccount", sql::Query::ParameterType::Text);
    query.setParameter(u"aAccount", reg.account);
    // Throws when no fund is chosen, which happens before the target is touched, so its rows are
    // kept.
    query.setParameter(u"cbSK", reg.fundNumber());
    sql::loadMemTable(query, target);
    // Sorted before first(), so that the current row is the top one in the sorted order.
    target.sortBy({sortField});
    target.first();
}

QString selectAll(const char *file)
{
    return QStringLiteral("SELECT * FROM %1").arg(sql::quoteTableName(QLatin1String(file)));
}

} // namespace

void loadLegalObligations(DocumentRegister &reg)
{
    loadStage(reg, selectAll(kLegalTable), QStringLiteral("DATER"), reg.dm().dxMemR_ZU, QStringLiteral("NREE"));
}

void loadFinancialObligations(DocumentRegister &reg)
{
    loadStage(reg, selectAll(kFinancialTable), QStringLiteral("DATER"), reg.dm().dxMemR_ZF, QStringLiteral("NREE"));
}

// The purpose is stored in three parts of 140 characters, so a part may end
// with the blank between two words: the parts are joined at their full width.
void loadPaymentInstructions(DocumentRegister &reg)
{
    // In SQLite's printf the "!" makes the width count characters instead of bytes, without which
    // Cyrillic text in UTF-8 would be padded too little. A first part of 139 characters is filled
    // to 140, so the second one starts at position 141; rtrim removes the blanks left at the end.
    const QString select =
        QStringLiteral("SELECT *, rtrim(printf('%!-140s%!-140s%s', NAZ, NAZ1, NAZ2)) AS NAZ_12 FROM %1")
            .arg(sql::quoteTableName(QLatin1String(kInstructionTable)));
    data::MemTable &target = reg.dm().dxMemR_ZP;
    loadStage(reg, select, QStringLiteral("DA"), target, QStringLiteral("ND"));
    // Three parts of 140 make 420. The width is set after the load because the load replaces the
    // table's fields.
    target.setFieldWidth(u"NAZ_12", 420);
}

bool loadRegister(DocumentRegister &reg, common::GaugeService &gauge)
{
    if (reg.periodKind == PeriodKind::Day)
        reg.FinDA = reg.stDa;
    struct Stage {
        QString line;
        QString failure;
        void (*load)(DocumentRegister &);
    };
    // The order matters: a failing stage ends the loop, so the sheets after it keep what they held
    // before.
    const Stage stages[] = {
        {QStringLiteral("Завантажуються юридичні зобов\"язання ..."),
         QStringLiteral("Виникла помилка під час завантаження даних з бази бюджетних зобов'язань URZB.dbf"),
         loadLegalObligations},
        {QStringLiteral("Завантажуються фінансові зобов\"язання ..."),
         QStringLiteral("Виникла помилка під час завантаження даних з бази бюджетних фінансових зобов'язань FINZB.dbf"),
         loadFinancialObligations},
        {QStringLiteral("Завантажуються платіжні документи ..."),
         QStringLiteral("Виникла помилка під час завантаження даних з бази платіжних інструкцій QZ.dbf"),
         loadPaymentInstructions},
    };
    bool loaded = true;
    for (const Stage &stage : stages) {
        // Only the first element has the address of the array, so the first stage opens the
        // progress window and the later ones add their lines to it.
        if (&stage == stages)
            gauge.ShowGauge(0, 0, 0, stage.line);
        else
            gauge.AddGaugeLine(stage.line);
        // Caught for each stage, so that the message names the table that failed and HideGauge
        // below is still reached.
        try {
            stage.load(reg);
        } catch (const std::exception &) {
            ui::messages().error(stage.failure);
            loaded = false;
            break;
        }
    }
    // After a failure the old count of marks stays.
    if (loaded)
        reg.MarkCount = 0;
    gauge.HideGauge();
    return loaded;
}

} // namespace payment_documents
