#include "app/tfrmclear.h"

#include "app/clearing.h"
#include "common/programfolders.h"
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace app {

class TfrmClear::Private {
public:
    common::ProgramFolders folders;
    std::vector<std::pair<QCheckBox *, DocumentTable>> boxes;
};

namespace {

struct BoxSpec {
    QCheckBox *TfrmClear::*box;
    const char *name;
    const char *caption;
    DocumentTable table;
};

const BoxSpec kBoxes[] = {
    {&TfrmClear::cbUrzb, "cbUrzb", "URZB.dbf - база юридичних зобов\"язань ", DocumentTable::Urzb},
    {&TfrmClear::cbFinzb, "cbFinzb", "FINZB.dbf - база фінансових зобов\"язань ", DocumentTable::Finzb},
    {&TfrmClear::cbQz, "cbQz", "Qz.dbf - база платіжних інструкцій", DocumentTable::Qz},
    {&TfrmClear::cbVdd, "cbVdd", "Vdd.dbf - база розподілів", DocumentTable::Vdd},
    {&TfrmClear::cbOrder, "cbOrder", "Order.dbf - база розпоряджень", DocumentTable::Order},
    {&TfrmClear::cbVddArh, "cbVddArh", "VddArh.dbf - база архіву розподілів", DocumentTable::VddArh},
};

} // namespace

TfrmClear::TfrmClear(const common::ProgramFolders &folders, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>())
{
    d->folders = folders;
    setObjectName(QStringLiteral("frmClear"));
    setWindowTitle(QStringLiteral("Виберіть базу для очищення"));

    auto *layout = new QVBoxLayout(this);
    for (const BoxSpec &spec : kBoxes) {
        QCheckBox *box = ui::named(new QCheckBox(QString::fromUtf8(spec.caption), this), spec.name);
        this->*spec.box = box;
        d->boxes.emplace_back(box, spec.table);
        layout->addWidget(box);
    }
    bOk = ui::pushButton(this, "bOk", QStringLiteral("OK"));
    bClose = ui::pushButton(this, "bClose", QStringLiteral("Закрити"));
    connect(bOk, &QPushButton::clicked, this, &TfrmClear::clearChecked);
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addWidget(bClose);
    layout->addLayout(buttons);
}

TfrmClear::~TfrmClear() = default;

void TfrmClear::clearChecked()
{
    std::vector<DocumentTable> chosen;
    for (const auto &[box, table] : d->boxes) {
        if (box->isChecked())
            chosen.push_back(table);
    }
    ClearDocumentTables(d->folders, chosen);
}

void ShowClear(const common::ProgramFolders &folders, QWidget *parent)
{
    TfrmClear window(folders, parent);
    window.exec();
}

} // namespace app
