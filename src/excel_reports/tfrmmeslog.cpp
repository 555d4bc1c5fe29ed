/*
 * Shows a message log in the grid dialog, one row per message, with the type cell coloured by its
 * value and the other cells striped. The constructor binds the columns to the log's fields and
 * attaches the table; ShowList then opens the window modally, and the destructor detaches the
 * table again.
 */
#include "excel_reports/tfrmmeslog.h"

#include "excel_reports/tlogmem.h"
#include "platform/ui/datagrid.h"

#include <QDateTime>
#include <QPlainTextEdit>

namespace excel_reports {

namespace {

// Types 0, 1 and 2 give light red, yellow and light blue; any other value gives an invalid QColor.
QColor kindColour(const data::MemTable &table, int row)
{
    switch (table.value(row, u"Type").toInt()) {
    case 0:
        return QColor(255, 153, 153);
    case 1:
        return QColor(255, 250, 17);
    case 2:
        return QColor(153, 255, 255);
    default:
        return QColor();
    }
}

// Every second row, counted from 1, is shaded.
QColor shade(const data::MemTable &, int row)
{
    return row % 2 == 1 ? QColor(204, 204, 153) : QColor();
}

} // namespace

TFrmMesLog::TFrmMesLog(QWidget *owner, TLogMem *table, const QString &description)
    : TFrmGrid(owner)
{
    // A table passed in stays the caller's and must live as long as the grid shows it; for null
    // the window makes an empty one of its own.
    if (!table) {
        m_ownTable = std::make_unique<TLogMem>();
        table = m_ownTable.get();
    }
    m_lbDescr->setPlainText(description);
    m_gr->setColumns({
        {.field = QStringLiteral("ID"),
         .caption = QStringLiteral("№"),
         .width = 30,
         .readOnly = true,
         .background = shade},
        {.field = QStringLiteral("Type"),
         .caption = QStringLiteral("Тип"),
         .width = 80,
         .alignment = Qt::AlignLeft | Qt::AlignVCenter,
         .readOnly = true,
         .display = [](const QVariant &value) { return TLogMem::typeText(value.toInt()); },
         .background = kindColour},
        {.field = QStringLiteral("Time"),
         .caption = QStringLiteral("Час"),
         .width = 70,
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .readOnly = true,
         .display = [](const QVariant &value) { return TLogMem::timeText(value.toDateTime().time()); },
         .background = shade},
        {.field = QStringLiteral("ObjName"),
         .caption = QStringLiteral("Операція"),
         .width = 130,
         .readOnly = true,
         .background = shade},
        {.field = QStringLiteral("Mes"),
         .caption = QStringLiteral("Повідомлення"),
         .width = 230,
         .readOnly = true,
         .background = shade},
    });
    m_gr->setFixedColumns(2);
    m_gr->setTable(table);
}

// m_ownTable is destroyed before the base class deletes the child grid, so without this call the
// grid would briefly hold a dangling pointer.
TFrmMesLog::~TFrmMesLog()
{
    // The grid lets go of the table before a table of the window's own goes.
    m_gr->setTable(nullptr);
}

void TFrmMesLog::ShowList()
{
    // An empty log opens no window; otherwise exec blocks until the user closes it.
    if (m_gr->table()->rowCount() > 0)
        exec();
}

} // namespace excel_reports
