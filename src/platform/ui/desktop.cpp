/*
 * Joins the program to the toolkit's language, its file dialogs and the desktop's applications.
 * Four function-local statics hold replaceable functions: one opens a URL, the others choose a
 * folder, a file to open or a file to save. Each public call tries its static first and falls back
 * to the built-in way when that is empty. The built-in dialogs all pass through
 * prepareFileDialog(), whose proxy model writes cells in the default locale, so
 * useUkrainianLocale() has to run before they are shown. The last export folder is kept the same
 * way, for the length of the run.
 */
#include "platform/ui/desktop.h"

#include "platform/ui/messageservice.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

namespace ui {

namespace {

// Built on the first call and returned by reference, so the setter and openUrl() work on one
// object. An empty function tests as false, which is how callers know to take the built-in way;
// the three choosers below follow the same pattern.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

std::function<QString(const QString &, const QString &)> &folderChooser()
{
    static std::function<QString(const QString &, const QString &)> chooser;
    return chooser;
}

std::function<QString(const QString &, const QString &, const QString &)> &fileChooser()
{
    static std::function<QString(const QString &, const QString &, const QString &)> chooser;
    return chooser;
}

std::function<QString(const QString &, const QString &, const QString &)> &saveFileChooser()
{
    static std::function<QString(const QString &, const QString &, const QString &)> chooser;
    return chooser;
}

// Wide enough for the four columns of the detail view with a long name.
constexpr QSize kFileDialogSize(760, 460);

// The file list of the file dialog in the default locale. The toolkit writes
// the sizes and dates in the desktop's locale and the type of a folder from a
// text its Ukrainian translation lacks: an English "Folder" and English dates
// under a C or POSIX locale.
class FileListInDefaultLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Null when the source is not a file system model; the cell then passes through unchanged,
        // as does every role but the display text.
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // isDir(), size() and lastModified() belong to the source model and need its index, not
        // the proxy's.
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            if (!files->isDir(file))
                return QLocale().formattedDataSize(files->size(file));
            break;
        case kTypeColumn:
            if (files->isDir(file))
                return QStringLiteral("Тека");
            break;
        case kDateColumn:
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        }
        // Reached by the name column, the size of a folder and the type of a file, which keep the
        // toolkit's text.
        return QIdentityProxyModel::data(index, role);
    }

private:
    // The columns of QFileSystemModel.
    static constexpr int kSizeColumn = 1;
    static constexpr int kTypeColumn = 2;
    static constexpr int kDateColumn = 3;
};

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Whether a freedesktop desktop has an application for the type of `path`.
// Only its own tool's plain "none" counts as no: when the tool is missing or
// fails, the desktop's opener is left to try.
bool desktopHasApplicationFor(const QString &path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    // Blocks until the tool ends or the default wait of 30 seconds runs out; a timeout counts as a
    // failure, not as "none".
    if (!query.waitForFinished() || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    // Trimmed because a bare line end is no answer either.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
#endif

QString saveDialog(QWidget *parent, const QString &caption, const QString &filter, const QString &file)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    prepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing is asked through the message service, once for every chooser.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Takes what follows the last dot: for "report.xml" a typed "may" becomes "may.xml". With no
    // suggested name the suffix is empty and the typed name stays as it is.
    dialog.setDefaultSuffix(QFileInfo(file).suffix());
    if (!file.isEmpty())
        dialog.selectFile(file);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

void loadToolkitTranslations()
{
    // Becomes null when the application deletes the translator, so a later application object
    // loads it anew. A failed load leaves it null too, and the next call tries again.
    static QPointer<QTranslator> loaded;
    if (loaded)
        return;
    // The application object owns the translator, so it has to exist by now.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_uk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    loaded = translator;
}

void useUkrainianLocale()
{
    QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    // Set before setDefault(), which stores a copy: a later change to this object would not reach
    // the default locale.
    ukrainian.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(ukrainian);
    loadToolkitTranslations();
}

void prepareFileDialog(QFileDialog &dialog)
{
    // Comes first: the proxy model and the tree view looked up below belong to the toolkit's own
    // dialog, not to a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the proxy as its parent.
    dialog.setProxyModel(new FileListInDefaultLocale(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(kFileDialogSize);
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        // A stretched last section would compete with the name column for the spare width. The
        // mode for all columns is set before that of column 0, since the other order would
        // overwrite it.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &filter, const QString &folder)
{
    if (const auto &chooser = fileChooser())
        return chooser(caption, filter, folder);
    QFileDialog dialog(parent, caption, folder, filter);
    prepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &filter, const QString &file)
{
    QString offered = file;
    // Ends on a cancel, on a path that does not exist yet or on a Yes. After a No to an existing
    // "/tmp/a.xml" the next round offers "/tmp/a.xml" again. A replaced chooser gets the same
    // question.
    for (;;) {
        const auto &chooser = saveFileChooser();
        const QString path = chooser ? chooser(caption, filter, offered) : saveDialog(parent, caption, filter, offered);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return path;
        if (messages().question(
                QStringLiteral("Файл %1 вже існує.\nЗамінити його?").arg(QDir::toNativeSeparators(path)), caption))
            return path;
        offered = path;
    }
}

QString removableMediaFolder(const QString &root)
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    // Joined by plain concatenation, so `root` must end with a slash: "/" and the user "u1" give
    // "/media/u1", "/run/media/u1" and "/media", tried in that order.
    QStringList candidates;
    if (!user.isEmpty())
        candidates << root + QStringLiteral("media/") + user << root + QStringLiteral("run/media/") + user;
    // Last, because it also exists wherever "/media/u1" does and would hide it.
    candidates << root + QStringLiteral("media");
    for (const QString &folder : candidates) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

namespace {

QString &lastExportFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString exportFolder()
{
    const QString &last = lastExportFolder();
    // Checked at each call, since a disk can be unplugged between exports. The name is kept
    // meanwhile, so the folder is offered again once it is back.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : removableMediaFolder();
}

void rememberExportFolder(const QString &folder)
{
    lastExportFolder() = folder;
}

QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder)
{
    if (const auto &chooser = folderChooser())
        return chooser(caption, folder);
    QFileDialog dialog(parent, caption, folder);
    prepareFileDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool openWithDesktop(const QUrl &url)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Other URLs, such as web addresses, skip the check, which works on a file's type.
    if (url.isLocalFile() && !desktopHasApplicationFor(url.toLocalFile()))
        return false;
#endif
    return QDesktopServices::openUrl(url);
}

bool openUrl(const QUrl &url)
{
    const auto &opener = urlOpener();
    return opener ? opener(url) : openWithDesktop(url);
}

// The function stays until it is replaced, so whatever it captures by reference must live that
// long.
void setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

void setFolderChooser(std::function<QString(const QString &caption, const QString &folder)> chooser)
{
    folderChooser() = std::move(chooser);
}

void setFileChooser(
    std::function<QString(const QString &caption, const QString &filter, const QString &folder)> chooser)
{
    fileChooser() = std::move(chooser);
}

void setSaveFileChooser(
    std::function<QString(const QString &caption, const QString &filter, const QString &file)> chooser)
{
    saveFileChooser() = std::move(chooser);
}

} // namespace ui
