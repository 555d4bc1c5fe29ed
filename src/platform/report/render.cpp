/*
 * Draws laid-out pages, placed in millimetres, onto a printer or into a PDF. Both ways out check
 * the faces first and then share one paint loop, which gives the device each page's layout and
 * hands the page to the renderer. The renderer measures a text again only to align it and find its
 * baseline. The paint loop reports failure as false, and its callers turn that into an exception.
 */
#include "platform/report/render.h"

#include "platform/core/error.h"
#include "platform/core/filereplace.h"
#include "platform/report/textmeasure.h"

#include <QDir>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <set>

namespace report {

namespace {

// The resolution of the PDF: the one the texts are measured at, so that a
// text's width in the file is the width the layout placed it by.
constexpr int kPdfDotsPerInch = 1200;

QPageLayout layoutOf(const Page &page)
{
    // The size goes in as portrait and the orientation turns it back: 297 × 210 becomes 210 × 297
    // with Landscape.
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    // Puts the painter's origin at the paper's corner, from which a page's millimetres are
    // counted.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QString faceName(const FontSpec &spec)
{
    QString name = spec.family;
    if (spec.bold)
        name += QStringLiteral(" Bold");
    if (spec.italic)
        name += QStringLiteral(" Italic");
    return name;
}

// False when the device cannot be painted on.
bool paint(const LaidOutDocument &document, QPagedPaintDevice &device)
{
    // Set before the painter begins, because beginning already starts the first page.
    if (!document.pages.empty())
        device.setPageLayout(layoutOf(document.pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const PageRenderer renderer;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            // Set before newPage, which starts the page with it; in the other order the page would
            // keep the size of the one before.
            device.setPageLayout(layoutOf(document.pages[i]));
            device.newPage();
        }
        renderer.draw(painter, document.pages[i]);
    }
    return painter.end();
}

} // namespace

PageRenderer::PageRenderer()
    : m_measure(std::make_unique<TextMeasure>())
{
}

PageRenderer::~PageRenderer() = default;

void PageRenderer::draw(QPainter &painter, const Page &page) const
{
    // An inch is 25.4 mm, so at 1200 dots per inch a millimetre is about 47.24 dots.
    const double dotsPerMmX = painter.device()->logicalDpiX() / 25.4;
    const double dotsPerMmY = painter.device()->logicalDpiY() / 25.4;
    const auto at = [&](QPointF mm) { return QPointF(mm.x() * dotsPerMmX, mm.y() * dotsPerMmY); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(Qt::black);
    // Flat caps end a rule exactly at its end points, and miter joins keep the corners of frames
    // square.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    for (const Rule &rule : page.rules) {
        // Widths scale by the horizontal resolution, for upright and level lines alike: 0.2 mm at
        // 1200 dots per inch is about 9.4 dots.
        pen.setWidthF(rule.width * dotsPerMmX);
        painter.setPen(pen);
        painter.drawLine(at(rule.line.p1()), at(rule.line.p2()));
    }
    for (const Frame &frame : page.frames) {
        pen.setWidthF(frame.width * dotsPerMmX);
        painter.setPen(pen);
        painter.drawRect(QRectF(at(frame.box.topLeft()), at(frame.box.bottomRight())));
    }

    painter.setPen(Qt::black);
    const FontSpec *current = nullptr;
    for (const TextRun &run : page.texts) {
        if (run.text.isEmpty())
            continue;
        // Neighbouring runs in an equal font share one setFont. The pointer refers into the page,
        // which stays unchanged while it is drawn.
        if (!current || !(*current == run.font)) {
            painter.setFont(fontOf(run.font));
            current = &run.font;
        }
        double left = run.box.left();
        if (run.align != HAlign::Left) {
            // A 20 mm text in a 30 mm box leaves 10 mm free: centred it starts 5 mm in,
            // right-aligned 10 mm in.
            const double free = run.box.width() - m_measure->width(run.text, run.font);
            left += run.align == HAlign::Center ? free / 2 : free;
        }
        // drawText takes the baseline, not the top of the text, hence the ascent.
        const double baseline = run.box.top() + m_measure->ascent(run.font);
        painter.drawText(at(QPointF(left, baseline)), run.text);
    }
    painter.restore();
}

void checkFonts(const LaidOutDocument &document)
{
    std::set<std::tuple<QString, double, bool, bool>> checked;
    for (const Page &page : document.pages) {
        for (const TextRun &run : page.texts) {
            const FontSpec &spec = run.font;
            // The insertion fails for a face already checked, so each combination is resolved
            // once, however many runs use it.
            if (!checked.emplace(spec.family, spec.pointSize, spec.bold, spec.italic).second)
                continue;
            const QString resolved = resolvedFamily(spec);
            if (resolved != spec.family)
                throw qz::Error(QStringLiteral("Шрифт «%1» не знайдено: система підставляє замість нього «%2»")
                                    .arg(faceName(spec), resolved));
        }
    }
}

void print(const LaidOutDocument &document, QPagedPaintDevice &device)
{
    checkFonts(document);
    if (!paint(document, device))
        throw qz::Error(QStringLiteral("Не вдалося почати друк"));
}

void writePdf(const LaidOutDocument &document, const QString &path)
{
    checkFonts(document);
    qz::replaceFile(path, [&](QIODevice &file) {
        // The writer lives only inside the callback, so it is finished with the file before
        // replaceFile goes on.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDotsPerInch);
        writer.setTitle(document.title);
        if (!paint(document, writer))
            throw qz::fileError(QStringLiteral("Не вдалося записати файл"), path, file);
    });
}

} // namespace report
