#include "platform/ui/cardview.h"

#include "platform/data/memtable.h"
#include "platform/data/memtablemodel.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int kMargin = 6;      // pixels between a card's frame and its lines
constexpr int kLineSpacing = 2; // pixels between two lines of a card

QString rightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The rows whose values the cards are fitted to: the first ones, so that a
// large table opens as fast as a small one.
constexpr int kFittedCardRows = 300;

// What the cards show, read by the view and by the delegate drawing them.
struct CardContent {
    // The value of the row's field as the model shows it.
    QString valueText(int row, const QString &field) const;
    int lineHeight(const QFontMetrics &metrics) const { return metrics.height() + kLineSpacing; }
    // The captions' column, which is bold, and the blank after it.
    int captionsWidth(const QFont &font) const;
    // The width every card is drawn with.
    int width() const { return std::max(cardWidth, fittedWidth); }

    std::vector<CardRow> rows;
    int cardWidth = 250;
    int fittedWidth = 0; // what the lines measured so far need, within the limit
    std::unique_ptr<data::MemTableModel> model;
};

// Draws one card: a frame, the captions in a column and the values beside
// them; the current card on the highlight colour.
class CardDelegate : public QStyledItemDelegate {
public:
    CardDelegate(const CardContent &content, QObject *parent)
        : QStyledItemDelegate(parent),
          m_content(content)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QRect card = option.rect.adjusted(0, 0, -1, -1);
        const bool current = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->fillRect(card, current ? palette.highlight() : palette.base());
        painter->setPen(palette.mid().color());
        painter->drawRect(card);

        const QFontMetrics metrics(option.font);
        const int captionWidth = m_content.captionsWidth(option.font) - metrics.horizontalAdvance(QLatin1Char(' '));
        const int valueLeft = card.left() + kMargin + m_content.captionsWidth(option.font);
        const int valueWidth = std::max(0, card.right() - kMargin - valueLeft);

        QFont captionFont = option.font;
        captionFont.setBold(true);
        const QColor text = current ? palette.highlightedText().color() : palette.text().color();
        int top = card.top() + kMargin;
        for (const CardRow &row : m_content.rows) {
            painter->setPen(text);
            painter->setFont(captionFont);
            painter->drawText(QRect(card.left() + kMargin, top, captionWidth, metrics.height()), Qt::AlignLeft,
                              rightTrimmed(row.caption));
            painter->setFont(option.font);
            painter->drawText(QRect(valueLeft, top, valueWidth, metrics.height()), Qt::AlignLeft,
                              metrics.elidedText(m_content.valueText(index.row(), row.field), Qt::ElideRight,
                                                 valueWidth));
            top += m_content.lineHeight(metrics);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const QFontMetrics metrics(option.font);
        return {m_content.width(), 2 * kMargin + int(m_content.rows.size()) * m_content.lineHeight(metrics)};
    }

private:
    const CardContent &m_content;
};

} // namespace

class CardView::Private {
public:
    void refit();
    void fit(int first, int last);

    CardContent content;
    QListView *view = nullptr;
};

// Measures the cards afresh: over the first rows, the captions and values
// of every line, no wider than half the screen.
void CardView::Private::refit()
{
    content.fittedWidth = 0;
    fit(0, std::min(content.model->rowCount(), kFittedCardRows) - 1);
    view->doItemsLayout();
}

// The cards grow to show the lines of rows first..last whole.
void CardView::Private::fit(int first, int last)
{
    const QFontMetrics metrics(view->font());
    int values = 0;
    for (int row = first; row <= last; ++row) {
        for (const CardRow &line : content.rows)
            values = std::max(values, metrics.horizontalAdvance(content.valueText(row, line.field)));
    }
    const int needed = 2 * kMargin + content.captionsWidth(view->font()) + values + 1;
    const int limit = view->screen()->availableGeometry().width() / 2;
    const int fitted = std::max(content.fittedWidth, std::min(needed, limit));
    if (fitted == content.fittedWidth)
        return;
    content.fittedWidth = fitted;
    view->doItemsLayout();
}

int CardContent::captionsWidth(const QFont &font) const
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int width = 0;
    for (const CardRow &row : rows)
        width = std::max(width, metrics.horizontalAdvance(rightTrimmed(row.caption)));
    return width + QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
}

QString CardContent::valueText(int row, const QString &field) const
{
    const data::MemTable *table = model->table();
    const int column = table ? table->fieldIndex(field) : -1;
    if (column < 0)
        return QString();
    return model->data(model->index(row, column)).toString();
}

CardView::CardView(QWidget *parent)
    : QWidget(parent),
      d(std::make_unique<Private>())
{
    d->view = new QListView(this);
    d->view->setObjectName(QStringLiteral("cards"));
    d->view->setViewMode(QListView::ListMode);
    d->view->setFlow(QListView::LeftToRight);
    d->view->setWrapping(true);
    d->view->setResizeMode(QListView::Adjust);
    d->view->setUniformItemSizes(true);
    d->view->setSpacing(4);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setItemDelegate(new CardDelegate(d->content, d->view));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);
    setFocusProxy(d->view);
    setTable(nullptr);
}

CardView::~CardView() = default;

void CardView::setRows(std::vector<CardRow> rows)
{
    d->content.rows = std::move(rows);
    d->refit();
}

const std::vector<CardRow> &CardView::rows() const
{
    return d->content.rows;
}

void CardView::setTable(data::MemTable *table)
{
    auto model = std::make_unique<data::MemTableModel>(table);
    QItemSelectionModel *oldSelection = d->view->selectionModel();
    d->view->setModel(model.get()); // leaves the old selection model to us
    delete oldSelection;
    d->content.model = std::move(model);

    data::MemTableModel *shown = d->content.model.get();
    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, shown,
            &data::MemTableModel::setCurrentFromIndex);
    QListView *view = d->view;
    connect(shown, &data::MemTableModel::currentIndexChanged, view, [view](const QModelIndex &index) {
        view->setCurrentIndex(index);
        if (index.isValid())
            view->scrollTo(index);
    });
    view->setCurrentIndex(shown->indexOfCurrent());

    Private *p = d.get();
    connect(shown, &QAbstractItemModel::modelReset, view, [p] { p->refit(); });
    connect(shown, &QAbstractItemModel::rowsInserted, view,
            [p](const QModelIndex &, int first, int last) { p->fit(first, std::min(last, kFittedCardRows - 1)); });
    connect(shown, &QAbstractItemModel::dataChanged, view, [p](const QModelIndex &from, const QModelIndex &to) {
        p->fit(from.row(), std::min(to.row(), kFittedCardRows - 1));
    });
    d->refit();
}

data::MemTable *CardView::table() const
{
    return d->content.model->table();
}

void CardView::setCardWidth(int pixels)
{
    d->content.cardWidth = pixels;
    d->view->doItemsLayout();
}

int CardView::cardWidth() const
{
    return d->content.cardWidth;
}

int CardView::cardCount() const
{
    return d->content.model->rowCount();
}

QStringList CardView::cardLines(int card) const
{
    QStringList lines;
    for (const CardRow &row : d->content.rows)
        lines << rightTrimmed(row.caption) + QLatin1Char(' ') + d->content.valueText(card, row.field);
    return lines;
}

QListView *CardView::view() const
{
    return d->view;
}

} // namespace ui
