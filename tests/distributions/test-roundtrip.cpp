// A distribution row of each editor goes the way the user takes it: typed
// into the editor's window and saved, marked in the register and exported.
// The exchange file is read back by python3-dbfread against the values as
// entered.

#include "editors/editorfixture.h"

#include "support/roundtrip.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "distributions/core/distributionregister.h"
#include "distributions/editors/tfrmdistrib.h"
#include "distributions/editors/tfrmdistribr.h"
#include "distributions/editors/tfrmdistribt.h"
#include "distributions/register/markedexport.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace distributions;
using namespace distributiontests;
using namespace Qt::StringLiterals;
using testsupport::GoldenField;

namespace {

const QDate kDay(2025, 3, 5);

// Moves the focus from `from` to `to`, so that the field's leave check runs
// as when the user tabs on.
void leave(QWidget *from, QWidget *to)
{
    from->setFocus();
    QApplication::processEvents();
    to->setFocus();
    QApplication::processEvents();
}

template <typename Window>
void showActive(Window &window)
{
    window.prepare(1);
    window.show();
    QApplication::setActiveWindow(&window);
}

// Levels 2 and 3: an invoice of school №1 (KPOL 101, its tax id and
// account at bank 820172), served by district office 3 of office 26.
void saveNetworkLevelRow(EditorFolder &folder)
{
    TfrmDistrib w(folder.reg());
    showActive(w);
    w.cxKekv->setText(u"2610"_s);
    leave(w.cxUtrv, w.cxVtrv);
    w.cxVtrv->setText(u"3"_s);
    leave(w.cxVtrv, w.cxMfo);
    w.cxNlsk->setText(EditorFolder::kIban);
    w.cxKpol->setText(u"101"_s);
    leave(w.cxKpol, w.cxCode);
    w.cxCode->setText(EditorFolder::kCode);
    w.cxPolut->setText(u"Школа №1"_s);
    w.cxS->setText(u"125.50"_s);
    w.cxNaz->setText(u"Оплата за іспит"_s);
    w.bSave->click();
}

// Level 1: unit 101 of office 26, found by its KPOL in the network.
void saveLevelOneRow(EditorFolder &folder)
{
    folder.dm().settings.cxRiv = u"1"_s;
    folder.dm().settings.cxSrk = u"1"_s;
    TfrmDistribR w(folder.reg());
    showActive(w);
    w.cxUtrv->setText(u"26"_s);
    leave(w.cxUtrv, w.cxKpol);
    w.cxKpol->setText(u"101"_s);
    leave(w.cxKpol, w.cxS);
    w.cxKekv->setText(u"2610"_s);
    w.cxS->setText(u"40.07"_s);
    w.cxNaz->setText(u"Субвенція"_s);
    w.bSave->click();
}

// A transfer of the special fund to the district budget 2610100000 under
// the income code 41020100, at level 2, from an account of the older kind
// (a transfer file has no room for an IBAN).
void saveTransferRow(EditorFolder &folder)
{
    folder.dm().settings.cxSrk = u"1"_s;
    data::MemTable &payers = folder.dm().dxMemAccD;
    payers.append();
    payers.setFieldValue(u"Sk", 1);
    payers.setFieldValue(u"Account", u"35413001001234"_s);
    payers.setFieldValue(u"Kpk", 3501010);
    payers.post();
    folder.reg().account = u"35413001001234"_s;
    TfrmDistribT w(folder.reg());
    showActive(w);
    w.rbSF->setChecked(true);
    w.cxKekv->setText(u"2610"_s);
    w.cxKOD->setText(u"41020100"_s);
    w.cxMF->setText(u"2610100000"_s);
    w.cxS->setText(u"1200.00"_s);
    w.cxNaz->setText(u"Дотація"_s);
    w.bSave->click();
}

// What the files hold beside what was typed: the register's number 5, date
// 2025-03-01, payer account and budget; the signers of the settings; the
// amount in S0 and, for invoices, in S2. Texts pass into the register's
// tables in code page 866, which has no і: it comes out as the Latin i.
// An IBAN of the recipient goes to IBANK, leaving MFO 0 and NLSK blank.

// Levels 2 and 3 (vdd_).
const std::vector<GoldenField> kNetworkLevelFile = {
    {"KVK", 'N', 3, 0, "350"},
    {"KVKD", 'N', 3, 0, "0"},
    {"DAGL", 'D', 8, 0, "20250301"},
    {"NRGL", 'N', 5, 0, "5"},
    {"UTRV", 'N', 2, 0, "26"},
    {"VTRV", 'N', 2, 0, "3"},
    {"DK", 'N', 4, 0, "0"},
    {"KOBL", 'N', 2, 0, "0"},
    {"KRAJ", 'N', 2, 0, "0"},
    {"KSEL", 'N', 2, 0, "0"},
    {"KTER", 'N', 6, 0, "0"},
    {"NOB", 'C', 38, 0, "ГУ ДКСУ 26"},
    {"NRA", 'C', 38, 0, "УДКСУ 3"},
    {"KOKPO", 'C', 14, 0, "12345678"},
    {"KPOL", 'N', 6, 0, "101"},
    {"POLUT", 'C', 38, 0, "Школа №1"},
    {"NAZB", 'C', 38, 0, "Тарвель"},
    {"MFO", 'N', 9, 0, "0"},
    {"NLSK", 'C', 19, 0, ""},
    {"KEKV", 'N', 4, 0, "2610"},
    {"KEKVD", 'N', 4, 0, "0"},
    {"KFK", 'N', 6, 0, "0"},
    {"KPK", 'N', 7, 0, "3501010"},
    {"KFKD", 'N', 6, 0, "0"},
    {"S0", 'N', 15, 2, "125.50"},
    {"S1", 'N', 15, 2, "0.00"},
    {"S2", 'N', 15, 2, "125.50"},
    {"NAZ", 'C', 200, 0, "Оплата за iспит"},
    {"FN", 'C', 25, 0, "Iван Iваненко"},
    {"PON", 'C', 30, 0, "Директор"},
    {"FB", 'C', 25, 0, "Iрина Петренко"},
    {"POB", 'C', 30, 0, "Головний бухгалтер"},
    {"RIV", 'N', 1, 0, "2"},
    {"SK", 'N', 1, 0, "0"},
    {"NLSA", 'C', 19, 0, ""},
    {"BUDGET", 'C', 10, 0, "9900000000"},
    {"KOD", 'N', 8, 0, "0"},
    {"IBANA", 'C', 29, 0, "UA458201720343110001000000001"},
    {"IBANK", 'C', 29, 0, "UA178201720000035412001000111"},
};
// Level 1 (vdd_): the network codes of unit 101, no district office or bank.
const std::vector<GoldenField> kLevelOneFile = {
    {"KVK", 'N', 3, 0, "350"},
    {"KVKD", 'N', 3, 0, "0"},
    {"DAGL", 'D', 8, 0, "20250301"},
    {"NRGL", 'N', 5, 0, "5"},
    {"UTRV", 'N', 2, 0, "26"},
    {"VTRV", 'N', 2, 0, "3"},
    {"DK", 'N', 4, 0, "0"},
    {"KOBL", 'N', 2, 0, "5"},
    {"KRAJ", 'N', 2, 0, "6"},
    {"KSEL", 'N', 2, 0, "7"},
    {"KTER", 'N', 6, 0, "0"},
    {"NOB", 'C', 38, 0, "ГУ ДКСУ 26"},
    {"NRA", 'C', 38, 0, ""},
    {"KOKPO", 'C', 14, 0, "12345678"},
    {"KPOL", 'N', 6, 0, "101"},
    {"POLUT", 'C', 38, 0, "Школа №1"},
    {"NAZB", 'C', 38, 0, ""},
    {"MFO", 'N', 9, 0, "0"},
    {"NLSK", 'C', 19, 0, ""},
    {"KEKV", 'N', 4, 0, "2610"},
    {"KEKVD", 'N', 4, 0, "0"},
    {"KFK", 'N', 6, 0, "0"},
    {"KPK", 'N', 7, 0, "3501010"},
    {"KFKD", 'N', 6, 0, "0"},
    {"S0", 'N', 15, 2, "40.07"},
    {"S1", 'N', 15, 2, "0.00"},
    {"S2", 'N', 15, 2, "40.07"},
    {"NAZ", 'C', 200, 0, "Субвенцiя"},
    {"FN", 'C', 25, 0, "Iван Iваненко"},
    {"PON", 'C', 30, 0, "Директор"},
    {"FB", 'C', 25, 0, "Iрина Петренко"},
    {"POB", 'C', 30, 0, "Головний бухгалтер"},
    {"RIV", 'N', 1, 0, "1"},
    {"SK", 'N', 1, 0, "0"},
    {"NLSA", 'C', 19, 0, ""},
    {"BUDGET", 'C', 10, 0, "9900000000"},
    {"KOD", 'N', 8, 0, "0"},
    {"IBANA", 'C', 29, 0, "UA458201720343110001000000001"},
    {"IBANK", 'C', 29, 0, ""},
};
// Transfers (vdt_): DK 30, the own budget's KPOL, the special fund's SK 6.
const std::vector<GoldenField> kTransferFile = {
    {"KVK", 'N', 3, 0, "350"},
    {"KVKD", 'N', 3, 0, "0"},
    {"DAGL", 'D', 8, 0, "20250301"},
    {"NRGL", 'N', 5, 0, "5"},
    {"UTRV", 'N', 2, 0, "26"},
    {"VTRV", 'N', 2, 0, "0"},
    {"DK", 'N', 4, 0, "30"},
    {"KOBL", 'N', 2, 0, "26"},
    {"KRAJ", 'N', 2, 0, "0"},
    {"KSEL", 'N', 2, 0, "0"},
    {"KTER", 'N', 6, 0, "0"},
    {"NOB", 'C', 38, 0, "ГУ ДКСУ 26"},
    {"NRA", 'C', 38, 0, ""},
    {"KOKPO", 'C', 14, 0, ""},
    {"KPOL", 'N', 6, 0, "123456"},
    {"POLUT", 'C', 38, 0, ""},
    {"NAZB", 'C', 38, 0, ""},
    {"MFO", 'N', 9, 0, "0"},
    {"NLSK", 'C', 20, 0, ""},
    {"KEKV", 'N', 4, 0, "2610"},
    {"KEKVD", 'N', 4, 0, "0"},
    {"KFK", 'N', 6, 0, "0"},
    {"KPK", 'N', 7, 0, "3501010"},
    {"KFKD", 'N', 6, 0, "0"},
    {"S0", 'N', 15, 2, "1200.00"},
    {"S1", 'N', 15, 2, "0.00"},
    {"S2", 'N', 15, 2, "1200.00"},
    {"NAZ", 'C', 200, 0, "Дотацiя"},
    {"FN", 'C', 25, 0, "Iван Iваненко"},
    {"PON", 'C', 30, 0, "Директор"},
    {"FB", 'C', 25, 0, "Iрина Петренко"},
    {"POB", 'C', 30, 0, "Головний бухгалтер"},
    {"RIV", 'N', 1, 0, "2"},
    {"SK", 'N', 1, 0, "6"},
    {"NLSA", 'C', 20, 0, "35413001001234"},
    {"BUDGET", 'C', 10, 0, "9900000000"},
    {"KOD", 'N', 8, 0, "0"},
    {"KKD", 'N', 8, 0, "41020100"},
    {"MF", 'C', 11, 0, "2610100000"},
};

struct Variant {
    const char *name;
    std::function<void(EditorFolder &)> save;
    const char *file; // as the export offers it
    const std::vector<GoldenField> &golden;
};

} // namespace

TEST(RoundTrip, EachEditorsRowComesOutOfTheExchangeFileAsEntered)
{
    const Variant variants[] = {
        {"levels 2 and 3", saveNetworkLevelRow, "vdd_123456.dbf", kNetworkLevelFile},
        {"level 1", saveLevelOneRow, "vdd_123456.dbf", kLevelOneFile},
        {"transfers", saveTransferRow, "vdt_123456.dbf", kTransferFile},
    };
    for (const Variant &variant : variants) {
        SCOPED_TRACE(variant.name);
        testsupport::RoundTrip trip(QDateTime(kDay, QTime(10, 0)));
        EditorFolder folder;
        folder.dm().OwnKpol = u"123456"_s;
        trip.answerSaveDialog(QLatin1String(variant.file));

        variant.save(folder);
        ASSERT_EQ(trip.shown(), "message: Запис внесено в базу розподілів !");
        ASSERT_EQ(documents::markAll(folder.dm().dxMemR_DR, u"Kvkd"), 1);
        ASSERT_TRUE(exportDistribution(folder.reg())) << trip.shown();

        const testsupport::DbfRead read =
            testsupport::readDbf(trip.file(folder.reg().account + u'/' + QLatin1String(variant.file)));
        EXPECT_EQ(read.languageByte, 0xC9);
        EXPECT_EQ(read.encoding, u"cp1251"_s);
        ASSERT_EQ(read.records.size(), 1u);
        testsupport::expectRecord(read, 0, variant.golden);
    }
}
