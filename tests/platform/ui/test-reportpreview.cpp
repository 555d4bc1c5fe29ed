/*
 * Checks the report preview window from the user's side: turning pages, zoom, focus, saving to
 * PDF, printing and showing several documents in turn. The helpers find the buttons and labels by
 * object name and drive them with clicks, while the file chooser, the messages and the printer
 * choice are replaced by recorders or a callback that answer at once. Written PDFs are read back
 * with Poppler's pdfinfo, so the tests judge the pages of the file itself. The sample document has
 * two pages, portrait then landscape, which lets a page be told by its size.
 */
#include "platform/ui/reportpreview.h"
#include "support/poppler.h"
#include "support/printers.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/samplepages.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using testsupport::TempFolder;

namespace {

// GoogleTest prints a std::string as readable text when a comparison fails, which matters for the
// Cyrillic labels and titles; the result is UTF-8, like the literals it is compared with.
std::string previewText(const QString &value)
{
    return value.toStdString();
}

// The child is used without a null check, here and in the helpers below, so renaming one of these
// widgets in the preview crashes the tests instead of failing an assertion.
QString pageLabel(const ui::ReportPreview &preview)
{
    return preview.findChild<QLabel *>(QStringLiteral("lPage"))->text();
}

// A click on a disabled button does nothing in Qt, so a step that relies on one shows up as a page
// that did not turn.
void click(ui::ReportPreview &preview, const char *name)
{
    preview.findChild<QToolButton *>(QString::fromLatin1(name))->click();
}

bool enabled(const ui::ReportPreview &preview, const char *name)
{
    return preview.findChild<QToolButton *>(QString::fromLatin1(name))->isEnabled();
}

QSize shownSize(const ui::ReportPreview &preview)
{
    return preview.findChild<QLabel *>(QStringLiteral("pageView"))->pixmap().size();
}

// The pages of a PDF and the size line of each, as pdfinfo reads them.
QStringList pdfPageSizes(const QString &pdf)
{
    // With -l pdfinfo gives a size line for every page up to the ninth, instead of one size for
    // the document.
    const QString info =
        testsupport::runPoppler(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("9"), pdf});
    // The multiline option lets ^ and $ match at every line of the output. From "Page    1 size:
    // 595 x 842 pts (A4)" the group keeps "595 x 842 pts (A4)".
    static const QRegularExpression size(QStringLiteral("^Page +\\d+ size: *(.*)$"),
                                         QRegularExpression::MultilineOption);
    QStringList sizes;
    for (auto match = size.globalMatch(info); match.hasNext();)
        sizes << match.next().captured(1).trimmed();
    return sizes;
}

// A4 in points of 1/72 inch: 210 / 25.4 * 72 is about 595 and 297 / 25.4 * 72 about 842.
const QString kPortrait = QStringLiteral("595 x 842 pts (A4)");
const QString kLandscape = QStringLiteral("842 x 595 pts (A4)");

} // namespace

TEST(ReportPreview, OpensOnThePageOneAtTheDocumentsZoomAndTurnsThePages)
{
    ui::ReportPreview preview(testsupport::samplePages());
    EXPECT_EQ(preview.zoom(), 80);
    EXPECT_EQ(preview.pageCount(), 2);

    // The page as paper looks on the screen at the zoom: millimetres at the
    // screen's resolution, scaled.
    const auto expectedSize = [&](double widthMm, double heightMm) {
        // The resolution is rounded to whole dots first, and the sides afterwards. At 96 dpi and
        // 80 % it is 76.8, so 77, and 210 mm gives 637 pixels; rounding only at the end would give
        // 635.
        const int dotsPerInch = qRound(preview.logicalDpiX() * preview.zoom() / 100.0);
        return QSize(qRound(widthMm / 25.4 * dotsPerInch), qRound(heightMm / 25.4 * dotsPerInch));
    };
    struct Step {
        const char *button; // nullptr: as it opened
        const char *label;
        QSizeF paper;
        bool backward; // first and prior enabled
        bool forward;  // next and last enabled
    };
    // The steps run on one preview, each starting from the page the step before left, so their
    // order matters. They go 1, 2, 1, 2, 1 and use each of the four page buttons once.
    const Step steps[] = {
        {nullptr, "Стор. 1 з 2", {210, 297}, false, true},  {"bNext", "Стор. 2 з 2", {297, 210}, true, false},
        {"bFirst", "Стор. 1 з 2", {210, 297}, false, true}, {"bLast", "Стор. 2 з 2", {297, 210}, true, false},
        {"bPrior", "Стор. 1 з 2", {210, 297}, false, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.button ? step.button : "opened");
        if (step.button)
            click(preview, step.button);
        EXPECT_EQ(previewText(pageLabel(preview)), step.label);
        EXPECT_EQ(shownSize(preview), expectedSize(step.paper.width(), step.paper.height()));
        EXPECT_EQ(enabled(preview, "bFirst"), step.backward);
        EXPECT_EQ(enabled(preview, "bPrior"), step.backward);
        EXPECT_EQ(enabled(preview, "bNext"), step.forward);
        EXPECT_EQ(enabled(preview, "bLast"), step.forward);
    }

    // The last step went back to page one, so the new zoom must redraw the portrait page in place
    // without turning it.
    preview.findChild<QSpinBox *>(QStringLiteral("seZoom"))->setValue(160);
    EXPECT_EQ(preview.zoom(), 160);
    EXPECT_EQ(shownSize(preview), expectedSize(210, 297));
}

// The name offered is the document's file name, else its title, made safe
// for a file; an existing file is replaced only on Yes; the path saved to is
// told.
// Enter on a preview just opened never turns a page.
TEST(ReportPreview, OpensWithTheFocusOnPrintHoweverManyPages)
{
    for (const int pages : {1, 2}) {
        SCOPED_TRACE(pages);
        report::LaidOutDocument document = testsupport::samplePages();
        // Cuts the sample to its first page or keeps both, so the focus is checked with and
        // without pages to turn.
        document.pages.resize(size_t(pages));
        ui::ReportPreview preview(document);
        preview.show();
        preview.activateWindow();
        // The focus is settled only once the window is active and its events have run.
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "bPrint");
    }
}

TEST(ReportPreview, SavesThePdfWhereTheChooserSaysAndTellsWhere)
{
    struct Case {
        const char *name;
        const char *fileName;             // the document's
        const char *existing;             // the file already there, if any
        // One entry for each time the chooser is expected to open, so a No to replacing needs a
        // second entry.
        std::vector<const char *> chosen; // "": cancelled
        // The answers to the replace question, in order; needed only where a file already exists.
        std::deque<bool> replace;
        const char *offered;
        const char *saved; // "": nothing saved
    };
    // Without a file name of its own the document is offered under its title. The slash in "№
    // 12/3" would split the path into folders, so it is offered as "12_3".
    const Case cases[] = {
        {"under the title", "", "", {"Залишки.pdf"}, {}, "Залишки зобов'язань за КЕКВ.pdf", "Залишки.pdf"},
        {"cancelled", "", "", {""}, {}, "Залишки зобов'язань за КЕКВ.pdf", ""},
        {"under the file name",
         "Платіжна інструкція № 12/3 від 11.11.2026",
         "",
         {"12.pdf"},
         {},
         "Платіжна інструкція № 12_3 від 11.11.2026.pdf",
         "12.pdf"},
        {"replacing on Yes",
         "",
         "Залишки.pdf",
         {"Залишки.pdf"},
         {true},
         "Залишки зобов'язань за КЕКВ.pdf",
         "Залишки.pdf"},
        {"another name after No",
         "",
         "Залишки.pdf",
         {"Залишки.pdf", "Інші.pdf"},
         {false},
         "Залишки зобов'язань за КЕКВ.pdf",
         "Інші.pdf"},
        {"cancelled after No", "", "Залишки.pdf", {"Залишки.pdf", ""}, {false}, "Залишки зобов'язань за КЕКВ.pdf", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // An empty name becomes an empty path, which is how the chooser reports that it was
        // cancelled.
        const auto file = [&](const char *name) { return *name ? folder.file(QString::fromUtf8(name)) : QString(); };
        if (*c.existing) {
            QFile old(file(c.existing));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        testsupport::RecordingSaveChooser chooser;
        for (const char *chosen : c.chosen)
            chooser.answers.push_back(file(chosen));
        testsupport::RecordingMessages messages;
        // The answers are queued before the click, because the whole saving, with its chooser and
        // questions, runs inside it.
        messages.answers = c.replace;
        report::LaidOutDocument document = testsupport::samplePages();
        document.fileName = QString::fromUtf8(c.fileName);
        ui::ReportPreview preview(document);

        click(preview, "bSavePdf");
        ASSERT_FALSE(chooser.offered.isEmpty());
        EXPECT_EQ(previewText(chooser.offered.front()), c.offered);
        // The chooser must open exactly as often as the case has answers: again after a No, and
        // not after a Yes or a cancel.
        EXPECT_EQ(chooser.offered.size(), qsizetype(c.chosen.size()));
        // The messages in the order they must come: the question names the existing file, the
        // report names the file really written. After a No and another name these are two
        // different files; after a cancel there is no report.
        QStringList expected;
        if (*c.existing)
            expected << QStringLiteral("question: Файл %1 вже існує.\nЗамінити його?").arg(file(c.existing));
        if (*c.saved)
            expected << QStringLiteral("message: Звіт збережено у файл\n%1").arg(file(c.saved));
        EXPECT_EQ(messages.shown, expected);
        if (*c.saved) {
            // Where the file existed with "old" in it, this also shows that its content was
            // replaced by both pages.
            EXPECT_EQ(pdfPageSizes(file(c.saved)), QStringList({kPortrait, kLandscape}));
        }
        // front() of an empty deque is undefined, so the test for an existing file must come
        // first; every case that has one also has an answer. After a No the old content must be
        // untouched.
        if (*c.existing && !c.replace.front()) {
            EXPECT_EQ(testsupport::readFile(file(c.existing)), "old");
        }
        if (!*c.saved && !*c.existing) {
            EXPECT_TRUE(QDir(folder.path()).isEmpty());
        }
    }
}

TEST(ReportPreview, ShowsWhyThePdfWasNotSavedAndWritesNothing)
{
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
    TempFolder folder;
    chooser.answers.push_back(folder.file(QStringLiteral("Залишки.pdf")));
    report::LaidOutDocument document = testsupport::samplePages();
    // A font family that cannot be found makes the PDF export fail, and the name is chosen so that
    // the error can be recognised by it.
    document.pages[0].texts[0].font.family = QStringLiteral("Liberation Nonesuch");
    ui::ReportPreview preview(document);
    click(preview, "bSavePdf");
    // The error is the only message, so no report of success follows it, and the empty folder
    // shows that no partial file is left behind.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("error: Шрифт «Liberation Nonesuch Bold» не знайдено")))
        << previewText(messages.shown[0]);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(ReportPreview, PrintsThePagesChosenOnThePrinterChosen)
{
    struct Case {
        const char *name;
        bool accepted;
        // As in QPrinter, pages count from 1 and a range of 0 to 0 means all of them.
        int from, to; // 0, 0: all
        QStringList printed;
    };
    const Case cases[] = {
        {"all pages", true, 0, 0, {kPortrait, kLandscape}},
        {"the second page", true, 2, 2, {kLandscape}},
        {"cancelled", false, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("printed.pdf"));
        ui::ReportPreview preview(testsupport::samplePages());
        QString docName;
        // Stands in for the print dialog: it turns the printer into a PDF file whose pages can be
        // read back, sets the page range and returns whether the user accepted. The name is copied
        // here because the preview must have set it before the printer is chosen.
        preview.choosePrinter = [&](QPrinter &printer) {
            docName = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setFromTo(c.from, c.to);
            return c.accepted;
        };
        click(preview, "bPrint");
        // Checked for the cancelled case too, as the callback has run by then even though nothing
        // is printed.
        EXPECT_EQ(previewText(docName), "Залишки зобов'язань за КЕКВ");
        if (c.printed.isEmpty())
            EXPECT_FALSE(QFile::exists(path));
        else
            EXPECT_EQ(pdfPageSizes(path), c.printed);
    }
}

TEST(ReportPreview, ShowsOneAfterAnotherEachWithItsOwnPages)
{
    // Differs from the sample in title, zoom and number of pages, so anything carried over from
    // the first preview to the second would show.
    report::LaidOutDocument second = testsupport::samplePages();
    second.title = QStringLiteral("Кошторис");
    second.initialZoom = 120;
    second.pages.pop_back();
    struct Seen {
        QString title;
        int pages = 0;
        int zoom = 0;
    };
    std::vector<Seen> seen;
    for (const report::LaidOutDocument &document : {testsupport::samplePages(), second}) {
        // Runs inside the preview's modal loop, then closes it as the user would.
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<ui::ReportPreview *>(QApplication::activeModalWidget());
            // A fatal assertion leaves only this lambda, not the test, so the number of entries is
            // checked again after the loop before they are read.
            ASSERT_NE(preview, nullptr);
            seen.push_back({preview->windowTitle(), preview->pageCount(), preview->zoom()});
            click(*preview, "bClose");
        });
        ui::showReportPreview(document);
        // The closed preview must no longer be modal, or the next timer could find it instead of
        // the new one.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(previewText(seen[0].title), "Залишки зобов'язань за КЕКВ");
    EXPECT_EQ(seen[0].pages, 2);
    EXPECT_EQ(seen[0].zoom, 80);
    EXPECT_EQ(previewText(seen[1].title), "Кошторис");
    EXPECT_EQ(seen[1].pages, 1);
    EXPECT_EQ(seen[1].zoom, 120);
}
