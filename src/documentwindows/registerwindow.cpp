/*
 * Runs the opening and closing steps that the register windows share. A derived window names its
 * hint label through hintsIn() before a status tip can arrive.
 */
#include "documentwindows/registerwindow.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/ui/errorhandler.h"

#include <QLabel>
#include <QStatusTipEvent>

namespace documentwindows {

RegisterWindow::RegisterWindow(common::Tdm &dm, QWidget *parent)
    : QDialog(parent),
      m_dm(dm)
{
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::done(int result)
{
    // The shared list is restored first, then the tables are closed, and only then can their
    // memory be given back.
    common::ReloadCodeList(m_dm.qrSelKEKV, m_dm.dxMemR_ZPK);
    release();
    m_dm.releaseUnusedMemory();
    QDialog::done(result);
}

void RegisterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_opened)
        return;
    // Set before the call, so that a failed or repeated show does not run firstShow() again.
    m_opened = true;
    ui::runGuarded([this] { firstShow(); });
}

bool RegisterWindow::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        m_hints->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

} // namespace documentwindows
