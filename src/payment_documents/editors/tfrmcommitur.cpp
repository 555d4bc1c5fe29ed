/*
 * Runs the modal editor in which a legal budget obligation is entered or corrected. The
 * constructor builds the form around the payer controls shared with the financial-obligation
 * editor. ShowCommitUr then calls prepare, which stores the mode in the shared EditMode and fills
 * the form through openNew or openEdit. Leave checks test single fields against the in-memory KEKV
 * table and against each other. Saving hands the snapshot from fields() and the number proposed at
 * opening to SaveCommitUr through the common helper.
 */
#include "payment_documents/editors/tfrmcommitur.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/editors/editorframe.h"
#include "payment_documents/editors/obligationlookups.h"
#include "payment_documents/editors/obligationpayer_p.h"

#include "common/documents/printtexts.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "documentwindows/captiongrid.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace payment_documents {

using namespace documents;
using namespace editors;

namespace {

// Five characters typed in a field of 32 give "( 5 / 32 )".
QString lengthCounter(qsizetype length, int limit)
{
    return QStringLiteral("( %1 / %2 )").arg(length).arg(limit);
}

} // namespace

// buildPayer has to come first: Np, the header row and the payer grid below use the controls it
// creates. Field keys and leave checks are installed at the end, when all the fields they attach
// to exist.
TfrmCommitUr::TfrmCommitUr(DocumentRegister &reg, QWidget *parent)
    : QDialog(parent),
      m_reg(reg)
{
    setObjectName(QStringLiteral("frmCommitUr"));
    setWindowTitle(QStringLiteral("Бюджетне зобов'язання"));

    buildPayer(*this);
    Np->setMinimumWidth(50);
    auto *payer = new QGroupBox(QStringLiteral("[ Дані розпорядника (одержувача) бюджетних коштів ]"), this);

    auto *obligation = new QGroupBox(QStringLiteral("[ Дані бюджетного зобов'язання ]"), this);
    KEKV = ui::named(new ui::EllipsisEdit(obligation), "KEKV");
    // In a Qt mask "0" allows a digit but does not demand one, so a short or empty code can still
    // be typed. The leave check of KEKV is what catches it.
    KEKV->setInputMask(QStringLiteral("0000"));
    DateDoc = ui::dateEdit(obligation, "DateDoc");
    // The limit of 32 is repeated in both counter texts and in the leave check of nDoc, and the
    // values have to change together.
    nDoc = ui::lineEdit(obligation, "nDoc", 32);
    DatePoch = ui::dateEdit(obligation, "DatePoch");
    // QDateEdit keeps its value within the range, so a stored date before 1990 would be shown as 1
    // January 1990. The end date has the wider range, up to 2099, because contracts may run long
    // after their start.
    DatePoch->setDateRange(QDate(1990, 1, 1), QDate(2050, 12, 31));
    DateTerm = ui::dateEdit(obligation, "DateTerm");
    DateTerm->setDateRange(QDate(1990, 1, 1), QDate(2099, 12, 31));
    Amount = ui::moneyEdit(obligation, "Amount");
    cS1 = ui::moneyEdit(obligation, "cS1");
    edtOZNTN = ui::lineEdit(obligation, "edtOZNTN", 30);
    edtOZNTN->setToolTip(QStringLiteral("Інформація про процедуру закупівлі:\nкод закупівлі або \"00\""));
    Note = ui::named(new QPlainTextEdit(obligation), "Note");
    ui::limitTyping(Note, 150);
    LabelNDocLength = ui::named(new QLabel(lengthCounter(0, 32), obligation), "LabelNDocLength");
    LabelNoteLength = ui::named(new QLabel(lengthCounter(0, 150), obligation), "LabelNoteLength");
    // textChanged is also emitted when code sets or clears the text, so the counters follow
    // openEdit and acClearExecute without further calls. The label is the context object, which
    // ends the connection when the label is destroyed.
    connect(nDoc, &QLineEdit::textChanged, LabelNDocLength,
            [this](const QString &text) { LabelNDocLength->setText(lengthCounter(text.size(), 32)); });
    connect(Note, &QPlainTextEdit::textChanged, LabelNoteLength,
            [this] { LabelNoteLength->setText(lengthCounter(Note->toPlainText().size(), 150)); });

    bSave = ui::pushButton(this, "bSave", QStringLiteral("Зберегти"));
    bClear = ui::pushButton(this, "bClear", QStringLiteral("Очистити"));
    bCancel = ui::pushButton(this, "bCancel", QStringLiteral("Закрити"));
    // Clearing goes through an action so that the button and Ctrl+Delete reach the same slot.
    connect(ui::buttonAction(this, "acClear", QKeySequence(Qt::CTRL | Qt::Key_Delete), bClear), &QAction::triggered,
            this, &TfrmCommitUr::acClearExecute);
    connect(bSave, &QPushButton::clicked, this, &TfrmCommitUr::acSaveExecute);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(KEKV, &ui::EllipsisEdit::ellipsisClicked, this, &TfrmCommitUr::KEKVButtonClick);

    QHBoxLayout *head =
        headerRow(this,
                  {{QStringLiteral("№"), BaseNum}, {QStringLiteral("від"), BaseDate}, {QStringLiteral("№ з/п"), Np}});
    head->addStretch();

    auto *payerForm = new QGridLayout(payer);
    documentwindows::captionFields(payerForm,
                                   {{0, 0, QStringLiteral("Код ЄДРПОУ"), aCode},
                                    {0, 2, QStringLiteral("Клієнт"), aName},
                                    {1, 0, QStringLiteral("Код бюджету"), Budget},
                                    {1, 2, QStringLiteral("КВК"), kvk},
                                    {2, 0, QStringLiteral("Код платника"), Kpol},
                                    {2, 2, QStringLiteral("КПК"), KPK},
                                    {3, 2, QStringLiteral("КФК"), KFK},
                                    {3, 0, QStringLiteral("Рахунок"), aAccount}});
    // The remainder takes row 4, just under the captioned rows 0 to 3; a further payer row would
    // have to move it down.
    payerForm->addWidget(laBal, 4, 0);
    payerForm->addWidget(aBal, 4, 1);

    auto *obligationForm = new QFormLayout(obligation);
    KEKV->setFixedWidth(80);
    obligationForm->addRow(QStringLiteral("КЕКВ"), KEKV);
    obligationForm->addRow(QStringLiteral("Дата документа"), DateDoc);
    obligationForm->addRow(QStringLiteral("Номер документа"), ui::pair(nDoc, LabelNDocLength, 260));
    obligationForm->addRow(QStringLiteral("Cтрок дії договору:   дата початку"), DatePoch);
    obligationForm->addRow(QStringLiteral("дата закінчення"), DateTerm);
    obligationForm->addRow(QStringLiteral("Сума зобов'язання"), Amount);
    obligationForm->addRow(QStringLiteral("Попередня оплата"), cS1);
    obligationForm->addRow(QStringLiteral("Інформація про закупівлі"), edtOZNTN);
    obligationForm->addRow(QStringLiteral("Інші суттєві умови"), Note);
    obligationForm->addRow(QString(), LabelNoteLength);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Реєстр бюджетних зобов'язань розпорядників (одержувачів) бюджетних коштів"), this));
    layout->addLayout(head);
    layout->addWidget(payer);
    layout->addWidget(obligation);
    layout->addLayout(footRow({bSave, bClear, bCancel}));

    installFieldKeys(this, ui::MemoEnter::MovesOn);
    installLeaveChecks();
}

// Each check returns an empty string to let the focus go, or the refusal to show. No database
// table is read here, unlike in the financial editor, so leaving a field cannot fail on a missing
// file. bCancel is exempt so that the window can be closed while a field is wrong.
void TfrmCommitUr::installLeaveChecks()
{
    ui::exemptFromLeaveChecks(bCancel);
    ui::setLeaveCheck(KEKV, [this] {
        const QString code = KEKV->text().trimmed();
        return code.isEmpty() || !data::locateIn(m_reg.dm().dxMemR_ZPK, QStringLiteral("KEKV"), code)
            ? QStringLiteral("Невірний код КЕКВ")
            : QString();
    });
    // The trimmed number is written back before it is measured, so surrounding blanks do not count
    // towards the 32 and the counter shows the same length as the check.
    ui::setLeaveCheck(nDoc, [this] {
        nDoc->setText(nDoc->text().trimmed());
        if (nDoc->text().isEmpty())
            return QStringLiteral("Не задано номер документу !");
        if (nDoc->text().size() > 32)
            return QStringLiteral("Довжина номера зобов\"язання не може перевищувати 32 символів.");
        return QString();
    });
    ui::setLeaveCheck(Amount, [this] {
        return ui::moneyOfText(Amount->text()).isZero() ? QStringLiteral("Відсутня сума!") : QString();
    });
    // With Amount 1000.00, a prepayment of 1000.00 passes and 1200.00 is refused. While Amount is
    // still zero the comparison is skipped, leaving that case to the check of Amount itself.
    ui::setLeaveCheck(cS1, [this] {
        const data::Money amount = ui::moneyOfText(Amount->text());
        return ui::moneyOfText(cS1->text()) > amount && amount > data::Money()
            ? QStringLiteral("Сума попередньої оплати не може перевищувати суму зобов\"язання!")
            : QString();
    });
}

// EditMode goes first because fields() reads it at save time to tell a new obligation from an
// edited one. The payer is prepared before either opening routine writes its values over the
// controls.
void TfrmCommitUr::prepare(int mode)
{
    m_reg.dm().EditMode = mode;
    preparePayer(m_reg.dm(), this, payerOf(*this), mode);
    if (mode == 1)
        openNew();
    else
        openEdit();
}

// openNewObligation fills BaseNum, so the proposed number can only be copied after it; the save
// needs that copy to tell an untouched proposal from a typed number. The document and start dates
// take the returned date, while the end date defaults to MonthEnd of it.
void TfrmCommitUr::openNew()
{
    const QDate date = openNewObligation(m_reg, kLegalTable, payerOf(*this));
    m_proposedNumber = BaseNum->value();
    for (QDateEdit *edit : {DateDoc, DatePoch})
        edit->setDate(date);
    DateTerm->setDate(common::MonthEnd(date));
}

// Shows the current row of dxMemR_ZU, which the caller must have positioned. The remainder is
// looked up by the row's own account, KEKV and number. A failed read is reported and the remaining
// fields are still filled, so the obligation can be viewed without its remainder.
void TfrmCommitUr::openEdit()
{
    common::Tdm &dm = m_reg.dm();
    const data::MemTable &row = dm.dxMemR_ZU;
    const auto value = [&row](const char16_t *field) { return row.fieldValue(field); };
    locateCaches(dm, row);
    const QString account = textOf(value(u"RRAX"));
    try {
        showRemainder(aBal,
                      LegalObligationRemainder(dm.ADOConnection2, account, numberText(value(u"KEKV")),
                                               textOf(value(u"NDOC"))));
    } catch (const std::exception &) {
        ui::messages().error(QStringLiteral("Неможливо загрузити файл \rпомилкова структура"));
    }
    showStoredPayer(dm, row, payerOf(*this));
    showShared(*this, row);
    // Today is read once, so both dates fall back to the same day even around midnight.
    const QDate today = qz::today();
    DatePoch->setDate(dateOr(value(u"DATEPOCH"), today));
    DateTerm->setDate(dateOr(value(u"DATETERM"), today));
    Note->setPlainText(textOf(value(u"NOTE")));
    edtOZNTN->setText(textOf(value(u"OZNTN")));
}

// readShared copies what both obligation editors have in common and learns from EditMode whether
// the number may be the proposed one. The rest is taken unchanged from the controls; trimming is
// left to the leave checks and the save.
CommitUrFields TfrmCommitUr::fields() const
{
    CommitUrFields f;
    readShared(*this, m_reg.dm().EditMode == 1, m_proposedNumber, f);
    f.datePoch = DatePoch->date();
    f.dateTerm = DateTerm->date();
    f.ozntn = edtOZNTN->text();
    f.note = Note->toPlainText();
    return f;
}

// The snapshot is taken before the helper runs. SaveCommitUr and dxMemR_ZU are what set this call
// apart from the one in the financial editor.
void TfrmCommitUr::acSaveExecute()
{
    saveObligationEditor(*this, fields(), SaveCommitUr, m_reg, m_reg.dm().dxMemR_ZU, m_proposedNumber);
}

// The start and end dates are not reset here, so they carry over to the next entry, which begins
// at DateDoc.
void TfrmCommitUr::acClearExecute()
{
    nDoc->clear();
    Note->clear();
    edtOZNTN->clear();
    clearAmounts(payerOf(*this));
    DateDoc->setFocus();
}

// The picked code is put in the field as returned; it is tested when KEKV is next left.
void TfrmCommitUr::KEKVButtonClick()
{
    KEKV->setText(dictionaries::PickKekv(m_reg.dm(), KEKV->text()));
}

// The dialog result is not used, since saving happens inside the window. The unique_ptr frees the
// window on return or on an exception, and Qt then removes it from its parent, so the parent does
// not delete it a second time.
void ShowCommitUr(DocumentRegister &reg, int mode, QWidget *parent)
{
    auto window = std::make_unique<TfrmCommitUr>(reg, parent);
    window->prepare(mode);
    window->exec();
}

} // namespace payment_documents
