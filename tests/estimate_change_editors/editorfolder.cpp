/*
 * The code builds the change tables, the recipient network and the dictionaries that the editor
 * tests work on. The EditorFolder constructor writes the tables to disk, fills the dictionaries in
 * dm and then loads the changes through the register; MonthlyFolder lets all that run first, swaps
 * the change table for monthly lines and loads again. The folder and the register share one dm, so
 * a setting changed there is seen by both. What is loaded and what is on disk are separate:
 * reload() refreshes the former, while records() reads the file itself.
 */
#include "editorfolder.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changerows.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbfreadback.h"
#include "support/editordictionaries.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QWidget>

#include <gtest/gtest.h>

namespace changeeditortests {

void showActive(QWidget &window)
{
    window.show();
    // Showing a window leaves its activation to the platform, so it is made active explicitly.
    QApplication::setActiveWindow(&window);
}

void leave(QWidget *from, QWidget *to)
{
    // Without the focus on `from` first, moving it to `to` would give `from` no focus-out event
    // and its leave check would not run. The last step delivers events still queued.
    from->setFocus();
    to->setFocus();
    QApplication::processEvents();
}

fixtures::Row storedLine(const std::map<QString, QString> &values)
{
    std::map<QString, QString> line = {{u"BUDGET"_qs, u"9900000000"_qs}, {u"SRK"_qs, u"2"_qs}, {u"KVK"_qs, u"350"_qs},
                                       {u"UTRV"_qs, u"26"_qs},           {u"KFK"_qs, u"0"_qs}, {u"SK"_qs, u"10"_qs}};
    // Assignment lets a named value replace a default: a line that passes KFK "110" loses the "0"
    // set above.
    for (const auto &[field, value] : values)
        line[field] = value;
    return changetests::changeRow(line);
}

// The register is built from the folder's dm and gauge, so `folder` has to stay declared before
// `reg` in the class.
EditorFolder::EditorFolder(const estimate_change_registers::ChangeProfile &profile, const QString &onYear)
    : reg(folder.dm(), folder.gauge, profile)
{
    // The year and the kind come before changeTable(), because the table's name depends on them:
    // the ministry's kind 1 in 2026 gives "Zminv_26.dbf".
    folder.dm().settings.OnYear = onYear;
    reg.setKind(1);
    const QString table = reg.changeTable();
    // Recipient 350021 is listed under offices 26 and 27 with different VTRV (1 and 0), so its
    // code alone does not settle which entry is meant.
    folder.builder().addTable(u"fpo.dbf"_qs, common::FpoFieldList(),
                              {testsupport::networkRecipient("350021", "26", "1"),
                               testsupport::networkRecipient("350022", "26", "3"),
                               testsupport::networkRecipient("350", "26", "2"),
                               testsupport::networkRecipient("350021", "27", "0")},
                              dbf::kLanguageByte866);
    // Totals are written out by hand and must be kept in step with their parts: 40 in S101 and 7
    // in S204 give SUTVSG 47, with SUTVG 100 left outside it.
    folder.addChanges(table,
                      {storedLine({{u"NR"_qs, u"1"_qs},
                                   {u"NOM"_qs, u"12"_qs},
                                   {u"DAT"_qs, u"20260302"_qs},
                                   {u"KPOL"_qs, u"350021"_qs},
                                   {u"VTRV"_qs, u"1"_qs},
                                   {u"KPK"_qs, u"3501010"_qs},
                                   {u"KEKV"_qs, u"2210"_qs},
                                   {u"SUTVG"_qs, u"100.00"_qs},
                                   {u"S101"_qs, u"40.00"_qs},
                                   {u"SUTVS"_qs, u"40.00"_qs},
                                   {u"S204"_qs, u"7.00"_qs},
                                   {u"SUTVD"_qs, u"7.00"_qs},
                                   {u"SUTVSG"_qs, u"47.00"_qs},
                                   {u"SUTV3"_qs, u"5.00"_qs}}),
                       storedLine({{u"NR"_qs, u"1"_qs},
                                   {u"NOM"_qs, u"12"_qs},
                                   {u"DAT"_qs, u"20260302"_qs},
                                   {u"KPOL"_qs, u"350021"_qs},
                                   {u"VTRV"_qs, u"1"_qs},
                                   {u"KPK"_qs, u"3501010"_qs},
                                   {u"KEKV"_qs, u"2240"_qs},
                                   {u"SUTVG"_qs, u"50.00"_qs}}),
                       storedLine({{u"NR"_qs, u"3"_qs},
                                   {u"NOM"_qs, u"7/2"_qs},
                                   {u"DAT"_qs, u"20260405"_qs},
                                   {u"KPOL"_qs, u"350"_qs},
                                   {u"VTRV"_qs, u"2"_qs},
                                   {u"KPK"_qs, u"3501010"_qs},
                                   {u"KEKV"_qs, u"2210"_qs},
                                   {u"SUTVG"_qs, u"5.00"_qs}}),
                       storedLine({{u"NR"_qs, u"4"_qs},
                                   {u"NOM"_qs, u"5"_qs},
                                   {u"DAT"_qs, u"20260406"_qs},
                                   {u"KPOL"_qs, u"350022"_qs},
                                   {u"VTRV"_qs, u"3"_qs},
                                   {u"KPK"_qs, u"0"_qs},
                                   {u"KFK"_qs, u"110"_qs},
                                   {u"KEKV"_qs, u"2240"_qs},
                                   {u"SUTVG"_qs, u"30.00"_qs}})});
    common::Tdm &dm = folder.dm();
    dm.settings.BudgetVidB = u"ДБ"_qs;
    dm.settings.cxRiv = u"2"_qs;
    dm.settings.cxObl = u"2601"_qs;
    testsupport::fillCodes(dm.dxMemR_ZPP, "KPK", {3501010, 3501020, 3500000});
    testsupport::fillCodes(dm.dxMemR_ZPF, "KFK", {110});
    testsupport::fillCodes(dm.dxMemR_ZPK, "KEKV", {2210, 2240});
    testsupport::fillCodes(dm.dxMemR_Utrv, "Utrv", {26, 27});
    dm.dxMemR_ZPBudg.replaceContent(
        {{u"Code"_qs}, {u"Name"_qs}, {u"KVK"_qs, data::MemFieldKind::Integer}, {u"NaVk"_qs}},
        {{u"9900000000"_qs, u"Державний бюджет"_qs, qint64(350), QString()}});
    // The table is opened and put on its only row, so code that reads the current budget finds
    // this one.
    dm.dxMemR_ZPBudg.open();
    dm.dxMemR_ZPBudg.first();
    reg.editMode = profile.insertMode;
    // Loading comes last, once the table is on disk and the register has its kind, year and edit
    // mode.
    reload();
}

void EditorFolder::reload()
{
    estimate_change_registers::loadChanges(reg, estimate_change_registers::kAllCertificates);
}

void EditorFolder::goToLine(const QString &nom, qint64 kekv)
{
    // A miss fails the test but returns only from this helper; the calling test goes on. In a
    // MonthlyFolder built with `generalLast`, "12" with KEKV 2210 fits two lines, so the pair no
    // longer names a single one.
    ASSERT_TRUE(dm().dxMemZminv_gg.locate({u"NOM"_qs, u"KEKV"_qs}, {nom, kekv}));
}

std::vector<QJsonObject> EditorFolder::records(const QString &name) const
{
    std::vector<QJsonObject> live;
    for (const QJsonValue &record : testsupport::readValues(folder.file(name))) {
        // A DBF file keeps deleted records with a mark, so they are dropped here; the rest stay in
        // file order.
        if (!record.toObject().value(u"deleted").toBool())
            live.push_back(record.toObject());
    }
    return live;
}

// The base constructor runs with its defaults, the ministry in 2026, which is why kChanges is the
// table to replace.
MonthlyFolder::MonthlyFolder(bool generalLast)
{
    const auto line = [](std::map<QString, QString> values) {
        // Unlike the assignment in storedLine, emplace leaves a value already present alone: the
        // fourth line keeps its own SK 12 and recipient 350022.
        values.emplace(u"SK"_qs, u"11"_qs);
        values.emplace(u"KPOL"_qs, u"350"_qs);
        values.emplace(u"VTRV"_qs, u"2"_qs);
        values.emplace(u"KPK"_qs, u"3501010"_qs);
        return storedLine(values);
    };
    // SUTVR is the sum of the line's months and is written by hand as well: 10 + 20 = 30 in the
    // first line.
    std::vector<fixtures::Row> lines = {line({{u"NR"_qs, u"2"_qs},
                                              {u"NOM"_qs, u"12"_qs},
                                              {u"DAT"_qs, u"20260302"_qs},
                                              {u"KEKV"_qs, u"2210"_qs},
                                              {u"SUTV1"_qs, u"10.00"_qs},
                                              {u"SUTV2"_qs, u"20.00"_qs},
                                              {u"SUTVR"_qs, u"30.00"_qs}}),
                                        line({{u"NR"_qs, u"2"_qs},
                                              {u"NOM"_qs, u"12"_qs},
                                              {u"DAT"_qs, u"20260302"_qs},
                                              {u"KEKV"_qs, u"2240"_qs},
                                              {u"SUTV5"_qs, u"5.00"_qs},
                                              {u"SUTVR"_qs, u"5.00"_qs}}),
                                        line({{u"NR"_qs, u"3"_qs},
                                              {u"NOM"_qs, u"9"_qs},
                                              {u"DAT"_qs, u"20260303"_qs},
                                              {u"KEKV"_qs, u"2210"_qs},
                                              {u"SUTV1"_qs, u"1.00"_qs},
                                              {u"SUTVR"_qs, u"1.00"_qs}}),
                                        line({{u"NR"_qs, u"5"_qs},
                                              {u"NOM"_qs, u"8"_qs},
                                              {u"DAT"_qs, u"20260407"_qs},
                                              {u"SK"_qs, u"12"_qs},
                                              {u"KPOL"_qs, u"350022"_qs},
                                              {u"VTRV"_qs, u"3"_qs},
                                              {u"KPK"_qs, u"0"_qs},
                                              {u"KFK"_qs, u"110"_qs},
                                              {u"KEKV"_qs, u"2240"_qs},
                                              {u"SUTV12"_qs, u"7.00"_qs},
                                              {u"SUTVR"_qs, u"7.00"_qs}})};
    // This line lands after certificates "9" and "8", so the lines of "12" are no longer next to
    // each other in the file. Its 15 joins the 30 and 5 above.
    if (generalLast)
        lines.push_back(line({{u"NR"_qs, u"2"_qs},
                              {u"NOM"_qs, u"12"_qs},
                              {u"DAT"_qs, u"20260302"_qs},
                              {u"KPOL"_qs, u"350021"_qs},
                              {u"VTRV"_qs, u"1"_qs},
                              {u"KEKV"_qs, u"2210"_qs},
                              {u"SUTV4"_qs, u"15.00"_qs},
                              {u"SUTVR"_qs, u"15.00"_qs}}));
    // The annual lines give way to these.
    EXPECT_TRUE(QFile::remove(folder.file(kChanges)));
    folder.addChanges(kChanges, lines);
    // Until this call dm still holds the annual lines loaded by the base constructor.
    reload();
}

documentwindows::EditedRow storedLine(qint64 kpol, qint64 sk, qint64 nr)
{
    // The key is put together from constants, and no table is asked whether such a line exists.
    // With (350021, 10, 1) it matches the first line of EditorFolder, with (350, 11, 2) the first
    // line of MonthlyFolder.
    return {common::YearRowKey(estimate_change_registers::changeKeyFields(),
                               {{u"KPOL"_qs, kpol},
                                {u"KPK"_qs, 3501010},
                                {u"KFK"_qs, 0},
                                {u"KEKV"_qs, 2210},
                                {u"SK"_qs, sk},
                                {u"NR"_qs, nr},
                                {u"NOM"_qs, u"12"_qs}}),
            0};
}

} // namespace changeeditortests
