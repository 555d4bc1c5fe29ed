/*
 * Lets the user enter rows of one recipient each, checking every code as its field is left. The
 * constructor builds the controls and then attaches picks and checks; prepare(1) fills the form
 * from the register and the data module, and saving passes the snapshot of fields() to
 * SaveDistrib(). The checks build on each other: the offices decide which networks and accounts
 * are loaded, the bank comes before the account, and the payment type decides whether KPOL is
 * looked up. They share the current rows of the data module's caches, so a lookup that moves a
 * cache is followed at once by the reading of its row.
 */
#include "distributions/editors/tfrmdistrib.h"

#include "distributions/accounts/payeraccount.h"
#include "distributions/core/distributionregister.h"
#include "distributions/editors/distribrecipients.h"
#include "distributions/editors/distribsave.h"

#include "common/documents/printtexts.h"
#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/recipientupkeep.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/taborder.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <tuple>
#include <utility>

namespace distributions {

using documents::textOf;

namespace {

// Shown as a message only: the office check still accepts the field, so a failed load does not
// hold the user there.
const QString kOfficeNotLoaded = QStringLiteral("Неможливо загрузити файл \rпомилкова структура");

// Decides three things together: the code field that is filled and shown, the cache that names the
// programme, and the key column searched in it.
bool distributedByFunctionCode(const common::Tdm &dm)
{
    return dm.settings.BudgetVidB == u"ТКВМБ";
}

// The cache of the codes the payer account's programme belongs to.
data::MemTable &payerProgrammes(common::Tdm &dm)
{
    // Returned by reference, because prepare() both moves this cache to its first row and later
    // searches it.
    return distributedByFunctionCode(dm) ? dm.dxMemR_ZPF : programmeCodes(dm);
}

void showOnColour(QLabel *panel, const QString &text, const QColor &colour)
{
    panel->setText(text);
    // A copy of the panel's own palette is changed in one role and set back, so its other colours
    // stay as they were.
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

} // namespace

AccountPicks dictionaryAccountPicks()
{
    return {.invoices = dictionaries::PickAccKr, .financing = dictionaries::PickRecipient};
}

// The control pointers hold nothing usable until the four build methods have run, so everything
// that touches a control comes after them.
TfrmDistrib::TfrmDistrib(DistributionRegister &reg, QWidget *parent, AccountPicks accountPicks)
    : QDialog(parent),
      m_reg(reg),
      m_accountPicks(std::move(accountPicks))
{
    setObjectName(QStringLiteral("frmDistrib"));
    setWindowTitle(QStringLiteral("Введення розподілу"));
    QWidget *header = buildHeader();
    QWidget *codes = buildCodes();
    QWidget *recipient = buildRecipient();
    QLayout *buttons = buildButtons();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(codes);
    layout->addWidget(recipient);
    layout->addLayout(buttons);

    cxS->setText(QStringLiteral("0.00"));
    connectPicks();
    // The tab chain is read from the layout, so all groups must already have been added to it.
    ui::orderTabsByLayout(this);
    ui::installEnterAsTab(this);
    ui::keepEnter(source->cxKOD);
    ui::installFocusColour(this);
    // eventFilter() acts on these three widgets only. Qt runs the filter installed last first, so
    // this comes after installEnterAsTab() to let Enter on the radio buttons reach the jump to
    // cxUtrv before a filter set earlier on the same button.
    for (QWidget *watched : std::initializer_list<QWidget *>{rbFinancing, rbInvoices, cxMfo})
        watched->installEventFilter(this);
    installLeaveChecks();
}

// Anything but a checked rbFinancing counts as invoices, which is also the state the form is built
// with.
PaymentType TfrmDistrib::paymentType() const
{
    return rbFinancing->isChecked() ? PaymentType::Financing : PaymentType::Invoices;
}

bool TfrmDistrib::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxMfo && event->type() == QEvent::MouseButtonPress) {
        // A mouse press replaces whatever the bank field holds by the preset for the current
        // office and payment type. The event is not consumed, so the field still gets the click.
        presetBank();
    } else if ((watched == rbFinancing || watched == rbInvoices) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter goes straight from the payment type to the regional office. Returning true
            // ends the handling of the key, so it cannot move the focus a second time.
            cxUtrv->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDistrib::connectPicks()
{
    // Capturing this local reference by reference binds the lambdas to the data module itself, so
    // they stay valid after the method returns, for as long as the module lives.
    common::Tdm &dm = m_reg.dm();
    // The inner lambda copies `edit` and `picker`, since the parameters of this call are gone by
    // the time the button is clicked.
    const auto pick = [this](ui::EllipsisEdit *edit, QString (*picker)(common::Tdm &, const QString &)) {
        connect(edit, &ui::EllipsisEdit::ellipsisClicked, this,
                [this, edit, picker] { edit->setText(picker(m_reg.dm(), pickText(edit))); });
    };
    pick(cxUtrv, dictionaries::PickUtrv);
    pick(cxVtrv, dictionaries::PickVtrv);
    pick(cxKekv, dictionaries::PickKekv);
    connect(cxMfo, &ui::EllipsisEdit::ellipsisClicked, this,
            [this, &dm] { cxMfo->setText(dictionaries::PickBank(dm, pickText(cxMfo).trimmed())); });
    // KPOL is picked from the network only for financing; for invoices the button does nothing and
    // the code is typed or comes with the account.
    connect(cxKpol, &ui::EllipsisEdit::ellipsisClicked, this, [this, &dm] {
        if (paymentType() == PaymentType::Financing)
            cxKpol->setText(dictionaries::PickFpo(dm, pickText(cxKpol)));
    });
    connect(cxNlsk, &ui::EllipsisEdit::ellipsisClicked, this, &TfrmDistrib::accountButtonClick);
}

// Each check returns an empty string to accept the field or the text of its refusal. Several also
// fill dependent fields or reload caches, so leaving a field again repeats those effects.
void TfrmDistrib::installLeaveChecks()
{
    common::Tdm &dm = m_reg.dm();
    ui::setLeaveCheck(cxUtrv, [this, &dm] {
        const QString refusal = regionalOfficeRefusal(dm, cxUtrv, cxNob);
        if (!refusal.isEmpty())
            return refusal;
        // The bank follows the office when the office changes: passing
        // through the field keeps a bank the user gave.
        if (cxUtrv->text() != m_bankOffice) {
            // prepare() stores its own office in m_bankOffice, so a first pass through the
            // unchanged field keeps the default bank. Typing another office and leaving the field
            // presets the bank once for that office.
            presetBank();
            m_bankOffice = cxUtrv->text();
        }
        if (!loadRegionalOffice(dm, cxUtrv->text().toLongLong()))
            ui::messages().error(kOfficeNotLoaded);
        return QString();
    });
    ui::setLeaveCheck(cxVtrv, [this, &dm] {
        trimField(cxVtrv);
        const QString code = cxVtrv->text();
        if (code.isEmpty())
            return QStringLiteral("Відсутній код УТРВ");
        // The lookup compares numbers: "07" finds 7, and a text that is no number is sought as 0.
        // On success the cache stands on the found row, which the name is then read from.
        if (!data::locateIn(dm.dxMemR_Vtrv, QStringLiteral("Vtrv"), code.toLongLong()))
            return QStringLiteral("Код УТРВ відсутній в довіднику!");
        cxNra->setText(common::FixUkrLetters(textOf(dm.dxMemR_Vtrv.fieldValue(u"Namek")).trimmed()));
        // The accounts depend on the payer's keys from prepare() and on both offices, so they are
        // reloaded whenever an accepted district office is left.
        loadRecipientAccounts(dm, m_payerSk, m_payerKpk,
                              AccountOffices{cxUtrv->text().toLongLong(), code.toLongLong()});
        return QString();
    });
    ui::setLeaveCheck(cxMfo, [this] { return bankLeft(); });
    ui::setLeaveCheck(cxNlsk, [this] { return accountLeft(); });
    ui::setLeaveCheck(cxKpol, [this, &dm] {
        cxKpol->setText(common::RemoveSpaces(cxKpol->text()));
        const QString code = cxKpol->text();
        if (code.isEmpty())
            return QStringLiteral("Відсутній код одержувача(КПОЛ)!");
        // An invoice needs a KPOL that is not empty but no row in the network; the tax id and name
        // are then left as they are.
        if (paymentType() != PaymentType::Financing)
            return QString();
        const std::optional<NetworkRecipient> recipient = findNetworkRecipient(dm, code);
        if (!recipient)
            return QStringLiteral("Код одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !");
        cxCode->setText(recipient->code);
        cxPolut->setText(recipient->name);
        // These three codes have no control of their own; fields() takes them from the members, so
        // they must be set together with the code and name of the same network row.
        std::tie(Kobl, Kraj, Ksel) = std::tuple(recipient->kobl, recipient->kraj, recipient->ksel);
        return QString();
    });
    ui::setLeaveCheck(cxCode, [this] {
        trimField(cxCode);
        return common::CheckTaxId(cxCode->text()) ? QString()
                                                  : QStringLiteral("Помилка в ідентифікаційному коді одержувача");
    });
    ui::setLeaveCheck(cxPolut, [this, &dm] {
        trimField(cxPolut);
        if (cxPolut->text().isEmpty())
            return QStringLiteral("Відсутня назва одержувача!");
        const QString mfo = common::RemoveSpaces(cxMfo->text());
        if (paymentType() != PaymentType::Financing || mfo.isEmpty())
            return QString();
        // An exception becomes the refusal text here, because the check runs inside Qt's event
        // handling, which exceptions must not pass through.
        try {
            return keepDistribRecipient(dm, {mfo, cxNlsk->text(), cxCode->text(), cxPolut->text()});
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    });
    // This check never refuses: a missing or unknown code is only shown in yellow on Panel4, and
    // the focus may move on.
    ui::setLeaveCheck(cxKekv, [this] {
        showKekvName();
        return QString();
    });
    // The picks that fill a field open also while it refuses its value.
    for (ui::EllipsisEdit *edit : {cxUtrv, cxVtrv, cxMfo, cxNlsk, cxKpol, cxKekv})
        ui::exemptFromLeaveCheck(edit, edit->button());
}

void TfrmDistrib::prepare(int mode)
{
    common::Tdm &dm = m_reg.dm();
    // The mode is recorded for every opening, but only mode 1 fills the form. In other modes the
    // controls keep their built values and the payer's keys stay 0.
    dm.EditMode = mode;
    if (mode != 1)
        return;
    for (data::MemTable *cache : {&dm.dxMemR_ZPK, &payerProgrammes(dm), &dm.dxMemAccD, &dm.dxMemR_ZPB})
        data::moveFirst(*cache);

    cxNrgl->setText(QString::number(m_reg.number));
    cxDagl->setText(data::dottedDate(m_reg.date));
    cxAccount->setText(m_reg.account);
    cxBudget->setText(m_reg.budget);
    OperDate->setText(data::dottedDate(qz::today()));
    const data::MemTable &budgets = dm.dxMemR_ZPBudg;
    // An inactive cache is treated like a missing row: -1 leaves the KVK field empty instead of
    // reading a row that is not there.
    const int budget = budgets.isActive() ? budgets.find({QStringLiteral("CODE")}, {m_reg.budget}) : -1;
    cxkvk->setText(budget < 0 ? QString() : documents::numberText(budgets.value(budget, u"KVK")));

    const data::MemTable &payers = dm.dxMemAccD;
    const int payer = payers.isActive() ? payers.find({QStringLiteral("Account")}, {m_reg.account}) : -1;
    // Without a row for the payer account, the programme fields and Panel3 are left untouched and
    // the payer's keys are not changed.
    if (payer >= 0) {
        m_payerSk = payers.value(payer, u"Sk").toLongLong();
        m_payerKpk = payers.value(payer, u"Kpk").toLongLong();
        const QString code = QString::number(m_payerKpk);
        // The payer's Kpk column serves both kinds of code. With a value of 1090 and distribution
        // by function code, cxKfk shows 1090 and its name is sought in dxMemR_ZPF under KFK;
        // otherwise cxKpk shows it and the search goes by KPK.
        const bool function = distributedByFunctionCode(dm);
        (function ? cxKfk : cxKpk)->setText(code);
        Panel3->setText(nameIn(payerProgrammes(dm), function ? QStringLiteral("KFK") : QStringLiteral("KPK"),
                               m_payerKpk, u"Namek"));
    }

    const QString office = common::RegionalOfficeCode(dm.settings.cxObl.trimmed());
    cxUtrv->setText(office);
    m_bankOffice = office;
    cxNob->setText(nameIn(dm.dxMemR_Utrv, QStringLiteral("Utrv"), office.toLongLong(), u"Namek"));
    cxMfo->setText(dm.settings.MFOA);
    // The bank's name comes from the dictionary when MFOA has a named row there; otherwise the
    // name from the settings is shown.
    const QString bank = nameIn(dm.dxMemR_ZPB, QStringLiteral("MFO"), dm.settings.MFOA.toLongLong(), u"Naz");
    bpMFO->setText(bank.isEmpty() ? dm.settings.NameA : bank);

    source->setShown(fundTakesSource(m_reg.fund));

    // Evaluated outside the payer branch, so that the unused code field is hidden together with
    // its caption even when the payer account was not found.
    const bool function = distributedByFunctionCode(dm);
    for (QWidget *control : std::initializer_list<QWidget *>{lbKfk, cxKfk})
        control->setVisible(function);
    for (QWidget *control : std::initializer_list<QWidget *>{lbKpk, cxKpk})
        control->setVisible(!function);
}

// Takes a snapshot without checking anything. Names shown by the program are copied as they stand,
// typed codes are trimmed, and the amount is converted from its text.
DistribFields TfrmDistrib::fields() const
{
    DistribFields f;
    f.kpk = cxKpk->text().trimmed();
    f.kfk = cxKfk->text().trimmed();
    f.kekv = cxKekv->text().trimmed();
    f.paymentType = paymentType();
    f.utrv = cxUtrv->text().trimmed();
    f.nob = cxNob->text();
    f.vtrv = cxVtrv->text().trimmed();
    f.nra = cxNra->text();
    f.mfo = cxMfo->text().trimmed();
    f.bankName = bpMFO->text();
    f.account = cxNlsk->text().trimmed();
    f.kpol = common::RemoveSpaces(cxKpol->text());
    f.code = cxCode->text().trimmed();
    f.polut = cxPolut->text().trimmed();
    f.amount = ui::moneyOfText(cxS->text());
    f.naz = cxNaz->text().trimmed();
    f.kod = source->shownCode();
    f.kobl = Kobl;
    f.kraj = Kraj;
    f.ksel = Ksel;
    return f;
}

// Only the code changes here; bpMFO keeps the previous bank's name until bankLeft() accepts the
// new code.
void TfrmDistrib::presetBank()
{
    const bool own = isOwnRegionalOffice(m_reg.dm(), cxUtrv->text());
    cxMfo->setText(own && paymentType() == PaymentType::Invoices ? m_reg.dm().settings.MFOA : QString());
}

void TfrmDistrib::showKekvName()
{
    trimField(cxKekv);
    const QString code = cxKekv->text();
    const data::MemTable &kekv = m_reg.dm().dxMemR_ZPK;
    // An empty code and an inactive cache both give -1, so the empty code is tested first below to
    // get its own message. The row is read by its number, so the cache's current row does not
    // matter.
    const int row = code.isEmpty() || !kekv.isActive() ? -1 : kekv.find({QStringLiteral("KEKV")}, {code.toLongLong()});
    if (code.isEmpty())
        showOnColour(Panel4, QStringLiteral("!!! Помилка !!! Відсутній КЕКВ"), Qt::yellow);
    else if (row < 0)
        showOnColour(Panel4, QStringLiteral("!!! Помилка !!! Введений КЕКВ відсутній в довіднику"), Qt::yellow);
    else
        showOnColour(Panel4, common::FixUkrLetters(kekv.value(row, u"Namek").toString().trimmed()), Qt::green);
}

QString TfrmDistrib::bankLeft()
{
    common::Tdm &dm = m_reg.dm();
    trimField(cxMfo);
    const QString code = cxMfo->text();
    if (code.isEmpty())
        return QStringLiteral("Відсутній код МФО!");
    // The cache must be on the found row before the name is read from it, so an unknown code
    // returns ahead of that.
    if (!data::locateIn(dm.dxMemR_ZPB, QStringLiteral("MFO"), code.toLongLong()))
        return QStringLiteral("Код МФО відсутній в довіднику банків!");
    bpMFO->setText(common::FixUkrLetters(textOf(dm.dxMemR_ZPB.fieldValue(u"Naz")).trimmed()));
    // Financing needs the recipients of this very bank, so they are reloaded each time the bank is
    // accepted; invoices do not use this list.
    if (paymentType() == PaymentType::Financing)
        loadBankRecipients();
    return QString();
}

void TfrmDistrib::loadBankRecipients()
{
    common::Tdm &dm = m_reg.dm();
    // A failed load ends in a message and no refusal: bankLeft() still accepts the bank. The move
    // to the first row happens only after a successful refill.
    try {
        dictionaries::RefillRecipients(dm, cxMfo->text(), dictionaries::MissingRecipients::Fail);
        data::moveFirst(dm.dxMemR_OTR);
    } catch (const std::exception &) {
        ui::messages().error(common::loadFailureText());
    }
}

// The move to the bank is kept apart from the check itself, because accountButtonClick() uses the
// same check but leaves the focus on the account.
QString TfrmDistrib::accountLeft()
{
    const QString refusal = accountRefusal();
    if (!refusal.isEmpty())
        ui::focusAfterRefusal(cxMfo);
    return refusal;
}

QString TfrmDistrib::accountRefusal()
{
    cxMfo->setText(common::RemoveSpaces(cxMfo->text()));
    // Without a bank the account cannot be judged, so it is accepted unchecked and no recipient is
    // looked up.
    if (cxMfo->text().isEmpty())
        return QString();
    trimField(cxNlsk);
    // The namespace has to be written out: the member function of the same name hides the free one
    // that takes the bank and the account.
    const QString refusal = distributions::accountRefusal(cxMfo->text(), cxNlsk->text());
    if (!refusal.isEmpty())
        return refusal;
    // Finding no credit recipient is no refusal; the recipient's fields then keep what they hold.
    if (const std::optional<CreditRecipient> recipient = findCreditRecipient(m_reg.dm(), cxNlsk->text())) {
        cxKpol->setText(recipient->kpol);
        cxCode->setText(recipient->code);
        cxPolut->setText(recipient->name);
    }
    return QString();
}

void TfrmDistrib::accountButtonClick()
{
    common::Tdm &dm = m_reg.dm();
    cxMfo->setText(common::RemoveSpaces(cxMfo->text()));
    if (cxMfo->text().isEmpty()) {
        // Without a bank nothing is picked, and the message and the move to cxMfo come only for
        // the own regional office; for another office the click ends silently.
        if (isOwnRegionalOffice(dm, cxUtrv->text())) {
            ui::messages().error(QStringLiteral("Відсутній код МФО!"));
            cxMfo->setFocus();
        }
        return;
    }
    const QString account = cxNlsk->text().trimmed();
    QString picked;
    if (paymentType() == PaymentType::Invoices) {
        picked = m_accountPicks.invoices(dm, account);
    } else {
        loadBankRecipients(); // the list shows the recipients of the bank in the field
        picked = m_accountPicks.financing(dm, account);
    }
    // An unchanged account leaves the recipient's fields alone, so values typed there by hand are
    // not overwritten by a repeated lookup.
    if (picked == account)
        return;
    // The picked account is checked and fills the recipient at once; a
    // refusal leaves the focus on the account.
    cxNlsk->setText(picked);
    const QString refusal = accountRefusal();
    if (!refusal.isEmpty())
        ui::messages().error(refusal);
    cxNlsk->setFocus();
}

void TfrmDistrib::acSaveExecute()
{
    // Saving by a shortcut need not move the focus, so the field being edited may not have been
    // through its leave check; the texts are therefore tidied here before fields() reads them. The
    // casts give the list a single element type.
    for (QLineEdit *edit :
         {static_cast<QLineEdit *>(cxKekv), static_cast<QLineEdit *>(cxUtrv), static_cast<QLineEdit *>(cxVtrv),
          static_cast<QLineEdit *>(cxMfo), static_cast<QLineEdit *>(cxNlsk), cxCode, cxPolut, cxNaz,
          static_cast<QLineEdit *>(source->cxKOD)})
        trimField(edit);
    cxKpol->setText(common::RemoveSpaces(cxKpol->text()));
    // The form is cleared only after a successful save; otherwise all values stay for correction.
    if (SaveDistrib(m_reg, fields(), networkLevelVariant()))
        acClearExecute();
}

// The economic code and both office codes stay for the next row. The focus goes to cxVtrv, since
// leaving it fills the cleared cxNra again and reloads the accounts. m_bankOffice stays too, so
// passing the unchanged regional office leaves the bank empty, while a mouse press in cxMfo
// presets it.
void TfrmDistrib::acClearExecute()
{
    for (QLineEdit *edit : {cxNra, static_cast<QLineEdit *>(cxMfo), static_cast<QLineEdit *>(cxNlsk),
                            static_cast<QLineEdit *>(cxKpol), cxCode, cxPolut, cxNaz})
        edit->clear();
    bpMFO->clear();
    cxS->setText(QStringLiteral("0.00"));
    cxVtrv->setFocus();
}

void ShowDistrib(DistributionRegister &reg, int mode, QWidget *parent)
{
    showRowEditor<TfrmDistrib>(reg, mode, parent);
}

} // namespace distributions
