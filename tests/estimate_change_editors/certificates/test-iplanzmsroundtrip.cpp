/*
 * The test carries a single special-fund change through one working folder, from stored receipts
 * to words read out of a PDF. The receipts, the change row and the recipient table all sit in the
 * folder that the register reads through the same dm, so the certificate can join them by line
 * number and recipient code. Forming opens a modal list and ends in a preview, so the answer to
 * the list and the preview hook have to be in place before it starts. The captured document is
 * then written to a PDF and compared as text.
 */
#include "estimate_change_editors/receipts/receiptsfolder.h"

#include "estimate_change_editors/changeeditorwindows.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/specialfundcertificate.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "dictionaries/dictionarywindow.h"
#include "fixtures/dictionarylayouts.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"
#include "support/poppler.h"
#include "support/roundtrip.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Other receipts of change line "12" typed through the window's logic (an
// income over two months, a financing in December), its assignment of
// KEKV 2240, the register's forming of the special-fund plan certificate
// with the print behind it: the certificate read back from its PDF.
TEST(SpecialFundPlanRoundTrip, ReceiptsOfALinePrintOnTheCertificate)
{
    receipttests::ReceiptsFolder f;
    f.open();
    // The kopecks in February show how the print treats fractions: 50.25 comes out as 50 in its
    // month.
    f.add(11010100, {{1, "100"}, {2, "50.25"}});
    f.switchTo(dictionaries::ReceiptKind::Financing);
    f.add(602100, {{12, "7"}});
    // Both receipts must be stored before the rest makes sense, so a shortfall ends the test here
    // and prints the messages shown so far.
    ASSERT_EQ(f.live().size(), 2u) << f.messages.shown.join(u'\n').toStdString();

    // SK 12 and NOM "12" tie this row to the receipts' line. The amount stands both in SUTV3 and
    // in the year's SUTVR, so -300 is expected in the third month and in the last column.
    f.folder.addChanges(u"Zminv_26.dbf"_s,
                        {changetests::changeRow({{u"BUDGET"_s, u"9900000000"_s},
                                                 {u"SRK"_s, u"2"_s},
                                                 {u"NR"_s, u"1"_s},
                                                 {u"NOM"_s, u"12"_s},
                                                 {u"DAT"_s, u"20260302"_s},
                                                 {u"KVK"_s, u"350"_s},
                                                 {u"KPOL"_s, u"350021"_s},
                                                 {u"UTRV"_s, u"26"_s},
                                                 {u"VTRV"_s, u"7"_s},
                                                 {u"KPK"_s, u"3501010"_s},
                                                 {u"KFK"_s, u"0"_s},
                                                 {u"KEKV"_s, u"2240"_s},
                                                 {u"SK"_s, u"12"_s},
                                                 {u"SUTVR"_s, u"-300"_s},
                                                 {u"SUTV3"_s, u"-300"_s}})});
    fixtures::FolderBuilder &builder = f.folder.builder();
    // Both certificate tables start with a field list and no records, so whatever they hold later
    // comes from the forming.
    builder.addTable(u"Zzminmsi.Dbf"_s, fixtures::SpecialFundCertificateFieldList(), {}, dbf::kLanguageByte866);
    builder.addTable(u"Zzminms1.Dbf"_s, fixtures::SpecialFundPartSumsFieldList(), {}, dbf::kLanguageByte866);
    fixtures::Row recipient;
    // A row is positional: walking the field list keeps the values in the table's field order, and
    // fields not named here get a null string.
    for (const dbf::FieldDef &field : common::FpoFieldList().fields) {
        const std::map<QString, QString> values = {{u"KPOL"_s, u"350021"_s},       {u"KVK"_s, u"350"_s},
                                                   {u"UTRV"_s, u"26"_s},           {u"VTRV"_s, u"7"_s},
                                                   {u"NPOP"_s, u"Луцька школа"_s}, {u"KOKPO"_s, u"02125000"_s}};
        recipient.push_back(values.count(field.name) ? values.at(field.name) : QString());
    }
    builder.addTable(u"fpo.dbf"_s, common::FpoFieldList(), {recipient}, dbf::kLanguageByte1251);

    common::Tdm &dm = f.dm();
    dm.settings.Vrosp = u"інд."_s;
    dm.settings.PKer = u"Міністр"_s;
    dm.settings.Ker = u"І. Петренко"_s;
    dm.BasisText = u"Згідно довідки Мінфіну"_s;
    estimate_change_registers::ChangeRegister reg(dm, f.folder.gauge, estimate_change_registers::ministryProfile());
    estimate_change_registers::ChangeRegisterWindows windows = estimate_change_editors::changeRegisterWindows();
    windows.ShowR_iPlanPidstava = {}; // the basis stays as set
    std::vector<report::LaidOutDocument> previews;
    // The hook holds a reference to the local vector, so it is reset right after the forming,
    // before the vector goes out of scope.
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
    // The timer fires once an event loop runs, which happens inside the modal list. Queued after
    // the forming call it would come too late, as that call waits for the list to be answered.
    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<dictionaries::DictionaryWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        // Locating also makes certificate "12" the current row, which is the one the OK button
        // then takes.
        EXPECT_TRUE(list->spec().cache->locate({u"NOM"_s}, {u"12"_s}));
        list->findChild<QPushButton *>(u"bOK"_s)->click();
    });
    EXPECT_TRUE(estimate_change_registers::acFormPlanZmSFI2(reg, windows, nullptr));
    ui::setReportPreviewShower({});
    ASSERT_EQ(previews.size(), 1u) << f.messages.shown.join(u'\n').toStdString();

    testsupport::TempFolder media;
    const QString pdf = media.file(u"certificate.pdf"_s);
    // This call also writes the PDF, so it has to come before the text is read from the same path.
    EXPECT_EQ(testsupport::wordsReadOtherwise(previews[0], pdf), QStringList());
    // Each line has twelve months and the year: 100 + 50.25 + 7 = 157.25 prints as 157, and the
    // tax line's 150.25 as 150. Receipts stand on page 1, the spending by KEKV on page 2.
    testsupport::expectLinesInOrder(testsupport::pdfText(pdf),
                                    {u"ДОВІДКА"_s, u"код за ЄДРПОУ та найменування бюджетної 02125000 Луцька школа"_s,
                                     u"Підстава Згідно довідки Мінфіну № 12 від 02 березня 2026р."_s,
                                     u"ІНШІ НАДХОДЖЕННЯ - усього 100 50 0 0 0 0 0 0 0 0 0 7 157"_s,
                                     u"11010100 Податок на доходи 100 50 0 0 0 0 0 0 0 0 0 0 150"_s,
                                     u"602100 Залишки на рахунках 0 0 0 0 0 0 0 0 0 0 0 7 7"_s, u"Стор. 1"_s,
                                     u"2240 0 0 -300 0 0 0 0 0 0 0 0 0 -300"_s, u"Стор. 2"_s});
}

} // namespace
