/*
 * Loads the version notes from the program folder and shows them in a modal read-only window.
 * CreateVersionsWindow finds, opens and reads the file first and builds the dialog only once the
 * bytes are in, so on a failure it shows a message and returns nullptr with no window made.
 * ShowVersions runs the window it gets and destroys it when the scope ends.
 */
#include "app/tfrmversions.h"

#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/ui/messageservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

const QString kVersionsFile = QStringLiteral("Versions.txt");

} // namespace

TfrmVersions::TfrmVersions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVersions"));
    setWindowTitle(QStringLiteral("Зміни в версіях"));
    resize(640, 480);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Long lines stay as in the file and are reached by the horizontal bar.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
}

std::unique_ptr<TfrmVersions> CreateVersionsWindow(const QString &programDir, QWidget *parent)
{
    QString path;
    try {
        path = qz::resolvePath(programDir, kVersionsFile);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
        return nullptr;
    }
    // isFile is also false for a folder of that name, so it gets the same message as a missing
    // file.
    if (!QFileInfo(path).isFile()) {
        ui::messages().error(
            QStringLiteral("Не знайдено файл %1 у папці %2").arg(kVersionsFile, QDir::toNativeSeparators(programDir)));
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::messages().error(qz::fileError(QStringLiteral("Не вдалося відкрити файл"), path, file).message());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got and signals no failure itself, so the error state is checked
    // before a partial text can be shown.
    if (file.error() != QFileDevice::NoError) {
        ui::messages().error(qz::fileError(QStringLiteral("Не вдалося прочитати файл"), path, file).message());
        return nullptr;
    }

    auto window = std::make_unique<TfrmVersions>(parent);
    QString text = qz::decode(qz::CodePage::Cp1251, bytes);
    // The file is opened without QIODevice::Text, so CR LF pairs arrive unchanged and are reduced
    // here to single line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    window->Memo1->setPlainText(text);
    return window;
}

void ShowVersions(const QString &programDir, QWidget *parent)
{
    if (std::unique_ptr<TfrmVersions> window = CreateVersionsWindow(programDir, parent))
        window->exec();
}

} // namespace app
