/*
 * Turns short lists of codes and amounts into year table rows by field name, and prepares the
 * empty templates and budget settings that the forming and print tests start from.
 */
#include "period_plans/forming/yearlyrows.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"

namespace plantests {

fixtures::Row yearlyRow(const YearlyRow &row)
{
    // Amounts go in as the text given, so "50.50" keeps its decimals. Layout fields not named here
    // stay blank.
    return planRow({{u"BUDGET"_qs, u"0200000000"_qs},
                    {u"SRK"_qs, u"2"_qs},
                    {u"KVK"_qs, QString::number(row.kvk)},
                    {u"KPOL"_qs, QString::number(row.kpol)},
                    {u"UTRV"_qs, QString::number(row.utrv)},
                    {u"VTRV"_qs, u"1"_qs},
                    {u"KPK"_qs, QString::number(row.kpk)},
                    {u"KFK"_qs, QString::number(row.kfk)},
                    {u"KEKVB"_qs, QString::number(row.kekvb)},
                    {u"KEKV"_qs, QString::number(row.kekv)},
                    {u"SK"_qs, QString::number(row.sk)},
                    {u"SUTVG"_qs, QString::fromLatin1(row.general)},
                    {u"SUTVSG"_qs, QString::fromLatin1(row.special)}});
}

void addYearlyTemplates(PlanFolder &folder)
{
    fixtures::FolderBuilder builder(folder.path());
    builder.addTable(u"Zzpvdb.Dbf"_qs, common::PlanOfUseFieldList(), {}, dbf::kLanguageByte1251);
    builder.addTable(u"Zzpvdbr.Dbf"_qs, fixtures::PlanOfUseReportFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"NDI/ZKpk.Dbf"_qs, fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
}

void setBudget(common::Tdm &dm, const char *kind, const char *classifier)
{
    // Decoded as UTF-8, because the literals hold Cyrillic letters such as "ДБ" that a Latin-1
    // conversion would garble.
    dm.settings.BudgetKind = QString::fromUtf8(kind);
    dm.settings.BudgetVidB = QString::fromUtf8(classifier);
}

} // namespace plantests
