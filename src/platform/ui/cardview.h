#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QListView;

namespace data {
class MemTable;
}

namespace ui {

// One line of a record card: the caption, then the field's value.
struct CardRow {
    QString caption;
    QString field;
};

// The rows of a MemTable as record cards, one card a row, each card the
// lines given, one under the other. The cards stand side by side, wrap onto
// the next line of cards at the view's width, and the view scrolls.
//
//     auto *cards = new ui::CardView(page);
//     cards->setObjectName(u"cxGrid1"_s);
//     cards->setRows({{u"Документ № "_s, u"NDOC"_s}, {u"від"_s, u"DATEDOC"_s}});
//     cards->setTable(&dm.dxMemR_ZU);
//
// The view and the table share the current row: a click on a card makes its
// row current, a move in code marks the card and scrolls to it. Values are
// shown as data::MemTableModel's DisplayRole gives them; a field the table
// lacks shows nothing. The cards only show; nothing is edited. The view
// follows the table's changes, a wholesale replacement of its fields too.
class CardView : public QWidget {
    Q_OBJECT
public:
    explicit CardView(QWidget *parent = nullptr);
    ~CardView() override;

    void setRows(std::vector<CardRow> rows);
    const std::vector<CardRow> &rows() const;

    // The table shown; not owned, and nullptr shows no card.
    void setTable(data::MemTable *table);
    data::MemTable *table() const;

    // The least width of every card in pixels; 250 unless set. Cards grow
    // to show the captions and values of the first rows' lines whole, no
    // wider than half the screen.
    void setCardWidth(int pixels);
    int cardWidth() const;

    int cardCount() const;
    // The card's lines as they are drawn: each caption, a blank, the value.
    QStringList cardLines(int card) const;

    QListView *view() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace ui
