/*
 * Draws the cells of a grid and carries a cell's value into an editor widget and back. The item
 * view calls createEditor(), then setEditorData(), then setModelData() on a commit; the last two
 * tell a combo box from a line edit by cast, so a new kind of widget needs a branch in both. An
 * ellipsis editor is a line edit too, but its button takes another path: pick() writes to the
 * model itself and then asks for the editor to be closed. Writes land in GridModel::setData(),
 * which may refuse them.
 */
#include "platform/ui/grideditors_p.h"

#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/gridmodel_p.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace ui {

namespace {

// The value a drop-down stores for its item `item`.
QVariant dropDownValue(const GridEditor &editor, int item)
{
    // Without values of its own the drop-down stores the item's text. With values, an item past
    // their end yields an invalid QVariant: items A and B with the single value 1 give nothing for
    // B.
    return editor.values.isEmpty() ? QVariant(editor.items.value(item)) : editor.values.value(item);
}

// The background of the other cells of the current cell's row: a quarter
// of the way from the base colour to the highlight.
QBrush currentRowTint(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor mark = palette.color(QPalette::Highlight);
    // Base 1.0 and highlight 0.2 give 1.0 + (0.2 - 1.0) / 4 = 0.8 for a channel.
    const auto blend = [](float from, float to) { return from + (to - from) / 4; };
    return QColor::fromRgbF(blend(base.redF(), mark.redF()), blend(base.greenF(), mark.greenF()),
                            blend(base.blueF(), mark.blueF()));
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Values of different types still match when their default texts agree, so a stored number can
    // find an item that was declared as text.
    return a == b || data::defaultText(a) == data::defaultText(b);
}

// Holds the edit to the editor's input mask, pattern and longest text; a
// whole-number field without a mask or pattern of its own takes digits only.
void restrict(QLineEdit *edit, const GridEditor &declared, std::optional<data::MemFieldKind> kind)
{
    QString pattern = declared.pattern;
    // A column without a field has no kind, which compares unequal to Integer, so it gets no
    // digits rule. The star accepts empty text, so the field can still be cleared.
    if (pattern.isEmpty() && declared.inputMask.isEmpty() && kind == data::MemFieldKind::Integer)
        pattern = QStringLiteral("[0-9]*");
    if (!declared.inputMask.isEmpty())
        edit->setInputMask(declared.inputMask);
    // The validator matches the pattern against the whole text, not a part of it, and is a child
    // of the edit, so it is deleted with it.
    if (!pattern.isEmpty())
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    if (declared.maxLength > 0)
        edit->setMaxLength(declared.maxLength);
}

} // namespace

QString editText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<data::Money>()) {
        const data::Money money = value.value<data::Money>();
        // 12300 units take the two-decimal form and 12345 units the exact one, so that the text
        // being edited does not round decimals away.
        return money.units() % 100 == 0 ? money.toString(2) : money.toExactString();
    }
    return data::defaultText(value);
}

GridDelegate::GridDelegate(GridModel *model, QObject *parent)
    : QStyledItemDelegate(parent),
      m_model(model)
{
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_model->columns()[size_t(index.column())].kind != GridColumn::Kind::Image) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style puts a picture at the left; an image column centres it.
    QStyleOptionViewItem cell = option;
    // Fills in the icon, the selection state and the row tint, just as for the other cells.
    initStyleOption(&cell, index);
    // The icon is kept before it is cleared. The style then draws only the background, selection
    // and focus, and the picture is painted over them.
    const QIcon icon = cell.icon;
    cell.icon = QIcon();
    cell.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QIcon::Mode mode = option.state & QStyle::State_Selected ? QIcon::Selected : QIcon::Normal;
    icon.paint(painter, cell.rect.adjusted(1, 1, -1, -1), Qt::AlignCenter, mode);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const GridEditor &declared = m_model->columns()[size_t(index.column())].editor;
    const std::optional<data::MemFieldKind> kind = m_model->fieldKind(index.column());
    switch (declared.kind) {
    case GridEditor::Kind::Ellipsis: {
        auto *editor = new EllipsisEdit(parent);
        restrict(editor, declared, kind);
        // Rows may be inserted or removed while the editor is open; the persistent index follows
        // its row, where a plain one would point at another.
        const QPersistentModelIndex target(index);
        // createEditor() is const, but pick() writes and emits a signal, hence the cast. The
        // connection ends with the editor, so the captured pointer is valid whenever the click
        // arrives.
        connect(editor, &EllipsisEdit::ellipsisClicked, this,
                [this, editor, target] { const_cast<GridDelegate *>(this)->pick(editor, target); });
        return editor;
    }
    case GridEditor::Kind::DropDown: {
        auto *editor = new QComboBox(parent);
        editor->addItems(declared.items);
        return editor;
    }
    case GridEditor::Kind::Masked: {
        auto *editor = new QLineEdit(parent);
        restrict(editor, declared, kind);
        return editor;
    }
    case GridEditor::Kind::Text:
        break;
    }
    auto *editor = new QLineEdit(parent);
    // A default GridEditor is passed, so a mask, pattern or length declared on a Text editor has
    // no effect; only the digits rule for whole numbers remains.
    restrict(editor, GridEditor{}, kind);
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const GridEditor &declared = m_model->columns()[size_t(index.column())].editor;
        // The first matching item wins. A stored value that no item has leaves -1, so the combo
        // box shows no choice and setModelData() then writes nothing.
        int current = -1;
        for (int item = 0; item < declared.items.size() && current < 0; ++item) {
            if (sameValue(dropDownValue(declared, item), value))
                current = item;
        }
        combo->setCurrentIndex(current);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(editText(value)); // also clears isModified()
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // No choice was made, so the stored value stays, even when it is not in the list.
        if (combo->currentIndex() < 0)
            return;
        const QVariant value = dropDownValue(m_model->columns()[size_t(index.column())].editor, combo->currentIndex());
        // Choosing the item that is already stored starts no edit of the table.
        if (!sameValue(value, index.data(Qt::EditRole)))
            model->setData(index, value, Qt::EditRole);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // setEditorData() cleared the flag, so only text the user changed is written. Merely
        // opening and leaving a cell must not send its formatted text back as a new value.
        if (line->isModified())
            model->setData(index, line->text(), Qt::EditRole);
    }
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_cellFocusShown) {
        option->state &= ~QStyle::State_HasFocus;
        return;
    }
    // The current cell alone is selected; its row is tinted, so that both show.
    const auto *view = qobject_cast<const QAbstractItemView *>(option->widget);
    // The selected cell keeps its highlight, and a background given by the column wins over the
    // tint. Without a current cell its row is -1, which no index has, so nothing is tinted.
    if (view && index.row() == view->currentIndex().row() && !(option->state & QStyle::State_Selected)
        && option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = currentRowTint(option->palette);
}

bool GridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(watched);
    if (m_enterMovesOn && editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The order matters: the value is committed while the editor still exists, and
            // enterPressed() comes last, so its receiver moves on from a cell already written.
            // NoHint keeps the view from choosing a next cell itself.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit enterPressed();
            // The key is used up here; the base filter would otherwise handle Enter a second time.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void GridDelegate::pick(EllipsisEdit *editor, const QPersistentModelIndex &index)
{
    // The pick may run a modal window: the editor can lose its focus, be
    // committed and be deleted, and the window may change the columns, before
    // the pick returns.
    const auto pickValue = m_model->columns()[size_t(index.column())].editor.pick;
    if (!pickValue)
        return;
    QPointer<EllipsisEdit> alive(editor);
    const std::optional<QVariant> value = pickValue(editor->text());
    // Without a picked value the editor stays open with its text. The index turns invalid when its
    // row was removed or the model was reset meanwhile.
    if (!value || !index.isValid())
        return;
    if (alive)
        alive->setModified(false); // the value below wins over typed text
    m_model->setData(index, *value, Qt::EditRole);
    // Tested again because setData() can report an error to the user, and the editor may be gone
    // by then.
    if (alive)
        emit closeEditor(alive, QAbstractItemDelegate::NoHint);
}

} // namespace ui
