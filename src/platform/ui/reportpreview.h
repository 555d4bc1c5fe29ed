#pragma once

#include "platform/report/pages.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace report {
class PageRenderer;
}

namespace ui {

// The preview of a laid-out report: one page at a time at a zoom, with
// page navigation, printing and saving as PDF. It opens at the document's
// own zoom on its first page, with the focus on "Друк...".
//
//     ui::showReportPreview(document);   // modal; returns when it is closed
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(report::LaidOutDocument document, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Chooses the printer and what to print on it; false when printing is
    // cancelled. By default the print dialog; tests put their own.
    std::function<bool(QPrinter &)> choosePrinter;

    int pageCount() const;
    int currentPage() const { return m_page; } // from 0
    int zoom() const;                          // percent

public slots:
    void showPage(int index);
    void setZoom(int percent);
    // The pages the printer was given (all, or the range chosen) on it.
    void print();
    // The document as a PDF where ui::chooseFileToSave says, offered under
    // its file name; says where it was saved.
    void savePdf();

private:
    void buildControls();
    void refresh();

    report::LaidOutDocument m_document;
    std::unique_ptr<report::PageRenderer> m_renderer;
    int m_page = 0;

    QToolButton *bFirst;
    QToolButton *bPrior;
    QLabel *lPage;
    QToolButton *bNext;
    QToolButton *bLast;
    QSpinBox *seZoom;
    QToolButton *bPrint;
    QToolButton *bSavePdf;
    QToolButton *bClose;
    QScrollArea *scrollArea;
    QLabel *pageView;
};

// Hides the windows on top (ui::addOnTopPanel), then creates the preview of
// the document over `parent` (none: the active window), runs it modally and
// frees it; or hands the document to the shower set in its place.
void showReportPreview(const report::LaidOutDocument &document, QWidget *parent = nullptr);

// How a print form shows itself: the preview of the pages `layOut` gives;
// `noRows` as a message when it gives none; `failure` (an error box, or a
// message when `failureAsMessage`) when it throws.
//
//     ui::previewForm([&] { return layOutR_koshtPr(dm); },
//                     {QStringLiteral("Інформація відсутня !"), QStringLiteral("Неможливо …")});
struct FormTexts {
    QString noRows;
    QString failure;
    bool failureAsMessage = false;
};
void previewForm(const std::function<std::optional<report::LaidOutDocument>()> &layOut, const FormTexts &texts);

// Takes the place of the preview window, so that tests record what the print
// procedures show instead of blocking; an empty one brings the window back.
using ReportPreviewShower = std::function<void(const report::LaidOutDocument &document)>;
void setReportPreviewShower(ReportPreviewShower shower);

} // namespace ui
