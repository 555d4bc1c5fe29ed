/*
 * Opens a dictionary file, shows it in a read-only grid and, once the user agrees, puts it into
 * the dictionary base. bFilesDbfClick() loads the chosen file into the table dxMemNDI and records
 * its folder and name only if that succeeds. bWriteClick() does nothing without a recorded name,
 * and passes on the file's path rather than the loaded rows. The folder last used outlives the
 * window, which holds it by reference to a string owned by ShowNDI().
 */
#include "app/tfrmndi.h"

#include "app/ndirefresh.h"
#include "common/gaugeservice.h"
#include "platform/core/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/toolspec.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace app {

using ui::named;

namespace {

// The grid's columns after the running number, in their order.
constexpr std::array kSlots = {"Mask1", "Mask2", "Plain2", "Plain3"};

// Which column a field of the opened file goes into, under which caption;
// width 0 keeps the grid's default. A later field of the file takes the
// column over from an earlier one.
struct ColumnOfField {
    // Matched without regard to case, so "naz" in a file finds the entry NAZ.
    const char *field;
    // Must be one of kSlots: showColumns() goes through those names, and an entry with another one
    // would never be shown.
    const char *slot;
    const char *caption;
    int width;
};
// A file with KEKV, NAMEK, NA and PRIM fills all four columns, one with MFO and NAZ only the first
// two. Each field is listed once, so the order of the entries does not affect the result.
const ColumnOfField kColumnsOfFields[] = {
    {"MFO", "Mask1", "МФО", 0},
    {"NAZ", "Mask2", "Назва", 245},
    {"NCKS", "Plain2", "NCKS", 0},
    {"KEKV", "Mask1", "КЕКВ", 0},
    {"NAMEK", "Mask2", "Коротка назва", 245},
    {"NA", "Plain2", "Повна назва", 0},
    {"PRIM", "Plain3", "Примітка", 0},
    {"KPK", "Mask1", "Код пр.", 0},
    {"KFK", "Mask2", "Код функ.", 60},
    {"NAMEP", "Plain2", "Повна назва", 0},
    {"NOMG", "Mask1", "Номер гр.", 0},
    {"NOM", "Mask2", "Номер", 60},
    {"NAP", "Plain2", "Назва", 0},
};

// The folder of a path with a trailing separator, as the messages show it.
QString folderOf(const QString &path)
{
    QString folder = QFileInfo(path).absolutePath();
    // The path of a root folder already ends with a slash and must not get a second one.
    // "D:/ndi/BNK.dbf" gives "D:/ndi/", shown on Windows with backslashes.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return QDir::toNativeSeparators(folder);
}

} // namespace

// lastFolder is kept as a reference and written on each choice of a file, so the string must
// outlive the window. The gauge may be null, and every use of it is guarded.
TfrmNDI::TfrmNDI(const common::ProgramFolders &folders, common::GaugeService *gauge, QString &lastFolder,
                 QWidget *parent)
    : QDialog(parent),
      dxMemNDI(QStringLiteral("dxMemNDI")),
      m_folders(folders),
      m_gauge(gauge),
      m_lastFolder(lastFolder)
{
    setObjectName(QStringLiteral("frmNDI"));
    setWindowTitle(QStringLiteral("Поновлення довідників"));
    buildControls();
    chooseFile = [this](const QString &startFolder) {
        return ui::chooseFileToOpen(
            this, QString(),
            QStringLiteral("Файли DBase (.dbf) (BNK.dbf KLSTT.dbf Pklvid.dbf Bnp.dbf);;Файли Binary (.dat) (*.dat)"),
            startFolder);
    };
}

TfrmNDI::~TfrmNDI() = default;

void TfrmNDI::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const ui::ToolSpec tools[] = {
        {"bFilesDbf",
         "acFilesDbf",
         QStringLiteral("Файли DBF"),
         QString(),
         QKeySequence(),
         QIcon(),
         [this] { bFilesDbfClick(); },
         {"",
          {{"miFilesDbf", QStringLiteral("Файли DBF"), QString(), QKeySequence(), [this] { bFilesDbfClick(); }},
           {"miFilesDat", QStringLiteral("Файли DAT")}}}},
        {"bWrite", "acWrite", QStringLiteral("Запис"), QStringLiteral("Запис файла до бази довідників"), QKeySequence(),
         QIcon(), [this] { bWriteClick(); }},
        {"bExit", "acExit", QStringLiteral("Вихід"), QString(), QKeySequence(), QIcon(), [this] { bExitClick(); }},
    };
    // The buttons and menu items looked up below are created by this call, so it has to come
    // first.
    ui::addTools(toolBar, this, tools);
    bFilesDbf = ui::toolButton(toolBar, "bFilesDbf");
    bWrite = ui::toolButton(toolBar, "bWrite");
    bExit = ui::toolButton(toolBar, "bExit");
    miFilesDbf = findChild<QAction *>(QStringLiteral("miFilesDbf"));
    miFilesDat = findChild<QAction *>(QStringLiteral("miFilesDat"));
    miFilesDat->setEnabled(false); // there is nothing to open such files with
    layout->addWidget(toolBar);

    cxGrid1 = named(new ui::DataGrid(this), "cxGrid1");
    cxGrid1->setTable(&dxMemNDI);
    showColumns();
    layout->addWidget(cxGrid1);
    resize(760, 480);
}

// Rebuilds the whole column list from the fields of the table, so it is called again whenever the
// table is closed or loaded.
void TfrmNDI::showColumns()
{
    std::vector<ui::GridColumn> columns = {{.kind = ui::GridColumn::Kind::RunningNumber,
                                            .name = QStringLiteral("RecNo"),
                                            .caption = QStringLiteral("Номер з/п"),
                                            .width = 60,
                                            .readOnly = true}};
    for (const char *slot : kSlots) {
        const ColumnOfField *bound = nullptr;
        for (int i = 0; i < dxMemNDI.fieldCount(); ++i) {
            for (const ColumnOfField &candidate : kColumnsOfFields) {
                // The search goes on after a match, so the last matching field of the file wins.
                // With MFO followed later by KEKV, both meant for Mask1, the column shows KEKV.
                if (qstrcmp(candidate.slot, slot) == 0
                    && dxMemNDI.field(i).name.compare(QLatin1String(candidate.field), Qt::CaseInsensitive) == 0)
                    bound = &candidate;
            }
        }
        // A column for which the file has no field is left out, so the grid shows no empty
        // columns.
        if (!bound)
            continue;
        ui::GridColumn column{.field = QString::fromLatin1(bound->field),
                              .name = QString::fromLatin1(slot),
                              .caption = QString::fromUtf8(bound->caption),
                              .readOnly = true};
        if (bound->width > 0)
            column.width = bound->width;
        columns.push_back(std::move(column));
    }
    cxGrid1->setColumns(std::move(columns));
}

void TfrmNDI::bFilesDbfClick()
{
    // On the first use, or when the remembered folder no longer exists, the choice starts at the
    // removable media.
    const QString start = QFileInfo(m_lastFolder).isDir() ? m_lastFolder : ui::removableMediaFolder();
    const QString chosen = chooseFile ? chooseFile(start) : QString();
    if (m_gauge)
        m_gauge->ShowGauge(0, 0, 0, QStringLiteral("Підготовка до роботи ..."));
    // The previous file is dropped even when the choice was cancelled. With the name cleared,
    // bWriteClick() then does nothing until another file has been loaded.
    dxMemNDI.close();
    m_folder.clear();
    m_name.clear();
    showColumns();
    if (!chosen.isEmpty()) {
        const QString folder = folderOf(chosen);
        const QString name = QFileInfo(chosen).fileName();
        // Remembered before loading, so the next choice starts in this folder even if the file
        // cannot be read.
        m_lastFolder = QFileInfo(chosen).absolutePath();
        try {
            if (m_gauge) {
                m_gauge->AddGaugeLine(QStringLiteral("Встановлення зв\"язку з базою даних ") + folder
                                      + QStringLiteral(" ..."));
                m_gauge->AddGaugeLine(QStringLiteral("Завантаження довідника ") + name + QStringLiteral(" ..."));
            }
            LoadNdiFile(chosen, dxMemNDI);
            // Set only after the load has succeeded; after an error both stay empty, and a file
            // that could not be read is not offered for writing.
            m_folder = folder;
            m_name = name;
            showColumns();
        } catch (const qz::Error &error) {
            // The gauge is taken down before the error box appears, since this path returns
            // without reaching the common HideGauge() below.
            if (m_gauge)
                m_gauge->HideGauge();
            ui::messages().error(error.message());
            return;
        }
    }
    if (m_gauge)
        m_gauge->HideGauge();
}

void TfrmNDI::bWriteClick()
{
    if (m_name.isEmpty())
        return;
    if (!ui::messages().question(QStringLiteral("Ви бажаєте внести файл \r") + m_folder + m_name
                                 + QStringLiteral(" до бази довідників?")))
        return;
    try {
        // m_folder is kept in the form the messages show, so its separators are turned back before
        // the path is used. The name stays set afterwards, and the same file can be written again.
        ReplaceNdiTable(m_folders, QDir::fromNativeSeparators(m_folder) + m_name);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
        return;
    }
    ui::messages().message(QStringLiteral("Файл ") + m_folder + m_name
                           + QStringLiteral(" записано в базу довідників!"));
}

void TfrmNDI::bExitClick()
{
    reject();
}

void ShowNDI(const common::ProgramFolders &folders, common::GaugeService *gauge)
{
    // Static, so the folder is remembered from one opening of the window to the next while the
    // program runs.
    static QString lastFolder;
    TfrmNDI form(folders, gauge, lastFolder, QApplication::activeWindow());
    form.exec();
}

} // namespace app
