#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QUrl;
class QWidget;

namespace ui {

// Where the program meets the desktop and the toolkit: the toolkit's own
// texts, the file dialog, opening a file with its application.
//
//     ui::useUkrainianLocale();                        // once, at start-up
//     const QString path = ui::chooseFileToOpen(this, QStringLiteral("Виберіть файл"),
//                                               QStringLiteral("Ini-файли (VE2Vuv.ini)"));
//     if (!ui::openUrl(QUrl::fromLocalFile(help))) ...

// Makes the toolkit speak Ukrainian: the buttons of message boxes, the file
// dialog, the context menus of fields. The translations come from the Qt
// installation (Debian: qt6-translations-l10n); without them the toolkit's
// texts stay English. Loading twice loads once.
void loadToolkitTranslations();

// The program's locale, whatever the desktop's (C or POSIX too): Ukrainian
// (Ukraine) is the default locale, so calendars, the file dialog's types,
// sizes and dates and the toolkit's texts (loadToolkitTranslations) are
// Ukrainian. A number Qt writes through the locale gets no group separator;
// the program's own amounts and codes never go through it and keep the
// decimal point. Call before the first window is made.
void useUkrainianLocale();

// Sets `dialog` up as every file dialog of the program: the toolkit's own
// dialog (never the desktop's, so it speaks the program's language and looks
// the same everywhere), in detail view, at a size where the name, size, type
// and date columns all show whole, the name taking the rest of the width;
// sizes, the type of a folder and dates in the default locale.
void prepareFileDialog(QFileDialog &dialog);

// The file dialog for choosing an existing file: the chosen path, empty when
// the choice is cancelled. `filter` as QFileDialog takes it; its patterns
// match names without regard to case. It goes through the program's file
// chooser: the dialog, unless another was set, so that tests script the answer.
QString chooseFileToOpen(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &folder = QString());
// Replaces the file chooser (given the caption, the filter and the starting
// folder); an empty function brings the dialog back.
void setFileChooser(
    std::function<QString(const QString &caption, const QString &filter, const QString &folder)> chooser);

// The file dialog for choosing where to save: the chosen path, empty when
// the choice is cancelled. A name typed without a suffix gets the one of
// `file`, the name the dialog suggests. An existing file is chosen only when
// the user answers Yes to replacing it (through ui::messages()); on No the
// choice starts again from that name. It goes through the program's save
// chooser: the dialog, unless another was set, so that tests script it.
QString chooseFileToSave(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &file = QString());
// Replaces the save chooser (given the caption, the filter and the file
// suggested); an empty function brings the dialog back.
void setSaveFileChooser(
    std::function<QString(const QString &caption, const QString &filter, const QString &file)> chooser);

// Where the desktop mounts the user's removable disks, for file dialogs
// that open what came on one: the first folder of <root>media/<user>
// (Debian, Ubuntu), <root>run/media/<user> (Fedora, Arch) and <root>media
// that exists, the user named by $USER (else $LOGNAME); the home folder when
// none does. `root` is the file system's root unless a test gives another.
QString removableMediaFolder(const QString &root = QStringLiteral("/"));

// The folder the run's last export was saved to, or its last exchange file
// opened from (rememberExportFolder), while it is a folder, else
// removableMediaFolder(): where the dialogs that save an export or open an
// exchange file start, so that a file just exported is found again.
QString exportFolder();
// Remembers the folder an export was saved to (or an exchange file opened
// from) for the rest of the run; an empty one forgets it.
void rememberExportFolder(const QString &folder);

// The folder dialog: the chosen folder, empty when the choice is cancelled.
// It goes through the program's folder chooser: the dialog, unless another
// was set, so that tests script the answer instead of showing a dialog.
QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder = QString());
// Replaces the folder chooser (given the caption and the starting folder); an
// empty function brings the dialog back.
void setFolderChooser(std::function<QString(const QString &caption, const QString &folder)> chooser);

// Opens `url` with the desktop's application for it. False when nothing opens
// it: no opener at all, or, on a freedesktop desktop, no application for the
// type of a local file (the desktop's opener would fail there without a word).
[[nodiscard]] bool openWithDesktop(const QUrl &url);

// Opens `url` through the program's opener: openWithDesktop, unless another
// was set. Every file the program hands to the desktop (the help, a filled
// report) goes through here, so that tests record what would be opened.
[[nodiscard]] bool openUrl(const QUrl &url);
// Replaces the opener; an empty function brings openWithDesktop back.
void setUrlOpener(std::function<bool(const QUrl &)> opener);

} // namespace ui
