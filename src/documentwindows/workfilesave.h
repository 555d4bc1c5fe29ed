#pragma once

#include <QString>

class QWidget;

namespace common {
class Tdm;
}
namespace documents {
struct WorkFileExport;
}

namespace documentwindows {

// Offers the save dialog (ui::chooseFileToSave) with `caption` and
// `defaultPath`, replacing an existing file only when the user agrees, then
// copies the export's work file there (documents::copyWorkFile, so the target
// is the old file or the new one whole). The chosen path, empty when the
// choice was cancelled (nothing copied). Throws qz::Error when the copy fails.
QString saveWorkFileAs(common::Tdm &dm, const documents::WorkFileExport &work, QWidget *parent, const QString &caption,
                       const QString &defaultPath);

} // namespace documentwindows
