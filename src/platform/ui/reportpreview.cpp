/*
 * Shows a laid-out report page by page, prints it and saves it as PDF. The window keeps its own
 * copy of the document; page turns and zoom changes end in refresh(), which redraws the current
 * page into an image for the label. Printing and saving start from the document, not from that
 * image, so the zoom does not affect them. showReportPreview() opens the window or calls a
 * replacement set beforehand, and previewForm() puts the layout step and its failure messages in
 * front of it.
 */
#include "platform/ui/reportpreview.h"

#include "platform/report/render.h"
#include "platform/ui/desktop.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/ontoppanels.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace ui {

namespace {

constexpr double kMmPerInch = 25.4;

// A run of characters that file names cannot hold becomes one underscore: "2024/05: sums" gives
// "2024_05_ sums.pdf". The title steps in when the document has no file name, and a fixed word
// when both are blank.
QString suggestedPdfName(const report::LaidOutDocument &document)
{
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|]+)"));
    QString name = (document.fileName.isEmpty() ? document.title : document.fileName).trimmed();
    name.replace(unsafe, QStringLiteral("_"));
    return (name.isEmpty() ? QStringLiteral("Звіт") : name) + QStringLiteral(".pdf");
}

} // namespace

ReportPreview::ReportPreview(report::LaidOutDocument document, QWidget *parent)
    : QDialog(parent),
      m_document(std::move(document)),
      m_renderer(std::make_unique<report::PageRenderer>())
{
    // Kept as a replaceable function, so print() can run without the dialog. False means that
    // nothing is printed.
    choosePrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        return dialog.exec() == QDialog::Accepted;
    };
    buildControls();
    // The spin box holds the value within its range and signals a change, which already draws the
    // page. The refresh() below covers an initial zoom equal to the value it had, when no signal
    // comes.
    seZoom->setValue(m_document.initialZoom);
    refresh();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildControls()
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_document.title);
    const auto button = [this](const char *name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    bFirst = button("bFirst", QStringLiteral("|◀"), QStringLiteral("Перша сторінка"));
    bPrior = button("bPrior", QStringLiteral("◀"), QStringLiteral("Попередня сторінка"));
    bNext = button("bNext", QStringLiteral("▶"), QStringLiteral("Наступна сторінка"));
    bLast = button("bLast", QStringLiteral("▶|"), QStringLiteral("Остання сторінка"));
    bPrint = button("bPrint", QStringLiteral("Друк..."), QStringLiteral("Надрукувати звіт"));
    bSavePdf = button("bSavePdf", QStringLiteral("Зберегти в PDF..."), QStringLiteral("Зберегти звіт у файл PDF"));
    bClose = button("bClose", QStringLiteral("Закрити"), QStringLiteral("Закрити перегляд"));
    lPage = new QLabel(this);
    lPage->setObjectName(QStringLiteral("lPage"));
    seZoom = new QSpinBox(this);
    seZoom->setObjectName(QStringLiteral("seZoom"));
    seZoom->setRange(10, 400);
    seZoom->setSingleStep(10);
    seZoom->setSuffix(QStringLiteral(" %"));
    seZoom->setToolTip(QStringLiteral("Масштаб"));

    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    pageView = new QLabel;
    pageView->setObjectName(QStringLiteral("pageView"));
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea->setBackgroundRole(QPalette::Dark);
    scrollArea->setWidget(pageView);

    auto *tools = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{bFirst, bPrior, lPage, bNext, bLast, seZoom, bPrint, bSavePdf})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(bClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scrollArea, 1);
    resize(900, 1000);

    connect(bFirst, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(bPrior, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(bNext, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(bLast, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // Connected before the constructor sets the initial zoom, so that first change goes through
    // setZoom() too.
    connect(seZoom, &QSpinBox::valueChanged, this, &ReportPreview::setZoom);
    connect(bPrint, &QToolButton::clicked, this, [this] { runGuarded([this] { print(); }); });
    connect(bSavePdf, &QToolButton::clicked, this, [this] { runGuarded([this] { savePdf(); }); });
    connect(bClose, &QToolButton::clicked, this, &QDialog::reject);
    // Else the focus would go to the first enabled button: a page turn when
    // there are several pages.
    bPrint->setFocus();
}

int ReportPreview::pageCount() const
{
    return int(m_document.pages.size());
}

int ReportPreview::zoom() const
{
    return seZoom->value();
}

// Takes any index and clamps it, so the buttons can pass m_page - 1 or + 1 unchecked: with three
// pages, 3 becomes 2 and -1 becomes 0. The inner max keeps the upper bound from falling below 0
// for an empty document.
void ReportPreview::showPage(int index)
{
    const int page = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    if (page == m_page)
        return;
    m_page = page;
    refresh();
}

// The spin box is the one place the zoom is kept. A new value is stored there first, and the
// signal calls this again with the values equal, which draws once; the comparison also ends the
// recursion.
void ReportPreview::setZoom(int percent)
{
    if (seZoom->value() != percent)
        seZoom->setValue(percent); // comes back here through valueChanged
    else
        refresh();
}

// Draws the current page as the screen shows paper at the zoom.
void ReportPreview::refresh()
{
    lPage->setText(QStringLiteral("Стор. %1 з %2").arg(m_page + 1).arg(pageCount()));
    bFirst->setEnabled(m_page > 0);
    bPrior->setEnabled(m_page > 0);
    bNext->setEnabled(m_page + 1 < pageCount());
    bLast->setEnabled(m_page + 1 < pageCount());
    if (m_document.pages.empty())
        return;
    const report::Page &page = m_document.pages[size_t(m_page)];
    // A logical 96 dots per inch at 150 % gives 144. The lower bound of 1 keeps the resolution
    // from rounding to zero.
    const int dotsPerInch = std::max(1, qRound(logicalDpiX() * zoom() / 100.0));
    // Millimetres to pixels: an A4 page of 210 x 297 mm at 96 dots per inch becomes 794 x 1123.
    QImage image(qRound(page.size.width() / kMmPerInch * dotsPerInch),
                 qRound(page.size.height() / kMmPerInch * dotsPerInch), QImage::Format_RGB32);
    // Qt wants dots per metre: 96 per inch is 3780. The image then reports the zoomed resolution
    // to whatever paints on it, so sizes in points scale with the page.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    m_renderer->draw(painter, page);
    // Painting has to end before the image is turned into a pixmap.
    painter.end();
    pageView->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label must take the new pixmap's size
    // itself for the scroll bars to fit.
    pageView->adjustSize();
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    // Puts the origin at the paper's edge instead of the printable area's.
    printer.setFullPage(true);
    if (!choosePrinter(printer))
        return;
    // A copy, so that cutting it down to a page range leaves the preview with all its pages.
    report::LaidOutDocument chosen = m_document;
    // Qt gives 0 here when no range was chosen, and the whole document is printed.
    if (printer.fromPage() > 0) {
        // Page numbers count from 1 and the range includes both ends. Asked for 2 to 5 of three
        // pages, from is 2 and to is 3, and the iterators begin + 1 and begin + 3 take pages 2 and
        // 3.
        const int from = std::min(printer.fromPage(), pageCount());
        const int to = std::clamp(printer.toPage(), from, pageCount());
        chosen.pages.assign(m_document.pages.begin() + from - 1, m_document.pages.begin() + to);
    }
    report::print(chosen, printer);
}

void ReportPreview::savePdf()
{
    const QString path = chooseFileToSave(this, QStringLiteral("Зберегти звіт у файл PDF"),
                                          QStringLiteral("Файли PDF (*.pdf)"), suggestedPdfName(m_document));
    // An empty path means no file was chosen, so nothing is written or reported.
    if (path.isEmpty())
        return;
    report::writePdf(m_document, path);
    // Reached when writePdf() returns; an exception from it skips this message.
    messages().message(QStringLiteral("Звіт збережено у файл\n%1").arg(QDir::toNativeSeparators(path)));
}

namespace {

// A function's static is built on first use, so a shower may be set during the start-up of other
// static objects.
ReportPreviewShower &previewShower()
{
    static ReportPreviewShower shower;
    return shower;
}

} // namespace

// An empty function brings the preview window back.
void setReportPreviewShower(ReportPreviewShower shower)
{
    previewShower() = std::move(shower);
}

void showReportPreview(const report::LaidOutDocument &document, QWidget *parent)
{
    // Done before the branch, so the panels step aside for a replacement shower as well.
    hideOnTopPanels();
    if (previewShower()) {
        previewShower()(document);
        return;
    }
    // Without a parent the active window takes its place, which keeps the preview above the window
    // the user was in. exec() blocks until it is closed, so the stack object lives long enough.
    ReportPreview preview(document, parent ? parent : QApplication::activeWindow());
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

// Tells three outcomes apart: an exception from the layout, no document at all, and a document to
// show.
void previewForm(const std::function<std::optional<report::LaidOutDocument>()> &layOut, const FormTexts &texts)
{
    std::optional<report::LaidOutDocument> document;
    // Covers the layout alone; an exception from showing the preview goes on to the caller. The
    // user sees the caller's failure text, not the exception's.
    try {
        document = layOut();
    } catch (const std::exception &) {
        if (texts.failureAsMessage)
            messages().message(texts.failure);
        else
            messages().error(texts.failure);
        return;
    }
    if (!document)
        messages().message(texts.noRows);
    else
        showReportPreview(*document);
}

} // namespace ui
