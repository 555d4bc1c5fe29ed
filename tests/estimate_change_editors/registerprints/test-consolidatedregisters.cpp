/*
 * Checks two consolidated register prints, the whole estimate's (layOutR_koshtZmPr) and the
 * special fund's (layOutR_koshtZmZsfPr), from the work table to the laid-out pages, the messages
 * and the PDF. Each test builds its own RegisterFolder, changes settings or dictionaries where it
 * needs to, adds the register rows and only then lays out, as the print reads all of these from
 * the folder. The results are looked up by band and element name, so renaming either in a print
 * breaks the tests. The title test also sets the clock, which lives outside the folder.
 */
#include "estimate_change_editors/registerprints/consolidatedfolder.h"
#include "estimate_change_editors/registerprints/consolidatedregisters.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/report/pages.h"
#include "platform/report/render.h"
#include "support/laidouttexts.h"
#include "support/poppler.h"
#include "support/texts.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using consolidatedtests::bandSequence;
using consolidatedtests::checkFootersAddUp;
using consolidatedtests::Fields;
using consolidatedtests::RegisterFolder;
using consolidatedtests::registerRow;
using consolidatedtests::registerRows;
using estimate_change_editors::layOutR_koshtZmPr;
using estimate_change_editors::layOutR_koshtZmZsfPr;
using testsupport::textOf;
using testsupport::u8;

// The full expected print of the estimate register in the default setup: the order of its bands,
// its detail cells, and the codes and totals of its footers.
TEST(ConsolidatedRegisters, BandsOfTheStateBudgetByRegion)
{
    RegisterFolder folder;
    folder.addRegister(registerRows(u8("ДБ")));
    const auto document = layOutR_koshtZmPr(folder.dm(), 2);
    ASSERT_TRUE(document);
    // A run of equal bands counts once: the first "detail" stands for the two consolidated rows
    // ahead of any region, the next for both lines of the first unit.
    EXPECT_EQ(bandSequence(*document),
              (QStringList{u"title"_s,        u"detail"_s,       u"regionHeader"_s, u"officeHeader"_s, u"unitHeader"_s,
                           u"detail"_s,       u"unitFooter"_s,   u"unitHeader"_s,   u"detail"_s,       u"unitFooter"_s,
                           u"officeFooter"_s, u"regionFooter"_s, u"regionHeader"_s, u"officeHeader"_s, u"unitHeader"_s,
                           u"detail"_s,       u"unitFooter"_s,   u"officeFooter"_s, u"regionFooter"_s, u"summary"_s}));
    // The last column is the sum of the two funds, 307 + 30 = 337 in the first line. An empty
    // special amount leaves the general one as the sum, as in 50 and 50.
    EXPECT_EQ(certificatetests::detailLines(*document,
                                            {u"dLevel"_s, u"dCode"_s, u"dKekv"_s, u"dGeneral"_s, u"dSpecial"_s,
                                             u"dBoth"_s}),
              (QStringList{u" | 3501010 |  | 307 | 30 | 337"_s, u" | 3501010 | 2210 | 200 | 30 | 230"_s,
                           u"3 | 3501010 | 2210 | 100 | 10 | 110"_s, u"3 | 3501010 | 2240 | 50 |  | 50"_s,
                           u"3 | 3501010 | 2210 | 100 | 20 | 120"_s, u"3 | 3501010 | 2210 | 50 |  | 50"_s}));
    // A region without a name gives an empty line here, which is taken out so that only the names
    // found are compared.
    QStringList regions = testsupport::linesOf(*document, u"regionHeader"_s, u"regionName"_s);
    regions.removeAll(QString());
    EXPECT_EQ(regions, QStringList{u8("Обласне 26")}); // 27 is not among the offices
    EXPECT_EQ(testsupport::linesOf(*document, u"officeFooter"_s, u"officeFooterCode"_s),
              (QStringList{u"(26 01)"_s, u"(27 02)"_s}));
    EXPECT_EQ(testsupport::linesOf(*document, u"regionFooter"_s, u"regionFooterCode"_s),
              (QStringList{u"26"_s, u"27"_s}));
    // The totals follow from the detail lines above: 100 + 50 = 150 for the first unit, then 100
    // and 50 for the units with one line each. The consolidated rows belong to no unit and are not
    // counted.
    EXPECT_EQ(testsupport::linesOf(*document, u"unitFooter"_s, u"sGeneral"_s),
              (QStringList{u"150"_s, u"100"_s, u"50"_s}));
}

// Which headers and footers print under each classifier and network level,
// and every footer adds up to the lines printed under it: the whole
// estimate leaves out the removed line (KVK 0), the special fund prints it.
TEST(ConsolidatedRegisters, FootersAddUpToTheLinesPrinted)
{
    for (const char *vidB : {"ДБ", "ТКВМБ", "ПКВМБ"}) {
        for (const char *riv : {"1", "2"}) {
            for (const bool specialFund : {false, true}) {
                SCOPED_TRACE(std::string(vidB) + " cxRiv " + riv + (specialFund ? " special fund" : " estimate"));
                // A new folder for each of the twelve combinations, so no setting or table carries
                // over. The rows are made for the same classifier as the setting, because it
                // decides whether the code is in KPKR or KFKR.
                RegisterFolder folder;
                folder.dm().settings.BudgetVidB = u8(vidB);
                folder.dm().settings.cxRiv = QLatin1String(riv);
                folder.addRegister(registerRows(u8(vidB)));
                const auto document =
                    specialFund ? layOutR_koshtZmZsfPr(folder.dm(), 2) : layOutR_koshtZmPr(folder.dm(), 2);
                ASSERT_TRUE(document);
                const QStringList bands = bandSequence(*document);
                const bool byRegion = QLatin1String(riv) == u"1";
                EXPECT_EQ(bands.count(u"regionHeader"_s), byRegion ? 2 : 0);
                EXPECT_EQ(bands.count(u"regionFooter"_s), byRegion ? 2 : 0);
                EXPECT_EQ(bands.count(u"officeFooter"_s), 2);
                EXPECT_EQ(bands.count(u"unitFooter"_s), 3);
                EXPECT_EQ(bands.count(u"kvkHeader"_s), u8(vidB) == u"ТКВМБ" ? 1 : 0);
                const int amounts = specialFund ? 11 : 3;
                // The count is of amounts compared, not of footers. By region there are 3 unit, 2
                // office and 2 region footers, so 7 * 3 = 21 for the estimate and 7 * 11 = 77 for
                // the special fund; without regions 5 * 3 = 15 and 5 * 11 = 55. An exact count
                // also fails when a footer is skipped.
                EXPECT_EQ(checkFootersAddUp(*document), (3 + 2 + (byRegion ? 2 : 0)) * amounts);
                // 2282 is the code of the removed line, so it tells directly whether that line was
                // printed.
                const QStringList codes = testsupport::linesOf(*document, u"detail"_s, u"dKekv"_s);
                EXPECT_EQ(codes.contains(u"2282"_s), specialFund);
            }
        }
    }
}

// The title's register, year, certificate and budget code lines for both prints, where wording and
// spacing must match to the character.
TEST(ConsolidatedRegisters, TitleLinesByModeAndClassifier)
{
    // The clock is put in the year after the working one, which tells the two sources apart: the
    // register's date follows the clock (2026), the year of the estimates stays 2025.
    qz::setClockForTesting(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    // Mode 2 names "МФУ" in the certificate line and mode 1 doesn't. The estimate leaves that line
    // empty under "ПКВМБ", while the special fund prints it under all three classifiers. The
    // special fund also ends the register line with "р." and has two spaces before "МФУ".
    struct Case {
        bool specialFund;
        const char *vidB;
        int mode;
        const char *registerLine;
        const char *yearLine;
        const char *certificate;
    } cases[] = {
        {false, "ДБ", 2, "РЕЄСТР ЗМІН № 4 від 15 січня 2026", "РОЗПОДІЛУ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ на 2025 рік",
         "( згідно з довідкою МФУ № 12/3 від 05 березня 2025р.)"},
        {false, "ДБ", 1, "РЕЄСТР ЗМІН № 4 від 15 січня 2026", "РОЗПОДІЛУ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ на 2025 рік",
         "( згідно з довідкою № 12/3 від 05 березня 2025р.)"},
        {false, "ПКВМБ", 2, "РЕЄСТР ЗМІН № 4 від 15 січня 2026", "РОЗПОДІЛУ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ на 2025 рік",
         ""},
        {true, "ДБ", 2, "РЕЄСТР ЗМІН № 4 від 15 січня 2026р.", "ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ на 2025 рік",
         "( згідно з довідкою  МФУ № 12/3 від 05 березня 2025р.)"},
        {true, "ТКВМБ", 2, "РЕЄСТР ЗМІН № 4 від 15 січня 2026р.", "ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ на 2025 рік",
         "( згідно з довідкою  МФУ № 12/3 від 05 березня 2025р.)"},
        {true, "ПКВМБ", 1, "РЕЄСТР ЗМІН № 4 від 15 січня 2026р.", "ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ на 2025 рік",
         "( згідно з довідкою № 12/3 від 05 березня 2025р.)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.vidB) + " mode " + std::to_string(c.mode) + (c.specialFund ? " special" : ""));
        RegisterFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.vidB);
        folder.addRegister(registerRows(u8(c.vidB)));
        const auto document =
            c.specialFund ? layOutR_koshtZmZsfPr(folder.dm(), c.mode) : layOutR_koshtZmPr(folder.dm(), c.mode);
        ASSERT_TRUE(document);
        EXPECT_EQ(textOf(*document, u"title"_s, u"register"_s).toStdString(), c.registerLine);
        EXPECT_EQ(textOf(*document, u"title"_s, u"estimates"_s).toStdString(), c.yearLine);
        EXPECT_EQ(textOf(*document, u"title"_s, u"certificate"_s).toStdString(), c.certificate);
        // Only the local classifiers print a budget code; under "ДБ" the element has to be empty.
        EXPECT_EQ(textOf(*document, u"title"_s, u"budgetCode"_s).toStdString(),
                  u8(c.vidB) == u"ДБ" ? "" : "2650000000");
    }
    qz::resetClock();
}

// The special fund's main unit name takes two lines over 130 characters,
// and the caption under it moves down.
TEST(ConsolidatedRegisters, LongMainUnitNameMovesItsCaption)
{
    // Lays out the print with the given main unit name and returns the top of the caption, or 0
    // when the first page has none. The check inside is EXPECT_TRUE because gtest's ASSERT macros
    // return without a value, which a lambda returning a double can't do.
    const auto captionTop = [](const QString &name) {
        RegisterFolder folder;
        // The table is replaced by this single row, so the length of the name is all that differs
        // between the two calls.
        folder.dm().dxMemR_ZPP.replaceContent({{"Kpk", data::MemFieldKind::Integer},
                                               {"Namep", data::MemFieldKind::Text}},
                                              {{3500000, name}});
        folder.addRegister(registerRows(u8("ДБ")));
        const auto document = layOutR_koshtZmZsfPr(folder.dm(), 2);
        EXPECT_TRUE(document);
        for (const report::TextRun &run : document->pages.front().texts) {
            if (run.band == u"title" && run.element == u"mainUnitCaption")
                return run.box.top();
        }
        return 0.0;
    };
    EXPECT_GT(captionTop(QString(131, u'Ж')), captionTop(QString(20, u'Ж')) + 3);
}

// A program folder's own "Utrv.Dbf" is there as it was after the print;
// none is left when there was none.
TEST(ConsolidatedRegisters, ProgramFolderOfficeDictionaryStaysAsItWas)
{
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "earlier copy" : "no copy");
        RegisterFolder folder;
        folder.addRegister(registerRows(u8("ДБ")));
        const QByteArray bytes = "not a dictionary";
        // The earlier copy is deliberately no readable table: if the print took its offices from
        // it, the names checked below could not come out. The inner block closes the file, and so
        // writes its bytes out, before the print starts.
        if (earlier) {
            QFile file(folder.file(u"Utrv.Dbf"_s));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const auto document = layOutR_koshtZmPr(folder.dm(), 2);
        ASSERT_TRUE(document);
        EXPECT_EQ(testsupport::linesOf(*document, u"officeHeader"_s, u"officeName"_s),
                  (QStringList{u8("Районне 1"), u8("Районне 2")}));
        // After the print the file exists only if it did before, and then with the same bytes.
        QFile file(folder.file(u"Utrv.Dbf"_s));
        EXPECT_EQ(file.exists(), earlier);
        if (earlier && file.open(QIODevice::ReadOnly))
            EXPECT_EQ(file.readAll(), bytes);
    }
}

// The Show procedures keep the mode, and say that there is nothing, or the
// failure when a table is missing, without a preview.
TEST(ConsolidatedRegisters, MessagesInsteadOfAPreview)
{
    const QString failure = u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!");
    struct Case {
        const char *name;
        bool rows;
        bool network;
        QString shown;
    } cases[] = {
        {"no rows", false, true, u8("message: Інформація відсутня !")},
        {"no network", true, false, failure},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegisterFolder folder;
        // An empty list still adds a register without records, which is why this case expects
        // "nothing there" and not the failure message.
        folder.addRegister(c.rows ? registerRows(u8("ДБ")) : std::vector<Fields>{});
        if (!c.network)
            QFile::remove(folder.file(u"fpo.dbf"_s));
        // The two calls use different modes, so the second check can't pass on the value the first
        // call left behind.
        estimate_change_editors::ShowR_koshtZmPr(folder.dm(), 1);
        EXPECT_EQ(folder.dm().EditMode, 1);
        estimate_change_editors::ShowR_koshtZmZsfPr(folder.dm(), 2);
        EXPECT_EQ(folder.dm().EditMode, 2);
        EXPECT_TRUE(folder.previews.empty());
        // One message from each Show call, in one list.
        EXPECT_EQ(folder.messages.shown, (QStringList{c.shown, c.shown}));
        // The working copy of the office dictionary must be gone on these early ways out too.
        EXPECT_FALSE(QFile::exists(folder.file(u"Utrv.Dbf"_s)));
    }
}

// Two pages read back from the PDF: the lines in order, Cyrillic intact, no
// amount run into its neighbour.
TEST(ConsolidatedRegisters, TwoPagePdfReadsBack)
{
    RegisterFolder folder;
    std::vector<Fields> rows = registerRows(u8("ДБ"));
    // Forty more lines for the last unit, with codes 2000 to 2039, push the print onto a second
    // page. Their amounts are long and one is negative, to fill the columns.
    for (int kekv = 2000; kekv < 2040; ++kekv)
        rows.push_back(registerRow(u8("ДБ"), 27, 2, 350031, kekv, "1234567.89", "-98765"));
    folder.addRegister(rows);
    const auto document = layOutR_koshtZmPr(folder.dm(), 2);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pages.size(), 2U);
    const QString pdf = folder.file(u"register.pdf"_s);
    // This call also writes the PDF, so it has to come before pdfWords reads the file.
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
    const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
    ASSERT_EQ(pages.size(), 2U);
    const QStringList first = testsupport::pdfLines(pages.front());
    // The last text shows the rounding to whole hryvnias: 1234567.89 prints as 1 234 568, and the
    // sum 1234567.89 - 98765 = 1135802.89 as 1 135 803.
    const QStringList expected = {u8("ЗАТВЕРДЖУЮ"), u8("РЕЄСТР ЗМІН № 4"),
                                  u8("РОЗПОДІЛУ ПОКАЗНИКІВ ЗВЕДЕНИХ КОШТОРИСІВ на 2025 рік"), u8("Школа № 1"),
                                  u8("3 3501010 2000 1 234 568 -98 765 1 135 803")};
    qsizetype at = 0;
    for (const QString &line : expected) {
        // Each search starts at the line of the previous match, so the texts must come in this
        // order, though two of them may share a line.
        const auto found =
            std::find_if(first.begin() + at, first.end(), [&line](const QString &text) { return text.contains(line); });
        ASSERT_NE(found, first.end()) << line.toStdString();
        at = found - first.begin();
    }
    EXPECT_TRUE(testsupport::pdfLines(pages.back()).join(u'\n').contains(u8("Стор. 2")));
}

// The column captions take different heights (the level's the most): every
// cell of the header ends where the tallest one does, right on the row of
// column numbers, so no band without column rules opens between them.
TEST(ConsolidatedRegisters, HeaderCellsEndOnOneLine)
{
    RegisterFolder folder;
    folder.addRegister(registerRows(u8("ДБ")));
    const auto document = layOutR_koshtZmPr(folder.dm(), 2);
    ASSERT_TRUE(document);
    const report::Page &page = document->pages.front();
    // 0 means that the band was not found, which the assertion after the loop catches.
    double numbersTop = 0;
    for (const report::TextRun &run : page.texts) {
        if (run.band == u"columnNumbers")
            numbersTop = run.box.top();
    }
    ASSERT_GT(numbersTop, 0);
    std::vector<QRectF> numberCells;
    std::vector<QRectF> headerCells;
    for (const report::Frame &frame : page.frames) {
        // Sorts the page's frames by position: low ones that start at the row of numbers are
        // number cells, those that end at or up to 30 above it are header cells. Frames of the
        // detail lines and those higher up fall in neither group.
        if (std::abs(frame.box.top() - numbersTop) < 0.5 && frame.box.height() < 6)
            numberCells.push_back(frame.box);
        else if (frame.box.bottom() <= numbersTop + 0.01 && frame.box.bottom() > numbersTop - 30)
            headerCells.push_back(frame.box);
    }
    // One cell for each column of the estimate: level, code, economic code, general, special and
    // both.
    ASSERT_EQ(numberCells.size(), 6u);
    ASSERT_FALSE(headerCells.empty());
    for (const QRectF &number : numberCells) {
        double lowest = 0;
        for (const QRectF &cell : headerCells) {
            // Header cells can be stacked, so the lowest one over the middle of the column counts.
            // Testing the middle keeps out a neighbour that only touches the edge. With a gap, or
            // no cell at all (0), the result differs from the top of the number cell.
            if (cell.left() < number.center().x() && cell.right() > number.center().x())
                lowest = std::max(lowest, cell.bottom());
        }
        EXPECT_NEAR(lowest, number.top(), 0.01) << "the header cell over the column at " << number.left();
    }

    // The same header is then checked in the PDF, where the words have their final positions and a
    // caption too tall for its cell would run into the numbers.
    const QString pdf = folder.file(u"register.pdf"_s);
    EXPECT_EQ(testsupport::wordsReadOtherwise(*document, pdf), QStringList());
    const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    double captionsBottom = 0;
    double numbersRow = 0;
    // Only words of the leftmost column count, those ending before 24.5. The lowest "коштів" marks
    // the end of the level's caption, and the first "1" met below it is the column's number.
    for (const testsupport::PdfWord &word : pages.front().words) {
        if (word.text == u8("коштів") && word.box.right() < 24.5)
            captionsBottom = std::max(captionsBottom, word.box.bottom());
        if (word.text == u"1"_s && word.box.right() < 24.5 && numbersRow == 0 && word.box.top() > captionsBottom)
            numbersRow = word.box.top();
    }
    ASSERT_GT(captionsBottom, 0);
    // If no "1" was found, numbersRow is still 0 and this fails as well.
    EXPECT_GT(numbersRow, captionsBottom) << "the level's caption stays above the row of numbers";
}

} // namespace
