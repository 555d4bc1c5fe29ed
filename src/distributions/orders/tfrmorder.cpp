/*
 * Shows a modal form on which the rows of one order are typed and saved one after another.
 * ShowOrder builds the window and, for a new row, fills it from the order header, the settings and
 * the caches in dm. While the user moves through the fields, leave checks validate them and fill
 * the related ones from those caches or from AccDisKr.dbf. saveRow then collects the texts, passes
 * them with check, fill and write steps to documents::saveWorkingRow, and clears part of the form
 * for the next row. The order number returned by a save is carried into the following rows through
 * the window's own copy of the header.
 */
#include "distributions/orders/tfrmorder.h"

#include "common/documents/workingrow.h"
#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "distributions/editors/distribentry.h"
#include "distributions/editors/distribform.h"
#include "distributions/orders/orderrow.h"
#include "distributions/orders/ordertables.h"
#include "distributions/orders/recipientaccounts.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/taborder.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <exception>

namespace distributions {

namespace {

// The offices of the recipient account accepted last, kept for the run.
struct RememberedOffices {
    // Zero is what a row carries when it is saved before any account was accepted.
    QVariant utrv = qint64(0);
    QVariant vtrv = qint64(0);
};
// The static lives as long as the process and is shared by the windows opened one after another:
// accountLeft writes it, input reads it, and neither clear nor closing the form resets it.
RememberedOffices &rememberedOffices()
{
    static RememberedOffices offices;
    return offices;
}

// Serves twice: as the message of loadCache and as the refusal text accountLeft returns when its
// lookup throws.
const QString kUnreadable = QStringLiteral("Неможливо загрузити файл \rпомилкова структура");

QLabel *panel(QWidget *parent, const char *name)
{
    auto *label = ui::named(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(80);
    return label;
}

// The name of a code in a cache, through FixUkrLetters; empty when absent.
QString cachedName(data::MemTable &cache, const QString &field, const QVariant &code, QStringView nameField)
{
    // An inactive cache counts as a missing name, so callers can ask without checking first and
    // choose their own fallback for the empty result.
    if (!cache.isActive())
        return {};
    const int row = cache.find({field}, {code});
    return row < 0 ? QString() : common::FixUkrLetters(cache.value(row, nameField).toString().trimmed());
}

} // namespace

// Holds the widgets, the header and the field logic of the window. The widgets are children of the
// dialog, which deletes them, so the raw pointers here own nothing; they are null until build has
// run.
class TfrmOrder::Private {
public:
    Private(TfrmOrder *window, common::Tdm &dm, const OrderHeader &header, std::function<QString()> save)
        : q(window),
          dm(dm),
          header(header),
          save(std::move(save))
    {
    }

    TfrmOrder *q;
    // Held by reference, so dm has to outlive the window.
    common::Tdm &dm;
    // A copy: saveRow changes its number after a save without touching the caller's header.
    OrderHeader header;
    // Stores the filled row and returns the number it was stored under.
    std::function<QString()> save;

    QLabel *cxNrgl = nullptr, *cxDagl = nullptr, *cxAccount = nullptr, *OperDate = nullptr;
    ui::EllipsisEdit *cxKpol = nullptr, *cxKvk = nullptr, *cxKekv = nullptr, *cxNlsk = nullptr;
    QLineEdit *cxCode = nullptr, *cxPolut = nullptr, *cxS = nullptr, *cxNaz = nullptr;
    QLabel *Panel7 = nullptr, *Panel4 = nullptr, *cxKfk = nullptr, *Panel3 = nullptr, *cxMfo = nullptr,
           *bpMFO = nullptr, *lbKfk = nullptr;
    QPushButton *bSave = nullptr, *bClear = nullptr, *bCancel = nullptr;
    QStatusBar *statusBar = nullptr;

    void build();
    void connectFields();
    OrderRowInput input() const;
    void clear();
    // Runs a load and turns a failure into a message, so that the caller goes on with whatever the
    // cache then holds.
    void loadCache(const std::function<void()> &load);

    // The functions below are the leave checks. Each returns the text of a refusal, or an empty
    // string when the field is accepted, and writes the tidied text back to its field.
    QString kpolLeft();
    QString codeLeft();
    QString nameLeft();
    QString kvkLeft();
    QString kekvLeft();
    QString accountLeft();
};

void TfrmOrder::Private::build()
{
    auto *layout = new QVBoxLayout(q);
    auto *top = new QHBoxLayout;
    cxNrgl = panel(q, "cxNrgl");
    cxDagl = panel(q, "cxDagl");
    cxAccount = panel(q, "cxAccount");
    OperDate = panel(q, "OperDate");
    top->addWidget(new QLabel(QStringLiteral("Номер розпорядження"), q));
    top->addWidget(cxNrgl);
    top->addWidget(new QLabel(QStringLiteral("від"), q));
    top->addWidget(cxDagl);
    top->addWidget(new QLabel(QStringLiteral("Рахунок"), q));
    top->addWidget(cxAccount, 1);
    top->addWidget(new QLabel(QStringLiteral("Дата"), q));
    top->addWidget(OperDate);
    layout->addLayout(top);

    auto *recipient = ui::named(new QGroupBox(QStringLiteral("Головний розпорядник коштів (ГРК)"), q), "GroupBox1");
    auto *first = new QFormLayout(recipient);
    cxKpol = ui::named(new ui::EllipsisEdit(q), "cxKpol");
    ui::takeOnly(cxKpol, ui::digitsRule(6));
    cxCode = ui::lineEdit(q, "cxCode", 14);
    cxPolut = ui::lineEdit(q, "cxPolut", 38);
    cxKvk = ui::named(new ui::EllipsisEdit(q), "cxKvk");
    Panel7 = panel(q, "Panel7");
    first->addRow(QStringLiteral("Код одерж. (КПОЛ)"), cxKpol);
    first->addRow(QStringLiteral("Код за ЕДРПОУ"), cxCode);
    first->addRow(QStringLiteral("Назва ГРК"), cxPolut);
    first->addRow(QStringLiteral("КВК"), ui::pair(cxKvk, Panel7, 70));
    layout->addWidget(recipient);

    auto *data = ui::named(new QGroupBox(QStringLiteral("Дані розпорядження"), q), "GroupBox2");
    auto *second = new QFormLayout(data);
    cxKekv = ui::named(new ui::EllipsisEdit(q), "cxKekv");
    cxKekv->setStatusTip(QStringLiteral("Код економічної класифікації видатків"));
    Panel4 = panel(q, "Panel4");
    cxKfk = panel(q, "cxKfk");
    Panel3 = panel(q, "Panel3");
    cxMfo = panel(q, "cxMfo");
    bpMFO = panel(q, "bpMFO");
    bpMFO->setStatusTip(QStringLiteral("Назва банка одержувача"));
    cxNlsk = ui::named(new ui::EllipsisEdit(q), "cxNlsk");
    ui::takeOnly(cxNlsk, accountRule());
    cxS = ui::moneyEdit(q, "cxS");
    cxNaz = ui::lineEdit(q, "cxNaz", 160);
    second->addRow(QStringLiteral("КЕКВ"), ui::pair(cxKekv, Panel4, 70));
    // The kind of budget decides only the caption and the tip; the same cxKfk panel holds the code
    // in both cases.
    const bool tkvmb = dm.settings.BudgetVidB == u"ТКВМБ";
    lbKfk = ui::named(new QLabel(tkvmb ? QStringLiteral("КФК") : QStringLiteral("КПК"), q), "lbKfk");
    if (tkvmb)
        cxKfk->setStatusTip(QStringLiteral("Код функціональної класифікації видатків"));
    second->addRow(lbKfk, ui::pair(cxKfk, Panel3, 70));
    second->addRow(QStringLiteral("МФО"), ui::pair(cxMfo, bpMFO, 70));
    second->addRow(QStringLiteral("№ рахунку"), cxNlsk);
    second->addRow(QStringLiteral("Сума"), cxS);
    auto *note = new QLabel(QStringLiteral("Примітка"), q);
    note->setStatusTip(QStringLiteral("Примітка: інші суттєві умови"));
    second->addRow(note, cxNaz);
    layout->addWidget(data);

    auto *buttons = new QHBoxLayout;
    bSave = ui::pushButton(q, "bSave", QStringLiteral("&Зберегти"));
    bSave->setStatusTip(QStringLiteral("Записати дані в базу розпорядження"));
    bClear = ui::pushButton(q, "bClear", QStringLiteral("Очистити"));
    bClear->setStatusTip(QStringLiteral("Очистити дані на формі"));
    bCancel = ui::pushButton(q, "bCancel", QStringLiteral("Закрити"));
    buttons->addStretch();
    buttons->addWidget(bSave);
    buttons->addWidget(bClear);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    statusBar = ui::named(new QStatusBar(q), "StatusBar1");
    layout->addWidget(statusBar);

    auto *acSave = ui::named(new QAction(q), "acSave");
    // The key and the button both lead to saveRow. Triggering a shortcut does not move the focus,
    // so with F4 the leave check of the current field need not have run before the save.
    acSave->setShortcut(QKeySequence(Qt::Key_F4));
    acSave->setStatusTip(QStringLiteral("Збереження строчки розпорядження в базі даних"));
    q->addAction(acSave);
    QObject::connect(acSave, &QAction::triggered, q, [this] { ui::runGuarded([this] { q->saveRow(); }); });
    QObject::connect(bSave, &QPushButton::clicked, q, [this] { ui::runGuarded([this] { q->saveRow(); }); });
    QObject::connect(bClear, &QPushButton::clicked, q, [this] { clear(); });
    QObject::connect(bCancel, &QPushButton::clicked, q, &QDialog::reject);
}

void TfrmOrder::Private::loadCache(const std::function<void()> &load)
{
    // The recipient loads replace the cache only after a complete read, so after a failure the
    // checks and pickers work on the earlier rows.
    try {
        load();
    } catch (const std::exception &) {
        ui::messages().message(kUnreadable);
    }
}

void TfrmOrder::Private::connectFields()
{
    QObject::connect(cxKpol, &ui::EllipsisEdit::ellipsisClicked, q, [this] {
        ui::runGuarded([this] {
            // The load is needed before each pick, because the account picker fills the same cache
            // with the accounts of a single KPOL.
            loadCache([this] { loadDistinctRecipients(dm); });
            // An empty field is passed on as "0", so the picker is given a code in either case;
            // the other code pickers do the same.
            const QString kpol = cxKpol->text().trimmed();
            cxKpol->setText(dictionaries::PickAccKrKpol(dm, kpol.isEmpty() ? QStringLiteral("0") : kpol));
        });
    });
    QObject::connect(cxKvk, &ui::EllipsisEdit::ellipsisClicked, q, [this] {
        ui::runGuarded([this] {
            const QString kvk = cxKvk->text().trimmed();
            cxKvk->setText(dictionaries::PickKvkMb(dm, kvk.isEmpty() ? QStringLiteral("0") : kvk));
        });
    });
    QObject::connect(cxKekv, &ui::EllipsisEdit::ellipsisClicked, q, [this] {
        ui::runGuarded([this] {
            const QString kekv = cxKekv->text().trimmed();
            cxKekv->setText(dictionaries::PickKekv(dm, kekv.isEmpty() ? QStringLiteral("0") : kekv));
        });
    });
    QObject::connect(cxNlsk, &ui::EllipsisEdit::ellipsisClicked, q, [this] {
        ui::runGuarded([this] {
            // Takes the KPOL as it stands on the form, so the list offers the accounts of that
            // recipient; an empty KPOL is read as 0.
            loadCache([this] { loadRecipientsOfKpol(dm, cxKpol->text()); });
            // accountLeft checks an account together with its MFO, so without one the picker stays
            // closed.
            if (common::RemoveSpaces(cxMfo->text()).isEmpty()) {
                ui::messages().error(QStringLiteral("Відсутній код МФО!"));
                return;
            }
            cxNlsk->setText(dictionaries::PickAccKr(dm, cxNlsk->text().trimmed()));
        });
    });
    ui::setLeaveCheck(cxKpol, [this] { return kpolLeft(); });
    ui::setLeaveCheck(cxCode, [this] { return codeLeft(); });
    ui::setLeaveCheck(cxPolut, [this] { return nameLeft(); });
    ui::setLeaveCheck(cxKvk, [this] { return kvkLeft(); });
    ui::setLeaveCheck(cxKekv, [this] { return kekvLeft(); });
    ui::setLeaveCheck(cxNlsk, [this] { return accountLeft(); });
    // The button of a field has to work while the field is still empty or wrong, since picking a
    // value is the way to correct it.
    for (ui::EllipsisEdit *field : {cxKpol, cxKvk, cxKekv, cxNlsk})
        ui::exemptFromLeaveCheck(field, field->button());
    // Lets the user close the form without first correcting the field the cursor is in.
    ui::exemptFromLeaveChecks(bCancel);
}

QString TfrmOrder::Private::kpolLeft()
{
    // Reloaded on each leave, since dxMemAccKr may hold the accounts of one KPOL from the account
    // picker, among which another valid code would be missing.
    loadCache([this] { loadDistinctRecipients(dm); });
    const QString kpol = common::RemoveSpaces(cxKpol->text());
    cxKpol->setText(kpol);
    if (kpol.isEmpty())
        return QStringLiteral("Відсутній код одержувача(КПОЛ)!");
    const data::MemTable &recipients = dm.dxMemAccKr;
    // An inactive cache gives -1 and so ends in the same refusal as an unknown code.
    const int row = recipients.isActive() ? recipients.find({QStringLiteral("Kpol")}, {kpol}) : -1;
    if (row < 0)
        return QStringLiteral("Код одержувача(КПОЛ) відсутній в довіднику AccDisKr.dbf !");
    // Code and name are replaced by those of the dictionary, including anything typed there by
    // hand. Where a KPOL has several distinct rows, the one row returned by find decides.
    cxCode->setText(recipients.value(row, u"Kokpo").toString().trimmed());
    cxPolut->setText(recipients.value(row, u"Naz").toString().trimmed());
    return {};
}

QString TfrmOrder::Private::codeLeft()
{
    const QString code = cxCode->text().trimmed();
    cxCode->setText(code);
    // The code is optional: empty text passes, and only a filled one goes through CheckTaxId.
    if (!code.isEmpty() && !common::CheckTaxId(code))
        return QStringLiteral("Помилка в ідентифікаційному коді одержувача");
    return {};
}

QString TfrmOrder::Private::nameLeft()
{
    // Trimming before the test makes a name of blanks count as missing.
    cxPolut->setText(cxPolut->text().trimmed());
    return cxPolut->text().isEmpty() ? QStringLiteral("Відсутня назва одержувача!") : QString();
}

QString TfrmOrder::Private::kvkLeft()
{
    const QString kvk = common::RemoveSpaces(cxKvk->text());
    cxKvk->setText(kvk);
    if (kvk.isEmpty())
        return QStringLiteral("Відсутній код відомства(КВК)!");
    data::MemTable &codes = dm.dxMemKvkMB;
    // Existence is tested apart from the name, so a code that is listed with an empty name is
    // still accepted and merely leaves the panel blank.
    if (!codes.isActive() || codes.find({QStringLiteral("Kvk")}, {kvk}) < 0)
        return QStringLiteral("Код відомства(КВК) відсутній в довіднику (Kvk_mb.dbf) !");
    Panel7->setText(cachedName(codes, QStringLiteral("Kvk"), kvk, u"Namek"));
    return {};
}

QString TfrmOrder::Private::kekvLeft()
{
    const QString kekv = cxKekv->text().trimmed();
    cxKekv->setText(kekv);
    if (kekv.isEmpty())
        return QStringLiteral("Відсутній КЕКВ!");
    // The KEKV codes and their names come from dxMemR_ZPK, which is not reloaded here; an inactive
    // cache refuses the code just as an unknown one does.
    data::MemTable &codes = dm.dxMemR_ZPK;
    if (!codes.isActive() || codes.find({QStringLiteral("KEKV")}, {kekv}) < 0)
        return QStringLiteral("Введений КЕКВ відсутній в довіднику!");
    Panel4->setText(cachedName(codes, QStringLiteral("KEKV"), kekv, u"Namek"));
    return {};
}

QString TfrmOrder::Private::accountLeft()
{
    // An account can be judged only together with its MFO, so without one the check passes and
    // fills nothing.
    const QString mfo = common::RemoveSpaces(cxMfo->text());
    if (mfo.isEmpty())
        return {};
    const QString account = cxNlsk->text().trimmed();
    cxNlsk->setText(account);
    // The form of the account is checked first; only an account that passes is looked up in the
    // file.
    if (const QString refusal = accountRefusal(mfo, account); !refusal.isEmpty())
        return refusal;
    std::optional<RecipientAccount> found;
    // The lookup can throw sql::SqlError; caught here, it becomes a refusal, and the fields below
    // keep their values.
    try {
        found = findRecipientAccount(dm, account);
    } catch (const std::exception &) {
        return kUnreadable;
    }
    if (!found)
        return QStringLiteral("Рахунок відсутній в довіднику AccDisKr.dbf !");
    const QString programme = found->kpk.isNull() ? QString() : found->kpk.toString();
    cxKfk->setText(programme);
    const QString name = cachedName(dm.dxMemR_ZPF, QStringLiteral("KFK"), found->kpk, u"Namek");
    if (!name.isEmpty())
        Panel3->setText(name);
    // The account decides the recipient: KPOL, code and name typed earlier are replaced by those
    // of its record, and a null KPOL is shown as "0".
    cxKpol->setText(found->kpol.isNull() ? QStringLiteral("0") : found->kpol.toString());
    cxCode->setText(found->kokpo.trimmed());
    cxPolut->setText(found->naz.trimmed());
    // Set only after every refusal has been passed, so a rejected account leaves the offices of
    // the last accepted one in force for input.
    rememberedOffices() = {found->utrv, found->vtrv};
    return {};
}

OrderRowInput TfrmOrder::Private::input() const
{
    // The texts go in as they stand on the form; only the amount is converted here. The two
    // offices have no field on the form and come from the last accepted account.
    return {.kvk = cxKvk->text(),
            .kpol = cxKpol->text(),
            .code = cxCode->text(),
            .name = cxPolut->text(),
            .kekv = cxKekv->text(),
            .programme = cxKfk->text(),
            .mfo = cxMfo->text(),
            .bankName = bpMFO->text(),
            .account = cxNlsk->text(),
            .note = cxNaz->text(),
            .amount = ui::moneyOfText(cxS->text()),
            .utrv = rememberedOffices().utrv,
            .vtrv = rememberedOffices().vtrv};
}

void TfrmOrder::Private::clear()
{
    // KPOL, code, name, KVK and MFO are left standing, so several rows for one recipient can be
    // entered without typing them again.
    cxNlsk->clear();
    cxS->setText(QStringLiteral("0.00"));
    cxNaz->clear();
    cxKekv->clear();
    cxKfk->clear();
    Panel3->clear();
    Panel4->clear();
    // Entry of the next row starts again at the first field of the form.
    cxKpol->setFocus();
}

TfrmOrder::TfrmOrder(common::Tdm &dm, const OrderHeader &header, std::function<QString()> save, QWidget *parent)
    : QDialog(parent),
      d(std::make_unique<Private>(this, dm, header, std::move(save)))
{
    setObjectName(QStringLiteral("frmOrder"));
    setWindowTitle(QStringLiteral("Введення розпорядження"));
    // The order is fixed: connectFields uses the widgets build creates, and the tab order is taken
    // from the finished layout.
    d->build();
    d->connectFields();
    ui::orderTabsByLayout(this);
    ui::installEnterAsTab(this);
}

// Defined here, where Private is a complete type, as the unique_ptr needs in order to delete it.
TfrmOrder::~TfrmOrder() = default;

// Fills a freshly built window; it relies on build having run and reads the caches as they are,
// without loading any.
void TfrmOrder::prepareNewRow()
{
    common::Tdm &dm = d->dm;
    for (data::MemTable *cache : {&dm.dxMemR_ZPK, &dm.dxMemR_ZPF, &dm.dxMemR_ZPB})
        data::moveFirst(*cache);
    d->cxNrgl->setText(d->header.number);
    d->cxDagl->setText(data::dottedDate(d->header.date));
    d->cxAccount->setText(d->header.account);
    // The day of entry, shown beside the date of the order, which may differ from it.
    d->OperDate->setText(data::dottedDate(qz::today()));

    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // Without a current budget row both codes stay null, their fields start empty, and the user
    // enters them.
    const bool hasBudget = budget.isActive() && budget.currentRow() >= 0;
    const QVariant kvk = hasBudget ? budget.fieldValue(u"KVK") : QVariant();
    const QVariant kpol = hasBudget ? budget.fieldValue(u"KPOL") : QVariant();
    d->cxKvk->setText(kvk.isNull() ? QString() : kvk.toString());
    d->cxKpol->setText(kpol.isNull() ? QString() : kpol.toString());
    // The field is looked for before it is read, as the table may come without NaVk. The name is
    // then sought in three places in turn: the budget row, the KVK cache, and NameR of the
    // settings.
    QString kvkName =
        hasBudget && budget.fieldIndex(u"NaVk") >= 0 ? budget.fieldValue(u"NaVk").toString().trimmed() : QString();
    if (kvkName.isEmpty())
        kvkName = cachedName(dm.dxMemKvkMB, QStringLiteral("Kvk"), kvk, u"Namep");
    if (kvkName.isEmpty())
        kvkName = dm.settings.NameR;
    d->Panel7->setText(kvkName);

    const data::MemTable &recipients = dm.dxMemAccKr;
    // A null KPOL is not searched for, so the code stays blank instead of being taken from a
    // chance match.
    const int recipient =
        recipients.isActive() && !kpol.isNull() ? recipients.find({QStringLiteral("Kpol")}, {kpol}) : -1;
    d->cxCode->setText(recipient < 0 ? QString() : recipients.value(recipient, u"Kokpo").toString().trimmed());
    const QString naz = recipient < 0 ? QString() : recipients.value(recipient, u"Naz").toString().trimmed();
    if (!naz.isEmpty())
        d->cxPolut->setText(naz);

    // The MFO is that of the settings and sits in a label, so the user cannot change it. The
    // accounts typed later are checked against it.
    d->cxMfo->setText(dm.settings.MFOA);
    const QString bank = cachedName(dm.dxMemR_ZPB, QStringLiteral("Mfo"), dm.settings.MFOA.trimmed(), u"Naz");
    // NameA stands in when the bank cache is inactive or has no name for this MFO.
    d->bpMFO->setText(bank.isEmpty() ? dm.settings.NameA : bank);
    d->cxS->setText(QStringLiteral("0.00"));
}

bool TfrmOrder::saveRow()
{
    common::Tdm &dm = d->dm;
    // Read once, so that the check, the fill and the text list given to saveWorkingRow all see the
    // same values.
    const OrderRowInput row = d->input();
    const bool saved = documents::saveWorkingRow({
        .table = dm.dxMemR_OR,
        .statusField = QStringLiteral("Kvkd"),
        .numberField = QStringLiteral("RecId"),
        .isNew = true,
        .check = [&] { return orderRowRefusal(orderRowErrors(row, dm.settings)); },
        .fill = [&] { fillOrderRow(dm, d->header, row); },
        .write =
            [this] {
                // The stored number can differ from the header's. If the header says 15 and save
                // returns 16, the header and the label change to 16, and the next row is filled
                // with 16, so the rows stay in one order.
                d->header.number = d->save();
                d->cxNrgl->setText(d->header.number);
            },
        .texts = {{QStringLiteral("Назва ГРК"), QStringLiteral("POLUT"), row.name.trimmed()},
                  {QStringLiteral("Примітка"), QStringLiteral("NAZ"), row.note.trimmed()}},
        .connection = &dm.ADOConnection2,
        .file = QLatin1String(kOrderFile),
    });
    // After an unsuccessful save the fields keep what was typed, so the user can correct it and
    // try again.
    if (saved)
        d->clear();
    return saved;
}

bool TfrmOrder::event(QEvent *event)
{
    // Status tips of the child widgets travel up the parents until one handles them. The dialog
    // shows them in its own bar and returns true, which keeps them from going on to the window
    // behind; an empty tip clears the bar.
    if (event->type() == QEvent::StatusTip) {
        d->statusBar->showMessage(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// Blocks until the form is closed. The mode is put into dm first, so it is already in force while
// the window is built, and it stays set afterwards. Only mode 1 fills the fields; in another mode
// they open as build left them, with no MFO.
void ShowOrder(common::Tdm &dm, int mode, const OrderHeader &header, const std::function<QString()> &save,
               QWidget *parent)
{
    dm.EditMode = mode;
    TfrmOrder window(dm, header, save, parent);
    if (mode == 1)
        window.prepareNewRow();
    window.exec();
}

} // namespace distributions
