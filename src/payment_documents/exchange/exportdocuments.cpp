/*
 * Loads what the export window offers and shows: the list of accounts, and the documents of one
 * date and account. LoadExportAccounts binds the masks of ExportAccountMasks to the parameters of
 * a fixed query, while LoadExportDocuments runs one query text for both obligation tables and
 * another for instructions. Both functions copy the rows into memory tables of common::Tdm and
 * turn a qz::Error into a message and a false result.
 */
#include "payment_documents/exchange/exportdocuments.h"

#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/sql/memload.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace payment_documents {

namespace {

// The parameters of kSelAcc, tied by position to the list ExportAccountMasks returns. There are
// twelve names for twelve masks; LoadExportAccounts indexes this array with the mask's position,
// so a thirteenth mask would read past its end.
const char *const kMaskParameters[] = {"pa1NLSA",  "pa2NLSA",  "pa3NLSA",  "pa4NLSA",  "pa5NLSA",  "pa6NLSA",
                                       "pa11NLSA", "pa12NLSA", "pa13NLSA", "pa14NLSA", "pa15NLSA", "pa16NLSA"};

const QString kSelAcc = QStringLiteral(" SELECT Sk, Account, Naz, Kpk,Tag\n"
                                       " from \"Accounts.dbf\"\n"
                                       " where Tag <>3 and \n"
                                       " ( Account like :pa1NLSA or Account like :pa2NLSA\n"
                                       "   or Account like :pa3NLSA or Account like :pa4NLSA\n"
                                       "   or Account like :pa5NLSA or Account like :pa6NLSA\n"
                                       "   or Account like :pa11NLSA or Account like :pa12NLSA\n"
                                       "   or Account like :pa13NLSA or Account like :pa14NLSA\n"
                                       "   or Account like :pa15NLSA or Account like :pa16NLSA )");

// Obligations of the date and account; line 1 names the table.
const QString kSelR = QStringLiteral(" SELECT *  from \n"
                                     "\n"
                                     " where DATER = :stDA and RRAX = :aAccount and OP <>3");

// Instructions keep their date and account in DA and NLSA instead of DATER and RRAX, hence a text
// of their own. The parameter names are the same as in kSelR, which lets one loop bind both
// queries.
const QString kSelRZp = QStringLiteral(" SELECT *   \n"
                                       " from \"QZ.dbf\"\n"
                                       " where DA = :stDA and NLSA  = :aAccount and OP <>3");

} // namespace

QStringList ExportAccountMasks(const QString &budgetVidB, const QString &mfoa, const QString &mfoca)
{
    // With budgetVidB ДБ, mfoa 111111 and mfoca 222222 the first mask is UA__111111%0343% and the
    // eighth UA__222222%0355%. With another kind they become UA__111111%0344% and
    // UA__111111%0355%. In LIKE each underscore matches one character, here the two check digits
    // of an IBAN, and a percent sign matches a run of any length.
    const bool state = budgetVidB == u"ДБ";
    const QString first = state ? QStringLiteral("%0343%") : QStringLiteral("%0344%");
    const QString tailBank = state ? mfoca : mfoa;
    const auto mask = [](const QString &bank, const char *pattern) {
        return QStringLiteral("UA__") + bank + QLatin1String(pattern);
    };
    return {QStringLiteral("UA__") + mfoa + first,
            mask(mfoa, "%0355%"),
            mask(mfoa, "%031%"),
            mask(mfoa, "%032%"),
            mask(mfoa, "%034%"),
            mask(mfoa, "%041%"),
            mask(mfoa, "%042%"),
            mask(tailBank, "%0355%"),
            mask(tailBank, "%0099%"),
            mask(tailBank, "%0099%"),
            mask(tailBank, "%0099%"),
            mask(tailBank, "%0099%")};
}

bool LoadExportAccounts(common::Tdm &dm, sql::Query &qrSelACC)
{
    try {
        qrSelACC.close();
        qrSelACC.setSql(kSelAcc);
        const QStringList masks = ExportAccountMasks(dm.settings.BudgetVidB, dm.settings.MFOA, dm.settings.MFOCA);
        for (int i = 0; i < masks.size(); ++i)
            qrSelACC.setParameter(QString::fromLatin1(kMaskParameters[i]), masks[i]);
        qrSelACC.open();
        sql::fillMemTable(qrSelACC, dm.dxMemR_ACC);
        qrSelACC.close();
        dm.dxMemR_ACC.first();
        return true;
    } catch (const qz::Error &) {
        // The query belongs to the caller and outlives this call, so it is closed on the failure
        // path as well.
        qrSelACC.close();
        ui::messages().error(
            QStringLiteral("Файл Accounts.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI"));
        return false;
    }
}

bool LoadExportDocuments(common::Tdm &dm, const QDate &date, const QString &account)
{
    sql::Query qrSelR(&dm.ADOConnection2, QStringLiteral("qrSelR"));
    sql::Query qrSelR_ZP(&dm.ADOConnection2, QStringLiteral("qrSelR_ZP"));
    try {
        qrSelR.setSql(kSelR);
        qrSelR_ZP.setSql(kSelRZp);
        for (sql::Query *query : {&qrSelR, &qrSelR_ZP}) {
            query->setParameter(u"stDA", date);
            query->setParameter(u"aAccount", account);
        }
        const std::pair<const char *, data::MemTable *> obligations[] = {{"URZB.dbf", &dm.dxMemR_ZU},
                                                                         {"FINZB.dbf", &dm.dxMemR_ZF}};
        for (const auto &[file, table] : obligations) {
            qrSelR.close();
            qrSelR.setSqlLine(1, sql::quoteTableName(QLatin1String(file)));
            qrSelR.open();
            sql::fillMemTable(qrSelR, *table);
        }
        // The tables are filled one after another and nothing is rolled back. If FINZB.dbf cannot
        // be opened, dxMemR_ZU already holds the new rows while dxMemR_ZP still has its former
        // ones.
        qrSelR_ZP.open();
        sql::fillMemTable(qrSelR_ZP, dm.dxMemR_ZP);
        return true;
    } catch (const qz::Error &) {
        ui::messages().error(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
        return false;
    }
}

} // namespace payment_documents
