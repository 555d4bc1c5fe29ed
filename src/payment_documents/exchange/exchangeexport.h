#pragma once

class QString;
class QWidget;

namespace common {
class Tdm;
}

namespace payment_documents {

// The pages of the export window, each the documents of one working table.
enum class ExportPage { Legal = 0, Financial = 1, Instructions = 2 };

// Writes the marked rows (OP 4) of the page's working table of `dm` into its
// exchange files in the job folder, asks for a folder (ui::chooseFolder)
// and copies the files into ExportFolderPath(chosen, account, folderSuffix)
// under their final names, as documentwindows::exportMarkedRows does with a
// folder: through a staging folder, so that a new export folder appears with
// every file of the export or not at all, even when the program is killed.
// No work file stays in the job folder, whatever the outcome. The marks
// are cleared, and the first row becomes current, only when every file was
// copied. The document tables are never touched. True when the export
// succeeded.
bool ExportMarked(common::Tdm &dm, ExportPage page, const QString &account, const QString &folderSuffix,
                  QWidget *dialogParent = nullptr);

} // namespace payment_documents
