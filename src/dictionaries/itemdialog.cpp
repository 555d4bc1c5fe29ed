/*
 * Lays out one line edit for each described item and hands the typed texts to an ItemEditor, which
 * does the checking and writing. The edits are filled once, in the constructor, and read back by
 * save() through the list of item and widget pairs.
 */
#include "dictionaries/itemdialog.h"

#include "dictionaries/dictionarydescription.h"
#include "dictionaries/itemeditor.h"
#include "dictionaries/okclosebuttons_p.h"
#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace dictionaries {

struct ItemDialog::Private {
    Private(const DictionarySpec &spec, int mode)
        : spec(spec),
          editor(spec, mode)
    {
    }

    // The description is held by reference and the pairs below point into its list of edits, so it
    // must stay alive and unchanged while the dialog exists.
    const DictionarySpec &spec;
    ItemEditor editor;
    std::vector<std::pair<const ItemEdit *, QLineEdit *>> edits;
};

ItemDialog::ItemDialog(const DictionarySpec &spec, int mode, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(spec, mode))
{
    setObjectName(QStringLiteral("frmItemsAdd"));
    setWindowTitle(spec.itemDialog.caption);
    setToolTip(spec.itemDialog.hint);

    auto *form = new QFormLayout;
    const RowValues texts = d->editor.initialTexts();
    for (const ItemEdit &item : spec.itemDialog.edits) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(item.name);
        edit->setText(texts.value(item.field).toString());
        ui::limitTyping(edit, d->editor.maxLength(item));
        if (item.code) {
            // The pattern also matches empty text, so a code can be cleared while typing; a
            // missing code is for the checks at saving.
            static const QRegularExpression digits(QStringLiteral("[0-9]*"));
            edit->setValidator(new QRegularExpressionValidator(digits, edit));
            if (item.minLength > 0) {
                // The check runs later, so it captures a pointer to the description's own element,
                // which outlasts the loop.
                const ItemEdit *described = &item;
                ui::setLeaveCheck(edit, [described, edit] { return ItemEditor::leaveCheck(*described, edit->text()); });
            }
        }
        form->addRow(item.label, edit);
        d->edits.emplace_back(&item, edit);
    }

    QHBoxLayout *buttons = okCloseButtons(this, [this] { save(); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    ui::installEnterAsTab(this);
}

ItemDialog::~ItemDialog() = default;

void ItemDialog::save()
{
    RowValues typed;
    // Texts are keyed by table field, not by widget name: the edit Namep delivers NA.
    for (const auto &[item, edit] : d->edits)
        typed.insert(item->field, edit->text());
    d->editor.save(typed);
}

} // namespace dictionaries
