#include "estimate_change_editors/certificates/certificatefolder.h"
#include "estimate_change_editors/certificates/iplanzmprint.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "common/worksteps.h"
#include "platform/dbf/languagebyte.h"
#include "support/laidouttexts.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QFile>

#include <set>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using certificatetests::CertificateFolder;
using certificatetests::Fields;
using estimate_change_editors::layOutR_iplanZmPr2;
using testsupport::textOf;
using testsupport::u8;

const QStringList kGeneralFundCells = {u"dKEKVR"_s,  u"dNkekvr"_s,  u"dSUTV1R"_s,
                                       u"dSUTV2R"_s, u"dSUTV12R"_s, u"dSUTVRR"_s};
const QStringList kGeneralFundTotals = {u"tName"_s, u"tSUTV1R"_s, u"tSUTV2R"_s, u"tSUTV12R"_s, u"tSUTVRR"_s};

// The certificate folder with the program folder's economic codes and the
// general-fund plan certificate of the lines in "ZminmTmp.dbf".
class GeneralFundFolder : public CertificateFolder {
public:
    explicit GeneralFundFolder(const std::vector<Fields> &lines)
    {
        builder().addTable(u"klstt.dbf"_s, fixtures::KlsttFieldList(),
                           {{u"2210"_s, u"Предмети"_s, u8("Предмети, матерiали")},
                            {u"5000"_s, u"Iншi"_s, u8("Iншi видатки")}},
                           dbf::kLanguageByte866);
        const dbf::FieldList layout = fixtures::ChangePlanRegisterFieldList();
        std::vector<fixtures::Row> rows;
        for (const Fields &values : lines) {
            fixtures::Row row;
            for (const dbf::FieldDef &field : layout.fields) {
                const auto found = values.find(field.name);
                row.push_back(found == values.end() ? QString() : found->second);
            }
            rows.push_back(row);
        }
        builder().addTable(workTable(u"ZminmTmp.dbf"_s), layout, rows, dbf::kLanguageByte866);
        dm().EditMode = 1;
        dm().BasisText = u8("Згідно довідки Мінфіну");
    }

    std::optional<report::LaidOutDocument> layOut() { return layOutR_iplanZmPr2(dm(), gauge); }
};

// A line of the certificate of KVK 350, recipient 350021, programme 3501010,
// numbered "12" of 05.03.2025: the economic code and the amounts named.
Fields generalFundLine(const QString &kekv, const Fields &amounts = {})
{
    Fields row = {{"BUDGETR", "9900000000"},
                  {"SRKR", "2"},
                  {"NR", "3"},
                  {"NOM", "12"},
                  {"DAT", "20250305"},
                  {"KVKR", "350"},
                  {"KPOLR", "350021"},
                  {"UTRVR", "26"},
                  {"VTRVR", "1"},
                  {"KPKR", "3501010"},
                  {"KFKR", "0"},
                  {"KEKVR", kekv},
                  {"SKR", "11"}};
    for (const auto &[field, value] : amounts)
        row[field] = value;
    return row;
}

// The point sizes the months and the year print in, detail and total
// alike, "<months>/<year>"; "mixed" when the cells of a column differ.
QString columnSizes(const report::LaidOutDocument &document)
{
    std::set<double> months;
    std::set<double> years;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            if (!run.element.startsWith(u"dSUTV") && !run.element.startsWith(u"tSUTV"))
                continue;
            (run.element.endsWith(u"SUTVRR") ? years : months).insert(run.font.pointSize);
        }
    }
    const auto size = [](const std::set<double> &sizes) {
        return sizes.size() == 1 ? QString::number(*sizes.begin()) : u"mixed"_s;
    };
    return size(months) + u'/' + size(years);
}

// The fit rule at 14 characters of plain text and one below, on a month and
// on the year; rows after the one that shrank the months are not read.
TEST(GeneralFundPlanCertificate, FitRuleOfTheAmountColumns)
{
    struct Case {
        const char *name;
        std::vector<Fields> amounts; // a line each
        const char *expected;
    } cases[] = {
        {"13 characters", {{{"SUTV1R", "1234567890.12"}, {"SUTVRR", "1234567890.12"}}}, "7/7"},
        {"a month of 14", {{}, {{"SUTV5R", "-1234567890.12"}, {"SUTVRR", "5"}}}, "6/7"},
        {"a year of 14", {{{"SUTVRR", "12345678901.12"}}}, "7/6"},
        {"a long year after the months shrank",
         {{}, {}, {{"SUTV12R", "12345678901.12"}}, {}, {{"SUTVRR", "12345678901.12"}}},
         "6/7"},
        {"a long year before the months shrank",
         {{{"SUTVRR", "12345678901.12"}}, {{"SUTV2R", "12345678901.12"}}},
         "6/6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Fields> lines;
        for (const Fields &amounts : c.amounts)
            lines.push_back(generalFundLine(u"2210"_s, amounts));
        GeneralFundFolder folder(lines);
        const auto document = folder.layOut();
        ASSERT_TRUE(document);
        EXPECT_EQ(columnSizes(*document).toStdString(), c.expected);
    }
}

// "УСЬОГО" sums the printed lines, the lines of no department left out;
// the technical code prints with its blank and asterisk, the names from the
// program folder's dictionary with their letters fixed; an amount with
// kopecks rounds up to the hryvnia unless kopecks are kept.
TEST(GeneralFundPlanCertificate, LinesAndTheirTotal)
{
    struct Case {
        const char *sumK;
        QStringList lines;
        QStringList total;
    } cases[] = {
        {"грн.",
         {u8("2210 | Предмети, матеріали | 1 501 | 0 | -1 | 1 500"),
          u8(" 5000* | Інші видатки | 1 000 | -3 | 0 | 997")},
         {u8("УСЬОГО | 2 501 | -3 | -1 | 2 497")}},
        {"коп.",
         {u8("2210 | Предмети, матеріали | 1 500.50 | 0.00 | -0.50 | 1 500.00"),
          u8(" 5000* | Інші видатки | 1 000.00 | -3.00 | 0.00 | 997.00")},
         {u8("УСЬОГО | 2 500.50 | -3.00 | -0.50 | 2 497.00")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sumK);
        Fields removed = generalFundLine(u"2210"_s, {{"SUTV1R", "7"}, {"SUTVRR", "7"}});
        removed[u"KVKR"_s] = u"0"_s;
        Fields blank = removed;
        blank[u"KVKR"_s] = QString();
        GeneralFundFolder folder(
            {generalFundLine(u"2210"_s, {{"SUTV1R", "1500.5"}, {"SUTV12R", "-0.5"}, {"SUTVRR", "1500"}}), removed,
             blank, generalFundLine(u"5000"_s, {{"SUTV1R", "1000"}, {"SUTV2R", "-3"}, {"SUTVRR", "997"}})});
        folder.dm().settings.SumK = u8(c.sumK);
        const auto document = folder.layOut();
        ASSERT_TRUE(document);
        EXPECT_EQ(certificatetests::detailLines(*document, kGeneralFundCells), c.lines);
        EXPECT_EQ(testsupport::bandLines(*document, u"total"_s, kGeneralFundTotals), c.total);
    }
}

// The heading of each classifier: the department, the programme lines (a
// code of 0 empty), the kind of budget; the basis named in the registers'
// modes, the form's blank line in any other.
TEST(GeneralFundPlanCertificate, HeadingOfTheClassifiers)
{
    struct Case {
        const char *classifier;
        const char *kpk;
        const char *kfk;
        int mode;
        const char *kind;
        const char *state;
        const char *stateName;
        const char *local;
        const char *localName;
        const char *basis;
    } cases[] = {
        {"ДБ", "3501010", "0", 1, "державний бюджет", "3501010", "Керівництво і управління", "", "",
         "Згідно довідки Мінфіну № 12 від 05 березня 2025р."},
        {"ДБ", "0", "0", 11, "державний бюджет", "", "", "", "", "Згідно довідки Мінфіну № 12 від 05 березня 2025р."},
        {"ТКВМБ", "0", "150", 1, "місцевий", "", "", "000150", "Органи місцевого самоврядування",
         "Згідно довідки Мінфіну № 12 від 05 березня 2025р."},
        {"ТКВМБ", "0", "0", 1, "місцевий", "", "", "", "", "Згідно довідки Мінфіну № 12 від 05 березня 2025р."},
        {"ПКВМБ", "200160", "0", 0, "місцевий", "", "", "0160", "Керівництво в галузі",
         "довідка № _____ від ________________"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier + std::string(" ") + c.kpk + " " + c.kfk);
        Fields line = generalFundLine(u"2210"_s);
        line[u"KPKR"_s] = QLatin1String(c.kpk);
        line[u"KFKR"_s] = QLatin1String(c.kfk);
        GeneralFundFolder folder({line});
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        folder.dm().EditMode = c.mode;
        const auto document = folder.layOut();
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"budgetKind"_s).toStdString(), c.kind);
        EXPECT_EQ(textOf(*document, u"title"_s, u"unit"_s), u8("02125000 Луцька школа"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"departmentCode"_s), u"350"_s);
        EXPECT_EQ(textOf(*document, u"title"_s, u"stateProgrammeCode"_s).toStdString(), c.state);
        EXPECT_EQ(textOf(*document, u"title"_s, u"stateProgrammeName"_s).toStdString(), c.stateName);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localProgrammeCode"_s).toStdString(), c.local);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localProgrammeName"_s).toStdString(), c.localName);
        EXPECT_EQ(textOf(*document, u"title"_s, u"basis"_s).toStdString(), c.basis);
    }
}

// The show procedure adds its line and hides the progress window before
// the preview; lines all without a department say so for the programme; a
// missing dictionary or work table gives the form's failure.
TEST(GeneralFundPlanCertificate, ShowPreviewsOrSays)
{
    GeneralFundFolder folder({generalFundLine(u"2210"_s)});
    estimate_change_editors::ShowR_iplanZmPr2(folder.dm(), folder.gauge, 3501010, 0);
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_EQ(folder.gauge.calls,
              (QStringList{u8("AddGaugeLine: Формування даних для довідки про зміни індивідуального плану асигнувань "
                              "загального фонду бюджету ..."),
                           u"HideGauge"_s}));

    Fields removed = generalFundLine(u"2210"_s);
    removed[u"KVKR"_s] = u"0"_s;
    GeneralFundFolder none({removed});
    estimate_change_editors::ShowR_iplanZmPr2(none.dm(), none.gauge, 0, 150);
    EXPECT_TRUE(none.previews.empty());
    EXPECT_EQ(none.messages.shown, QStringList{u8("message: По КПК: 0; КФК: 150 інформація відсутня !")});

    const QString failure = u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!");
    for (const QString &missing : {u"klstt.dbf"_s, u"fpo.dbf"_s, u"ZminmTmp.dbf"_s}) {
        SCOPED_TRACE(missing.toStdString());
        GeneralFundFolder broken({generalFundLine(u"2210"_s)});
        ASSERT_TRUE(QFile::remove(common::isJobFile(missing) ? broken.dm().workPath(missing) : broken.file(missing)));
        estimate_change_editors::ShowR_iplanZmPr2(broken.dm(), broken.gauge, 3501010, 0);
        EXPECT_TRUE(broken.previews.empty());
        EXPECT_EQ(broken.messages.shown, QStringList{failure});
    }
}

// The certificate as a PDF reads back in order, word for word.
TEST(GeneralFundPlanCertificate, PdfReadsBack)
{
    GeneralFundFolder folder(
        {generalFundLine(u"2210"_s, {{"SUTV1R", "-1200.5"}, {"SUTV3R", "12345678.25"}, {"SUTVRR", "12344477.75"}}),
         generalFundLine(u"5000"_s, {{"SUTV1R", "300"}, {"SUTVRR", "300"}})});
    const auto document = folder.layOut();
    ASSERT_TRUE(document);
    testsupport::TempFolder media;
    const QString pdf = media.file(u"certificate.pdf"_s);
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
    testsupport::expectLinesInOrder(testsupport::pdfText(pdf),
                                    {u8("ДОВІДКА"), u8("Підстава Згідно довідки Мінфіну № 12 від 05 березня 2025р."),
                                     u8("2210 Предмети, матеріали -1 201 0 12 345 678 0 0 0 0 0 0 0 0 0 12 344 478"),
                                     u8("5000* Інші видатки 300 0 0 0 0 0 0 0 0 0 0 0 300"),
                                     u8("УСЬОГО -901 0 12 345 678 0 0 0 0 0 0 0 0 0 12 344 778")});
}

} // namespace
