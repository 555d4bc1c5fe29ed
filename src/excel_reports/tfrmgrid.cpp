/*
 * Lays out a dialog with a read-only description and a close button in a strip on top and a data
 * grid below. The constructor only creates the widgets; text, columns and table are supplied
 * afterwards through the public pointers. The show and resize handlers both refit the last column.
 */
#include "excel_reports/tfrmgrid.h"

#include "excel_reports/routines.h"
#include "platform/ui/datagrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace excel_reports {

TFrmGrid::TFrmGrid(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(UniqueComponentName(owner, QStringLiteral("FrmGrid")));
    setWindowTitle(QStringLiteral("Повідомлення"));
    resize(553, 347);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *m_pnMain = new QWidget(this);
    m_pnMain->setObjectName(QStringLiteral("m_pnMain"));
    m_pnMain->setFixedHeight(65);
    auto *top = new QHBoxLayout(m_pnMain);
    top->setContentsMargins(8, 8, 8, 8);

    m_lbDescr = new QPlainTextEdit(m_pnMain);
    m_lbDescr->setObjectName(QStringLiteral("m_lbDescr"));
    m_lbDescr->setReadOnly(true);
    m_lbDescr->setFocusPolicy(Qt::NoFocus);
    m_lbDescr->setBackgroundRole(QPalette::Button);
    QPalette palette = m_lbDescr->palette();
    // A text edit paints its background with the Base role, so giving Base the button colour makes
    // the description blend into the panel like a label.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_lbDescr->setPalette(palette);
    top->addWidget(m_lbDescr, 1);

    m_btClose = new QPushButton(QStringLiteral("&Зачинити"), m_pnMain);
    m_btClose->setObjectName(QStringLiteral("m_btClose"));
    m_btClose->setFixedSize(97, 41);
    top->addSpacing(17);
    top->addWidget(m_btClose, 0, Qt::AlignTop);
    layout->addWidget(m_pnMain);

    m_gr = new ui::DataGrid(this);
    m_gr->setObjectName(QStringLiteral("m_gr"));
    m_gr->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_gr, 1);

    connect(m_btClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmGrid::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    stretchLastColumn();
}

// Columns can be set after the constructor has run, so the width is fitted again when the window
// appears.
void TFrmGrid::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    stretchLastColumn();
}

// The last visible column takes the width the others leave free; when they
// leave none, nothing changes.
void TFrmGrid::stretchLastColumn()
{
    QHeaderView *header = m_gr->view()->horizontalHeader();
    int last = -1;
    int others = 0;
    // A width joins the sum only once a later visible column turns up, which leaves the last one
    // out. With visible widths 30, 80 and 70, others ends at 110, and a viewport of 300 gives the
    // last column 190.
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        if (last >= 0)
            others += header->sectionSize(last);
        last = i;
    }
    if (last < 0)
        return;
    const int free = m_gr->view()->viewport()->width() - others;
    if (free > 0)
        header->resizeSection(last, free);
}

} // namespace excel_reports
