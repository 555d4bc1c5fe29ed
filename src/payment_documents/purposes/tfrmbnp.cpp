/*
 * Runs the window of the payment purposes dictionary, for browsing or for picking a text, and
 * stores single texts in it. ShowBnp loads the rows into a list of its own, has BnpDictionary
 * describe the window over that list and executes it. The tool callbacks reach the same list
 * through window.spec().cache; they change the stored table first and the list only after that
 * succeeded. PickBnpText wraps the pick mode, while SaveBnpText stores a text without opening the
 * window.
 */
#include "payment_documents/purposes/tfrmbnp.h"

#include "common/formbuttonicons.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/ndihelp.h"
#include "payment_documents/purposes/purposedictionary.h"
#include "payment_documents/purposes/purposetexts.h"
#include "payment_documents/purposes/tfrmbnpedit.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/ui/messageservice.h"

#include <QDir>
#include <QFileInfo>

namespace payment_documents {

using dictionaries::DictionaryWindow;

namespace {

// The group whose rows the list marks with a picture.
constexpr int kMarkedGroup = 3;

void addText(DictionaryWindow &window)
{
    QString text;
    if (!EditBnpText(text, &window))
        return;
    int number = 0;
    // The table comes first: an add that fails leaves the list as it was, and the new list row
    // needs the number that AddBnpText gives back.
    if (!AddBnpText(window.dm(), text, &number))
        return;
    data::MemTable &list = *window.spec().cache;
    list.append();
    // Group 0 is the one deleteText accepts, so a row added here can be deleted again.
    list.setFieldValue(u"NOMG", 0);
    list.setFieldValue(u"NOM", number);
    list.setFieldValue(u"NAP", common::ToOemLetters(text));
    list.post();
}

void editText(DictionaryWindow &window)
{
    data::MemTable &list = *window.spec().cache;
    if (list.currentRow() < 0)
        return;
    QString text = list.fieldValue(u"NAP").toString();
    // The || stops at a cancelled dialog, so nothing is stored then, and a failed update leaves
    // the list row unchanged. NOM tells UpdateBnpText which text is meant.
    if (!EditBnpText(text, &window) || !UpdateBnpText(window.dm(), text, list.fieldValue(u"NOM").toInt()))
        return;
    list.edit();
    list.setFieldValue(u"NAP", common::ToOemLetters(text));
    list.post();
}

void deleteText(DictionaryWindow &window)
{
    data::MemTable &list = *window.spec().cache;
    // Rows of a group other than 0 are passed over before the question, without a message;
    // editText has no such limit.
    if (list.currentRow() < 0 || list.fieldValue(u"NOMG").toInt() != 0)
        return;
    if (!ui::messages().question(QStringLiteral("Ви бажаєте вилучити запис \r з довідника призначень платежу ?")))
        return;
    // The list row goes last, since DeleteBnpText is given the list while the row is still current
    // in it.
    if (DeleteBnpText(window.dm(), list))
        list.deleteCurrent();
}

} // namespace

dictionaries::DictionarySpec BnpDictionary(common::Tdm &dm, data::MemTable &list)
{
    dictionaries::DictionarySpec spec;
    spec.name = QStringLiteral("TfrmBnp");
    spec.caption = QStringLiteral("Довідник призначень платежу");
    spec.table = QStringLiteral("Bnp.dbf");
    spec.connection = &dm.ADOConnection1;
    // The description keeps the addresses of the list and the connection, so both must outlive any
    // window opened on it.
    spec.cache = &list;

    spec.columns = {ui::imageColumn(QStringLiteral("NOMG"), dm.ilFormButtons,
                                    [](const QVariant &group) {
                                        return group.toInt() == kMarkedGroup ? int(common::FormPicture::Select) : -1;
                                    }),
                    {.field = QStringLiteral("NOM"), .caption = QStringLiteral("Номер"), .width = 60},
                    {.field = QStringLiteral("NAP"), .caption = QStringLiteral("Призначення платежу"), .width = 640}};

    spec.pick.field = QStringLiteral("NAP");
    spec.pick.listChooses = false;
    spec.tools = {
        {.name = "ToolButtonAdd",
         .text = QStringLiteral("Додати запис"),
         .picture = common::FormPicture::Add,
         .shortcut = QKeySequence(Qt::Key_Insert),
         .inPick = false,
         .run = addText},
        {.name = "ToolButtonEdit",
         .text = QStringLiteral("Платіжні документи "),
         .picture = {},
         .shortcut = {},
         .inPick = false,
         .run = editText},
        {.name = "ToolButtonDelete",
         .text = QStringLiteral("Вилучити запис"),
         .picture = common::FormPicture::Removed,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Delete),
         .inPick = false,
         .run = deleteText},
        {.name = "ToolButtonHelp",
         .text = QStringLiteral("Допомога"),
         .picture = common::FormPicture::Help,
         .shortcut = {},
         .inPick = false,
         .run = [](DictionaryWindow &window) { dictionaries::ShowNdiHelp(&window); }},
    };
    return spec;
}

bool ShowBnp(common::Tdm &dm, int mode, QString *ChosenPurposeText, QWidget *parent)
{
    // Emptied before the first return, so that a false result cannot leave a text from an earlier
    // call.
    if (ChosenPurposeText)
        ChosenPurposeText->clear();
    if (!QFileInfo(qz::resolvePath(dm.folders.ndiDir, QStringLiteral("Bnp.dbf"))).isFile()) {
        ui::messages().message(QStringLiteral("Файл Bnp.dbf не знайдено!\rПеревірте його існування в папці ")
                               + QDir::toNativeSeparators(dm.folders.ndiDir));
        return false;
    }
    // Declared before the description and the window, the list is destroyed after them, as both
    // refer to it.
    data::MemTable list(QStringLiteral("dxMemR_BNP"));
    LoadBnpList(dm, list);
    const dictionaries::DictionarySpec spec = BnpDictionary(dm, list);
    // Any mode other than Pick opens the window as a list.
    DictionaryWindow window(dm, spec,
                            mode == bnpmode::Pick ? DictionaryWindow::Mode::Pick : DictionaryWindow::Mode::List,
                            parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    if (mode == bnpmode::Pick && ChosenPurposeText && list.currentRow() >= 0)
        *ChosenPurposeText = list.fieldValue(u"NAP").toString();
    return true;
}

std::optional<QString> PickBnpText(common::Tdm &dm, QWidget *parent)
{
    QString chosen;
    if (!ShowBnp(dm, bnpmode::Pick, &chosen, parent))
        return std::nullopt;
    return TidyPurpose(chosen);
}

void SaveBnpText(common::Tdm &dm, const QString &text)
{
    if (!ui::messages().question(QStringLiteral("Ви бажаєте внести призначення платежу в довідник?")))
        return;
    // The initial false covers a throw from AddBnpText: control goes on after the catch to the
    // closing message.
    bool stored = false;
    try {
        stored = AddBnpText(dm, text);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
    }
    ui::messages().message(stored ? QStringLiteral("Призначення збережене в довіднику")
                                  : QStringLiteral("Призначення чомусь НЕ збережене в довіднику"));
}

} // namespace payment_documents
