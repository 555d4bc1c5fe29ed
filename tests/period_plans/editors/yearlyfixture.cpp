#include "period_plans/editors/yearlyfixture.h"

#include "period_plans/core/planloads.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/editordictionaries.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace plantests {

namespace {

fixtures::Row networkRow(const char *kpol, const char *utrv, const char *vtrv)
{
    fixtures::Row row;
    const std::map<QString, QString> values = {{u"KVK"_qs, u"350"_qs},
                                               {u"KPOL"_qs, QString::fromLatin1(kpol)},
                                               {u"UTRV"_qs, QString::fromLatin1(utrv)},
                                               {u"VTRV"_qs, QString::fromLatin1(vtrv)},
                                               {u"SRK"_qs, u"2"_qs},
                                               {u"NPO"_qs, u"Unit"_qs},
                                               {u"NPOP"_qs, u"Одержувач "_qs + QLatin1String(kpol)}};
    for (const dbf::FieldDef &field : common::FpoFieldList().fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

fixtures::Row planOfUseRow(const char *kpol, const char *kpk, const char *kekv, const char *sk, const char *sutvg,
                           const char *sutvsg, const char *sutvr = "0")
{
    return planRow({{u"BUDGET"_qs, u"9900000000"_qs},
                    {u"SRK"_qs, u"2"_qs},
                    {u"KVK"_qs, u"350"_qs},
                    {u"KPOL"_qs, QString::fromLatin1(kpol)},
                    {u"UTRV"_qs, u"26"_qs},
                    {u"VTRV"_qs, u"1"_qs},
                    {u"KPK"_qs, QString::fromLatin1(kpk)},
                    {u"KFK"_qs, u"0"_qs},
                    {u"KEKVB"_qs, u"2281"_qs},
                    {u"KEKV"_qs, QString::fromLatin1(kekv)},
                    {u"SK"_qs, QString::fromLatin1(sk)},
                    {u"SUTVG"_qs, QString::fromLatin1(sutvg)},
                    {u"SUTVSG"_qs, QString::fromLatin1(sutvsg)},
                    {u"SUTVR"_qs, QString::fromLatin1(sutvr)}});
}

} // namespace

YearlyFolder::YearlyFolder(bool storedRows)
    : YearlyFolder(storedRows
                       ? std::vector<fixtures::Row>{planOfUseRow("123", "3501010", "2210", "10", "100.00", "40.00"),
                                                    planOfUseRow("123", "3501010", "2240", "20", "30.00", "0"),
                                                    planOfUseRow("123", "3501010", "2210", "11", "0", "0", "50.00"),
                                                    planOfUseRow("350022", "3501020", "2240", "10", "200.00", "0")}
                       : std::vector<fixtures::Row>{},
                   {})
{
}

YearlyFolder::YearlyFolder(const std::vector<fixtures::Row> &rows, const std::vector<int> &deletedRows)
{
    fixtures::FolderBuilder(folder.path())
        .addTable(u"fpo.dbf"_qs, common::FpoFieldList(),
                  {networkRow("123", "26", "1"), networkRow("350022", "26", "3"), networkRow("350031", "27", "5")},
                  dbf::kLanguageByte866);
    folder.addYearTable(kYearTable, rows, deletedRows);
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetKind = u"ДБ"_qs;
    dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.settings.cxRiv = u"2"_qs;
    dm.settings.cxObl = u"2601"_qs;
    testsupport::fillCodes(dm.dxMemR_ZPP, "KPK", {3501010, 3501020, 3500000});
    testsupport::fillCodes(dm.dxMemR_ZppMb, "KPK", {3501010, 3501020});
    testsupport::fillCodes(dm.dxMemR_ZPF, "KFK", {10116});
    testsupport::fillCodes(dm.dxMemR_Utrv, "Utrv", {26, 27});
    dm.dxMemR_ZPBudg.replaceContent(
        {{u"Code"_qs}, {u"Name"_qs}, {u"KVK"_qs, data::MemFieldKind::Integer}, {u"NaVk"_qs}},
        {{u"9900000000"_qs, u"Державний бюджет"_qs, qint64(350), QString()}});
    dm.dxMemR_ZPBudg.open();
    dm.dxMemR_ZPBudg.first();
    EXPECT_TRUE(period_plans::loadPlanRows(dm, u"2281"_qs, gauge));
    // The yearly codes, as the register leaves them before its editor.
    testsupport::fillCodes(dm.dxMemR_ZPK, "KEKV", {2210, 2240, 2282});
}

void enter(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QApplication::processEvents();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

void YearlyFolder::goToRow(qint64 kekv, qint64 sk)
{
    ASSERT_TRUE(dm().dxMemPvdb_gg.locate({u"KEKV"_qs, u"SK"_qs}, {kekv, sk}));
}

} // namespace plantests
