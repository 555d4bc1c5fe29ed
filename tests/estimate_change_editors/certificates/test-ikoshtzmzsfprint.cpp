#include "estimate_change_editors/certificates/certificatefolder.h"
#include "estimate_change_editors/certificates/ikoshtzmzsfprint.h"
#include "estimate_change_editors/changeeditorwindows.h"

#include "common/tdm.h"
#include "support/laidouttexts.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Qt::StringLiterals;
using certificatetests::CertificateFolder;
using certificatetests::certificateLine;
using certificatetests::Fields;
using estimate_change_editors::layOutR_ikoshtZMzsfPr2;
using testsupport::textOf;
using testsupport::u8;

const QStringList kSummaryCells = {u"dName"_s,  u"dCode"_s,  u"dSUTVSGR"_s, u"dSUTVSR"_s, u"dS101R"_s,
                                   u"dS102R"_s, u"dS103R"_s, u"dS104R"_s,   u"dSUTVDR"_s, u"dS201R"_s,
                                   u"dS202R"_s, u"dS203R"_s, u"dS205R"_s,   u"dSUTVIR"_s};

// The twelve amounts of a line, each its own and each rounding up to the
// hryvnia: 1.51, 2.52, ... 12.62 left to right.
Fields everyAmount()
{
    const char *const fields[] = {"SUTVSGR", "SUTVSR", "S101R", "S102R", "S103R", "S104R",
                                  "SUTVDR",  "S201R",  "S202R", "S203R", "S205R", "SUTVIR"};
    Fields amounts;
    for (int i = 0; i < 12; ++i)
        amounts[QLatin1String(fields[i])] = QStringLiteral("%1.%2").arg(i + 1).arg(51 + i);
    return amounts;
}

// Which lines print and what their code cells and subgroup cells show: the
// two- and four-digit codes but the captions, "x" for the heads of the
// revenues, receipts and expenditure, the filler line 16 with its "x" under
// each code of the fees and other own revenues; the amounts rounded to the
// hryvnia and written with their groups.
TEST(SpecialFundSummary, WhichLinesPrintAndTheirCells)
{
    CertificateFolder folder;
    const Fields one = {{"SUTVSGR", "1234.56"}, {"SUTVSR", "0.49"}, {"S101R", "-0.5"}, {"SUTVIR", "7"}};
    Fields removed = certificateLine(u"2210"_s, u8("Вилучений рядок"), one);
    removed[u"KVKR"_s] = u"0"_s;
    folder.addCertificate({
        certificateLine(u"10"_s, u8("НАДХОДЖЕННЯ - усього"), one),
        certificateLine(u"11"_s, u8("Надходження від плати за послуги"), one),
        certificateLine(u"12"_s, u8("Надходження із загального фонду")),
        certificateLine(u"13"_s, u8("Фінансування"), one),
        certificateLine(u"14"_s, u8("Не друкується")),
        certificateLine(u"16"_s, u8("Залишок"), one),
        certificateLine(u"17"_s, u8("Не друкується")),
        certificateLine(u"18"_s, u8("ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ - усього"), one),
        certificateLine(u"19"_s, u8("Не друкується")),
        certificateLine(u"20"_s, u8("Не друкується")),
        certificateLine(u"21"_s, u8("Не друкується")),
        certificateLine(u"221"_s, u8("Тризначний код")),
        certificateLine(u"25010100"_s, u8("Восьмизначний код")),
        removed,
        certificateLine(u"2210"_s, u8("Предмети, матерiали"), one),
    });
    const auto document = layOutR_ikoshtZMzsfPr2(folder.dm());
    ASSERT_TRUE(document);
    const QString amounts = u8("1 235 | 0 | -1 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 7");
    EXPECT_EQ(certificatetests::detailLines(*document, kSummaryCells),
              (QStringList{u8("НАДХОДЖЕННЯ - усього | x | ") + amounts,
                           u8("Надходження від плати за послуги | x | ") + amounts,
                           u8("Фінансування | 13 | ") + amounts,
                           u8("Залишок |  | 1 235 | 0 | x | x | x | x | 0 | x | x | x | x | 7"),
                           u8("ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ - усього | x | ") + amounts,
                           u8("Предмети, матеріали | 2210 | ") + amounts}));
}

// The name of each line takes the style and alignment of its code, and no
// style passes on to the next line.
TEST(SpecialFundSummary, NameStyleByCode)
{
    struct Case {
        const char *code;
        bool bold;
        bool italic;
        report::HAlign align;
    } cases[] = {
        {"10", true, false, report::HAlign::Center},   {"16", true, false, report::HAlign::Center},
        {"18", true, false, report::HAlign::Center},   {"2000", true, false, report::HAlign::Center},
        {"2100", true, false, report::HAlign::Center}, {"2400", true, true, report::HAlign::Left},
        {"2800", true, true, report::HAlign::Left},    {"2110", true, false, report::HAlign::Left},
        {"4210", true, false, report::HAlign::Left},   {"2113", false, true, report::HAlign::Left},
        {"2276", false, true, report::HAlign::Left},   {"4113", false, true, report::HAlign::Left},
        {"2210", false, false, report::HAlign::Left},  {"13", false, false, report::HAlign::Left},
    };
    CertificateFolder folder;
    std::vector<Fields> lines;
    for (const Case &c : cases)
        lines.push_back(certificateLine(QLatin1String(c.code), u"name"_s + QLatin1String(c.code)));
    folder.addCertificate(lines);
    const auto document = layOutR_ikoshtZMzsfPr2(folder.dm());
    ASSERT_TRUE(document);
    std::map<QString, report::TextRun> names;
    for (const report::Page &page : document->pages) {
        for (const report::TextRun &run : page.texts) {
            if (run.band == u"detail" && run.element == u"dName")
                names[run.text] = run;
        }
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const auto found = names.find(u"name"_s + QLatin1String(c.code));
        ASSERT_NE(found, names.end());
        EXPECT_EQ(found->second.font.bold, c.bold);
        EXPECT_EQ(found->second.font.italic, c.italic);
        EXPECT_EQ(found->second.align, c.align);
    }
}

// Kopecks print in every amount column, 25020500 and the other receipts
// among them; hryvnias round half away from zero.
TEST(SpecialFundSummary, AmountsBySumK)
{
    struct Case {
        const char *sumK;
        const char *amounts;
    } cases[] = {
        {"коп.", "1.51 | 2.52 | 3.53 | 4.54 | 5.55 | 6.56 | 7.57 | 8.58 | 9.59 | 10.60 | 11.61 | 12.62"},
        {"грн.", "2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 | 13"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sumK);
        CertificateFolder folder;
        folder.dm().settings.SumK = u8(c.sumK);
        folder.addCertificate({certificateLine(u"2210"_s, u8("Предмети"), everyAmount())});
        const auto document = layOutR_ikoshtZMzsfPr2(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(certificatetests::detailLines(*document, kSummaryCells),
                  QStringList{u8("Предмети | 2210 | ") + QString::fromUtf8(c.amounts)});
    }
}

// The heading: the title with the working year, the recipient of the line's
// department, the department's name, and the programme line of the
// classifier with its name among the current budget's codes; the other
// line keeps its caption only.
TEST(SpecialFundSummary, HeadingOfTheClassifiers)
{
    struct Case {
        const char *classifier;
        const char *kpk;
        const char *kfk;
        const char *kvk;
        const char *department;
        const char *state;
        const char *stateName;
        const char *local;
        const char *localName;
    } cases[] = {
        {"ДБ", "3501010", "0", "350", "Міністерство освіти", "3501010", "Керівництво і управління", "", ""},
        {"ТКВМБ", "0", "150", "35", "Управління", "", "", "000150", "Органи місцевого самоврядування"},
        {"ПКВМБ", "200160", "0", "35", "Управління", "", "", "0160", "Керівництво в галузі"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier);
        CertificateFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        folder.dm().qrSelKVK_MB.close();
        Fields line = certificateLine(u"2210"_s, u8("Предмети"));
        line[u"KPKR"_s] = QLatin1String(c.kpk);
        line[u"KFKR"_s] = QLatin1String(c.kfk);
        line[u"KVKR"_s] = QLatin1String(c.kvk);
        folder.addCertificate({line});
        const auto document = layOutR_ikoshtZMzsfPr2(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"heading"_s),
                  u8("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ КОШТОРИСУ на 2026 рік"));
        const QString recipient = QLatin1String(c.kvk) == u"350" ? u8("Луцька школа") : u8("Інша школа");
        EXPECT_EQ(textOf(*document, u"title"_s, u"kpolName"_s), recipient);
        EXPECT_EQ(textOf(*document, u"title"_s, u"kvk"_s), QLatin1String(c.kvk));
        EXPECT_EQ(textOf(*document, u"title"_s, u"mainUnit"_s).trimmed().toStdString(), c.department);
        EXPECT_EQ(textOf(*document, u"title"_s, u"kvkCaption"_s),
                  u8("код та назва відомчої класифікації видатків та кредитування"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"programme"_s).toStdString(), c.state);
        EXPECT_EQ(textOf(*document, u"title"_s, u"programmeName"_s).toStdString(), c.stateName);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localProgramme"_s).toStdString(), c.local);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localName"_s).toStdString(), c.localName);
    }
}

// The register's slot shows the summary; a certificate of no printable line
// says that there are no data, one that cannot be read gives the form's
// failure, and neither previews.
TEST(SpecialFundSummary, ShowPreviewsOrSays)
{
    const auto show = estimate_change_editors::changeRegisterWindows().ShowR_ikoshtZMzsfPr2;
    ASSERT_TRUE(show);
    CertificateFolder folder;
    folder.addCertificate({certificateLine(u"2210"_s, u8("Предмети"))});
    estimate_change_editors::ShowR_ikoshtZMzsfPr2(folder.dm());
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_TRUE(folder.messages.shown.isEmpty());

    CertificateFolder captions;
    captions.addCertificate({certificateLine(u"12"_s, u8("Не друкується"))});
    estimate_change_editors::ShowR_ikoshtZMzsfPr2(captions.dm());
    CertificateFolder none;
    estimate_change_editors::ShowR_ikoshtZMzsfPr2(none.dm());
    EXPECT_TRUE(captions.previews.empty());
    EXPECT_TRUE(none.previews.empty());
    EXPECT_EQ(captions.messages.shown, QStringList{u8("message: Дані відсутні")});
    EXPECT_EQ(none.messages.shown,
              QStringList{u8("error: Неможливо загрузити файл\r помилкова структура або невірні дані!")});
}

} // namespace
