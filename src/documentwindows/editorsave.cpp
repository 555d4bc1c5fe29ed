/*
 * Runs an editor's save and, only when it succeeds, either readies the next document or closes the
 * dialog.
 */
#include "documentwindows/editorsave.h"

#include <QDialog>

namespace documentwindows {

void saveAndGoOn(QDialog &editor, bool adding, const std::function<bool()> &save, const std::function<void()> &next)
{
    editor.setResult(QDialog::Rejected);
    if (!save())
        return;
    if (adding)
        next();
    else
        editor.accept();
}

} // namespace documentwindows
