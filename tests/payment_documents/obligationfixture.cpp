/*
 * Prepares test data for the obligation editors on top of a register folder that the caller owns.
 * The helpers that take the folder write tables to disk or replace the data module's settings and
 * cached tables, so a test calls them before the code that reads that data. The row builders touch
 * no storage: they return lists of name and value pairs, and the financial row grows out of the
 * legal one.
 */
#include "obligationfixture.h"

#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"

#include <QFileInfo>

using namespace registertests;
using namespace Qt::StringLiterals;

namespace obligationtests {

const QString kCreditorAccount = u"UA223052990000026001234567890"_s;

void addLegalChoiceTemplate(RegisterFolder &folder)
{
    // URZB.DBF only serves to find the directory: the template goes into the folder that holds
    // that table.
    fixtures::FolderBuilder builder(QFileInfo(folder.file(u"URZB.DBF"_s)).path());
    builder.addTable(u"ZUrzbf.Dbf"_s, fixtures::UrzbTmpFieldList(), {}, dbf::kLanguageByte866);
}

void giveRecipients(RegisterFolder &folder)
{
    fixtures::FolderBuilder ndi(folder.file(u"NDI"_s));
    const dbf::FieldList list = fixtures::OtrimFieldList();
    ndi.addTable(u"Otrim.dbf"_s, list,
                 {{u"305299"_s, kCreditorAccount, u"87654321"_s, u"ТОВ Постачальник"_s, u"ТОВ Постачальник"_s, u"0"_s}},
                 dbf::kLanguageByte866);
    ndi.addTable(u"ZOtrim.Dbf"_s, list, {}, dbf::kLanguageByte866);
    folder.dm().ADOConnection1.open();
}

void giveEditorCaches(RegisterFolder &folder, const QString &budgetKind)
{
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = budgetKind;
    dm.settings.NameR = u"Школа"_s;
    dm.settings.EDRPOU = u"12345678"_s;
    dm.settings.BUDG = u"0910000000-750"_s;
    using data::MemFieldKind;
    // The values of a row go by position, in the order of the fields listed before them; further
    // down, {750, 1234} is Kvk 750 and Kpol 1234.
    dm.dxMemR_ZPK.replaceContent({{u"Kekv"_s, MemFieldKind::Integer}}, {{2210}, {2240}});
    dm.dxMemR_ACC.replaceContent({{u"Sk"_s, MemFieldKind::Integer},
                                  {u"Account"_s, MemFieldKind::Text, 29},
                                  {u"Kpk"_s, MemFieldKind::Integer}},
                                 {{1, RegisterFolder::kAccount, 611010}, {2, u"UA000000000000000000000000002"_s, 7}});
    dm.dxMemR_ACC.last();
    dm.dxMemR_ZPB.replaceContent({{u"Mfo"_s, MemFieldKind::Integer}, {u"Naz"_s, MemFieldKind::Text, 38}},
                                 {{305299, u"Банк кредитора"_s}});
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
    // Neither NDOCF nor DATEDOCF is among the legal fields, so appending them gives no name twice.
    Values row = legalRow(nDoc, date, nree, sum);
    row.push_back({u"NDOCF"_s, nDocF});
    row.push_back({u"DATEDOCF"_s, date});
    return row;
}

Values with(Values row, const QString &field, const QVariant &value)
{
    // Names are compared without regard to case, so "kekv" replaces KEKV instead of adding a
    // second field of that name. The row is taken by value, which leaves the caller's own row as
    // it was.
    for (auto &[name, stored] : row) {
        if (name.compare(field, Qt::CaseInsensitive) == 0) {
            stored = value;
            return row;
        }
    }
    row.push_back({field, value});
    return row;
}

} // namespace obligationtests
