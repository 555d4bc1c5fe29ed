/*
 * Runs the modal editor in which a financial obligation is entered or corrected against a legal
 * one. ShowCommitFin calls prepare, which records the mode in the shared EditMode and fills the
 * controls from openNew or openEdit. While the user types, the leave checks normalise fields, look
 * them up in the in-memory dictionaries and refuse bad values. NPRZ ties the entry to its legal
 * obligation and is set by SelURZB, by the two list buttons or from the stored row. Saving takes a
 * snapshot through fields() and passes it to SaveCommitFin by way of the helper shared with the
 * legal-obligation editor.
 */
#include "payment_documents/editors/tfrmcommitfin.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/commitrecipients.h"
#include "payment_documents/editors/editorframe.h"
#include "payment_documents/editors/legalobligationchoice.h"
#include "payment_documents/editors/obligationlookups.h"
#include "payment_documents/editors/obligationpayer_p.h"

#include "app/tfrminfopanel.h"
#include "common/documents/printtexts.h"
#include "common/identifierchecks.h"
#include "common/letterforms.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/recipientupkeep.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/optionaldate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace payment_documents {

using namespace documents;
using namespace editors;

namespace {

// One text serves the failed table reads of this window. They are caught where they happen, so a
// table that cannot be read does not end the dialog.
const QString kCannotLoad = QStringLiteral("Неможливо загрузити файл \rпомилкова структура");

} // namespace

// The build calls come first because the layout, the event filters and the leave checks all use
// the control pointers those calls set. The panel and the register are held by reference and must
// outlive the window.
TfrmCommitFin::TfrmCommitFin(DocumentRegister &reg, app::TfrmInfoPanel &info, QWidget *parent)
    : QDialog(parent),
      dxMemR_ZU(QStringLiteral("dxMemR_ZU")),
      m_reg(reg),
      m_info(info)
{
    setObjectName(QStringLiteral("frmCommitFin"));
    setWindowTitle(QStringLiteral("Фінансове зобов'язання"));

    QGroupBox *registration = buildRegistrationGroup();
    QGroupBox *financial = buildFinancialGroup();
    QGroupBox *notes = buildNotesGroup();
    buildButtons();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(registration);
    layout->addWidget(financial);
    layout->addWidget(notes);
    layout->addLayout(footRow({bSave, bClear, bCancel}));

    installFieldKeys(this);
    bCode->installEventFilter(this);
    bName->installEventFilter(this);
    installLeaveChecks();
}

// The filter acts on focus arriving and then hands the event to QDialog, so the field still
// receives it. Returning true here would swallow the focus event.
bool TfrmCommitFin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == bCode) {
        // The panel is a window of its own, so the editor is activated again after it is shown and
        // typing goes on in bCode. The panel stays up until bCode passes its leave check or the
        // editor closes.
        m_info.ShowInfo(this, QStringLiteral("bCode"));
        activateWindow();
    } else if (event->type() == QEvent::FocusIn && watched == bName) {
        // LocateRecipient makes the recipient found the current row of dxMemR_OTR, which is why
        // POLUT can be read straight afterwards. The short-circuit skips the search while account,
        // bank or code is empty. An unknown recipient leaves the typed name alone.
        const bool known = !bAccount->text().isEmpty() && !bMFO->text().isEmpty() && !bCode->text().isEmpty()
            && dictionaries::LocateRecipient(m_reg.dm(), bAccount->text(), bCode->text());
        if (known)
            bName->setText(textOf(m_reg.dm().dxMemR_OTR.fieldValue(u"POLUT")));
    }
    return QDialog::eventFilter(watched, event);
}

// A check returns an empty string to let the focus go, or the text of its refusal. The checks also
// trim and fill fields, so later ones build on what earlier ones wrote. Capturing dm by reference
// outlives this function because dm is itself a reference to the register's Tdm, not a local
// object.
void TfrmCommitFin::installLeaveChecks()
{
    ui::exemptFromLeaveChecks(bCancel);
    common::Tdm &dm = m_reg.dm();
    ui::setLeaveCheck(KEKV, [this, &dm] {
        const QString code = KEKV->text().trimmed();
        const bool known = !code.isEmpty() && data::locateIn(dm.dxMemR_ZPK, QStringLiteral("KEKV"), code);
        // The legal obligation is looked up again even when the code is refused, because NPRZ
        // depends on account, KEKV and number together. A failed lookup shows its own message and
        // does not change the result of this check.
        SelURZB();
        return known ? QString() : QStringLiteral("Невірний код КЕКВ");
    });
    // The trimmed text is written back first, so the length test and the lookup see the same
    // number. A number of 32 characters passes and one of 33 is refused. SelURZB runs in both
    // cases and returns at once for an empty number.
    ui::setLeaveCheck(nDoc, [this] {
        nDoc->setText(nDoc->text().trimmed());
        QString refusal;
        if (nDoc->text().isEmpty())
            refusal = QStringLiteral("Не задано номер документу зобов\"язання !");
        else if (nDoc->text().size() > 32)
            refusal = QStringLiteral("Довжина номера зобов\"язання не може перевищувати 32 символів.");
        SelURZB();
        return refusal;
    });
    // This is the financial obligation's own number, so unlike nDoc it is not looked up among the
    // legal obligations; only its presence and length are tested.
    ui::setLeaveCheck(nDocF, [this] {
        nDocF->setText(nDocF->text().trimmed());
        if (nDocF->text().isEmpty())
            return QStringLiteral("Не задано номер документу фінансового зобов\"язання !");
        if (nDocF->text().size() > 32)
            return QStringLiteral("Довжина номера фінансового зобов\"язання не може перевищувати 32 символів.");
        return QString();
    });
    ui::setLeaveCheck(bMFO, [this] { return bankEntered() ? QString() : QStringLiteral("Невірний код МФО"); });
    // An incomplete account is noted first, yet the recipient is still searched, so a known one
    // fills code and name even when the account is refused. RecipientAccountAccepted is asked only
    // for an unknown recipient with no earlier refusal, which keeps the first message. With bMFO
    // empty both steps are skipped.
    ui::setLeaveCheck(bAccount, [this, &dm] {
        bAccount->setText(bAccount->text().trimmed());
        bCode->setText(bCode->text().trimmed());
        const QString account = bAccount->text();
        QString refusal;
        if (RecipientAccountIncomplete(account))
            refusal = QStringLiteral("Не повністю заданий рахунок!");
        if (!bMFO->text().isEmpty()) {
            if (dictionaries::LocateRecipient(dm, account, bCode->text())) {
                bCode->setText(textOf(dm.dxMemR_OTR.fieldValue(u"KOKPO")));
                bName->setText(textOf(dm.dxMemR_OTR.fieldValue(u"POLUT")));
            } else if (refusal.isEmpty() && !dictionaries::RecipientAccountAccepted(bMFO->text(), account)) {
                // The account is judged together with the bank code, so the cursor is sent to
                // bMFO, where the mismatch may lie, instead of back to the account.
                ui::focusAfterRefusal(bMFO);
                refusal = QStringLiteral("Помилка значення рахунку!");
            }
        }
        showIbanBank(account);
        return refusal;
    });
    // A recipient already in the dictionary passes without CheckRecipientCode, and so does an
    // empty code. The panel is hidden only on the accepting path, so it stays in view while a
    // refused code is corrected.
    ui::setLeaveCheck(bCode, [this, &dm] {
        bCode->setText(bCode->text().trimmed());
        const QString code = bCode->text();
        if (dictionaries::LocateRecipient(dm, bAccount->text(), code)) {
            bName->setText(textOf(dm.dxMemR_OTR.fieldValue(u"POLUT")));
        } else if (!code.isEmpty() && !common::CheckRecipientCode(code)) {
            return QStringLiteral("Помилка в коді одержувача");
        }
        m_info.HideInfo();
        return QString();
    });
    // Leaving the name is the point where the creditor goes into the recipients dictionary, since
    // bank, account and code have normally been entered by then. A refused account sends the
    // cursor to bMFO. An exception becomes the refusal text instead of escaping into the event
    // loop.
    ui::setLeaveCheck(bName, [this, &dm] {
        bName->setText(bName->text().trimmed());
        bCode->setText(bCode->text().trimmed());
        // A recipient is kept only with its account and name.
        if (bName->text().isEmpty() || bAccount->text().trimmed().isEmpty())
            return QString();
        try {
            if (dictionaries::KeepRecipient(dm, {bMFO->text(), bAccount->text(), bCode->text(), bName->text()})
                == dictionaries::RecipientUpkeep::AccountRefused) {
                ui::focusAfterRefusal(bMFO);
                return QStringLiteral("Помилка значення рахунку!");
            }
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    });
    // A zero sum is refused before any table is read. The remainder is compared only when account,
    // KEKV and number are all present, as together they identify the legal obligation. OpenedSum,
    // set by openEdit or takeLegalObligation, goes into the comparison beside the typed sum. A
    // failed read refuses the field too.
    ui::setLeaveCheck(Amount, [this] {
        const data::Money amount = ui::moneyOfText(Amount->text());
        if (amount.isZero())
            return QStringLiteral("Відсутня сума!");
        if (aAccount->text().trimmed().isEmpty() || KEKV->text().trimmed().isEmpty()
            || nDoc->text().trimmed().isEmpty())
            return QString();
        try {
            const data::Money rem =
                LegalObligationRemainder(m_reg.dm().ADOConnection2, aAccount->text(), KEKV->text(), nDoc->text());
            if (!RemainderCovers(rem, OpenedSum, amount))
                return QStringLiteral(" УВАГА ! Залишок коштiв юридичного зобов\"язання складає:  %1 грн")
                    .arg(rem.toString(2));
        } catch (const std::exception &) {
            return kCannotLoad;
        }
        return QString();
    });
    // The hint of Note follows the prepayment, so it is updated before the refusal is decided.
    // With Amount 500.00, a prepayment of 500.00 passes, while 600.00 is refused and the cursor
    // goes to Amount. A prepayment of zero or less is never refused here.
    ui::setLeaveCheck(cS1, [this] {
        const data::Money prepayment = ui::moneyOfText(cS1->text());
        setNoteHint(prepayment.isZero() ? QStringLiteral("Дата погашення зобов\"язання")
                                        : QStringLiteral("Дата погашення попередньої оплати"));
        if (prepayment > ui::moneyOfText(Amount->text()) && prepayment > data::Money()) {
            ui::focusAfterRefusal(Amount);
            return QStringLiteral("Сума попередньої оплати не може перевищувати суму зобов\"язання!");
        }
        return QString();
    });
    // The lists that fill a field open also while the field refuses its value.
    for (QWidget *field : std::initializer_list<QWidget *>{KEKV, nDoc, Amount, cS1, bCode})
        ui::exemptFromLeaveCheck(field, SpeedButton1);
    for (QWidget *field : std::initializer_list<QWidget *>{Amount, cS1})
        ui::exemptFromLeaveCheck(field, nDoc->button());
    // bAccountButtonClick runs the bank check itself and can fill the code, so a refusal in either
    // field must not keep its list from opening.
    for (QWidget *field : std::initializer_list<QWidget *>{bMFO, bCode})
        ui::exemptFromLeaveCheck(field, bAccount->button());
}

// EditMode is set before anything else because fields() and the list buttons read it later to tell
// a new obligation from an edited one. The recipients come last, since openEdit replaces bMFO with
// the stored bank code. If they cannot be loaded, the error is shown and the window still opens.
void TfrmCommitFin::prepare(int mode)
{
    common::Tdm &dm = m_reg.dm();
    dm.EditMode = mode;
    preparePayer(dm, this, payerOf(*this), mode);
    OperDate->setDate(qz::today());
    if (mode == 1)
        openNew();
    else
        openEdit();
    if (!bMFO->text().trimmed().isEmpty()) {
        try {
            dictionaries::RefillRecipients(dm, bMFO->text().trimmed(), dictionaries::MissingRecipients::Fail);
        } catch (const std::exception &) {
            ui::messages().error(kCannotLoad);
        }
    }
}

// The proposed number is copied from BaseNum after openNewObligation has run, so that fields() and
// the save can compare it with what the user leaves there. Both document dates start at the date
// that call returns.
void TfrmCommitFin::openNew()
{
    const QDate date = openNewObligation(m_reg, kFinancialTable, payerOf(*this));
    m_proposedNumber = BaseNum->value();
    data::moveFirst(m_reg.dm().dxMemR_ZPB);
    for (QDateEdit *edit : {DateDoc, DateDocF})
        edit->setDate(date);
}

// The values come from the current row of dxMemR_ZF, so the caller must have positioned it. The
// remainder is read by the keys of that row, not by the controls, which are filled further down.
// If the read fails, the error is shown and the rest of the row is still displayed.
void TfrmCommitFin::openEdit()
{
    common::Tdm &dm = m_reg.dm();
    const data::MemTable &row = dm.dxMemR_ZF;
    const auto value = [&row](const char16_t *field) { return row.fieldValue(field); };
    locateCaches(dm, row);
    const QString account = textOf(value(u"RRAX"));
    data::locateIn(dm.dxMemR_ZPB, QStringLiteral("Mfo"), value(u"MFOK"));
    try {
        const data::Money remainder =
            FinancialObligationRemainder(dm.ADOConnection2, account, numberText(value(u"KEKV")),
                                         textOf(value(u"NDOCF")), textOf(value(u"NLSK")));
        showRemainder(aBal, remainder);
    } catch (const std::exception &) {
        ui::messages().error(kCannotLoad);
    }
    showStoredPayer(dm, row, payerOf(*this));
    showShared(*this, row);
    DateDocF->setDate(dateOr(value(u"DATEDOCF"), qz::today()));
    ui::setOptionalDate(Note, value(u"NOTE").toDate());
    nDocF->setText(textOf(value(u"NDOCF")));
    bMFO->setText(numberText(value(u"MFOK")));
    bpMFO->setText(textOf(value(u"NAZB")));
    bAccount->setText(textOf(value(u"NLSK")));
    bCode->setText(textOf(value(u"EDRPOUK")));
    bName->setText(textOf(value(u"POLUT")));
    ui::setOptionalDate(Daterz, value(u"DATERZ").toDate());
    NPRZ = value(u"NPRZ").toLongLong();
    // FLAGS is read by position: the first character sets chkQZPub, the second chkPKPerson. "01"
    // leaves the first box clear and ticks the second. An empty or one-character text is accepted,
    // because left and mid return what there is and a missing character does not equal "1".
    const QString flags = textOf(value(u"FLAGS"));
    chkQZPub->setChecked(flags.left(1) == u"1");
    chkPKPerson->setChecked(flags.mid(1, 1) == u"1");
    // This has to follow showShared, which puts the row's shared values into the controls. Reading
    // the sum back through moneyOfText gives the Amount check a reference parsed the same way as
    // the typed sum.
    OpenedSum = ui::moneyOfText(Amount->text());
    setNoteHint(ui::moneyOfText(cS1->text()).isZero()
                    ? QStringLiteral("Термін погашення бюджетного фінансового зобов\"язання")
                    : QStringLiteral("Термін погашення попередньої оплати"));
}

// The texts are copied as they stand in the controls. bBank comes from the bpMFO label, so after
// showIbanBank it names the bank of the IBAN while bMfo still holds the typed code. Note and
// Daterz go through optionalDate because they may carry no date.
CommitFinFields TfrmCommitFin::fields() const
{
    CommitFinFields f;
    readShared(*this, m_reg.dm().EditMode == 1, m_proposedNumber, f);
    f.nDocF = nDocF->text();
    f.dateDocF = DateDocF->date();
    f.bMfo = bMFO->text();
    f.bBank = bpMFO->text();
    f.bAccount = bAccount->text();
    f.bCode = bCode->text();
    f.bName = bName->text();
    f.note = ui::optionalDate(Note);
    f.daterz = ui::optionalDate(Daterz);
    f.nprz = NPRZ;
    f.qzPub = chkQZPub->isChecked();
    f.pkPerson = chkPKPerson->isChecked();
    return f;
}

void TfrmCommitFin::setNoteHint(const QString &hint)
{
    Note->setToolTip(hint);
    laNote->setToolTip(hint);
}

// A known code shows its bank and loads its recipients. An empty code or "0" stands for no bank
// and loads the recipients kept under "0". Another unknown code, say "123456", returns false
// before any refill, so the recipients loaded earlier stay in place.
bool TfrmCommitFin::bankEntered()
{
    common::Tdm &dm = m_reg.dm();
    bMFO->setText(bMFO->text().trimmed());
    const QString code = bMFO->text();
    if (data::locateIn(dm.dxMemR_ZPB, QStringLiteral("MFO"), code)) {
        bpMFO->setText(common::FixUkrLetters(textOf(dm.dxMemR_ZPB.fieldValue(u"NAZ"))));
        refillRecipients(code);
        return true;
    }
    if (!code.isEmpty() && code != u"0")
        return false;
    refillRecipients(QStringLiteral("0"));
    return true;
}

// A failure is told here and goes no further, so bankEntered still accepts the code. FromTemplate
// is passed where prepare passes Fail, as here the user may have just typed a bank that has no
// recipients yet.
void TfrmCommitFin::refillRecipients(const QString &mfo)
{
    try {
        dictionaries::RefillRecipients(m_reg.dm(), mfo, dictionaries::MissingRecipients::FromTemplate);
    } catch (const std::exception &) {
        ui::messages().message(
            QStringLiteral("Файл Otrim.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI"));
    }
}

// Nothing happens until account, KEKV and number are all given, which keeps the message away while
// the form is half filled. NPRZ changes only when the obligation is found. A missing one is
// reported but not refused, so the caller's leave check decides alone.
void TfrmCommitFin::SelURZB()
{
    if (aAccount->text().trimmed().isEmpty() || KEKV->text().trimmed().isEmpty() || nDoc->text().trimmed().isEmpty())
        return;
    try {
        if (const std::optional<qint64> np =
                LegalObligationNp(m_reg.dm().ADOConnection2, aAccount->text(), KEKV->text(), nDoc->text())) {
            NPRZ = *np;
            return;
        }
        ui::messages().error(QStringLiteral("Зобов\"язання №") + nDoc->text() + QStringLiteral(" по рахунку")
                             + aAccount->text() + QStringLiteral(",КЕКВ ") + KEKV->text()
                             + QStringLiteral(" вiдсутнє в базi юридичних зобов\"язань!"));
    } catch (const std::exception &) {
        ui::messages().error(kCannotLoad);
    }
}

// The same helper serves TfrmCommitUr; what differs is the snapshot, the save routine and the
// working table. fields() is evaluated before the helper starts, so the save works on the values
// as they were at the click.
void TfrmCommitFin::acSaveExecute()
{
    saveObligationEditor(*this, fields(), SaveCommitFin, m_reg, m_reg.dm().dxMemR_ZF, m_proposedNumber);
}

// NPRZ is reset together with nDoc, because it was found by that number and would otherwise tie
// the next entry to the previous legal obligation. The cursor goes to DateDoc for the next entry.
void TfrmCommitFin::acClearExecute()
{
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{bMFO, bAccount, bCode, nDoc, nDocF, bName})
        edit->clear();
    bpMFO->clear();
    NPRZ = 0;
    Daterz->setDate(qz::today());
    clearAmounts(payerOf(*this));
    DateDoc->setFocus();
}

void TfrmCommitFin::KEKVButtonClick()
{
    KEKV->setText(dictionaries::PickKekv(m_reg.dm(), KEKV->text()));
}

// Only the code is set here. The bank name and the recipients follow when bMFO is left and its
// check calls bankEntered.
void TfrmCommitFin::bMFOButtonClick()
{
    bMFO->setText(dictionaries::PickBank(m_reg.dm(), bMFO->text()));
}

// The recipients offered depend on the bank, so bankEntered must run before the list opens. An
// empty bank becomes "0", which it accepts. An unknown code is reported, but the list still opens
// with the recipients already loaded.
void TfrmCommitFin::bAccountButtonClick()
{
    common::Tdm &dm = m_reg.dm();
    if (bMFO->text().trimmed().isEmpty())
        bMFO->setText(QStringLiteral("0"));
    if (!bankEntered())
        ui::messages().error(QStringLiteral("Невірний код МФО"));
    bAccount->setText(dictionaries::PickRecipient(dm, bAccount->text().trimmed()));
    // Code and name are taken from the current row of dxMemR_OTR, which is the user's choice only
    // after a confirmed pick. Without this test a cancelled list would overwrite the creditor with
    // whatever row is current.
    if (dm.PickConfirmed != 1)
        return;
    // The whole creditor at once, before anything is typed over it.
    bCode->setText(textOf(dm.dxMemR_OTR.fieldValue(u"KOKPO")));
    bName->setText(textOf(dm.dxMemR_OTR.fieldValue(u"POLUT")));
    showIbanBank(bAccount->text().trimmed());
}

// For an account beginning "UA12345678", mid(4, 6) skips the first four characters and yields
// "345678", which is searched as the bank code. The search moves the current row of the shared
// bank table. If no bank matches, the label keeps its text.
void TfrmCommitFin::showIbanBank(const QString &account)
{
    data::MemTable &banks = m_reg.dm().dxMemR_ZPB;
    if (common::IsIban(account) && data::locateIn(banks, QStringLiteral("MFO"), account.mid(4, 6)))
        bpMFO->setText(common::FixUkrLetters(textOf(banks.fieldValue(u"NAZ"))));
}

// Descriptive values come from FindLegalObligation, the sums from the current row of dxMemR_ZU, so
// the list must still be open on the chosen row. If the obligation is not found, no control
// changes. Without withCreditor the KEKV and creditor already entered are kept and the caller sets
// the number itself.
void TfrmCommitFin::takeLegalObligation(const QString &kekv, const QString &number, const QDate &dateDoc,
                                        bool withCreditor)
{
    const std::optional<LegalObligation> legal =
        FindLegalObligation(m_reg.dm(), aAccount->text(), kekv, number, dateDoc);
    if (!legal)
        return;
    if (withCreditor) {
        nDoc->setText(legal->nDoc);
        bCode->setText(legal->creditorCode);
        bName->setText(legal->creditorName);
        KEKV->setText(legal->kekv);
    }
    DateDoc->setDate(legal->dateDoc);
    Amount->setText(moneyOf(dxMemR_ZU.fieldValue(u"ZS")).toString(2));
    cS1->setText(moneyOf(dxMemR_ZU.fieldValue(u"ZSO")).toString(2));
    // The reference sum becomes the remainder just offered, so the Amount check no longer works
    // with the sum of an obligation chosen or opened earlier.
    OpenedSum = ui::moneyOfText(Amount->text());
    kvk->setText(legal->kvk);
    Kpol->setText(legal->kpol);
    // Budgets kept by function show KFK and the others KPK. Only the label in use is written.
    if (common::byFunction(m_reg.dm()))
        KFK->setText(legal->kfk);
    else
        KPK->setText(legal->kpk);
    Budget->setText(legal->budget);
    NPRZ = legal->np;
}

// Account and KEKV select the list, so without either the button does nothing. The number typed is
// kept in case the choice ends with a blank one.
void TfrmCommitFin::nDocButtonClick()
{
    const QString typed = nDoc->text();
    const QString account = aAccount->text();
    if (account.trimmed().isEmpty() || KEKV->text().trimmed().isEmpty())
        return;
    try {
        LoadLegalObligationsOfKekv(m_reg.dm(), account, KEKV->text(), dxMemR_ZU);
        if (dxMemR_ZU.rowCount() > 0) {
            dxMemR_ZU.first();
            // For an edited row the list opens on the obligation it already refers to; a new one
            // starts at the first row. KEKV is matched as a number, so "2210" is searched as 2210.
            if (m_reg.dm().EditMode != 1)
                dxMemR_ZU.locate({QStringLiteral("DATEDOCR"), QStringLiteral("NDOC"), QStringLiteral("KEKV")},
                                 {DateDoc->date(), nDoc->text(), KEKV->text().trimmed().toInt()});
            const QString chosen = dictionaries::PickLegalObligation(m_reg.dm(), account, dxMemR_ZU);
            if (!chosen.isEmpty()) {
                nDoc->setText(chosen);
                if (!chosen.trimmed().isEmpty())
                    takeLegalObligation(numberText(dxMemR_ZU.fieldValue(u"KEKV")), chosen,
                                        dxMemR_ZU.fieldValue(u"DATEDOCR").toDate(), false);
            }
        }
    } catch (const std::exception &) {
        ui::messages().message(kCannotLoad);
    }
    // Closing after the try block covers the failure path too, so the next choice starts with a
    // closed list.
    dxMemR_ZU.close();
    // A chosen number made only of blanks gets past the isEmpty test and lands in the field
    // without a takeover. Here the typed number replaces it.
    if (nDoc->text().trimmed().isEmpty())
        nDoc->setText(typed);
}

// KEKV is not required, since the list spans all of them and the choice supplies it together with
// the creditor. The picker's result only tells whether something was chosen; number, KEKV and date
// are read from the current row of the list, which is why it is closed last.
void TfrmCommitFin::SpeedButton1Click()
{
    const QString account = aAccount->text();
    if (account.trimmed().isEmpty()) {
        ui::messages().message(QStringLiteral("Для перегляду юридичних зобов\"язань потрібно задати рахунок!"));
        return;
    }
    try {
        LoadLegalObligations(m_reg.dm(), account, dxMemR_ZU);
        if (dxMemR_ZU.rowCount() == 0) {
            ui::messages().message(QStringLiteral("Відсутні юридичні зобов\"язання по рахунку ") + account);
        } else {
            dxMemR_ZU.first();
            if (m_reg.dm().EditMode != 1)
                dxMemR_ZU.locate({QStringLiteral("DATEDOCR"), QStringLiteral("NDOC"), QStringLiteral("KEKV")},
                                 {DateDoc->date(), nDoc->text(), KEKV->text().trimmed().toInt()});
            if (!dictionaries::PickLegalObligation(m_reg.dm(), account, dxMemR_ZU).isEmpty())
                takeLegalObligation(numberText(dxMemR_ZU.fieldValue(u"KEKV")), textOf(dxMemR_ZU.fieldValue(u"NDOC")),
                                    dxMemR_ZU.fieldValue(u"DATEDOCR").toDate(), true);
        }
    } catch (const std::exception &) {
        ui::messages().message(kCannotLoad);
    }
    dxMemR_ZU.close();
}

// The panel is declared before the window, so it is destroyed after it, as the window holds a
// reference to it. HideInfo is needed because the editor can be closed from bCode without passing
// the check that hides the panel.
void ShowCommitFin(DocumentRegister &reg, int mode, QWidget *parent)
{
    auto info = std::make_unique<app::TfrmInfoPanel>();
    auto window = std::make_unique<TfrmCommitFin>(reg, *info, parent);
    window->prepare(mode);
    window->exec();
    info->HideInfo();
}

} // namespace payment_documents
