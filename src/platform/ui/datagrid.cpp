#include "platform/ui/datagrid.h"

#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/data/memtablemodel.h"
#include "platform/data/numberformat.h"
#include "platform/ui/gridbands.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/grideditors_p.h"
#include "platform/ui/gridfooter_p.h"
#include "platform/ui/gridheader_p.h"
#include "platform/ui/gridmodel_p.h"
#include "platform/ui/gridsummary.h"
#include "platform/ui/messageservice.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace ui {

namespace {

// Tells whether a cell is being edited, which QTableView keeps to itself,
// and closes its editor without writing it. Tab and Backtab move along the
// row, over the cells that take values, and never into another row: at the
// row's end the focus leaves the grid. Tab in an editor writes it and moves
// on the same way, opening no editor in the next cell.
class GridView : public QTableView {
public:
    explicit GridView(std::function<bool(int column)> takesValues, QWidget *parent)
        : QTableView(parent),
          m_takesValues(std::move(takesValues))
    {
    }

    bool isEditing() const { return state() == EditingState; }
    void dropEditor()
    {
        if (QWidget *editor = isEditing() ? indexWidget(currentIndex()) : nullptr)
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action != MoveNext && action != MovePrevious)
            return QTableView::moveCursor(action, modifiers);
        const QModelIndex current = currentIndex();
        const int step = action == MoveNext ? 1 : -1;
        for (int c = current.column() + step; current.isValid() && c >= 0 && c < model()->columnCount(); c += step) {
            if (m_takesValues(c))
                return model()->index(current.row(), c);
        }
        return current;
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool along =
            hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
        QTableView::closeEditor(editor, along ? QAbstractItemDelegate::NoHint : hint);
        if (along)
            setCurrentIndex(moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, {}));
    }

private:
    std::function<bool(int column)> m_takesValues;
};

// A top-level window's frame, which it does not count in its own width:
// pixels a side, about what a window manager draws.
constexpr int kWindowFrame = 8;
// The rows whose texts a column is fitted to: the first ones, so that a
// large table opens as fast as a small one.
constexpr int kFittedRows = 300;

} // namespace

class DataGrid::Private {
public:
    explicit Private(DataGrid *q);

    void apply(std::vector<GridColumn> columns, std::vector<GridBand> bands);
    void applySections();
    int requireColumn(QStringView name) const;
    void followTable();
    void showCurrent(int row);
    void followView(const QModelIndex &current);
    void summariesChanged();
    void computeSummaries() const;
    void makeFixedView();
    void applyFixedSections();
    void placeFixedView();
    void doubleClicked(const QModelIndex &index);
    void enterPressed();
    bool takesValues(int column) const;
    void nextCell();
    void sortByColumn(int column);
    void showSortOrder();
    void applyPickMode();
    int fitLimit() const;
    int neededWidth(int column, int firstRow, int lastRow) const;
    void fitColumns(int firstRow = 0, int lastRow = kFittedRows - 1);
    void widenWindow();

    DataGrid *q;
    GridModel *model;
    GridView *view;
    BandHeader *header;
    GridFooter *footer;
    std::vector<GridBand> bands;
    // Laid over the left edge of view, showing the fixed columns; it shares
    // the model and the selection and follows the vertical scrolling.
    GridView *fixedView = nullptr;
    int fixedCount = 0;
    bool showing = false; // the grid is selecting the table's current row
    EnterKey enterKey = EnterKey::Choose;
    bool doubleClickChooses = true;
    bool headerSorting = false;
    bool pickMode = false;
    bool opened = false;                          // the grid has been shown
    QAbstractItemView::EditTriggers editTriggers; // while not in pick mode
    mutable bool summariesStale = true;
    mutable std::vector<QVariant> summaryValues;
    mutable std::vector<std::optional<QString>> summaryTexts; // none without a summary
};

DataGrid::Private::Private(DataGrid *q)
    : q(q),
      model(new GridModel(q)),
      view(new GridView([this](int column) { return takesValues(column); }, q)),
      header(new BandHeader(view)),
      footer(new GridFooter(
          view, model,
          [this](int column) {
              computeSummaries();
              return summaryTexts[size_t(column)];
          },
          q))
{
    view->setHorizontalHeader(header);
    view->setModel(model);
    auto *delegate = new GridDelegate(model, view);
    view->setItemDelegate(delegate);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    editTriggers =
        QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    view->setEditTriggers(editTriggers);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(false);
    view->installEventFilter(q);

    auto *layout = new QVBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    layout->addWidget(footer);
    q->setFocusProxy(view);

    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, q,
                     [this](const QModelIndex &current) { followView(current); });
    // The tint of the current row moves with it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, q, [this] {
        for (GridView *grid : {this->view, fixedView}) {
            if (grid)
                grid->viewport()->update();
        }
    });
    QObject::connect(view, &QAbstractItemView::doubleClicked, q,
                     [this](const QModelIndex &index) { doubleClicked(index); });
    QObject::connect(delegate, &GridDelegate::enterPressed, q, [this] { nextCell(); });
    QObject::connect(header, &BandHeader::captionClicked, q, [this](int column) { sortByColumn(column); });
    QObject::connect(model, &QAbstractItemModel::modelReset, q, [this] {
        summariesChanged();
        showSortOrder();
        fitColumns();
    });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, q, [this](const QModelIndex &, int first, int last) {
        summariesChanged();
        fitColumns(first, last);
    });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, q, [this] { summariesChanged(); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, q,
                     [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                         summariesChanged();
                         fitColumns(topLeft.row(), bottomRight.row());
                     });
}

void DataGrid::Private::apply(std::vector<GridColumn> columns, std::vector<GridBand> newBands)
{
    for (size_t c = 0; c < columns.size(); ++c) {
        for (size_t earlier = 0; earlier < c; ++earlier) {
            if (!columns[c].key().isEmpty()
                && columns[c].key().compare(columns[earlier].key(), Qt::CaseInsensitive) == 0)
                throw qz::Error(QStringLiteral("Колонка «%1» таблиці повторюється").arg(columns[c].key()));
        }
        for (const QString &format : {columns[c].format, columns[c].summary.format}) {
            if (!format.isEmpty())
                data::NumberFormat::parse(format);
        }
    }
    HeaderLayout layout = layoutHeader(columns, newBands);
    model->setColumns(std::move(columns));
    bands = std::move(newBands);
    header->setBands(std::move(layout));
    applySections();
    data::MemTable *table = model->table();
    showCurrent(table ? table->currentRow() : -1);
}

// The model's reset gave every section the default size and showed it.
void DataGrid::Private::applySections()
{
    const std::vector<GridColumn> &columns = model->columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        header->resizeSection(int(c), columns[c].width);
        header->setSectionHidden(int(c), !columns[c].visible);
    }
    fitColumns();
    applyFixedSections();
    footer->update();
}

void DataGrid::Private::makeFixedView()
{
    fixedView = new GridView([this](int column) { return takesValues(column); }, view);
    fixedView->setObjectName(QStringLiteral("fixedColumns"));
    fixedView->setModel(model);
    fixedView->setSelectionModel(view->selectionModel());
    auto *delegate = new GridDelegate(model, fixedView);
    delegate->setEnterMovesOn(enterKey == EnterKey::NextCell);
    delegate->setCellFocusShown(!pickMode);
    fixedView->setItemDelegate(delegate);
    fixedView->setPalette(view->palette());
    fixedView->verticalHeader()->hide();
    fixedView->verticalHeader()->setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
    fixedView->horizontalHeader()->setSectionsClickable(false);
    fixedView->setSelectionBehavior(view->selectionBehavior());
    fixedView->setSelectionMode(view->selectionMode());
    fixedView->setEditTriggers(view->editTriggers());
    fixedView->setWordWrap(false);
    fixedView->setFocusPolicy(Qt::NoFocus);
    fixedView->setFrameShape(QFrame::NoFrame);
    fixedView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView->setVerticalScrollMode(view->verticalScrollMode());
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, fixedView->verticalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(fixedView->verticalScrollBar(), &QScrollBar::valueChanged, view->verticalScrollBar(),
                     &QScrollBar::setValue);
    // Made after the grid scrolled, the fixed columns catch up once they have rows to scroll.
    QObject::connect(fixedView->verticalScrollBar(), &QScrollBar::rangeChanged, fixedView,
                     [this] { fixedView->verticalScrollBar()->setValue(view->verticalScrollBar()->value()); });
    QObject::connect(header, &QHeaderView::sectionResized, fixedView, [this](int section, int, int size) {
        if (section < fixedCount)
            fixedView->horizontalHeader()->resizeSection(section, size);
        placeFixedView();
    });
    QObject::connect(header, &QHeaderView::geometriesChanged, fixedView, [this] { placeFixedView(); });
    QObject::connect(model, &QAbstractItemModel::modelReset, fixedView, [this] { applyFixedSections(); });
    QObject::connect(fixedView, &QAbstractItemView::doubleClicked, q,
                     [this](const QModelIndex &index) { doubleClicked(index); });
    QObject::connect(delegate, &GridDelegate::enterPressed, q, [this] { nextCell(); });
}

void DataGrid::Private::applyFixedSections()
{
    if (!fixedView)
        return;
    QHeaderView *fixedHeader = fixedView->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c) {
        fixedHeader->setSectionHidden(c, c >= fixedCount || header->isSectionHidden(c));
        if (c < fixedCount)
            fixedHeader->resizeSection(c, header->sectionSize(c));
    }
    fixedView->setVisible(fixedCount > 0);
    placeFixedView();
}

void DataGrid::Private::placeFixedView()
{
    if (!fixedView || fixedCount == 0)
        return;
    int width = 0;
    for (int c = 0; c < fixedCount && c < model->columnCount(); ++c) {
        if (!header->isSectionHidden(c))
            width += header->sectionSize(c);
    }
    fixedView->horizontalHeader()->setFixedHeight(header->height());
    fixedView->setGeometry(view->frameWidth(), view->frameWidth(), width,
                           header->height() + view->viewport()->height());
}

int DataGrid::Private::requireColumn(QStringView name) const
{
    const int column = q->columnIndex(name);
    if (column < 0)
        throw qz::Error(QStringLiteral("У таблиці «%1» немає колонки «%2»").arg(q->objectName(), name));
    return column;
}

void DataGrid::Private::followTable()
{
    if (data::MemTableModel *source = model->source()) {
        QObject::connect(source, &data::MemTableModel::currentIndexChanged, q,
                         [this](const QModelIndex &index) { showCurrent(index.row()); });
    }
}

void DataGrid::Private::showCurrent(int row)
{
    const QScopedValueRollback<bool> guard(showing, true);
    QItemSelectionModel *selection = view->selectionModel();
    // The column stays; the first time it is the first that takes values.
    int column = view->currentIndex().column();
    for (int c = 0; column < 0 && c < model->columnCount(); ++c) {
        if (takesValues(c))
            column = c;
    }
    for (int c = 0; column < 0 && c < model->columnCount(); ++c) {
        if (!header->isSectionHidden(c))
            column = c;
    }
    if (row < 0 || row >= model->rowCount() || column < 0) {
        selection->clear();
        return;
    }
    const QModelIndex target = model->index(row, column);
    selection->setCurrentIndex(target,
                               pickMode ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                        : QItemSelectionModel::ClearAndSelect);
    view->scrollTo(target);
}

// The user (or the view itself) moved the grid's current row.
void DataGrid::Private::followView(const QModelIndex &current)
{
    data::MemTable *table = model->table();
    // While rows come and go the view moves its current index on its own;
    // the table says afterwards where its current row is.
    if (showing || model->isChangingRows() || !current.isValid() || !table || table->currentRow() == current.row())
        return;
    try {
        table->setCurrentRow(current.row());
    } catch (const qz::Error &error) {
        messages().error(error.message());
    }
    // Posting a pending edit may have hidden a row, or the move failed.
    if (table->currentRow() != current.row())
        showCurrent(table->currentRow());
}

void DataGrid::Private::doubleClicked(const QModelIndex &index)
{
    emit q->doubleClicked(index.row());
    if (doubleClickChooses)
        emit q->chosen(index.row());
}

void DataGrid::Private::enterPressed()
{
    switch (enterKey) {
    case EnterKey::Choose:
        if (view->currentIndex().isValid())
            emit q->chosen(view->currentIndex().row());
        break;
    case EnterKey::NextCell:
        nextCell();
        break;
    case EnterKey::NextControl:
        q->focusNextChild();
        break;
    }
}

// Whether the column shows a field: images and running numbers take no values.
bool DataGrid::Private::takesValues(int column) const
{
    return model->columns()[size_t(column)].kind == GridColumn::Kind::Field && !header->isSectionHidden(column);
}

// The next visible cell of a field to the right, or the first of the next
// row; the last cell of the last row stays current.
void DataGrid::Private::nextCell()
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    for (int c = current.column() + 1; c < model->columnCount(); ++c) {
        if (takesValues(c)) {
            view->setCurrentIndex(model->index(current.row(), c));
            return;
        }
    }
    if (current.row() + 1 >= model->rowCount())
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (takesValues(c)) {
            view->setCurrentIndex(model->index(current.row() + 1, c));
            return;
        }
    }
}

void DataGrid::Private::sortByColumn(int column)
{
    data::MemTable *table = model->table();
    const GridColumn &declared = model->columns()[size_t(column)];
    if (!headerSorting || !table || !table->isActive() || declared.kind != GridColumn::Kind::Field
        || table->fieldIndex(declared.field) < 0)
        return;
    const QString field = table->field(table->fieldIndex(declared.field)).name;
    const QStringList sorted = table->sortFields();
    const bool again = sorted.size() == 1 && sorted.front().compare(field, Qt::CaseInsensitive) == 0
        && table->sortOrder() == Qt::AscendingOrder;
    try {
        table->sortBy({field}, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    } catch (const qz::Error &error) {
        messages().error(error.message());
    }
}

// The caption of the column the table is sorted by shows the order.
void DataGrid::Private::showSortOrder()
{
    const data::MemTable *table = model->table();
    const QStringList sorted = table && headerSorting ? table->sortFields() : QStringList();
    int section = -1;
    if (sorted.size() == 1) {
        const std::vector<GridColumn> &columns = model->columns();
        for (size_t c = 0; c < columns.size() && section < 0; ++c) {
            if (columns[c].kind == GridColumn::Kind::Field
                && columns[c].field.compare(sorted.front(), Qt::CaseInsensitive) == 0)
                section = int(c);
        }
    }
    header->setSortIndicatorShown(section >= 0);
    if (section >= 0)
        header->setSortIndicator(section, table->sortOrder());
    header->viewport()->update();
}

// A pick grid selects whole rows; any other selects the current cell alone.
// Either keeps its selection shown while the grid has no focus.
void DataGrid::Private::applyPickMode()
{
    QPalette palette = q->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    for (GridView *grid : {view, fixedView}) {
        if (!grid)
            continue;
        grid->dropEditor();
        grid->setSelectionBehavior(pickMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        grid->setEditTriggers(pickMode ? QAbstractItemView::NoEditTriggers : editTriggers);
        grid->setPalette(palette);
        static_cast<GridDelegate *>(grid->itemDelegate())->setCellFocusShown(!pickMode);
        grid->viewport()->update();
    }
    const data::MemTable *table = model->table();
    showCurrent(table ? table->currentRow() : -1);
}

// No column grows wider than half the screen, so that a long text cannot
// push every other column out of sight.
int DataGrid::Private::fitLimit() const
{
    return q->screen()->availableGeometry().width() / 2;
}

// The width that shows the column's caption and the texts of the rows from
// `firstRow` to `lastRow` whole.
int DataGrid::Private::neededWidth(int column, int firstRow, int lastRow) const
{
    int width = header->sectionSizeHint(column);
    if (model->columns()[size_t(column)].kind == GridColumn::Kind::Image)
        return width;
    // The item view's text margins either side, and the grid line.
    const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
    // A digit may be a fraction of a pixel wide: the text needs the whole
    // pixel that its last fraction begins, or the view elides it.
    const QFontMetricsF metrics(view->font());
    const int end = std::min({model->rowCount(), lastRow + 1, firstRow + kFittedRows});
    for (int row = std::max(firstRow, 0); row < end; ++row) {
        const qreal text = metrics.horizontalAdvance(model->index(row, column).data().toString());
        width = std::max(width, int(std::ceil(text)) + padding);
    }
    return width;
}

// Columns grow to their caption and the content of the rows from `firstRow`
// to `lastRow`, within fitLimit(); none shrinks. A grid never shown waits for
// its first showing.
void DataGrid::Private::fitColumns(int firstRow, int lastRow)
{
    if (!opened)
        return;
    const int limit = fitLimit();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int wanted = std::min(neededWidth(c, firstRow, lastRow), limit);
        if (wanted > header->sectionSize(c))
            header->resizeSection(c, wanted);
    }
}

// While its window opens, the window grows as far as the screen allows to
// show every column whole.
void DataGrid::Private::widenWindow()
{
    QWidget *window = q->window();
    if (window == q || window->testAttribute(Qt::WA_Mapped))
        return;
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int extra = header->length() + 2 * view->frameWidth() + scrollBar - view->width();
    const QRect screen = q->screen()->availableGeometry().adjusted(kWindowFrame, kWindowFrame, -kWindowFrame, 0);
    const int width = std::min(window->width() + extra, screen.width());
    if (width <= window->width())
        return;
    window->resize(width, window->height());
    // A window placed by the program keeps its top left corner unless its
    // right edge would leave the screen; any other is placed when shown.
    if (window->testAttribute(Qt::WA_Moved) && window->x() + width > screen.right() + 1)
        window->move(std::max(screen.left(), screen.right() + 1 - width), window->y());
}

void DataGrid::Private::summariesChanged()
{
    summariesStale = true;
    footer->update();
}

void DataGrid::Private::computeSummaries() const
{
    if (!summariesStale)
        return;
    const std::vector<GridColumn> &columns = model->columns();
    const data::MemTable *table = model->table();
    summaryValues.assign(columns.size(), QVariant());
    summaryTexts.assign(columns.size(), std::nullopt);
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].summary.kind == GridSummary::Kind::None)
            continue;
        summaryTexts[c] = QString();
        if (!table)
            continue;
        try {
            summaryValues[c] = ui::summaryValue(*table, columns[c]);
            summaryTexts[c] = summaryText(summaryValues[c], columns[c]);
        } catch (const qz::Error &) {
            summaryTexts[c] = QStringLiteral("#####"); // the sum does not fit in Money
        }
    }
    summariesStale = false;
}

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent),
      d(std::make_unique<Private>(this))
{
    d->applyPickMode(); // the view's palette reaches the event filter, which needs d
}

DataGrid::~DataGrid()
{
    // The children outlive d, and the QWidget part hides the grid after d is
    // gone: an editor still open would be written then, and the signals of
    // the model would reach d. The editor is dropped here instead.
    d->view->dropEditor();
    if (d->fixedView) {
        d->fixedView->dropEditor();
        delete d->fixedView;
    }
    QObject::disconnect(d->view->selectionModel(), nullptr, this, nullptr);
    QObject::disconnect(d->model, nullptr, this, nullptr);
    if (data::MemTableModel *source = d->model->source())
        QObject::disconnect(source, nullptr, this, nullptr);
}

void DataGrid::setTable(data::MemTable *table)
{
    d->model->setTable(table);
    d->followTable();
    d->applySections();
    d->showCurrent(table ? table->currentRow() : -1);
}

data::MemTable *DataGrid::table() const
{
    return d->model->table();
}

void DataGrid::setColumns(std::vector<GridColumn> columns, std::vector<GridBand> bands)
{
    d->apply(std::move(columns), std::move(bands));
}

const std::vector<GridColumn> &DataGrid::columns() const
{
    return d->model->columns();
}

int DataGrid::columnIndex(QStringView name) const
{
    const std::vector<GridColumn> &columns = d->model->columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (name.compare(columns[c].key(), Qt::CaseInsensitive) == 0)
            return int(c);
    }
    return -1;
}

void DataGrid::setColumnVisible(QStringView name, bool visible)
{
    std::vector<GridColumn> columns = d->model->columns();
    columns[size_t(d->requireColumn(name))].visible = visible;
    d->apply(std::move(columns), d->bands);
}

void DataGrid::moveColumn(QStringView name, int position)
{
    std::vector<GridColumn> columns = d->model->columns();
    const int from = d->requireColumn(name);
    if (position < 0 || position >= int(columns.size())) {
        throw qz::Error(QStringLiteral("Колонку «%1» не можна поставити на місце %2 (колонок %3)")
                            .arg(name)
                            .arg(position)
                            .arg(columns.size()));
    }
    GridColumn moved = std::move(columns[size_t(from)]);
    columns.erase(columns.begin() + from);
    columns.insert(columns.begin() + position, std::move(moved));
    d->apply(std::move(columns), d->bands);
}

QVariant DataGrid::summaryValue(QStringView column) const
{
    const int index = d->requireColumn(column);
    d->computeSummaries();
    return d->summaryValues[size_t(index)];
}

QString DataGrid::footerText(QStringView column) const
{
    const int index = d->requireColumn(column);
    d->computeSummaries();
    return d->summaryTexts[size_t(index)].value_or(QString());
}

void DataGrid::setFixedColumns(int count)
{
    d->fixedCount = std::max(0, count);
    if (d->fixedCount > 0 && !d->fixedView)
        d->makeFixedView();
    d->applyFixedSections();
}

int DataGrid::fixedColumns() const
{
    return d->fixedCount;
}

void DataGrid::setEnterKey(EnterKey key)
{
    d->enterKey = key;
    for (GridView *grid : {d->view, d->fixedView}) {
        if (grid)
            static_cast<GridDelegate *>(grid->itemDelegate())->setEnterMovesOn(key == EnterKey::NextCell);
    }
}

DataGrid::EnterKey DataGrid::enterKey() const
{
    return d->enterKey;
}

void DataGrid::setDoubleClickChooses(bool chooses)
{
    d->doubleClickChooses = chooses;
}

bool DataGrid::doubleClickChooses() const
{
    return d->doubleClickChooses;
}

void DataGrid::setHeaderSorting(bool on)
{
    d->headerSorting = on;
    d->showSortOrder();
}

bool DataGrid::headerSorting() const
{
    return d->headerSorting;
}

void DataGrid::setPickMode(bool on)
{
    d->pickMode = on;
    d->applyPickMode();
}

bool DataGrid::isPickMode() const
{
    return d->pickMode;
}

QTableView *DataGrid::view() const
{
    return d->view;
}

void DataGrid::setRowReadOnly(std::function<bool(const data::MemTable &table, int row)> readOnly)
{
    d->view->dropEditor();
    d->model->setRowReadOnly(std::move(readOnly));
}

void DataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (d->opened)
        return;
    d->opened = true;
    d->fitColumns();
    d->widenWindow();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->view && event->type() == QEvent::Resize)
        d->placeFixedView();
    if (watched == d->view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !d->view->isEditing()) {
            d->enterPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
