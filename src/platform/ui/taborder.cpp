/*
 * Makes the Tab key follow the layout of a window. The layout tree is walked first, collect and
 * collectItem calling each other down the nesting and adding the controls that take Tab to one
 * chain. Controls met only in the window's present focus ring go to the end of it. The chain is
 * then linked pair by pair, and its first shown and enabled control gets the focus.
 */
#include "platform/ui/taborder.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// A control with a focus proxy is left out, since focus given to it lands on the proxy.
bool takesTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

void collect(QLayout *layout, std::vector<QWidget *> &chain);

void collectItem(QLayoutItem *item, std::vector<QWidget *> &chain)
{
    if (!item)
        return;
    if (QWidget *widget = item->widget()) {
        if (takesTabFocus(widget))
            chain.push_back(widget);
        // A container that takes Tab itself comes before the controls inside it.
        if (widget->layout())
            collect(widget->layout(), chain);
    } else if (QLayout *inner = item->layout()) {
        collect(inner, chain);
    }
}

// A grid's items by row, then by column.
std::vector<QLayoutItem *> gridItems(QGridLayout *grid)
{
    struct Placed {
        int row, column;
        QLayoutItem *item;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        placed.push_back({row, column, grid->itemAt(i)});
    }
    // The grid gives its items as they were added: (1,0), (0,1), (0,0) becomes (0,0), (0,1),
    // (1,0). Items starting in the same cell keep their order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<QLayoutItem *> items;
    for (const Placed &p : placed)
        items.push_back(p.item);
    return items;
}

std::vector<QLayoutItem *> formItems(QFormLayout *form)
{
    std::vector<QLayoutItem *> items;
    for (int row = 0; row < form->rowCount(); ++row) {
        // A role the row does not use gives a null item, which collectItem skips.
        for (const QFormLayout::ItemRole role :
             {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
            items.push_back(form->itemAt(row, role));
    }
    return items;
}

void collect(QLayout *layout, std::vector<QWidget *> &chain)
{
    std::vector<QLayoutItem *> items;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        items = gridItems(grid);
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        items = formItems(form);
    } else {
        for (int i = 0; i < layout->count(); ++i)
            items.push_back(layout->itemAt(i));
    }
    for (QLayoutItem *item : items)
        collectItem(item, chain);
}

// A control inside one of `placed` (the line edit of a combo box, say),
// which moves with it.
bool insidePlaced(const QWidget *widget, const QWidget *window, const QSet<const QWidget *> &placed)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (placed.contains(parent))
            return true;
    }
    return false;
}

} // namespace

void orderTabsByLayout(QWidget *window)
{
    std::vector<QWidget *> chain;
    if (window->layout())
        collect(window->layout(), chain);
    QSet<const QWidget *> placed(chain.begin(), chain.end());
    // The ring is read before setTabOrder changes it, or the former order of these controls would
    // be lost; coming back to the window ends the walk.
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (takesTabFocus(widget) && !placed.contains(widget) && !insidePlaced(widget, window, placed)
            && widget->window() == window)
            chain.push_back(widget);
    }
    // Each call puts the second control right after the first, so the pairs must go front to back:
    // A-B, then B-C.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // The chain is a ring through the window, which it may not enter at its
    // first control: the window opens on that control all the same.
    const auto first = std::find_if(chain.cbegin(), chain.cend(),
                                    [window](const QWidget *w) { return w->isVisibleTo(window) && w->isEnabled(); });
    if (first != chain.cend())
        (*first)->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
