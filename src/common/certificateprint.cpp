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

} // namespace common
