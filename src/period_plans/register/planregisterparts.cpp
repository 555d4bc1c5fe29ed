/*
 * Builds the pieces a plan register window is put together from: the head with its code box, the
 * list of grid columns, and the grid with its status bar. In the head, a change of the box's text
 * rewrites the name in Panel4, while the ellipsis and the check on leaving first trim the text and
 * thereby may set off that same change. The window passes the result of planColumns to
 * addPlanGrid, which binds it to a table owned elsewhere.
 */
#include "period_plans/register/planregisterparts.h"

#include "period_plans/core/planloads.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "documentwindows/registergrid.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace period_plans {

namespace {

ui::GridColumn codeColumn(const char *field, const char *caption, int width = 60)
{
    return documentwindows::column(field, QString::fromUtf8(caption), "", width);
}

} // namespace

ui::ToolMenuItem menuItem(const char *action, const char *caption, QKeySequence key, std::function<void()> run)
{
    return {action, QString::fromUtf8(caption), QString(), key, std::move(run)};
}

// The widgets are children of `window`, which deletes them; the members are plain pointers. The
// handlers capture `this`, so the header has to live as long as the box can still call them.
KekvbHeader::KekvbHeader(QWidget *window, common::Tdm &dm, QHBoxLayout *row)
    : m_dm(dm)
{
    Label1 = ui::named(new QLabel(QStringLiteral("Код економ. класиф. видатків"), window), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    const QString labelHint = QStringLiteral("Код економічної класифікації видатків бюджету, за яким передбачені "
                                             "бюджетні асигнування відповідним розпорядником");
    Label1->setToolTip(labelHint);
    Label1->setStatusTip(labelHint);
    row->addWidget(Label1);

    cxKekvb = ui::named(new ui::EllipsisEdit(window), "cxKekvb");
    cxKekvb->setAlignment(Qt::AlignRight);
    // Set before textChanged is connected below: the handler writes to Panel4, which does not
    // exist yet at this point.
    cxKekvb->setText(QStringLiteral("    "));
    cxKekvb->setFixedWidth(80);
    const QString boxHint = QStringLiteral(
        "Виберіть код економічної класифікації видатків бюджету, за яким передбачені бюджетні асигнування");
    cxKekvb->setToolTip(boxHint);
    cxKekvb->setStatusTip(boxHint);
    QObject::connect(cxKekvb, &ui::EllipsisEdit::ellipsisClicked, window,
                     [this] { ui::runGuarded([this] { cxKekvbPropertiesButtonClick(); }); });
    QObject::connect(cxKekvb, &QLineEdit::textChanged, window, [this] { cxKekvbPropertiesChange(); });
    // The check returns the text of the refusal; an empty text lets the focus go.
    ui::setLeaveCheck(cxKekvb, [this] { return cxKekvbExit(); });
    ui::leaveActionKeysToWindow(cxKekvb);
    row->addWidget(cxKekvb);

    Panel4 = ui::named(new QLabel(window), "Panel4");
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setFrameShadow(QFrame::Sunken);
    Panel4->setMinimumWidth(250);
    row->addWidget(Panel4, 1);
}

QString KekvbHeader::text() const
{
    return cxKekvb->text();
}

// Looks the text up as it stands in the box, without trimming; cxKekvbExit has trimmed it if the
// box was left before.
bool KekvbHeader::codeForNewRow()
{
    if (findKekvbChoice(m_dm, cxKekvb->text()))
        return true;
    ui::messages().message(QString::fromUtf16(kKekvbNeeded));
    cxKekvb->setFocus();
    return false;
}

void KekvbHeader::cxKekvbPropertiesButtonClick()
{
    const QString code = cxKekvb->text().trimmed();
    cxKekvb->setText(code);
    // The result is dropped on purpose of the flow: a code not among the choices does not keep the
    // picker from opening.
    findKekvbChoice(m_dm, code);
    cxKekvb->setText(dictionaries::PickKekv(m_dm, code));
}

void KekvbHeader::cxKekvbPropertiesChange()
{
    Panel4->setText(kekvbName(m_dm, cxKekvb->text()));
}

QString KekvbHeader::cxKekvbExit()
{
    cxKekvb->setText(cxKekvb->text().trimmed());
    const QString refusal = kekvbRefusal(m_dm, cxKekvb->text());
    // Setting a text equal to the old one emits no textChanged, so the name is refreshed here by
    // hand. After a refusal Panel4 keeps what the last change wrote.
    if (refusal.isEmpty())
        cxKekvbPropertiesChange();
    return refusal;
}

std::vector<ui::GridColumn> planColumns(const QList<QIcon> &images, const QString &sumK,
                                        const std::vector<ui::GridColumn> &certificate)
{
    std::vector<ui::GridColumn> columns = {
        documentwindows::removedRowColumn(images),
        codeColumn("RecId", "№ з/п", 50),
        codeColumn("BUDGET", "Бюджет", 80),
        codeColumn("SRK", "Рів.розп."),
    };
    // The extra columns land between "SRK" and "KVK"; with the default empty list nothing is
    // inserted.
    columns.insert(columns.end(), certificate.begin(), certificate.end());
    // Taken by value because the elements of an initializer list are const: the loop's copy is
    // what gets moved.
    for (ui::GridColumn code :
         {codeColumn("KVK", "КВК", 40), codeColumn("KPOL", "Код одерж.", 70), codeColumn("UTRV", "ГУТРВ", 50),
          codeColumn("VTRV", "УТРВ", 50), codeColumn("KPK", "КПК"), codeColumn("KFK", "КФК"),
          codeColumn("KEKVB", "KEKVB"), codeColumn("KEKV", "КЕКВ"), codeColumn("SK", "Вид розп.")})
        columns.push_back(std::move(code));
    const char *const amounts[] = {"SUTVG", "SUTVSG", "SUTVR", "SUTV1", "SUTV2",  "SUTV3",  "SUTV4", "SUTV5",
                                   "SUTV6", "SUTV7",  "SUTV8", "SUTV9", "SUTV10", "SUTV11", "SUTV12"};
    for (const char *field : amounts) {
        ui::GridColumn amount = codeColumn(field, field, 100);
        amount.display = ui::yearTableAmount(sumK);
        // Wrapped so that the comparison is of characters, not of pointers. The three yearly
        // amounts get a footer sum, "SUTV1" to "SUTV12" none.
        const QLatin1String name(field);
        if (name == QLatin1String("SUTVG") || name == QLatin1String("SUTVSG") || name == QLatin1String("SUTVR"))
            amount.summary = ui::yearTableSum(sumK);
        columns.push_back(amount);
    }
    columns.push_back(ui::hiddenColumn(codeColumn("RecNo", "RecNo")));
    return columns;
}

PlanGrid addPlanGrid(QWidget *window, QVBoxLayout *layout, std::vector<ui::GridColumn> columns, data::MemTable &table)
{
    auto *grid = ui::named(new ui::DataGrid(window), "cxGrid1");
    const QString hint = QStringLiteral("Перегляд та формування плану використання бюджетних коштів");
    grid->setToolTip(hint);
    grid->setStatusTip(hint);
    grid->setColumns(std::move(columns));
    // The grid gets the address of the table, not a copy, so the table must outlive it.
    grid->setTable(&table);
    grid->setPickMode(true);
    // Refuses editing in whatever row is asked about; a register changes its rows through other
    // windows, not in the cells.
    grid->setRowReadOnly([](const data::MemTable &, int) { return true; });
    grid->setEnterKey(ui::DataGrid::EnterKey::NextControl);
    grid->setDoubleClickChooses(false);
    layout->addWidget(grid, 1);

    auto *statusBar = ui::named(new QStatusBar(window), "StatusBar1");
    auto *hintLabel = ui::named(new QLabel(window), "StatusHint");
    statusBar->addWidget(hintLabel, 1);
    layout->addWidget(statusBar);
    return {grid, hintLabel};
}

} // namespace period_plans
