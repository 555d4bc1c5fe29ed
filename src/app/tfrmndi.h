#pragma once

#include "common/programfolders.h"
#include "platform/data/memtable.h"

#include <QDialog>

#include <functional>

class QAction;
class QToolButton;

namespace common {
class GaugeService;
}
namespace ui {
class DataGrid;
}

namespace app {

// The window "Поновлення довідників": opens a new edition of one of the
// reference tables (ndirefresh.h), shows its rows read-only in `cxGrid1` and
// writes it into NDI.
//
//     QString lastFolder;                         // kept between openings
//     TfrmNDI form(dm.folders, &gauge, lastFolder);
//     form.exec();
//
// Tool bar: `bFilesDbf` (with the drop-down items `miFilesDbf` and the
// unused `miFilesDat`), `bWrite`, `bExit`. The file dialog starts in the
// folder of the file chosen last (`lastFolder`, updated at each choice) or,
// before any or when that folder is gone, where removable disks are mounted.
class TfrmNDI : public QDialog {
    Q_OBJECT
public:
    // gauge may be nullptr (no progress window); lastFolder must outlive the window.
    TfrmNDI(const common::ProgramFolders &folders, common::GaugeService *gauge, QString &lastFolder,
            QWidget *parent = nullptr);
    ~TfrmNDI() override;

    // Picks a file, starting in the folder given; empty when cancelled. By
    // default the program's file dialog; tests put their own.
    std::function<QString(const QString &startFolder)> chooseFile;

    data::MemTable dxMemNDI;

public slots:
    void bFilesDbfClick();
    void bWriteClick();
    void bExitClick();

private:
    void buildControls();
    void showColumns();

    common::ProgramFolders m_folders;
    common::GaugeService *m_gauge;
    QString &m_lastFolder;
    QString m_folder; // of the file opened, with a trailing separator; empty when none is
    QString m_name;

    QToolButton *bFilesDbf;
    QAction *miFilesDbf;
    QAction *miFilesDat;
    QToolButton *bWrite;
    QToolButton *bExit;
    ui::DataGrid *cxGrid1;
};

// Creates the window, runs it modally and frees it. The folder of the file
// chosen last is remembered for the rest of the run.
void ShowNDI(const common::ProgramFolders &folders, common::GaugeService *gauge);

} // namespace app
