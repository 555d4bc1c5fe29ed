#include "common/certificateprint.h"

#include "common/amounts.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/report/row.h"

#include <QDate>

namespace common {

QString sumText(const Settings &settings, const data::Money &amount, bool blankZero)
{
    return data::NumberFormat::parse(SumMask(settings)).setBlankZero(blankZero).apply(amount);
}

report::Formatter sumFormatter(const Settings &settings)
{
    return report::numberText(data::NumberFormat::parse(SumMask(settings)));
}

void addMainUnitName(report::Band &title, Tdm &dm, const MainUnitPlace &place)
{
    Tdm *module = &dm;
    const MainUnitNameRule rule = place.rule;
    const double width = place.right - place.left;
    report::Element name =
        report::Element::computed(QStringLiteral("mainUnit"), {place.left, 0, width, place.row},
                                  [module, rule](const report::Row &row) {
                                      return mainSpendingUnitName(*module, documents::codeOf(row, u"KVKR"), rule);
                                  })
            .points(place.points)
            .bold()
            .centred();
    name.below = QStringLiteral("year");
    name.gap = 3;
    title.add(name);
    report::Element nameRule = report::Element::line(QStringLiteral("mainUnitRule"), {place.left, 0, place.right, 0});
    nameRule.below = QStringLiteral("mainUnit");
    title.add(nameRule);
    report::Element nameCaption =
        report::Element::label(QStringLiteral("mainUnitCaption"), {place.left, 0, width, place.captionRow},
                               QStringLiteral("(найменування розпорядника бюджетних коштів)"))
            .points(6)
            .centred();
    nameCaption.below = QStringLiteral("mainUnit");
    title.add(nameCaption);
    report::Element unit =
        report::Element::label(QStringLiteral("unit"), {place.right - 20, 0, 20, place.row}, QStringLiteral("(грн)"))
            .points(place.points)
            .rightAligned();
    unit.below = QStringLiteral("mainUnitCaption");
    title.add(unit);
}

QString regionalOfficeName(const Tdm &dm, qint64 utrv)
{
    const data::MemTable &offices = dm.dxMemR_Utrv;
    const int found =
        offices.isActive() ? offices.find({QStringLiteral("UTRV"), QStringLiteral("VTRV")}, {utrv, 0}) : -1;
    return found < 0 ? QString() : FixUkrLetters(documents::trimmedValue(offices.value(found, u"NAMEK")));
}

QString certificateAmount(const Settings &settings, QStringView cellMask, const data::Money &amount)
{
    QString cell = data::NumberFormat::parse(cellMask).apply(amount);
    cell.remove(u' ');
    return FormatSum(data::Money::parse(cell), settings);
}

ProgrammeCodes programmeCodes(const QString &budgetVidB, qint64 kpk, qint64 kfk, bool zeroBlank)
{
    const bool state = budgetVidB == u"ДБ";
    const qint64 code = state || budgetVidB != u"ТКВМБ" ? kpk : kfk;
    if (zeroBlank && code == 0)
        return {};
    if (state)
        return {documents::paddedCode(kpk, 7), QString()};
    return {QString(), documents::programmeCodeText(budgetVidB, kpk, kfk)};
}

QString defaultBasis(int editMode)
{
    if (editMode == 1)
        return QStringLiteral("Згідно довідки Мінфіну");
    if (editMode == 11)
        return QStringLiteral("Згідно довідки головного розпорядника");
    return QString();
}

QString basisLine(BasisNaming naming, int editMode, const QString &basisText, const QString &nom, const QDate &date)
{
    const QString byDefault = defaultBasis(editMode);
    if (byDefault.isEmpty())
        return QStringLiteral("довідка № _____ від ________________");
    if (naming == BasisNaming::DefaultOnly && basisText.trimmed() != byDefault)
        return basisText;
    return documents::dateLine(date, basisText + QStringLiteral(" № ") + nom.trimmed() + QStringLiteral(" від "),
                               QStringLiteral("р."));
}

report::Band productPageFooter(const QString &versionLabel, double width)
{
    report::Band footer = report::pageNumberFooter(u"page", {width - 40, 0, 40, 4}, report::HAlign::Right, 7);
    footer.add(report::Element::label(QStringLiteral("product"), {0, 0, width - 40, 4},
                                      QStringLiteral("\"Ларимена\" ") + versionLabel)
                   .points(5));
    return footer;
}

} // namespace common
