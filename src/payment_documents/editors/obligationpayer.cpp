/*
 * Holds what the legal and the financial obligation editors have in common, mainly the payer's
 * part of the form. An editor first has its widgets built; the other functions then reach them
 * through a PayerPanels value, so they need not know which editor they serve. Data flows from
 * settings, caches or a stored row into the widgets, from there into a fields structure, and from
 * that into the row to be stored. The templates are defined here and instantiated by name for the
 * two editors, so a further editor or fields type needs its own instantiation lines or it will not
 * link.
 */
#include "payment_documents/editors/obligationpayer_p.h"

#include "payment_documents/core/documentregister.h"
#include "payment_documents/core/documenttables.h"
#include "payment_documents/core/exchangefiles.h"
#include "payment_documents/editors/commitfinsave.h"
#include "payment_documents/editors/commitursave.h"
#include "payment_documents/editors/tfrmcommitfin.h"
#include "payment_documents/editors/tfrmcommitur.h"

#include "common/documents/printtexts.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "documentwindows/editorsave.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/data/numberformat.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/messageservice.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <exception>

namespace payment_documents::editors {

// The values are matched by position, and many are labels, so two swapped entries would still
// compile and show data in the wrong place. Call it only once the editor has created all of these
// widgets.
template <class Editor>
PayerPanels payerOf(const Editor &editor)
{
    return {editor.BaseNum,  editor.BaseDate, editor.Np,   editor.aCode,  editor.aName,
            editor.Budget,   editor.kvk,      editor.Kpol, editor.KPK,    editor.KFK,
            editor.aAccount, editor.laBal,    editor.aBal, editor.Amount, editor.cS1};
}

// Amount and cS1 are not created here though payerOf reads them, so the editor has to create those
// two itself. The object names matter as well: captions and focus targets are found by name.
template <class Editor>
void buildPayer(Editor &editor)
{
    editor.BaseNum = ui::named(new QSpinBox(&editor), "BaseNum");
    editor.BaseNum->setRange(0, 999999999);
    editor.BaseDate = ui::dateEdit(&editor, "BaseDate");
    editor.Np = panel(&editor, "Np");
    editor.aCode = panel(&editor, "aCode");
    editor.aName = panel(&editor, "aName");
    editor.Budget = panel(&editor, "Budget");
    editor.kvk = panel(&editor, "kvk");
    editor.Kpol = panel(&editor, "Kpol");
    editor.KPK = panel(&editor, "KPK");
    editor.KFK = panel(&editor, "KFK");
    editor.aAccount = panel(&editor, "aAccount");
    editor.laBal = ui::named(new QLabel(QStringLiteral("Залишок"), &editor), "laBal");
    editor.aBal = panel(&editor, "aBal");
    editor.aBal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

template PayerPanels payerOf(const TfrmCommitUr &);
template PayerPanels payerOf(const TfrmCommitFin &);
template void buildPayer(TfrmCommitUr &);
template void buildPayer(TfrmCommitFin &);

QLabel *panel(QWidget *parent, const char *name)
{
    auto *label = ui::named(new QLabel(parent), name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Shows either KFK or KPK, never both, and hides the balance with its label in mode 1.
void preparePayer(const common::Tdm &dm, QWidget *window, const PayerPanels &payer, int mode)
{
    const bool functional = common::byFunction(dm);
    for (QLabel *code : {payer.KFK, payer.KPK}) {
        // True for KFK when codes go by function and for KPK when they do not: with `functional`
        // false, KFK gives true == false, hidden, and KPK gives false == false, shown.
        const bool shown = (code == payer.KFK) == functional;
        code->setVisible(shown);
        // The caption is found by name, "la" plus the field's object name, such as "laKFK".
        // Renaming either widget breaks the link silently, and the caption then stays visible.
        if (auto *caption = window->findChild<QLabel *>(QStringLiteral("la") + code->objectName()))
            caption->setVisible(shown);
    }
    payer.laBal->setVisible(mode != 1);
    payer.aBal->setVisible(mode != 1);
}

void moveCachesFirst(common::Tdm &dm)
{
    data::moveFirst(dm.dxMemR_ZPK);
    data::moveFirst(common::programmeCodes(dm));
    data::moveFirst(dm.dxMemR_ACC);
}

// The programme code is looked up under the same field name in the row and in the cache, KFK or
// KPK, whichever the current classification uses.
void locateCaches(common::Tdm &dm, const data::MemTable &row)
{
    data::locateIn(dm.dxMemR_ZPK, QStringLiteral("KEKV"), row.fieldValue(u"KEKV"));
    const QString code = common::byFunction(dm) ? QStringLiteral("KFK") : QStringLiteral("KPK");
    data::locateIn(common::programmeCodes(dm), code, row.fieldValue(code));
}

// Fills the payer's part for a new document from the register, the settings and the caches, and
// returns the document date chosen, so that the caller can use the same one.
QDate openNewObligation(DocumentRegister &reg, const char *table, const PayerPanels &payer)
{
    common::Tdm &dm = reg.dm();
    moveCachesFirst(dm);
    payer.aAccount->setText(reg.account);
    // The register's day is used only when it shows a single valid day; for any other period the
    // document gets today's date.
    const QDate date = reg.periodKind == PeriodKind::Day && reg.stDa.isValid() ? reg.stDa : qz::today();
    payer.BaseDate->setDate(date);
    // The number proposed below is worked out for this date, and the disabled field keeps the two
    // together.
    payer.BaseDate->setEnabled(false);
    try {
        payer.BaseNum->setValue(int(ObligationRegisterNumber(dm.ADOConnection2, table, reg.account, date)));
    } catch (const std::exception &e) {
        // A failed number lookup is reported but does not stop the opening; the number field keeps
        // its previous value and the rest is still filled.
        ui::messages().error(QString::fromUtf8(e.what()));
    }
    payer.aName->setText(dm.settings.NameR);
    payer.aCode->setText(dm.settings.EDRPOU);
    // Keeps the part before the first dash: "12-34" gives "12", and text without a dash is taken
    // whole.
    payer.Budget->setText(dm.settings.BUDG.section(u'-', 0, 0));
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // Without a current row in the budget cache both codes are left blank instead of being read
    // from no row.
    const bool current = budget.isActive() && budget.currentRow() >= 0;
    payer.kvk->setText(current ? documents::numberText(budget.fieldValue(u"KVK")) : QString());
    payer.Kpol->setText(current ? documents::numberText(budget.fieldValue(u"KPOL")) : QString());
    // The result is ignored: for an account missing from the cache, KFK and KPK keep the text they
    // had.
    showCodesOfAccount(dm, reg.account, payer);
    clearAmounts(payer);
    return date;
}

void clearAmounts(const PayerPanels &payer)
{
    payer.Amount->setText(QStringLiteral("0.00"));
    payer.cS1->setText(QStringLiteral("0.00"));
}

qint64 showStoredRegisterNumber(const PayerPanels &payer, const data::MemTable &stored)
{
    payer.BaseNum->setValue(stored.fieldValue(u"NREE").toInt());
    // Read back from the spin box and not from the row, so the result is the number as displayed,
    // limited to the box's range.
    return payer.BaseNum->value();
}

// Moves the account cache to `account` and shows its code. Returns false without touching the
// labels when the account is not there, which lets a caller fall back to other codes.
bool showCodesOfAccount(common::Tdm &dm, const QString &account, const PayerPanels &payer)
{
    if (!data::locateIn(dm.dxMemR_ACC, QStringLiteral("Account"), account))
        return false;
    // The cache keeps the code in its KPK column under either classification. The label that does
    // not apply gets "0", not an empty text, so a test for a missing code does not fire on it.
    const QString code = documents::numberText(dm.dxMemR_ACC.fieldValue(u"KPK"));
    const bool functional = common::byFunction(dm);
    payer.KFK->setText(functional ? code : QStringLiteral("0"));
    payer.KPK->setText(functional ? QStringLiteral("0") : code);
    return true;
}

// Shows the payer's part of a stored document. Most values come from the row, but the name comes
// from the current settings.
void showStoredPayer(common::Tdm &dm, const data::MemTable &row, const PayerPanels &payer)
{
    const auto value = [&row](const char16_t *field) { return row.fieldValue(field); };
    const QString account = documents::textOf(value(u"RRAX"));
    // The register number of a stored document is shown but cannot be edited here.
    payer.BaseNum->setEnabled(false);
    payer.BaseNum->setValue(value(u"NREE").toInt());
    payer.BaseDate->setDate(documents::dateOr(value(u"DATER"), qz::today()));
    payer.Np->setText(documents::numberText(value(u"NP")));
    payer.aName->setText(dm.settings.NameR);
    payer.aCode->setText(documents::textOf(value(u"EDRPOUR")));
    payer.aAccount->setText(account);
    // The account's present code in the cache takes precedence; the codes stored in the row are
    // used only when the account is no longer listed there.
    if (!showCodesOfAccount(dm, account, payer)) {
        payer.KPK->setText(documents::numberText(value(u"KPK")));
        payer.KFK->setText(documents::numberText(value(u"KFK")));
    }
    payer.Budget->setText(documents::textOf(value(u"BUDGET")));
    payer.kvk->setText(documents::numberText(value(u"KVK")));
    payer.Kpol->setText(documents::numberText(value(u"KPOL")));
    payer.Amount->setText(documents::moneyOf(value(u"S")).toString(2));
    payer.cS1->setText(documents::moneyOf(value(u"SO")).toString(2));
}

namespace {

// The field of an obligation editor a refusal gives the focus to; none for
// ObligationFocus::Stay.
QWidget *focusTarget(QWidget &editor, ObligationFocus focus)
{
    // These texts must equal the object names of the widgets. A name the editor does not have
    // yields null, and the focus then stays where it is.
    const char *name = focus == ObligationFocus::Mfo ? "bMFO"
        : focus == ObligationFocus::Amount           ? "Amount"
        : focus == ObligationFocus::Prepayment       ? "cS1"
        : focus == ObligationFocus::NDocF            ? "nDocF"
                                                     : nullptr;
    return name ? editor.findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

} // namespace

// Hands two steps to the shared save routine: one that tries to save, and one that prepares the
// editor for the next document. `save` is a plain function pointer, so a lambda with captures
// cannot be passed.
template <class Editor, class Fields>
void saveObligationEditor(Editor &editor, const Fields &fields,
                          bool (*save)(DocumentRegister &, const Fields &, ObligationFocus *), DocumentRegister &reg,
                          const data::MemTable &stored, qint64 &proposedNumber)
{
    documentwindows::saveAndGoOn(
        editor, fields.isNew,
        [&] {
            // Starts at Stay on each attempt, so a refusal that names no field moves no focus, and
            // one from an earlier attempt has no effect.
            ObligationFocus focus = ObligationFocus::Stay;
            if (save(reg, fields, &focus))
                return true;
            if (QWidget *target = focusTarget(editor, focus))
                target->setFocus();
            return false;
        },
        [&] {
            // The stored register number becomes the new proposal and is shown before the editor's
            // own clearing runs.
            proposedNumber = showStoredRegisterNumber(payerOf(editor), stored);
            editor.acClearExecute();
        });
}

template void saveObligationEditor(TfrmCommitUr &, const CommitUrFields &,
                                   bool (*)(DocumentRegister &, const CommitUrFields &, ObligationFocus *),
                                   DocumentRegister &, const data::MemTable &, qint64 &);
template void saveObligationEditor(TfrmCommitFin &, const CommitFinFields &,
                                   bool (*)(DocumentRegister &, const CommitFinFields &, ObligationFocus *),
                                   DocumentRegister &, const data::MemTable &, qint64 &);

// Collects the inputs both editors share into their fields structure; whatever only one editor has
// must be added by that editor. The proposed number travels beside the number now in the box, so
// the two can be compared later.
template <class Editor, class Fields>
void readShared(const Editor &editor, bool isNew, qint64 proposedNumber, Fields &fields)
{
    const PayerPanels payer = payerOf(editor);
    fields.isNew = isNew;
    fields.proposedNumber = proposedNumber;
    fields.number = payer.BaseNum->value();
    fields.baseDate = payer.BaseDate->date();
    fields.aCode = payer.aCode->text();
    fields.aName = payer.aName->text();
    fields.aAccount = payer.aAccount->text();
    fields.budget = payer.Budget->text();
    fields.kvk = payer.kvk->text();
    fields.kpol = payer.Kpol->text();
    fields.kpk = payer.KPK->text();
    fields.kfk = payer.KFK->text();
    fields.amount = ui::moneyOfText(payer.Amount->text());
    fields.prepayment = ui::moneyOfText(payer.cS1->text());
    fields.kekv = editor.KEKV->text();
    fields.nDoc = editor.nDoc->text();
    fields.dateDoc = editor.DateDoc->date();
}

template void readShared(const TfrmCommitUr &, bool, qint64, CommitUrFields &);
template void readShared(const TfrmCommitFin &, bool, qint64, CommitFinFields &);

// Covers the three fields outside the payer's part that both editors show from a row;
// showStoredPayer does the payer's part.
template <class Editor>
void showShared(Editor &editor, const data::MemTable &row)
{
    editor.DateDoc->setDate(documents::dateOr(row.fieldValue(u"DATEDOC"), qz::today()));
    editor.nDoc->setText(documents::textOf(row.fieldValue(u"NDOC")));
    editor.KEKV->setText(documents::numberText(row.fieldValue(u"KEKV")));
}

template void showShared(TfrmCommitUr &, const data::MemTable &);
template void showShared(TfrmCommitFin &, const data::MemTable &);

template <class Fields>
void fillPayer(DocumentRegister &reg, data::MemTable &row, const Fields &fields)
{
    row.setFieldValue(u"DATER", fields.baseDate);
    row.setFieldValue(u"RRAX", fields.aAccount);
    row.setFieldValue(u"EDRPOUR", fields.aCode);
    row.setFieldValue(u"NAMER", fields.aName);
    row.setFieldValue(u"SK", reg.fundNumber());
    // An empty code is stored as null, not as an empty text.
    row.setFieldValue(u"KPOL", fields.kpol.isEmpty() ? QVariant() : QVariant(fields.kpol));
}

template void fillPayer(DocumentRegister &, data::MemTable &, const CommitUrFields &);
template void fillPayer(DocumentRegister &, data::MemTable &, const CommitFinFields &);

template <class Fields>
void fillObligation(DocumentRegister &reg, data::MemTable &row, const Fields &fields)
{
    // The codes are passed in the order kvk, kpk, kfk, budget; all are texts, so a changed order
    // would go unnoticed by the compiler.
    FillObligationCodes(row, reg.dm().settings.BudgetVidB, {fields.kvk, fields.kpk, fields.kfk, fields.budget});
    row.setFieldValue(u"NDOC", fields.nDoc);
    row.setFieldValue(u"DATEDOC", fields.dateDoc);
    row.setFieldValue(u"KEKV", fields.kekv.trimmed());
    // S takes the amount and SO the prepayment, the same pairing showStoredPayer uses to read them
    // back.
    row.setFieldValue(u"S", QVariant::fromValue(fields.amount));
    row.setFieldValue(u"SO", QVariant::fromValue(fields.prepayment));
    row.setFieldValue(u"NREE", fields.number);
}

template void fillObligation(DocumentRegister &, data::MemTable &, const CommitUrFields &);
template void fillObligation(DocumentRegister &, data::MemTable &, const CommitFinFields &);

// Returns the message for the first code found missing, or an empty string when none is. The KFK
// is required for one budget kind only. A code of "0" counts as given, since just emptiness is
// tested.
QString missingBudgetCode(const QString &budgetKind, const QString &kpk, const QString &kfk)
{
    if (kpk.isEmpty() && obligationHasKpk(budgetKind))
        return QStringLiteral("Не вказано код програмної класифікації!");
    if (kfk.isEmpty() && budgetKind == u"ТКВМБ")
        return QStringLiteral("Не вказано код функціональної класифікації!");
    return {};
}

void showRemainder(QLabel *label, const data::Money &remainder)
{
    label->setText(data::NumberFormat::parse(u",0.00").apply(remainder));
    // The empty style is needed as well: it removes the red left by an earlier negative remainder
    // once the new one is zero or more.
    label->setStyleSheet(remainder.isNegative() ? QStringLiteral("color: red") : QString());
}

} // namespace payment_documents::editors
