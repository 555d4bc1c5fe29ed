#pragma once

#include <functional>

class QDialog;

namespace documentwindows {

// An editor's "Зберегти" from the save to what the window does next: `save`
// checks and writes the document, true when it was written, and shows any
// refusal itself. The editor's result stays Rejected until an edited document
// is written: that closes the editor, Accepted. A new one written leaves the
// editor open, `next` making it ready for the next document (its number
// proposed, the fields cleared).
//
//     saveAndGoOn(*this, fields.isNew, [&] { return SaveCommitUr(reg, fields); }, [this] { acClearExecute(); });
void saveAndGoOn(QDialog &editor, bool adding, const std::function<bool()> &save, const std::function<void()> &next);

} // namespace documentwindows
