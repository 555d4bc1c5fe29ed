#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class DataGrid;
}

namespace excel_reports {

// A window showing one table in a read-only grid under a description; the
// last column takes up the free width whenever the window is resized.
class TFrmGrid : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGrid(QWidget *owner = nullptr);

    QPlainTextEdit *m_lbDescr = nullptr;
    QPushButton *m_btClose = nullptr;
    ui::DataGrid *m_gr = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void stretchLastColumn();
};

} // namespace excel_reports
