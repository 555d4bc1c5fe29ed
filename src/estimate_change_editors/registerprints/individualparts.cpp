#include "estimate_change_editors/registerprints/individualparts.h"

#include "estimate_change_registers/forming/registerrows.h"

#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/data/money.h"
#include "platform/report/row.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDate>

namespace estimate_change_editors::individualparts {

namespace {

// The individual registers name the department without the budget's own
// name, and by NameR when the departmental list is empty.
constexpr common::MainUnitNameRule kIndividualUnitRule{.programmeField = common::MainUnitNameRule::Field::Namep,
                                                       .trimmed = true,
                                                       .ownNameFirst = false,
                                                       .nameRWithoutList = true};

} // namespace

void setRegisterRows(sql::Query &query, const QStringList &amounts, Rows rows)
{
    QStringList columns;
    for (const QString &amount : amounts)
        columns << QStringLiteral("zr.") + amount;
    query.close();
    query.setSql(
        QStringLiteral("SELECT zr.BUDGETR, zr.SRKR, zr.NR, zr.NOM, zr.DAT, zr.KVKR, zr.KPOLR, zr.UTRVR, zr.VTRVR,\n"
                       "zr.KPKR, zr.KFKR, zr.KEKVR, zr.SKR, %1,\n%2,\n%3\nfrom %4 zr\n%5order by zr.KPKR, zr.KFKR, "
                       "zr.KEKVR")
            .arg(columns.join(QStringLiteral(", ")),
                 documents::unitNameColumn(QStringLiteral("zr"), QStringLiteral("KPOLR"), QStringLiteral("UTRVR")),
                 documents::officeNameColumn(QStringLiteral("zr"), QStringLiteral("UTRVR"), QStringLiteral("VTRVR")),
                 sql::quoteTableName(estimate_change_registers::kRegisterTable),
                 rows == Rows::SpecialFund ? QStringLiteral("where zr.SUTVSGR <> 0\n") : QString()));
}

QString registerLine(const report::Row &row)
{
    return common::changeRegisterLine(documents::trimmedValue(row.value(u"NR")),
                                      documents::dateOr(row.value(u"DAT"), QDate()), QStringLiteral(" р."));
}

QString certificateLine(const report::Row &row, const QString &prefix, bool trimmed, const QString &suffix)
{
    const QString number = trimmed ? documents::trimmedValue(row.value(u"NOM")) : documents::textOf(row.value(u"NOM"));
    return documents::dateLine(documents::dateOr(row.value(u"DAT"), QDate()), prefix + number + QStringLiteral(" від "),
                               suffix);
}

QString departmentCode(const common::Settings &settings, const report::Row &row)
{
    return documents::paddedCode(documents::codeOf(row, u"KVKR"), settings.BudgetVidB == u"ДБ" ? 3 : 2);
}

QString departmentName(common::Tdm &dm, const report::Row &row)
{
    return common::mainSpendingUnitName(dm, documents::codeOf(row, u"KVKR"), kIndividualUnitRule);
}

QString unitName(const report::Row &row)
{
    return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_kpol")));
}

QString officeName(const report::Row &row)
{
    return common::FixUkrLetters(documents::trimmedValue(row.value(u"N_utrv")));
}

QString programmeCell(const common::Settings &settings, const report::Row &row)
{
    const QString classifier = settings.BudgetKind == u"ДБ" ? QStringLiteral("ДБ")
        : settings.BudgetVidB == u"ТКВМБ"                   ? QStringLiteral("ТКВМБ")
                                                            : QStringLiteral("ПКВМБ");
    return documents::programmeCodeText(classifier, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"));
}

QString economicCell(const report::Row &row)
{
    const qint64 code = documents::codeOf(row, u"KEKVR");
    return code == 0 ? QString() : QString::number(code);
}

QString amountCell(const common::Settings &settings, const report::Row &row, QStringView field)
{
    return common::sumText(settings, documents::moneyOf(row.value(field)), true);
}

report::Band signersSummary(const common::Settings &settings, double width)
{
    constexpr double row = 5;
    report::Band summary(u"summary", 34);
    const auto signer = [&summary, width](const QString &name, double y, const QString &post, const QString &person) {
        summary.add(report::Element::label(name + QStringLiteral("Post"), {0, y, 90, row}, post));
        summary.add(report::Element::line(name + QStringLiteral("Rule"), {95, y + row, 135, y + row}));
        summary.add(
            report::Element::label(name + QStringLiteral("Sign"), {95, y + row, 40, 3.5}, QStringLiteral("(підпис)"))
                .points(6)
                .centred());
        summary.add(report::Element::label(name, {140, y, width - 140, row}, person));
    };
    signer(QStringLiteral("keru"), 4, settings.PKeru.trimmed(), settings.Keru.trimmed());
    signer(QStringLiteral("buh"), 14, settings.PBuh.trimmed(), settings.Buh.trimmed());
    summary.add(report::Element::label(QStringLiteral("stamp"), {0, 26, 20, row}, QStringLiteral("М.П.")));
    summary.add(report::Element::label(QStringLiteral("signedOn"), {95, 26, 100, row},
                                       QStringLiteral("   \"____\" ___________________20___р.")));
    return summary;
}

} // namespace estimate_change_editors::individualparts
