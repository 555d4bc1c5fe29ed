/*
 * Checks the printed special fund plan certificate in two ways. Three tests call
 * layOutR_iplanZmPr2S and read the laid-out document back: its detail cells, its title texts, and
 * the sizes and family of its fonts. The last test calls ShowR_iplanZmPr2S and looks at what the
 * user would get, a recorded preview or a message. Input comes from a CertificateFolder, whose
 * settings and certificate lines are put in place before the print call. Both loops build a new
 * folder per case, so no setting or line carries over to the next one.
 */
#include "estimate_change_editors/certificates/certificatefolder.h"
#include "estimate_change_editors/certificates/iplanzmsprint.h"

#include "common/tdm.h"
#include "support/laidouttexts.h"
#include "support/texts.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using certificatetests::CertificateFolder;
using certificatetests::specialFundLine;
using estimate_change_editors::layOutR_iplanZmPr2S;
using testsupport::textOf;
using testsupport::u8;

// The cells joined with " | " into one expected string per row, in this order: code, name, first
// month, twelfth month, year. The ten months between are not compared here.
const QStringList kPlanCells = {u"dKODR"_s, u"dNKODR"_s, u"dSUTVF1R"_s, u"dSUTVF12R"_s, u"dSUTVFR"_s};

// The heading rows print their names without a code, the lines of no
// department not at all; each amount goes through the cell's mask.
TEST(SpecialFundPlanCertificate, RowsCodesAndAmounts)
{
    struct Case {
        const char *sumK;
        // One string per printed row, in the order the lines were added. With "грн." 1234.5 gives
        // "1 235" and -0.5 gives "-1", halves going away from zero; with "коп." the same amounts
        // keep two decimals.
        QStringList expected;
    } cases[] = {
        {"грн.",
         {u8(" | ІНШІ НАДХОДЖЕННЯ - усього | 1 235 | 0 | 1 235"), u8(" | у тому числі: | 0 | 0 | 0"),
          u8(" | Доходи | -1 | 0 | -1"), u8("25010100 | Плата за послуги | -1 | 0 | -1"),
          u8(" | ВИДАТКИ - усього | 1 235 | 0 | 1 235"), u8("2210 | Предмети | 1 235 | 0 | 1 235")}},
        {"коп.",
         {u8(" | ІНШІ НАДХОДЖЕННЯ - усього | 1 234.50 | 0.00 | 1 234.50"), u8(" | у тому числі: | 0.00 | 0.00 | 0.00"),
          u8(" | Доходи | -0.50 | 0.00 | -0.50"), u8("25010100 | Плата за послуги | -0.50 | 0.00 | -0.50"),
          u8(" | ВИДАТКИ - усього | 1 234.50 | 0.00 | 1 234.50"), u8("2210 | Предмети | 1 234.50 | 0.00 | 1 234.50")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sumK);
        CertificateFolder folder;
        folder.dm().settings.SumK = u8(c.sumK);
        // Only the first month and the year are set, so the twelfth month shows that an amount
        // left out prints as 0 or 0.00.
        const certificatetests::Fields income = {{"SUTVFR", "-0.5"}, {"SUTVF1R", "-0.5"}};
        const certificatetests::Fields total = {{"SUTVFR", "1234.5"}, {"SUTVF1R", "1234.5"}};
        // The two lines to be dropped carry the large amounts and stand between printed ones, so a
        // row let through would show in the comparison. One has the department "0", the other an
        // empty value, and both count as no department.
        certificatetests::Fields removed = specialFundLine(u"2240"_s, u8("Вилучений"), total);
        removed[u"KVKR"_s] = u"0"_s;
        certificatetests::Fields blank = specialFundLine(u"2250"_s, u8("Без відомства"), total);
        blank[u"KVKR"_s] = QString();
        // Codes 14, 18 and 10 are the heading rows whose code cell stays empty. Code 14 comes
        // twice with different names and both rows print, so lines are not merged by code. The
        // Latin "I" in the first name is expected as the Cyrillic letter.
        folder.addSpecialFundCertificate({
            specialFundLine(u"14"_s, u8("IНШI НАДХОДЖЕННЯ - усього"), total),
            specialFundLine(u"18"_s, u8("у тому числі:")),
            specialFundLine(u"14"_s, u8("Доходи"), income),
            removed,
            specialFundLine(u"25010100"_s, u8("Плата за послуги"), income),
            blank,
            specialFundLine(u"10"_s, u8("ВИДАТКИ - усього"), total),
            specialFundLine(u"2210"_s, u8("Предмети"), total),
        });
        const auto document = layOutR_iplanZmPr2S(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(certificatetests::detailLines(*document, kPlanCells), c.expected);
    }
}

// The heading of each classifier: the department's code and name (not
// trimmed; NameR without the departmental list), the programme lines (a
// code of 0 empty), the basis named in every mode that has a default.
TEST(SpecialFundPlanCertificate, HeadingOfTheClassifiers)
{
    struct Case {
        const char *classifier;
        const char *kpk;
        const char *kfk;
        // Code and name joined by "|", with the blanks around the name kept, since the form does
        // not trim it.
        const char *department;
        const char *state;
        const char *stateName;
        // The local code depends on the classifier: "150" from KFKR is padded to "000150", while
        // "200160" from KPKR leaves its last four digits, "0160".
        const char *local;
        const char *localName;
    } cases[] = {
        {"ДБ", "3501010", "0", "350| Міністерство освіти ", "3501010", "Керівництво і управління", "", ""},
        {"ДБ", "0", "0", "350| Міністерство освіти ", "", "", "", ""},
        {"ТКВМБ", "0", "150", "350| Управління ", "", "", "000150", "Органи місцевого самоврядування"},
        {"ТКВМБ", "0", "0", "350| Управління ", "", "", "", ""},
        {"ПКВМБ", "200160", "0", "350| Управління ", "", "", "0160", "Керівництво в галузі"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier + std::string(" ") + c.kpk + " " + c.kfk);
        CertificateFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        // With this list closed the department name for the local classifiers has to come from
        // NameR, here "Управління"; the "ДБ" cases still expect the ministry.
        folder.dm().qrSelKVK_MB.close();
        folder.dm().EditMode = 11;
        folder.dm().BasisText = u8("Лист управління");
        certificatetests::Fields line = specialFundLine(u"2210"_s, u8("Предмети"));
        line[u"KPKR"_s] = QLatin1String(c.kpk);
        line[u"KFKR"_s] = QLatin1String(c.kfk);
        folder.addSpecialFundCertificate({line});
        const auto document = layOutR_iplanZmPr2S(folder.dm());
        ASSERT_TRUE(document);
        // The year differs from the 2025 of the basis date below, so the two cannot be taken from
        // the same value.
        EXPECT_EQ(textOf(*document, u"title"_s, u"year"_s), u8("на 2026 рік"));
        EXPECT_EQ(textOf(*document, u"title"_s, u"unit"_s), u8("02125000 Луцька школа"));
        EXPECT_EQ((textOf(*document, u"title"_s, u"departmentCode"_s) + u'|'
                   + textOf(*document, u"title"_s, u"departmentName"_s))
                      .toStdString(),
                  c.department);
        EXPECT_EQ(textOf(*document, u"title"_s, u"stateProgrammeCode"_s).toStdString(), c.state);
        EXPECT_EQ(textOf(*document, u"title"_s, u"stateProgrammeName"_s).toStdString(), c.stateName);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localProgrammeCode"_s).toStdString(), c.local);
        EXPECT_EQ(textOf(*document, u"title"_s, u"localProgrammeName"_s).toStdString(), c.localName);
        EXPECT_EQ(textOf(*document, u"title"_s, u"basis"_s), u8("Лист управління № 12 від 05 березня 2025р."));
    }
}

// A long month in the first row shrinks every month column of every row, a
// long year in a later row keeps the year's size; no text is cut.
TEST(SpecialFundPlanCertificate, FitRuleOnTheForm)
{
    CertificateFolder folder;
    // "12345678901.12" has 14 characters, enough to shrink a column. It stands in a month of the
    // first row and in the year of the second, so the months go to 6 points while the year stays
    // at 7.
    folder.addSpecialFundCertificate({
        specialFundLine(u"10"_s, u8("ВИДАТКИ - усього"), {{"SUTVF3R", "12345678901.12"}, {"SUTVFR", "5"}}),
        specialFundLine(u"2210"_s, u8("Предмети"), {{"SUTVF1R", "7"}, {"SUTVFR", "12345678901.12"}}),
    });
    const auto document = layOutR_iplanZmPr2S(folder.dm());
    ASSERT_TRUE(document);
    QStringList months;
    QStringList years;
    for (const report::TextRun &run : document->pages.front().texts) {
        if (run.band != u"detail" || !run.element.startsWith(u"dSUTVF"))
            continue;
        // The prefix matches months and year alike; only the year has no month number before the
        // final R.
        const bool year = run.element == u"dSUTVFR";
        EXPECT_EQ(run.font.pointSize, year ? 7 : 6) << run.element.toStdString();
        EXPECT_EQ(run.font.family, u"Liberation Sans Narrow"_s);
        (year ? years : months) << run.text;
    }
    // Two rows of twelve months, all found on the first page.
    EXPECT_EQ(months.size(), 24);
    EXPECT_TRUE(months.contains(u8("12 345 678 901")));
    EXPECT_EQ(years, (QStringList{u"5"_s, u8("12 345 678 901")}));
}

// No printable line says so for the programme; a table that cannot be read
// gives the form's failure; the dictionary of economic codes is copied from
// NDI on every print, a failed copy passed over.
TEST(SpecialFundPlanCertificate, ShowPreviewsOrSays)
{
    CertificateFolder folder;
    folder.addSpecialFundCertificate({specialFundLine(u"2210"_s, u8("Предмети"))});
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString copy = folder.file(u"KLstt.dbf"_s);
    const QString ndi = folder.file(u"NDI/KLstt.dbf"_s);
    // The assertion leaves only this lambda, not the test. The file closes when the lambda
    // returns, so the content is on disk before the next print.
    const auto writeCopy = [&copy](const QByteArray &content) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    writeCopy("stale");
    estimate_change_editors::ShowR_iplanZmPr2S(folder.dm(), 3501010, 0);
    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_EQ(bytes(copy), bytes(ndi));

    // With the NDI source removed the copy must fail, yet the earlier content stays and the second
    // preview still appears.
    writeCopy("kept");
    ASSERT_TRUE(QFile::remove(ndi));
    estimate_change_editors::ShowR_iplanZmPr2S(folder.dm(), 3501010, 0);
    EXPECT_EQ(folder.previews.size(), 2u);
    EXPECT_EQ(bytes(copy), QByteArray("kept"));
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();

    CertificateFolder removed;
    certificatetests::Fields line = specialFundLine(u"2210"_s, u8("Предмети"));
    line[u"KVKR"_s] = u"0"_s;
    removed.addSpecialFundCertificate({line});
    // The codes in the expected message, 0 and 150, are the arguments given here.
    estimate_change_editors::ShowR_iplanZmPr2S(removed.dm(), 0, 150);
    // No certificate is added, so the print fails on reading rather than finding no rows, and the
    // message differs.
    CertificateFolder none;
    estimate_change_editors::ShowR_iplanZmPr2S(none.dm(), 0, 150);
    EXPECT_TRUE(removed.previews.empty());
    EXPECT_TRUE(none.previews.empty());
    EXPECT_EQ(removed.messages.shown, QStringList{u8("message: По КПК: 0; КФК: 150 інформація відсутня !")});
    EXPECT_EQ(none.messages.shown,
              QStringList{u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!")});
}

} // namespace
