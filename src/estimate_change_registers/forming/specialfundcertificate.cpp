#include "estimate_change_registers/forming/specialfundcertificate.h"

#include "estimate_change_registers/core/certificatepasses.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/certificatecontext.h"

#include "common/formingtables.h"
#include "common/gaugeservice.h"
#include "common/letterforms.h"
#include "common/ndicopies.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "platform/core/filenames.h"
#include "platform/data/money.h"
#include "platform/sql/query.h"
#include "platform/sql/rowstatement.h"
#include "platform/sql/sqltext.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <iterator>
#include <utility>
#include <vector>

namespace estimate_change_registers {

namespace {

const QString kGaugeText =
    QStringLiteral("Формування даних для звіту про зміни до плану спеціального фонду бюджету ...");

const QString kSpecialFundTable = QStringLiteral("ZmmsiTmp.Dbf");
const QString kSpecialFundTemplate = QStringLiteral("Zzminmsi.Dbf");
const QString kPartSumsTable = QStringLiteral("ZmmsiTm.Dbf");
const QString kPartSumsTemplate = QStringLiteral("Zzminms1.Dbf");

// The row codes of the source rows.
constexpr int kOtherReceiptsSk = 10;
constexpr int kAssignmentsSk = 12;
constexpr int kCreditsSk = 23;
constexpr int kRepaymentSk = 25;

// The kinds of the lines that print no code.
constexpr int kExpenditureKind = 10;
constexpr int kReceiptsKind = 14;
constexpr int kFinancingKind = 15;
constexpr int kRepaymentKind = 16;
constexpr int kBreakdownKind = 18;

// The captions as the form stores them, look-alike letters included: the
// print (FixUkrLetters) turns the middle dot into ї and the Latin I into І.
const QString kReceiptsCaption = QStringLiteral("IНШI НАДХОДЖЕННЯ - усього");
const QString kBreakdownCaption = QStringLiteral("у тому числі:");
const QString kIncomeCaption = QStringLiteral("Доходи (розписати за кодами класифікаці· доходів бюджету)");
const QString kFinancingCaption =
    QStringLiteral("Фінансування(розписати за кодами класифікаці· фінансування за типом боргового зобов\"язання)");
const QString kRepaymentCaption =
    QStringLiteral("повернення кредитів до бюджету (розписати за кодами програмно· класифікаці· видатків та "
                   "кредитування, класифікаці· кредитування бюджету");
// The heading of a register without a repayment table words it otherwise.
const QString kNoRepaymentCaption =
    QStringLiteral("повернення кредитів до бюджету (розписати за кодами програмно· класифікаці· видатків та "
                   "кредитування бюджету, класифікаці· кредитування бюджету");
const QString kExpenditureCaption = QStringLiteral("ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ - усього");

// The columns of "ZmmsiTmp.Dbf" in its order, which is the format the
// statements that insert by position fill: the identity of the line, its
// kind or code, the row code, the year and the months, the caption.
const char *const kSpecialFundIdentityColumns[] = {"BUDGETR", "SRKR",  "NRR",   "NOMR", "DATR", "KVKR",
                                                   "KPOLR",   "UTRVR", "VTRVR", "KPKR", "KFKR"};
constexpr int kMonthCount = 12;

// The row statement qrInZmmsi: every column of a line from its parameters,
// the caption through ToOemLetters.
sql::RowFields certificateFields()
{
    sql::RowFields fields;
    for (const char *column : kSpecialFundIdentityColumns) {
        const QString name = QLatin1String(column);
        fields.push_back(name == u"BUDGETR" || name == u"NOMR" ? sql::RowField::text(name)
                             : name == u"DATR"                 ? sql::RowField::date(name)
                                                               : sql::RowField::integer(name));
    }
    fields.push_back(sql::RowField::integer(u"KODR"));
    fields.push_back(sql::RowField::integer(u"SKR"));
    fields.push_back(sql::RowField::amount(u"SUTVFR"));
    for (int month = 1; month <= kMonthCount; ++month)
        fields.push_back(sql::RowField::amount(QStringLiteral("SUTVF%1R").arg(month)));
    fields.push_back(sql::RowField::text(u"NKODR", common::ToOemLetters));
    return fields;
}

// "SUM(Sutvr), SUM(Sutv1), ..., SUM(Sutv12)": the year column and the months
// by `month` ("Sutv%1").
QString amountSums(const QString &year, const QString &month)
{
    QStringList sums{QStringLiteral("SUM(%1)").arg(year)};
    for (int m = 1; m <= kMonthCount; ++m)
        sums << QStringLiteral("SUM(%1)").arg(month.arg(m));
    return sums.join(QStringLiteral(", "));
}

bool tableExists(const common::Tdm &dm, const QString &table)
{
    return QFileInfo::exists(qz::resolvePath(dm.folders.programDir, table));
}

// The income or the financing lines of the other receipts: a heading and a
// line per code in ascending code, named from the dictionary.
struct ReceiptLines {
    const char *select;     // the statement that asks for the lines
    const char *heading;    // the statement of the heading
    const char *codes;      // the statement of the code lines
    const char *condition;  // the lines of the other kind have 0 here
    const char *code;       // the column of the code
    const char *dictionary; // where its name is, and under which column
    const char *dictionaryCode;
    int kind;
    const QString &caption;
};

// One programme of the chosen certificate into "ZmmsiTmp.Dbf".
class SpecialFundPass {
public:
    SpecialFundPass(ChangeRegister &reg, const ChosenCertificate &chosen, const CertificatePass &pass)
        : m_reg(reg),
          m_dm(reg.dm()),
          m_chosen(chosen),
          m_pass(pass),
          m_fields(certificateFields()),
          m_qrInZmmsi(&m_dm.ADOConnection2, QStringLiteral("qrInZmmsi"))
    {
        m_qrInZmmsi.setSql(sql::insertSql(kSpecialFundTable, m_fields));
    }

    void form()
    {
        // Gone first: a pass that fails leaves no lines of an earlier one.
        QFile::remove(m_dm.workPath(kSpecialFundTable));
        common::WorkTableRebuild certificate(m_dm, kSpecialFundTemplate, kSpecialFundTable);
        writeOtherReceipts();
        writeRepayment();
        writeExpenditureTotal();
        insertZeroLine(kBreakdownKind, kAssignmentsSk, kBreakdownCaption);
        writeGroups();
        if (const QString credits = m_reg.changeTable(2); tableExists(m_dm, credits))
            copyRows(credits, kCreditsSk);
        certificate.commit();
    }

private:
    // "FROM <table> z WHERE <the live rows of the pass with the row code
    // :paSk>".
    static QString passRows(const QString &table)
    {
        return QStringLiteral("\nFROM %1 z\nWHERE Sk = :paSk AND Nom = :paNom AND Kpk = :paKpk AND Kfk = :paKfk AND "
                              "Kpol = :paKpol AND %2")
            .arg(sql::quoteTableName(table), common::liveRows());
    }

    // A statement over the pass's rows with the row code `sk`: the pass's
    // parameters and the chosen date bound where the text names them.
    sql::Query &prepared(sql::Query &query, const QString &text, int sk) const
    {
        query.setSql(text);
        const std::pair<const char16_t *, QVariant> values[] = {
            {u"paSk", sk},          {u"paNom", m_chosen.nom},   {u"paKpk", m_pass.kpk},
            {u"paKfk", m_pass.kfk}, {u"paKpol", m_chosen.kpol}, {u"paDat", m_chosen.dat}};
        for (const auto &[name, value] : values) {
            if (query.hasParameter(name))
                query.setParameter(name, value);
        }
        return query;
    }

    bool hasRows(const char *name, const QString &table, int sk, const QString &condition = QString()) const
    {
        sql::Query query(&m_dm.ADOConnection2, QLatin1String(name));
        prepared(query, QStringLiteral("SELECT Kvk") + passRows(table) + condition, sk).openFirstRow();
        return !query.isEmpty();
    }

    // An INSERT ... SELECT into the certificate table over the pass's rows;
    // `caption` (through ToOemLetters) and `kind` are bound as :paNkod and
    // :paKod where the text names them.
    void insertLines(const char *name, const QString &select, int sk, const QString &caption = QString(),
                     int kind = 0) const
    {
        sql::Query query(&m_dm.ADOConnection2, QLatin1String(name));
        prepared(query, common::insertSelectSql(kSpecialFundTable, select), sk);
        if (query.hasParameter(u"paNkod"))
            query.setParameter(u"paNkod", common::ToOemLetters(caption));
        if (query.hasParameter(u"paKod"))
            query.setParameter(u"paKod", kind);
        query.execute();
    }

    // A line of the pass's identity and the chosen certificate's, with zero
    // amounts: every column set, nothing kept from an earlier line.
    void insertZeroLine(int kind, int sk, const QString &caption)
    {
        const QVariant identity[] = {m_pass.budget, m_pass.srk,  m_chosen.nr, m_chosen.nom, m_chosen.dat, m_pass.kvk,
                                     m_chosen.kpol, m_pass.utrv, m_pass.vtrv, m_pass.kpk,   m_pass.kfk};
        constexpr std::size_t kIdentity = std::size(kSpecialFundIdentityColumns);
        sql::bind(m_qrInZmmsi, m_fields, [&](std::size_t field) -> QVariant {
            if (field < kIdentity)
                return identity[field];
            if (field == kIdentity)
                return kind;
            if (field == kIdentity + 1)
                return sk;
            if (field + 1 == m_fields.size())
                return caption;
            return QVariant::fromValue(data::Money());
        });
        m_qrInZmmsi.execute();
    }

    // Lines 1 to 6: the other receipts, their income and their financing
    // lines. Line 1 takes the chosen certificate's date, whatever the dates
    // of the breakdown lines; its caption is the statement's own.
    void writeOtherReceipts()
    {
        const QString table = m_reg.otherReceiptsTable();
        if (hasRows("qrSelZmnvf", table, kOtherReceiptsSk)) {
            insertLines("qrInsInSf",
                        QStringLiteral("SELECT %1, %2, MAX(Sk), %3, '%4'")
                                .arg(identityMaxima(QStringLiteral(":paDat")))
                                .arg(kReceiptsKind)
                                .arg(amountSums(QStringLiteral("Sutvf"), QStringLiteral("Sutvf%1")), kReceiptsCaption)
                            + passRows(table) + common::onlyWhenRowsMatch(),
                        kOtherReceiptsSk);
        } else {
            insertZeroLine(kReceiptsKind, kOtherReceiptsSk, kReceiptsCaption);
        }
        insertZeroLine(kBreakdownKind, kOtherReceiptsSk, kBreakdownCaption);
        writeReceiptLines(table,
                          {"qrSelZmnvfD", "qrInsDohGS", "qrInsDohS", "Kfb = 0", "Kfd", "kldoh.dbf", "Kfk",
                           kReceiptsKind, kIncomeCaption});
        writeReceiptLines(table,
                          {"qrSelZmnvfF", "qrInsFinGS", "qrInsFinS", "Kfd = 0", "Kfb", "klfin.dbf", "Kfb",
                           kFinancingKind, kFinancingCaption});
    }

    void writeReceiptLines(const QString &table, const ReceiptLines &lines)
    {
        const QString condition = QStringLiteral(" AND ") + QLatin1String(lines.condition);
        if (!hasRows(lines.select, table, kOtherReceiptsSk, condition)) {
            insertZeroLine(lines.kind, kOtherReceiptsSk, lines.caption);
            return;
        }
        const QString sums = amountSums(QStringLiteral("Sutvf"), QStringLiteral("Sutvf%1"));
        insertLines(lines.heading,
                    QStringLiteral("SELECT %1, :paKod, MAX(Sk), %2, :paNkod")
                            .arg(identityMaxima(QStringLiteral(":paDat")), sums)
                        + passRows(table) + condition + common::onlyWhenRowsMatch(),
                    kOtherReceiptsSk, lines.caption, lines.kind);
        const QString code = QLatin1String(lines.code);
        insertLines(lines.codes,
                    QStringLiteral("SELECT %1, z.%2, MAX(Sk), %3,\n (SELECT kl.Namep FROM %4 kl WHERE kl.%5 = z.%2)")
                            .arg(identityMaxima(), code, sums, sql::quoteTableName(QLatin1String(lines.dictionary)),
                                 QLatin1String(lines.dictionaryCode))
                        + passRows(table) + condition + QStringLiteral("\nGROUP BY z.%1 ORDER BY z.%1").arg(code),
                    kOtherReceiptsSk);
    }

    // Lines 7 and 8: the repayment heading and the pass's repayment rows,
    // only when the pass has such rows of the chosen certificate; without a
    // repayment table a zero heading of its own wording.
    void writeRepayment()
    {
        const QString table = m_reg.changeTable(3);
        if (!tableExists(m_dm, table)) {
            insertZeroLine(kRepaymentKind, kRepaymentSk, kNoRepaymentCaption);
            return;
        }
        insertLines("qrInsPKSmi",
                    QStringLiteral("SELECT %1, :paKod, MAX(Sk), %2, :paNkod")
                            .arg(identityMaxima(QStringLiteral(":paDat")),
                                 amountSums(QStringLiteral("Sutvr"), QStringLiteral("Sutv%1")))
                        + passRows(table) + common::onlyWhenRowsMatch(),
                    kRepaymentSk, kRepaymentCaption, kRepaymentKind);
        copyRows(table, kRepaymentSk);
    }

    // qrInsKekvESmi: each of the pass's rows of the table in the table's
    // order, under its economic code and its name.
    void copyRows(const QString &table, int sk) const
    {
        QStringList months;
        for (int m = 1; m <= kMonthCount; ++m)
            months << QStringLiteral("z.Sutv%1").arg(m);
        insertLines("qrInsKekvESmi",
                    QStringLiteral("SELECT z.Budget, z.Srk, z.Nr, z.Nom, z.Dat, z.Kvk, z.Kpol, z.Utrv, z.Vtrv, z.Kpk, "
                                   "z.Kfk, z.Kekv, z.Sk, z.Sutvr, %1,\n"
                                   " (SELECT kl.Na FROM \"klstt.dbf\" kl WHERE kl.Kekv = z.Kekv)")
                            .arg(months.join(QStringLiteral(", ")))
                        + passRows(table) + QStringLiteral("\nORDER BY z.rowid"),
                    sk);
    }

    // Line 9: the assignments and, when the pass has any, the credits
    // granted, summed through "ZmmsiTm.Dbf".
    void writeExpenditureTotal()
    {
        common::recreateWorkTable(m_dm, kPartSumsTemplate, kPartSumsTable);
        const QString partSum =
            QStringLiteral("SELECT %1, 0, MAX(Sk), %2, ''")
                .arg(identityMaxima(), amountSums(QStringLiteral("Sutvr"), QStringLiteral("Sutv%1")));
        for (const auto &[kind, sk] : {std::pair{1, kAssignmentsSk}, std::pair{2, kCreditsSk}}) {
            const QString table = m_reg.changeTable(kind);
            if (!tableExists(m_dm, table))
                continue;
            sql::Query qrInsIncSzSmi(&m_dm.ADOConnection2, QStringLiteral("qrInsIncSzSmi"));
            prepared(qrInsIncSzSmi,
                     common::insertSelectSql(kPartSumsTable, partSum + passRows(table) + common::onlyWhenRowsMatch()),
                     sk)
                .execute();
        }
        QStringList maxima;
        for (const char *column :
             {"Budgetrr", "Srkrr", "Nrrr", "Nomrr", "Datrr", "kvkrr", "kpolrr", "Utrvrr", "Vtrvrr", "Kpkrr", "Kfkrr"})
            maxima << QStringLiteral("MAX(%1)").arg(QLatin1String(column));
        insertLines("qrInsIncSaSmi",
                    QStringLiteral("SELECT %1, :paKod, MIN(Skrr), %2, :paNkod\nFROM %3")
                            .arg(maxima.join(QStringLiteral(", ")),
                                 amountSums(QStringLiteral("Sutvfrr"), QStringLiteral("Sutvf%1rr")),
                                 sql::quoteTableName(kPartSumsTable))
                        + common::onlyWhenRowsMatch(),
                    kAssignmentsSk, kExpenditureCaption, kExpenditureKind);
    }

    // Lines 11: each economic-code group of the pass's assignments once, in
    // ascending code, with the sums of its codes, when the register's test
    // finds them changed. The names are the dictionary's as they are.
    void writeGroups()
    {
        const QString table = m_reg.changeTable(1);
        sql::Query qrSelKekvV(&m_dm.ADOConnection2, QStringLiteral("qrSelKekvV"));
        prepared(qrSelKekvV, QStringLiteral("SELECT DISTINCT Kekv") + passRows(table), kAssignmentsSk).open();
        std::vector<int> codes;
        for (qrSelKekvV.first(); !qrSelKekvV.isEof(); qrSelKekvV.next())
            codes.push_back(qrSelKekvV.value(0).toInt());
        QStringList changed{QStringLiteral("SUM(Sutvr) <> 0")};
        if (m_reg.profile().groupLineByMonths) {
            changed.clear();
            for (int m = 1; m <= kMonthCount; ++m)
                changed << QStringLiteral("SUM(Sutv%1) <> 0").arg(m);
        }
        sql::Query qrSelKekvE0Smi(&m_dm.ADOConnection2, QStringLiteral("qrSelKekvE0Smi"));
        prepared(qrSelKekvE0Smi,
                 common::insertSelectSql(kSpecialFundTable,
                                         QStringLiteral("SELECT %1, :Kekv, MAX(Sk), %2,\n"
                                                        " (SELECT kl.Na FROM \"klstt.dbf\" kl WHERE kl.Kekv = :Kekv)")
                                                 .arg(identityMaxima(),
                                                      amountSums(QStringLiteral("Sutvr"), QStringLiteral("Sutv%1")))
                                             + passRows(table) + QStringLiteral(" AND ")
                                             + common::economicGroupCondition() + common::onlyWhenRowsMatch()
                                             + QStringLiteral(" AND (%1)").arg(changed.join(u" OR "))),
                 kAssignmentsSk);
        for (const int group : common::economicCodeGroups(codes, common::CapitalTens::NotGrouped)) {
            qrSelKekvE0Smi.setParameter(u"Kekv", group);
            qrSelKekvE0Smi.setParameter(u"paKekv", common::economicGroupPattern(group));
            qrSelKekvE0Smi.execute();
        }
    }

    ChangeRegister &m_reg;
    common::Tdm &m_dm;
    const ChosenCertificate &m_chosen;
    const CertificatePass &m_pass;
    const sql::RowFields m_fields;
    sql::Query m_qrInZmmsi;
};

// The passes of the chosen certificate, each formed and printed in turn.
void formCertificate(ChangeRegister &reg, const ChangeRegisterWindows &windows, const ChosenCertificate &chosen,
                     QWidget *parent)
{
    common::Tdm &dm = reg.dm();
    const std::vector<CertificatePass> passes = certificatePasses(reg, reg.changeTable(1), kAssignmentsSk, chosen);
    // Both registers: the other receipts' lines are named from the program
    // folder's copies too.
    for (const char *dictionary : {"klstt.Dbf", "kldoh.Dbf", "klfin.Dbf"})
        common::CopyFromNdi(dm.folders, QLatin1String(dictionary), common::NdiCopy::WhenMissingOrOlder);
    for (const CertificatePass &pass : passes) {
        reg.gauge().ShowGauge(0, 100, 33, passGaugeText(dm, pass, kGaugeText));
        SpecialFundPass(reg, chosen, pass).form();
        dm.EditMode = reg.profile().certificateMode;
        if (windows.ShowR_iPlanPidstava)
            windows.ShowR_iPlanPidstava(reg, parent);
        windows.ShowR_iplanZmPr2S(reg, pass.kpk, pass.kfk, dm.EditMode, parent);
    }
}

} // namespace

bool acFormPlanZmSFI2(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    return formPickedCertificate(reg, kAssignmentsSk, dictionaries::PickNDovKpol, [&](const ChosenCertificate &chosen) {
        formCertificate(reg, windows, chosen, parent);
    });
}

void printSpecialFundCertificate(ChangeRegister &reg, const ChangeRegisterWindows &windows, QWidget *parent)
{
    if (reg.dm().settings.Vrosp == u"інд.")
        acFormPlanZmSFI2(reg, windows, parent);
}

} // namespace estimate_change_registers
