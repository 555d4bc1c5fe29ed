/*
 * Lays out the estimate change certificate from small tables and checks it at three levels: the
 * text elements of the laid-out document, the PDF made from it, and the show procedure with its
 * progress window, preview and messages. The shared fixture writes one certificate with a line of
 * every kind the print treats differently. Tests that need other table contents build their own
 * folder. Settings and data module fields are read during layout, so they are set before it.
 */
#include "estimate_change_editors/certificates/certificatefolder.h"
#include "estimate_change_editors/certificates/ikoshtzmprint.h"

#include "common/tdm.h"
#include "platform/report/pages.h"
#include "support/laidouttexts.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace Qt::StringLiterals;
using certificatetests::CertificateFolder;
using certificatetests::certificateLine;
using estimate_change_editors::layOutR_ikoshtZmPr2;
using testsupport::textOf;
using testsupport::u8;

// The order gives the positions in the expected lines: code, name, then SUTVGR, SUTVSGR and
// SUTVTGR.
const QStringList kCells = {u"dCode"_s, u"dName"_s, u"dSUTVGR"_s, u"dSUTVSGR"_s, u"dSUTVTGR"_s};

class EstimateCertificate : public testing::Test {
protected:
    void SetUp() override
    {
        folder.addCertificate({
            certificateLine(u"10"_s, u8("НАДХОДЖЕННЯ - усього"), {{"SUTVGR", "1234.56"}, {"SUTVTGR", "1234.56"}}),
            certificateLine(u"11"_s, u8("Не друкується")),
            certificateLine(u"12"_s, u8("Надходження коштів iз загального фонду"), {{"SUTVGR", "5"}}),
            certificateLine(u"16"_s, u8("Також не друкується")),
            certificateLine(u"18"_s, u8("ВИДАТКИ - усього"), {{"SUTVGR", "1234.56"}}),
            certificateLine(u"2210"_s, u8("Предмети"), {{"SUTVGR", "1234.56"}, {"SUTVSGR", "-0.5"}}),
        });
    }

    CertificateFolder folder;
};

// Lines 11 and 16 print not at all, 12 its name only, 10 and 18 their names
// in bold and their amounts without a code; every amount is rounded to the
// hryvnia first.
TEST_F(EstimateCertificate, RowKinds)
{
    const auto document = layOutR_ikoshtZmPr2(folder.dm());
    ASSERT_TRUE(document);
    EXPECT_EQ(certificatetests::detailLines(*document, kCells),
              (QStringList{u8(" | НАДХОДЖЕННЯ - усього | 1 235 | 0 | 1 235"),
                           u8(" | Надходження коштів із загального фонду |  |  | "),
                           u8(" | ВИДАТКИ - усього | 1 235 | 0 | 0"), u8("2210 | Предмети | 1 235 | -1 | 0")}));
    for (const report::TextRun &run : document->pages.front().texts) {
        if (run.band == u"detail" && run.element == u"dName")
            EXPECT_EQ(run.font.bold, run.text.startsWith(u8("НАДХ")) || run.text.startsWith(u8("ВИДА")))
                << run.text.toStdString();
    }
}

// The basis line: the default of the mode names the certificate, a typed
// text prints as typed, a mode without a default leaves the unfilled line.
TEST_F(EstimateCertificate, BasisLine)
{
    // A text is a default just for its own mode: "Згідно довідки Мінфіну" gets the number and date
    // in mode 1 but prints as typed in mode 11. Where they are added, they come from NOMR 12 and
    // DATR 20250305 of the lines.
    struct Case {
        const char *name;
        int mode;
        const char *basis;
        const char *expected;
    } cases[] = {
        {"ministry default", 1, "Згідно довідки Мінфіну", "Згідно довідки Мінфіну № 12 від 05 березня 2025р."},
        {"ministry, typed", 1, "Лист № 7", "Лист № 7"},
        {"main unit default", 11, "Згідно довідки головного розпорядника",
         "Згідно довідки головного розпорядника № 12 від 05 березня 2025р."},
        {"main unit, typed", 11, "Згідно довідки Мінфіну", "Згідно довідки Мінфіну"},
        {"no default", 0, "Згідно довідки Мінфіну", "довідка № _____ від ________________"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.dm().EditMode = c.mode;
        folder.dm().BasisText = u8(c.basis);
        const auto document = layOutR_ikoshtZmPr2(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"basis"_s).toStdString(), c.expected);
    }
}

// The heading: the recipient of the line's department from the network, the
// department's name, and the programme lines of each classifier.
TEST_F(EstimateCertificate, ProgrammeLinesOfTheClassifiers)
{
    // The local code is reshaped for print: KFK 150 is padded to six digits as 000150, while KPK
    // 200160 loses its first two and prints as 0160. In each case the lines of the other
    // classifier must stay empty.
    struct Case {
        const char *classifier;
        const char *kpk;
        const char *kfk;
        const char *department;
        const char *state;
        const char *stateName;
        const char *local;
        const char *localName;
    } cases[] = {
        {"ДБ", "3501010", "0", "350", "3501010", "Керівництво і управління", "", ""},
        {"ТКВМБ", "0", "150", "350", "", "", "000150", "Органи місцевого самоврядування"},
        {"ПКВМБ", "200160", "0", "350", "", "", "0160", "Керівництво в галузі"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier);
        // A new folder for each case, because the one of the fixture already has its certificate
        // table with other programme codes.
        CertificateFolder fresh;
        fresh.dm().settings.BudgetVidB = u8(c.classifier);
        certificatetests::Fields line = certificateLine(u"2210"_s, u8("Предмети"));
        line[u"KPKR"_s] = QLatin1String(c.kpk);
        line[u"KFKR"_s] = QLatin1String(c.kfk);
        fresh.addCertificate({line});
        const auto document = layOutR_ikoshtZmPr2(fresh.dm());
        ASSERT_TRUE(document);
        // The code and name come from the network row of KVK 350, with the trailing blank of the
        // stored name removed. The other row with this recipient would give 99999999.
        EXPECT_EQ(textOf(*document, u"title"_s, u"unit"_s), u8("02125000 Луцька школа"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"stateProgrammeCode"_s).toStdString(), c.state);
        EXPECT_EQ(textOf(*document, u"title"_s, u"stateProgrammeName"_s).toStdString(), c.stateName);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localProgrammeCode"_s).toStdString(), c.local);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localProgrammeName"_s).toStdString(), c.localName);
    }
}

// A local budget without its own name and without the departmental list
// names the department by NameR.
TEST_F(EstimateCertificate, LocalDepartmentWithoutListIsNameR)
{
    folder.dm().settings.BudgetVidB = u8("ТКВМБ");
    // Closing this query takes the departmental list away, which leaves the setting as the source
    // of the name. It is stored as " Управління " and must print without the blanks.
    folder.dm().qrSelKVK_MB.close();
    const auto document = layOutR_ikoshtZmPr2(folder.dm());
    ASSERT_TRUE(document);
    EXPECT_EQ(textOf(*document, u"title"_s, u"departmentCode"_s), u"350"_s);
    EXPECT_EQ(textOf(*document, u"title"_s, u"departmentName"_s), u8("Управління"));
}

// The show procedure adds its line to the progress window and hides it
// before the preview; a certificate of no printable line says so, a table
// that cannot be read gives the form's failure.
TEST_F(EstimateCertificate, ShowPreviewsOrSays)
{
    testsupport::RecordingGauge gauge;
    estimate_change_editors::ShowR_ikoshtZmPr2(folder.dm(), gauge, 3501010, 0);
    // Compared now, because the same gauge goes on recording in the two calls below.
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("AddGaugeLine: Формування даних для довідки про зміни індивідуального "
                              "кошторису ..."),
                           u"HideGauge"_s}));
    // Checked before the next folder is built, since its constructor takes over the preview hook.
    EXPECT_EQ(folder.previews.size(), 1u);

    // The table exists here, but its one line is of a kind that is not printed, so the result is
    // the message about missing data, with the two codes passed to the call.
    CertificateFolder other;
    other.addCertificate({certificateLine(u"11"_s, u8("Не друкується"))});
    estimate_change_editors::ShowR_ikoshtZmPr2(other.dm(), gauge, 3501010, 0);
    // This folder gets no certificate table at all, which must end in the error text and not in
    // the message about missing data.
    CertificateFolder none;
    estimate_change_editors::ShowR_ikoshtZmPr2(none.dm(), gauge, 3501010, 0);
    EXPECT_TRUE(other.previews.empty());
    EXPECT_TRUE(none.previews.empty());
    EXPECT_EQ(other.messages.shown, QStringList{u8("message: По КПК: 3501010; КФК: 0 інформація відсутня !")});
    EXPECT_EQ(none.messages.shown,
              (QStringList{
                  u8("error: Виникла помилка при формуування друкованої фории \"Довідка про зміни до кошторису на "
                     "рік за довідкою ГРК\"")}));
}

// The PDF reads back with its heading, basis and product line in order,
// no amount run into its neighbour, in embedded Liberation faces.
TEST_F(EstimateCertificate, PdfReadsAsPrinted)
{
    folder.dm().EditMode = 1;
    folder.dm().BasisText = u8("Згідно довідки Мінфіну");
    const auto document = layOutR_ikoshtZmPr2(folder.dm());
    ASSERT_TRUE(document);
    const QString pdf = folder.file(u"certificate.pdf"_s);
    // Keep this call first: it is the one given both the document and the path, and the reads
    // below need the PDF to be there. An empty list means that the words of the PDF agree with the
    // layout.
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
    const QStringList lines = testsupport::pdfLines(testsupport::pdfWords(pdf).front());
    const QStringList expected = {u8("Додаток 11"), u8("ДОВІДКА"),
                                  u8("Згідно довідки Мінфіну № 12 від 05 березня 2025р."), u8("\"Ларимена\" версія")};
    // The search resumes after the line found last, so the texts have to appear in this order and
    // two of them cannot match the same line.
    qsizetype from = 0;
    for (const QString &text : expected) {
        const auto found = std::find_if(lines.begin() + from, lines.end(),
                                        [&text](const QString &line) { return line.contains(text); });
        // Has to stop the test, because the next start is worked out from `found` and would lie
        // past the end of the list.
        ASSERT_NE(found, lines.end()) << text.toStdString() << "\n" << lines.join(u'\n').toStdString();
        from = found - lines.begin() + 1;
    }
    for (const testsupport::PdfFont &font : testsupport::pdfFonts(pdf)) {
        EXPECT_TRUE(font.embedded) << font.name.toStdString();
        EXPECT_TRUE(font.name.startsWith(u"Liberation")) << font.name.toStdString();
    }
}

// "Номер" and "Дата" print one under the other, each on its own line to
// fill by hand that starts after the caption.
TEST_F(EstimateCertificate, NumberAndDateHaveTheirOwnLines)
{
    const auto document = layOutR_ikoshtZmPr2(folder.dm());
    ASSERT_TRUE(document);
    const QString pdf = folder.file(u"certificate.pdf"_s);
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
    const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    std::map<QString, QRectF> captions;
    // If a caption occurs twice on the page, the map keeps the first box. The size check below
    // makes sure that both captions were found before they are looked up.
    for (const testsupport::PdfWord &word : pages.front().words) {
        if (word.text == u8("Номер") || word.text == u8("Дата"))
            captions.emplace(word.text, word.box);
    }
    ASSERT_EQ(captions.size(), 2u);
    const QRectF number = captions.at(u8("Номер"));
    const QRectF date = captions.at(u8("Дата"));
    // Vertical positions grow downwards, so the top of the date may not be less than the bottom of
    // the number.
    EXPECT_GE(date.top(), number.bottom()) << "the date under the number, never over it";
    for (const QRectF &caption : {number, date}) {
        const std::vector<report::Rule> &rules = document->pages.front().rules;
        // Counts horizontal rules that start to the right of the caption, at a height between its
        // middle and 2.5 below its bottom. The narrow band keeps the other caption's rule out of
        // the count. Boxes read from the PDF are compared directly with rules of the layout, so
        // both must use the same units and origin.
        const auto fillIn = std::count_if(rules.begin(), rules.end(), [&caption](const report::Rule &rule) {
            return rule.line.dy() == 0 && rule.line.x1() > caption.right() && rule.line.y1() > caption.center().y()
                && rule.line.y1() < caption.bottom() + 2.5;
        });
        EXPECT_EQ(fillIn, 1) << "one line to fill by hand beside each caption";
    }
}

} // namespace
