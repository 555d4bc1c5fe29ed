/*
 * Sets up the data the editor tests start from. The constructor first writes the recipients and
 * the year table to the folder and then calls prepare, which fills settings and dictionaries in
 * memory and loads the working table from the year table, so the files have to come first.
 */
#include "editorfixture.h"

#include "estimates/core/estimatekinds.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/editordictionaries.h"

#include <gtest/gtest.h>

namespace estimatetests {

namespace {

// The amount field is a parameter so that one function builds both annual rows, with SUTVG, and
// plan rows, with SUTVR.
std::map<QString, QString> stored(const char *utrv, const char *sk, const char *amountField, const char *amount)
{
    return {{u"BUDGET"_qs, u"9900000000"_qs},
            {u"SRK"_qs, u"2"_qs},
            {u"KVK"_qs, u"350"_qs},
            {u"KPOL"_qs, u"350021"_qs},
            {u"UTRV"_qs, QString::fromLatin1(utrv)},
            {u"VTRV"_qs, u"1"_qs},
            {u"KPK"_qs, u"3501010"_qs},
            {u"KFK"_qs, u"0"_qs},
            {u"KEKV"_qs, u"2210"_qs},
            {u"SK"_qs, QString::fromLatin1(sk)},
            {QString::fromLatin1(amountField), QString::fromLatin1(amount)}};
}

} // namespace

EditorFolder::EditorFolder()
{
    // The last argument is the recipient's VTRV: an editor given 350022 of office 26 has to save
    // VTRV 3 without anyone typing it.
    folder.builder().addTable(u"fpo.dbf"_qs, common::FpoFieldList(),
                              {testsupport::networkRecipient("350021", "26", "1"),
                               testsupport::networkRecipient("350022", "26", "3"),
                               testsupport::networkRecipient("350021", "27", "0")},
                              dbf::kLanguageByte866);
    folder.addYearTable(kYearTable,
                        {estimateRow(stored("26", "10", "SUTVG", "100.00")),
                         estimateRow(stored("27", "10", "SUTVG", "200.00")),
                         estimateRow(stored("26", "11", "SUTVR", "50.00"))});
    prepare(folder.dm(), {2210, 2240}, gauge);
}

void EditorFolder::prepare(common::Tdm &dm, const std::vector<qint64> &kekvCodes, testsupport::RecordingGauge &gauge)
{
    dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.settings.cxRiv = u"2"_qs;
    dm.settings.cxObl = u"2601"_qs;
    testsupport::fillCodes(dm.dxMemR_ZPP, "KPK", {3501010, 3501020, 3500000});
    testsupport::fillCodes(dm.dxMemR_ZPK, "KEKV", kekvCodes);
    testsupport::fillCodes(dm.dxMemR_Utrv, "Utrv", {26, 27});
    dm.dxMemR_ZPBudg.replaceContent(
        {{u"Code"_qs}, {u"Name"_qs}, {u"KVK"_qs, data::MemFieldKind::Integer}, {u"NaVk"_qs}},
        {{u"9900000000"_qs, u"Державний бюджет"_qs, qint64(350), QString()}});
    // Leaves the dictionary open on its only budget, as the current row.
    dm.dxMemR_ZPBudg.open();
    dm.dxMemR_ZPBudg.first();
    estimates::loadEstimateTables(dm, 1, gauge);
}

void EditorFolder::goToRow(qint64 utrv, qint64 sk)
{
    // Both fields are needed, as office 26 has a row with SK 10 and one with SK 11. A failed
    // ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(dm().dxMemZvdb_gg.locate({u"UTRV"_qs, u"SK"_qs}, {utrv, sk}));
}

} // namespace estimatetests
