/*
 * Checks the PDF writer by reading its output back with Poppler tools and comparing it with the
 * laid-out pages still held in memory. The fixture lays out the sample pages and writes them to
 * one temporary file, and its tests then only read that document and path, so their order does not
 * matter. They cover page sizes and title, embedded fonts, reading order and the position of the
 * words. A separate test, which needs no fixture, expects writing to fail with a given message and
 * leave an existing file as it was.
 */
#include "platform/core/error.h"
#include "platform/report/render.h"
#include "platform/report/textmeasure.h"
#include "support/poppler.h"
#include "support/printers.h"
#include "support/samplepages.h"
#include "support/tempfolder.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// A PDF of the sample pages, written once for the tests that read it.
class SamplePdf : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, which is why the shared state
    // is static. The folder and the layout must exist before the write that uses both.
    static void SetUpTestSuite()
    {
        folder = new TempFolder;
        document = new report::LaidOutDocument(testsupport::samplePages());
        path = folder->file(QStringLiteral("Залишки.pdf"));
        report::writePdf(*document, path);
    }
    static void TearDownTestSuite()
    {
        delete document;
        delete folder;
    }

    static TempFolder *folder;
    static report::LaidOutDocument *document;
    static QString path;
};

TempFolder *SamplePdf::folder = nullptr;
report::LaidOutDocument *SamplePdf::document = nullptr;
QString SamplePdf::path;

// UTF-8 bytes, so that a failed comparison is reported through std::string.
std::string text(const QString &value)
{
    return value.toStdString();
}

} // namespace

TEST_F(SamplePdf, HasTheTitleAndOneA4PagePerPageInItsOrientation)
{
    const QString info =
        testsupport::runPoppler(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("9"), path});
    // Returns the value after "name:" on a line of its own. A field that is absent gives an empty
    // string, so the comparison below fails on it.
    const auto field = [&](const QString &name) {
        const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(name)),
                                      QRegularExpression::MultilineOption);
        return line.match(info).captured(1).trimmed();
    };
    EXPECT_EQ(text(field(QStringLiteral("Pages"))), "2");
    EXPECT_EQ(text(field(QStringLiteral("Title"))), "Залишки зобов'язань за КЕКВ");
    // The padding before the page number is part of the label pdfinfo prints and has to match
    // exactly. Page 1 is portrait, page 2 landscape.
    EXPECT_EQ(text(field(QStringLiteral("Page    1 size"))), "595 x 842 pts (A4)");
    EXPECT_EQ(text(field(QStringLiteral("Page    2 size"))), "842 x 595 pts (A4)");
}

TEST_F(SamplePdf, EmbedsTheLiberationFacesAndNoOther)
{
    std::set<QString> names;
    for (const testsupport::PdfFont &font : testsupport::pdfFonts(path)) {
        SCOPED_TRACE(text(font.name));
        EXPECT_TRUE(font.embedded);
        // A set, so a face listed more than once counts once, while embedding is checked for each
        // entry.
        names.insert(font.name);
    }
    const std::set<QString> expected{QStringLiteral("LiberationSans-Italic"),
                                     QStringLiteral("LiberationSansNarrow"),
                                     QStringLiteral("LiberationSansNarrow-Bold"),
                                     QStringLiteral("LiberationSerif"),
                                     QStringLiteral("LiberationSerif-Bold"),
                                     QStringLiteral("LiberationSans")};
    EXPECT_EQ(names, expected);
}

TEST_F(SamplePdf, ReadsBackLineByLineInTheOrderOfThePage)
{
    // Row by row from the top, each row from the left: what a reader of the
    // printed page reads, the long name in full over its lines.
    std::vector<const report::TextRun *> runs;
    QString pages;
    for (size_t p = 0; p < document->pages.size(); ++p) {
        std::vector<const report::TextRun *> page;
        for (const report::TextRun &run : document->pages[p].texts)
            page.push_back(&run);
        // Tops are compared in tenths of a millimetre, so tiny differences do not split a row:
        // 20.01 and 20.04 both give 200 and are then ordered by their left edge.
        std::stable_sort(page.begin(), page.end(), [](const report::TextRun *a, const report::TextRun *b) {
            return std::pair(qRound(a->box.top() * 10), a->box.left())
                < std::pair(qRound(b->box.top() * 10), b->box.left());
        });
        runs.insert(runs.end(), page.begin(), page.end());
    }
    const QString read =
        testsupport::runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The search resumes after each match, so a repeated text must be found again further on: a
    // match at 120 of length 8 continues from 128.
    qsizetype from = 0;
    for (const report::TextRun *run : runs) {
        SCOPED_TRACE(text(run->text));
        const qsizetype at = read.indexOf(run->text, from);
        ASSERT_GE(at, 0) << text(read.mid(from, 400));
        from = at + run->text.size();
    }
    // The pieces of the long name, in layout order. More than one proves that it wrapped, and
    // joining them with spaces must give the whole name back.
    QStringList nameLines;
    for (const report::TextRun &run : document->pages[0].texts) {
        if (run.element == QLatin1String("Name") && testsupport::sampleLongName().contains(run.text))
            nameLines << run.text;
    }
    EXPECT_GT(nameLines.size(), 1);
    EXPECT_EQ(text(nameLines.join(u' ')), text(testsupport::sampleLongName()));
}

TEST_F(SamplePdf, PlacesEveryWordWithinHalfAMillimetreOfItsLine)
{
    const report::TextMeasure measure;
    const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(path);
    // Fatal on a mismatch, because the loop indexes both page lists with the same number.
    ASSERT_EQ(pages.size(), document->pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const report::Page &page = document->pages[p];
        EXPECT_NEAR(pages[p].size.width(), page.size.width(), 0.5);
        EXPECT_NEAR(pages[p].size.height(), page.size.height(), 0.5);
        // Marks the words that fell inside some line; one left unmarked at the end is text the
        // layout does not account for.
        std::vector<bool> claimed(pages[p].words.size());
        for (const report::TextRun &run : page.texts) {
            SCOPED_TRACE(text(run.text));
            // Where the line's text stands: its advance from the aligned start,
            // from the line's top to below its descent.
            const double width = measure.width(run.text, run.font);
            // With a box from 10, 50 wide, and text 20 wide, the text starts at 25 when centred
            // and at 40 when aligned right.
            double left = run.box.left();
            if (run.align == report::HAlign::Center)
                left += (run.box.width() - width) / 2;
            else if (run.align == report::HAlign::Right)
                left += run.box.width() - width;
            const QRectF expected(left, run.box.top(), width, run.box.height());
            QStringList words;
            QRectF found;
            for (size_t w = 0; w < pages[p].words.size(); ++w) {
                const testsupport::PdfWord &word = pages[p].words[w];
                // A word belongs to the line that holds its centre, so a glyph box slightly over
                // the edge still counts.
                if (!expected.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box.center()))
                    continue;
                claimed[w] = true;
                words << word.text;
                // Uniting with the initial null rectangle yields the first word's box, so no
                // special case is needed.
                found = found.united(word.box);
            }
            EXPECT_EQ(text(words.join(u' ')), text(run.text));
            EXPECT_NEAR(found.left(), expected.left(), 0.5);
            EXPECT_NEAR(found.right(), expected.right(), 0.5);
            EXPECT_NEAR(found.top(), expected.top(), 0.5);
            // One-sided: the words may end above the bottom of the line box, but not noticeably
            // below it.
            EXPECT_LE(found.bottom(), expected.bottom() + 0.5);
        }
        EXPECT_EQ(std::count(claimed.begin(), claimed.end(), false), 0) << "words of no line";
    }
}

TEST(Pdf, IsRefusedWithoutTouchingTheFile)
{
    TempFolder folder;
    const QString existing = folder.file(QStringLiteral("old.pdf"));
    testsupport::writeFile(existing, "the previous file");
    report::LaidOutDocument missingFace = testsupport::samplePages();
    // Changes one run on the second page, so the first page has only usable faces and the failure
    // depends on a later one.
    missingFace.pages[1].texts[2].font = {QStringLiteral("Liberation Nonesuch"), 9, true, false};
    struct Case {
        const char *name;
        report::LaidOutDocument document;
        QString path;
        // Only the start is compared, since the rest depends on the system, such as the name of
        // the substituted face.
        QString message; // its start
    };
    const Case cases[] = {
        {"a face the system does not have", missingFace, existing,
         QStringLiteral("Шрифт «Liberation Nonesuch Bold» не знайдено: система підставляє замість нього «")},
        {"a folder that does not exist", testsupport::samplePages(), folder.file(QStringLiteral("немає/old.pdf")),
         QStringLiteral("Не вдалося записати файл %1: ").arg(folder.file(QStringLiteral("немає/old.pdf")))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            report::writePdf(c.document, c.path);
            // Not fatal, so the check of the existing file below still runs.
            ADD_FAILURE() << "written";
        } catch (const qz::Error &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << text(e.message());
        }
        // Checked after both cases, though only the first one writes to this path.
        EXPECT_EQ(testsupport::readFile(existing), "the previous file");
    }
}
