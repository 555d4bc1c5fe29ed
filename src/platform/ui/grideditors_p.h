#pragma once

// Not public API: a part of DataGrid, used by datagrid.cpp only.

#include <QStyledItemDelegate>

namespace ui {

class EllipsisEdit;
class GridModel;

// Paints image cells and makes each column's editor (GridEditor). A line
// edit writes its text only when it was changed, and Esc closes it without
// writing; a pick of an ellipsis editor is written at once and closes the
// editor.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Enter in an editor writes it, closes it and emits enterPressed();
    // otherwise it is the item view's own. Off unless set.
    void setEnterMovesOn(bool on) { m_enterMovesOn = on; }
    // Whether the current cell is drawn with its focus frame and the other
    // cells of its row tinted; true unless set.
    void setCellFocusShown(bool shown) { m_cellFocusShown = shown; }

signals:
    void enterPressed();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(EllipsisEdit *editor, const QPersistentModelIndex &index);

    GridModel *m_model;
    bool m_enterMovesOn = false;
    bool m_cellFocusShown = true;
};

// The text a stored value is edited as: an amount with all its decimals but
// at least two, a date as dd.MM.yyyy, otherwise as shown.
QString editText(const QVariant &value);

} // namespace ui
