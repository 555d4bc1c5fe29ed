#pragma once

// Not public API: a part of DataGrid, used by datagrid.cpp only.

#include <QWidget>

#include <functional>
#include <optional>

class QTableView;

namespace ui {

class GridModel;

// The footer row under a grid's view: a sunken cell with its text under
// each column that has a summary, kept under the columns as they are
// resized and scrolled.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    using Text = std::function<std::optional<QString>(int column)>;
    // text gives a column's footer text, nothing for a column without a
    // summary.
    GridFooter(QTableView *view, GridModel *model, Text text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_view;
    GridModel *m_model;
    Text m_text;
};

} // namespace ui
