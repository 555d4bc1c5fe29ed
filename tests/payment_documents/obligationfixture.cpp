#include "obligationfixture.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"

using namespace registertests;
using namespace Qt::StringLiterals;

namespace obligationtests {

void giveEditorCaches(RegisterFolder &folder, const QString &budgetKind)
{
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = budgetKind;
    dm.settings.NameR = u"Школа"_s;
    dm.settings.EDRPOU = u"12345678"_s;
    dm.settings.BUDG = u"0910000000-750"_s;
    using data::MemFieldKind;
    dm.dxMemR_ZPK.replaceContent({{u"Kekv"_s, MemFieldKind::Integer}}, {{2210}, {2240}});
    dm.dxMemR_ACC.replaceContent({{u"Sk"_s, MemFieldKind::Integer},
                                  {u"Account"_s, MemFieldKind::Text, 29},
                                  {u"Kpk"_s, MemFieldKind::Integer}},
                                 {{1, RegisterFolder::kAccount, 611010}, {2, u"UA000000000000000000000000002"_s, 7}});
    dm.dxMemR_ACC.last();
    dm.dxMemR_ZPBudg.replaceContent({{u"Kvk"_s, MemFieldKind::Integer}, {u"Kpol"_s, MemFieldKind::Integer}},
                                    {{750, 1234}});
}

Values legalRow(const QString &nDoc, const QDate &date, qint64 nree, const QString &sum)
{
    return {
        {u"OP"_s, 0},
        {u"NP"_s, 1},
        {u"DATER"_s, date},
        {u"RRAX"_s, RegisterFolder::kAccount},
        {u"KEKV"_s, 2210},
        {u"NDOC"_s, nDoc},
        {u"DATEDOC"_s, date},
        {u"S"_s, sum},
        {u"SK"_s, 1},
        {u"NREE"_s, nree},
        {u"KPK"_s, 611010},
        {u"KVK"_s, 750},
        {u"EDRPOUR"_s, u"12345678"_s},
    };
}

Values financialRow(const QString &nDoc, const QString &nDocF, const QDate &date, qint64 nree, const QString &sum)
{
    Values row = legalRow(nDoc, date, nree, sum);
    row.push_back({u"NDOCF"_s, nDocF});
    row.push_back({u"DATEDOCF"_s, date});
    return row;
}

} // namespace obligationtests
