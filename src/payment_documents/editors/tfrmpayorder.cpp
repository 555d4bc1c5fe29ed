/*
 * Fills, reads and saves the payment-instruction window. prepare() must run before the window is
 * shown: it stores the kind and mode, enables the controls of that kind, loads either defaults or
 * the current register row, and then remembers the opening values. From then on the controls hold
 * the data, and fields() gathers them into one PayOrderFields for both the save and the remainder
 * calculation. The dictionary tables and EditMode belong to the register's shared data module, so
 * lookups here move current rows that other code sees too.
 */
#include "payment_documents/editors/tfrmpayorder.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/editors/obligationchoice.h"
#include "payment_documents/editors/tfrmfinzb.h"
#include "payment_documents/purposes/purposetexts.h"
#include "payment_documents/purposes/tfrmbnp.h"

#include "app/tfrminfopanel.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "documentwindows/editorsave.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"
#include "platform/ui/controls.h"
#include "platform/ui/messageservice.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <array>
#include <exception>
#include <memory>
#include <optional>

namespace payment_documents {

using namespace documents;

namespace {

const QString kTitle = QStringLiteral("Платіжна інструкція");

// The kinds of payment, their title suffixes and the controls each enables.
struct KindRow {
    int kind;
    const char *suffix;
    // The rows of kKinds fill these flags by position, so a flag inserted or moved here silently
    // shifts the meaning of every row unless the rows change with it.
    bool obligation, actualPayer, payee, actualPayee, prepayment, kekvButton, dr, structured;
};

// Example: the kKindExpenditure row enables the obligation group but neither the payee controls
// nor the KEKV button, because sbSelectFZClick fills those values from the chosen obligation. The
// size must follow the number of rows: with fewer rows than 7 the rest would be zeroed entries
// with a null suffix.
constexpr std::array<KindRow, 7> kKinds = {{
    {kKindOtherClients, " (за рахунками інших клієнтів, повернення невірно зарахованої суми)", false, true, true, true,
     true, true, true, true},
    {kKindTransfers, " (міжбюджетні трансферти, повернення фінасування)", false, true, true, true, false, true, true,
     false},
    {kKindExpenditure, " (за видатками)", true, true, false, true, true, false, true, true},
    {kKindCash, " (за виплатою готіки)", true, true, true, true, false, false, true, false},
    {kKindRestoration, " (відновлення видатків)", false, false, false, false, false, true, false, false},
    {kKindRemainderSent, " (перерахований залишок)", false, false, true, false, false, false, false, false},
    {kKindRemainderReceived, " (отриманий залишок)", false, false, true, false, false, false, false, false},
}};

// Returns null for a kind that is not in the table; applyKind then leaves the title and the
// controls as they were.
const KindRow *kindRow(int kind)
{
    for (const KindRow &row : kKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

} // namespace

TfrmPayOrder::TfrmPayOrder(DocumentRegister &reg, app::TfrmInfoPanel &info, QWidget *parent)
    : QDialog(parent),
      dxMemR_ZFP(QStringLiteral("dxMemR_ZFP")),
      m_reg(reg),
      m_info(info)
{
    setObjectName(QStringLiteral("frmPayOrder"));
    setWindowTitle(kTitle);

    buildFields();
    buildPlainPurpose();
    buildPurposeTools();
    buildStructuredPurpose();
    buildObligationGroup();

    // These show derived or fixed values and are disabled once, here. The builders above must
    // already have created them. Qt keeps an explicitly disabled control disabled when its parent
    // is enabled again, so switching a group on in applyKind does not open them for typing.
    for (QWidget *fixed : std::initializer_list<QWidget *>{OperDate, aName, aCode, aAccount, aProvider, bProvider, KEKV,
                                                           nDoc, DateDoc, aBal})
        fixed->setEnabled(false);

    buildButtons();
    layOut();

    installFieldBehaviour();
}

bool TfrmPayOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bCode && event->type() == QEvent::FocusIn) {
        // The panel is a window of its own, so activation is requested back for the editor after
        // showing it. The event is passed on afterwards, so bCode still gets its focus.
        m_info.ShowInfo(this, QStringLiteral("bCode"));
        activateWindow();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPayOrder::showBankOf(const QString &account)
{
    data::MemTable &banks = m_reg.dm().dxMemR_ZPB;
    // The bank code is the six characters after the country letters and check digits of the
    // account: "UA12123456..." gives "123456". When no bank matches, bProvider keeps its text, so
    // a caller that must not show an earlier bank clears it first.
    if (data::locateIn(banks, QStringLiteral("MFO"), account.mid(4, 6)))
        bProvider->setText(common::FixUkrLetters(banks.fieldValue(u"NAZ").toString()));
}

void TfrmPayOrder::applyKind(int kind)
{
    const KindRow *row = kindRow(kind);
    if (!row)
        return;
    setWindowTitle(kTitle + QString::fromUtf8(row->suffix));
    GroupBoxF->setEnabled(row->obligation);
    sbSelectFZ->setEnabled(row->obligation);
    for (QWidget *w : std::initializer_list<QWidget *>{aNameFact, aCodeFact})
        w->setEnabled(row->actualPayer);
    for (QWidget *w : std::initializer_list<QWidget *>{ButtonSelectOtrim, bName, bCode, bAccount})
        w->setEnabled(row->payee);
    for (QWidget *w : std::initializer_list<QWidget *>{bNameFact, bCodeFact})
        w->setEnabled(row->actualPayee);
    cxCheckBox1->setEnabled(row->prepayment);
    ButtonSelectKEKV->setEnabled(row->kekvButton);
    DR->setEnabled(row->dr);
    for (QWidget *w :
         std::initializer_list<QWidget *>{aCERTID, aADDTLINF, aCTGYDTLS, cTAXAMT, aCTGY, aTP, aREFNB, aADMZNE})
        w->setEnabled(row->structured);
}

void TfrmPayOrder::prepare(int mode, int kind)
{
    // The kind and EditMode are set first because openNew and openEdit branch on the kind, and
    // fields() derives isNew from EditMode.
    PayOrderKind = kind;
    m_reg.dm().EditMode = mode;
    applyKind(kind);
    aProvider->setText(QStringLiteral("Тарвель"));
    LegalDocNo.clear();
    if (mode == 1)
        openNew();
    else
        openEdit();
    // OldSum has to be read before the snapshot, since fields() copies it. The snapshot then
    // supplies the old document number, KEKV and payee account to each later fields() call,
    // however the user changes the controls.
    OldSum = ui::moneyOfText(cS->text());
    m_opened = fields();
    bClear->setEnabled(mode == 1);
    pages->setCurrentIndex(0);
}

void TfrmPayOrder::openNew()
{
    common::Tdm &dm = m_reg.dm();
    for (data::MemTable *cache : {&dm.dxMemR_ZPK, &dm.dxMemR_ZppMb, &dm.dxMemR_ZPP, &dm.dxMemR_ACC, &dm.dxMemR_ZPB})
        data::moveFirst(*cache);
    const QDate today = qz::today();
    LegalDocDate = today;
    DateDoc->setDate(today);
    OperDate->setDate(today);
    // A next number that is empty or not numeric converts to 0.
    cxBaseNum->setValue(m_reg.NextNd.trimmed().toInt());
    // A register opened for a single day proposes that day, provided it is valid; any other period
    // proposes today.
    BaseDate->setDate(m_reg.periodKind == PeriodKind::Day && m_reg.stDa.isValid() ? m_reg.stDa : today);
    aName->setText(dm.settings.NameR);
    aCode->setText(dm.settings.EDRPOU);
    aAccount->setText(m_reg.account);
    for (QLineEdit *edit : {aNameFact, aCodeFact, bName, bCode, bAccount, bNameFact, bCodeFact, bProvider})
        edit->clear();
    // For this kind the payer's own details are also the payee's. applyKind disables the payee
    // controls here, so the user could not type them in.
    if (PayOrderKind == kKindRestoration) {
        bName->setText(aName->text());
        bCode->setText(aCode->text());
        bAccount->setText(aAccount->text());
        bProvider->setText(aProvider->text());
    }
    cS->setText(QStringLiteral("0.00"));
    cxCheckBox1->setChecked(false);
    KEKV->clear();
    // "0" stands unless the register's account is found in dxMemR_ACC with a KPK of its own.
    KPK->setText(QStringLiteral("0"));
    if (data::locateIn(dm.dxMemR_ACC, QStringLiteral("Account"), m_reg.account))
        KPK->setText(numberText(dm.dxMemR_ACC.fieldValue(u"KPK")));
    // The budget row is read only if the table is open and has a current row. Without one KVK
    // becomes "0" and KPOL empty; with one, a KPK of "0" still forces KVK to "0" while KPOL is
    // taken from the row.
    const bool budget = dm.dxMemR_ZPBudg.isActive() && dm.dxMemR_ZPBudg.currentRow() >= 0;
    KVK->setText(KPK->text() == u"0" || !budget ? QStringLiteral("0")
                                                : numberText(dm.dxMemR_ZPBudg.fieldValue(u"KVK")));
    KPOL->setText(budget ? numberText(dm.dxMemR_ZPBudg.fieldValue(u"KPOL")) : QString());
    Notes->clear();
    DR->clear();
    for (QLineEdit *edit : {aCERTID, aADDTLINF, aCTGYDTLS, aCTGY, aTP, aREFNB, aADMZNE})
        edit->clear();
    cTAXAMT->setText(QStringLiteral("0.00"));
    nDoc->clear();
}

void TfrmPayOrder::openEdit()
{
    common::Tdm &dm = m_reg.dm();
    const data::MemTable &row = dm.dxMemR_ZP;
    // Reads the current row at the moment of each call, so dxMemR_ZP must stay on the edited row
    // until the last control is filled.
    const auto value = [&row](const char16_t *field) { return row.fieldValue(field); };
    // Puts the shared dictionary tables on the codes of the edited row, where openNew puts them on
    // their first rows.
    data::locateIn(dm.dxMemR_ZPK, QStringLiteral("KEKV"), value(u"KEKV"));
    data::locateIn(dm.dxMemR_ZppMb, QStringLiteral("KPK"), value(u"KPK"));
    data::locateIn(dm.dxMemR_ZPP, QStringLiteral("KPK"), value(u"KPK"));
    data::locateIn(dm.dxMemR_ACC, QStringLiteral("Account"), value(u"NLSA"));
    m_reg.beginInstructionEdit();

    const QDate today = qz::today();
    LegalDocNo = textOf(value(u"NDOCU"));
    LegalDocDate = dateOr(value(u"DATEDOCU"), today);
    nDoc->setText(textOf(value(u"NDOC")));
    DateDoc->setDate(dateOr(value(u"DATEDOC"), today));
    // Only the two kinds that pay an obligation keep its document dates. For the others DATERZ
    // replaces both: with DATEDOC 3 May and DATERZ 5 May, a transfer shows 5 May and an
    // expenditure 3 May.
    if (PayOrderKind != kKindExpenditure && PayOrderKind != kKindCash) {
        LegalDocDate = dateOr(value(u"DATERZ"), today);
        DateDoc->setDate(LegalDocDate);
    }
    OperDate->setDate(dateOr(value(u"DATERZ"), today));
    BaseDate->setDate(dateOr(value(u"DA"), today));
    cxBaseNum->setValue(textOf(value(u"ND")).trimmed().toInt());
    aName->setText(textOf(value(u"NAMER")));
    aCode->setText(textOf(value(u"KOKPOR")));
    aAccount->setText(textOf(value(u"NLSA")));
    aNameFact->setText(textOf(value(u"UNAM_A")));
    aCodeFact->setText(textOf(value(u"UID_A")));
    bName->setText(textOf(value(u"POLUT")));
    bCode->setText(textOf(value(u"KOKPO")));
    bAccount->setText(textOf(value(u"NLSK")));
    bNameFact->setText(textOf(value(u"UNAM_B")));
    bCodeFact->setText(textOf(value(u"UID_B")));
    // Cleared first because showBankOf leaves the old text when the bank is unknown.
    bProvider->clear();
    showBankOf(bAccount->text());
    cS->setText(moneyOf(value(u"S")).toString(2));
    cxCheckBox1->setChecked(textOf(value(u"PRM2")) == u"1");
    KEKV->setText(numberText(value(u"KEKV")));
    KVK->setText(numberText(value(u"KVK")));
    KPK->setText(numberText(value(u"KPK")));
    KPOL->setText(numberText(value(u"KPOL")));
    // The purpose is stored in three consecutive fields and is joined in order without a
    // separator.
    Notes->setPlainText(textOf(value(u"NAZ")) + textOf(value(u"NAZ1")) + textOf(value(u"NAZ2")));
    DR->setText(textOf(value(u"PRM1")));
    aCERTID->setText(textOf(value(u"CERTID")));
    aADDTLINF->setText(textOf(value(u"ADDTLINF")));
    aCTGYDTLS->setText(textOf(value(u"CTGYDTLS")));
    cTAXAMT->setText(moneyOf(value(u"TAXAMT")).toString(2));
    aCTGY->setText(textOf(value(u"CTGY")));
    aTP->setText(textOf(value(u"TP")));
    aREFNB->setText(textOf(value(u"REFNB")));
    aADMZNE->setText(textOf(value(u"ADMZNE")));
}

PayOrderFields TfrmPayOrder::fields() const
{
    PayOrderFields f;
    f.kind = PayOrderKind;
    f.isNew = m_reg.dm().EditMode == 1;
    f.number = cxBaseNum->value();
    f.baseDate = BaseDate->date();
    f.operDate = OperDate->date();
    f.aName = aName->text();
    f.aCode = aCode->text();
    f.aAccount = aAccount->text();
    f.aNameFact = aNameFact->text();
    f.aCodeFact = aCodeFact->text();
    f.bName = bName->text();
    f.bCode = bCode->text();
    f.bAccount = bAccount->text();
    f.bProvider = bProvider->text();
    f.bNameFact = bNameFact->text();
    f.bCodeFact = bCodeFact->text();
    f.sum = ui::moneyOfText(cS->text());
    f.prepayment = cxCheckBox1->isChecked();
    f.kvk = KVK->text();
    f.kpk = KPK->text();
    f.kpol = KPOL->text();
    f.kekv = KEKV->text();
    f.dr = DR->text();
    f.purpose = Notes->toPlainText();
    f.admzne = aADMZNE->text();
    f.refnb = aREFNB->text();
    f.tp = aTP->text();
    f.ctgy = aCTGY->text();
    f.ctgydtls = aCTGYDTLS->text();
    f.certid = aCERTID->text();
    f.addtlinf = aADDTLINF->text();
    f.taxAmount = ui::moneyOfText(cTAXAMT->text());
    f.nDoc = nDoc->text();
    f.dateDoc = DateDoc->date();
    f.legalDocNo = LegalDocNo;
    f.legalDocDate = LegalDocDate;
    f.oldSum = OldSum;
    // These come from the snapshot made in prepare(), not from the controls, so they still name
    // the obligation paid at opening after another one has been chosen.
    f.oldNdoc = m_opened.nDoc;
    f.oldKekv = m_opened.kekv;
    f.oldNlsk = m_opened.bAccount;
    return f;
}

void TfrmPayOrder::CalcFinRemainder(const QString &kekv)
{
    try {
        // If the calculation throws, the assignment does not happen: the error is shown, and
        // FinRemainder and aBal keep their previous values.
        FinRemainder = payment_documents::finRemainder(m_reg, fields(), kekv);
    } catch (const std::exception &e) {
        ui::messages().error(QString::fromUtf8(e.what()));
        return;
    }
    aBal->setText(FinRemainder.toString(2));
}

void TfrmPayOrder::bSaveExecute()
{
    // Both callbacks below share this one copy, so what the save changes in it is available to the
    // steps that follow.
    PayOrderFields f = fields();
    documentwindows::saveAndGoOn(
        *this, f.isNew,
        [&] {
            // The save receives FinRemainder itself and may change it even when it returns false,
            // so aBal is refreshed on a change of value rather than on success.
            const data::Money remainderBefore = FinRemainder;
            const bool saved = SavePayOrder(m_reg, f, FinRemainder);
            if (FinRemainder != remainderBefore)
                aBal->setText(FinRemainder.toString(2));
            // Shows the purpose as it stands in the saved fields, which may differ from what was
            // typed.
            if (saved)
                Notes->setPlainText(f.purpose);
            return saved;
        },
        [&] {
            // The next number follows the saved one: after 15 the window proposes 16.
            // bClearExecute does not touch cxBaseNum, so the new number survives the clearing.
            cxBaseNum->setValue(int(f.number + 1));
            bClearExecute();
        });
}

// Empties what belongs to a single instruction. The payer's own details, the number, BaseDate,
// OperDate, KVK, KPK and KPOL stay for the next instruction of the same register.
void TfrmPayOrder::bClearExecute()
{
    DateDoc->setDate(qz::today());
    for (QLineEdit *edit : {nDoc, aNameFact, aCodeFact, bName, bCode, bAccount, bNameFact, bCodeFact, bProvider, KEKV,
                            DR, aCERTID, aADDTLINF, aCTGYDTLS, aCTGY, aTP, aREFNB, aADMZNE})
        edit->clear();
    Notes->clear();
    cS->setText(QStringLiteral("0.00"));
    cTAXAMT->setText(QStringLiteral("0.00"));
    cxCheckBox1->setChecked(false);
    BaseDate->setFocus();
}

void TfrmPayOrder::ButtonSelectOtrimClick()
{
    common::Tdm &dm = m_reg.dm();
    const QString account = dictionaries::PickRecipient(dm, QString());
    // Without a confirmed pick the payee stays as it was; after one, the current row of dxMemR_OTR
    // supplies the code and name that go with the returned account.
    if (dm.PickConfirmed != 1)
        return;
    bCode->setText(textOf(dm.dxMemR_OTR.fieldValue(u"KOKPO")));
    bName->setText(textOf(dm.dxMemR_OTR.fieldValue(u"POLUT")));
    bAccount->setText(account);
    showBankOf(bAccount->text());
}

void TfrmPayOrder::ButtonSelectKEKVClick()
{
    KEKV->setText(dictionaries::PickKekv(m_reg.dm(), KEKV->text()));
}

void TfrmPayOrder::sbAddClick()
{
    // Replaces the whole purpose with the register's last one; text already typed is not kept.
    Notes->setPlainText(m_reg.LastPurposeText);
}

void TfrmPayOrder::sbCreateClick(PurposeBuilder builder)
{
    // The builder gets the text typed so far together with the codes and the sum, and its result
    // replaces the whole purpose.
    Notes->setPlainText(BuildPurpose(builder,
                                     {Notes->toPlainText(), KPK->text(), KEKV->text(), ui::moneyOfText(cS->text()),
                                      m_reg.dm().settings.BudgetVidB}));
}

void TfrmPayOrder::sbOpenClick()
{
    // A missing value means that nothing was picked and keeps the purpose; a text that is present
    // replaces it, even if empty.
    if (const std::optional<QString> text = PickBnpText(m_reg.dm(), this))
        Notes->setPlainText(*text);
}

void TfrmPayOrder::sbSaveClick()
{
    // Tidied in the window first, so the stored text and the shown one are the same.
    Notes->setPlainText(TidyPurpose(Notes->toPlainText()));
    SaveBnpText(m_reg.dm(), Notes->toPlainText());
}

// Loads the account's obligations into dxMemR_ZFP, lets the user pick one and copies it into the
// controls. The chosen row is read straight from that table, so the table is closed only after the
// last value has been taken.
void TfrmPayOrder::sbSelectFZClick()
{
    if (aAccount->text().trimmed().isEmpty()) {
        ui::messages().message(QStringLiteral("Для перегляду фінансових зобов\"язань потрібно задати рахунок!"));
        return;
    }
    try {
        const QString account = LoadObligationChoice(m_reg, dxMemR_ZFP);
        if (dxMemR_ZFP.rowCount() == 0) {
            ui::messages().message(QStringLiteral("Відсутні фінансові зобов\"язання по рахунку ") + account);
            // This early return skips the common close at the end, so the table is closed here.
            dxMemR_ZFP.close();
            cxBaseNum->setFocus();
            return;
        }
        dxMemR_ZFP.first();
        // When an instruction is edited, the list is positioned on the obligation it pays now.
        // Fields and values pair up by position: NDOC with LegalDocNo, NDOCF with nDoc.
        if (m_reg.dm().EditMode != 1)
            dxMemR_ZFP.locate({QStringLiteral("KEKV"), QStringLiteral("NDOC"), QStringLiteral("NDOCF"),
                               QStringLiteral("NLSK")},
                              {KEKV->text(), LegalDocNo, nDoc->text(), bAccount->text()});
        if (!ShowFinzb(account, dxMemR_ZFP, this).isEmpty()) {
            const data::MemTable &chosen = dxMemR_ZFP;
            const QString creditor = textOf(chosen.fieldValue(u"EDRPOUKR_"));
            bCode->setText(creditor);
            // Overrides what applyKind set: the code can be typed only when the obligation carries
            // nine zeros instead of a creditor's code.
            bCode->setEnabled(creditor == u"000000000");
            bAccount->setText(textOf(chosen.fieldValue(u"NLSK")));
            KEKV->setText(numberText(chosen.fieldValue(u"KEKV")));
            // Proposes the whole remainder of the obligation as the sum: a ZS of 600 is shown as
            // "600.00".
            cS->setText(moneyOf(chosen.fieldValue(u"ZS")).toString(2));
            LegalDocNo = textOf(chosen.fieldValue(u"NDOC"));
            LegalDocDate = chosen.fieldValue(u"DATEDOC").toDate();
            nDoc->setText(textOf(chosen.fieldValue(u"NDOCF")));
            DateDoc->setDate(chosen.fieldValue(u"DATEDOCR").toDate());

            sql::Query query(&m_reg.dm().ADOConnection2);
            // The dates are compared with IS because "=" is never true for null, and an obligation
            // without a date would not be found. The other conditions narrow the search to the
            // chosen obligation of this account.
            query.setSql(QStringLiteral("SELECT DATEDOC, NDOC, MFOK, NAZB, POLUT, KPK, KVK, KPOL, KFK FROM %1"
                                        " WHERE RRAX = :paRrax AND KEKV = :paKekv AND NDOCF = :paNDoc"
                                        " AND DATEDOCF IS :paDateDocR AND NLSK = :paNlsk AND OP <> 3"
                                        " AND NDOC = :paNDocU AND DATEDOC IS :paDateDocU")
                             .arg(sql::quoteTableName(QStringLiteral("FINZB.dbf"))));
            query.setParameterType(u"paRrax", sql::Query::ParameterType::Text);
            query.setParameter(u"paRrax", account);
            query.setParameter(u"paKekv", chosen.fieldValue(u"KEKV"));
            for (const auto &[param, field] : std::initializer_list<std::pair<const char16_t *, const char16_t *>>{
                     {u"paNDoc", u"NDOCF"}, {u"paNlsk", u"NLSK"}, {u"paNDocU", u"NDOC"}}) {
                // Declared as text because document numbers and accounts are strings even when
                // they consist of digits; KEKV is bound with the type it has in the table.
                query.setParameterType(param, sql::Query::ParameterType::Text);
                query.setParameter(param, textOf(chosen.fieldValue(field)));
            }
            query.setParameter(u"paDateDocR", chosen.fieldValue(u"DATEDOCR"));
            query.setParameter(u"paDateDocU", chosen.fieldValue(u"DATEDOC"));
            query.open();
            if (!query.isEmpty()) {
                // The bank name stored with the obligation goes in first; showBankOf then replaces
                // it if the bank table knows the account's bank code. If the query finds no row,
                // the bank, name and budget codes stay as they were.
                bProvider->setText(textOf(query.value(u"NAZB")));
                showBankOf(bAccount->text().trimmed());
                bName->setText(textOf(query.value(u"POLUT")));
                KPOL->setText(numberText(query.value(u"KPOL")));
                KVK->setText(numberText(query.value(u"KVK")));
                KPK->setText(numberText(query.value(u"KPK")));
            }
            query.close();
        }
    } catch (const std::exception &) {
        // Any failure in loading, picking or querying ends in this one message. Controls filled
        // before it keep their new values, and the close below still runs.
        ui::messages().error(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
    }
    dxMemR_ZFP.close();
    cxBaseNum->setFocus();
}

void ShowPayOrder(DocumentRegister &reg, int mode, int kind, QWidget *parent)
{
    // The panel is created before the window, which holds a reference to it. Locals are destroyed
    // in reverse order, so the window goes first, also when an exception leaves the function.
    auto info = std::make_unique<app::TfrmInfoPanel>();
    auto window = std::make_unique<TfrmPayOrder>(reg, *info, parent);
    window->prepare(mode, kind);
    window->exec();
    info->HideInfo();
}

} // namespace payment_documents
