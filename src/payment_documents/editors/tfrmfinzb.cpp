/*
 * Lets the user pick one financial obligation from a table the caller has already filled. The
 * window keeps no result of its own: the grid works on the caller's table, and the table's current
 * row carries the choice. ShowFinzb runs the window and then reads that row, so the table must
 * stay open and alive until it returns.
 */
#include "payment_documents/editors/tfrmfinzb.h"

#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace payment_documents {

namespace {

ui::GridColumn textColumn(const char *field, const char *caption, int width)
{
    // Captions hold Cyrillic text and need the UTF-8 conversion; field names are plain ASCII, so
    // Latin-1 is enough.
    return {.field = QString::fromLatin1(field), .caption = QString::fromUtf8(caption), .width = width};
}

ui::GridColumn amountColumn(const char *field, const char *caption)
{
    return ui::moneyColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 100);
}

} // namespace

TfrmFinzb::TfrmFinzb(const QString &account, data::MemTable &obligations, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFinzb"));
    setWindowTitle(QStringLiteral("Фінансові зобов\"язання по рахунку ") + account);

    cxGrid1 = ui::named(new ui::DataGrid(this), "cxGrid1");
    cxGrid1->setColumns({
        textColumn("DateDoc", "Дата ЮЗ", 75),
        textColumn("Ndoc", "№ ЮЗ", 90),
        textColumn("DateDocr", "Дата ФЗ", 75),
        textColumn("NdocF", "№ ФЗ", 90),
        textColumn("Kekv", "КЕКВ", 50),
        textColumn("Edrpoukr_", "ЄДРПОУ_К", 80),
        textColumn("Nlsk", "Рахунок", 200),
        amountColumn("SOf_", "Сума поп.оплати"),
        amountColumn("Sf_", "Сума фін.зобов."),
        amountColumn("Zs", "Залишок суми фін.зобов\"язань"),
    });
    cxGrid1->setPickMode(true);
    cxGrid1->setTable(&obligations);
    // The grid's own choice ends the window the same way as OK, so ShowFinzb has a single accepted
    // result to test.
    connect(cxGrid1, &ui::DataGrid::chosen, this, &QDialog::accept);

    bOK = ui::pushButton(this, "bOK", QStringLiteral("OK"));
    bCancel = ui::pushButton(this, "bCancel", QStringLiteral("Закрити"));
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1);
    layout->addLayout(buttons);
    resize(900, 400);
}

QString ShowFinzb(const QString &account, data::MemTable &obligations, QWidget *parent)
{
    TfrmFinzb window(account, obligations, parent);
    // OK can be pressed with no current row, for example on an empty table, so acceptance alone
    // does not prove that there is a row to read.
    if (window.exec() != QDialog::Accepted || obligations.currentRow() < 0)
        return QString();
    return obligations.fieldValue(u"NDOCF").toString();
}

} // namespace payment_documents
