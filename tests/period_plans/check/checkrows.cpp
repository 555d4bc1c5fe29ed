/*
 * Builds plan rows for the check tests, yearly or monthly, from a common set of defaults, and adds
 * the empty table the check needs. Both row builders pass through checkPlanRow, which settles
 * which value wins.
 */
#include "period_plans/check/checkrows.h"

#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"

#include "platform/dbf/languagebyte.h"

namespace plantests {

namespace {

fixtures::Row checkPlanRow(std::map<QString, QString> values, const std::map<QString, QString> &over)
{
    const std::map<QString, QString> defaults = {{u"BUDGET"_qs, u"2600000000"_qs}, {u"SRK"_qs, u"2"_qs},
                                                 {u"KVK"_qs, u"350"_qs},           {u"KPOL"_qs, u"350021"_qs},
                                                 {u"UTRV"_qs, u"26"_qs},           {u"VTRV"_qs, u"1"_qs},
                                                 {u"KPK"_qs, u"3501010"_qs},       {u"KFK"_qs, u"0"_qs},
                                                 {u"KEKVB"_qs, u"2281"_qs},        {u"SUTVG"_qs, u"0.00"_qs},
                                                 {u"SUTVSG"_qs, u"0.00"_qs},       {u"SUTVR"_qs, u"0.00"_qs}};
    // insert keeps keys that are already there, so the builder's values win over the defaults, and
    // over then wins over both. A yearly row of 5.00 has SUTVG 5.00 instead of 0.00 and SK 10,
    // unless over names another SK.
    values.insert(defaults.begin(), defaults.end());
    for (const auto &[name, value] : over)
        values[name] = value;
    return planRow(values);
}

} // namespace

// The amount is text and goes to SUTVG.
fixtures::Row yearlyPlanRow(int kekv, const char *general, const std::map<QString, QString> &values)
{
    return checkPlanRow(
        {{u"KEKV"_qs, QString::number(kekv)}, {u"SK"_qs, u"10"_qs}, {u"SUTVG"_qs, QLatin1String(general)}}, values);
}

// The amount goes to SUTVR here, and SUTVG keeps 0.00.
fixtures::Row monthlyPlanRow(int kekv, int sk, const char *year, const std::map<QString, QString> &values)
{
    return checkPlanRow({{u"KEKV"_qs, QString::number(kekv)},
                         {u"SK"_qs, QString::number(sk)},
                         {u"SUTVR"_qs, QLatin1String(year)}},
                        values);
}

void addCheckTemplate(const PlanFolder &folder)
{
    fixtures::FolderBuilder(folder.path())
        .addTable(u"ZZpvCh.dbf"_qs, fixtures::PlanOfUseCheckFieldList(), {}, dbf::kLanguageByte866);
}

} // namespace plantests
