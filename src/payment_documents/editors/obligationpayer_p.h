#pragma once

// The payer part both obligation editors show; not public API.

#include <QtGlobal>

class QDate;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QString;
class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
class Money;
} // namespace data

namespace payment_documents {
class DocumentRegister;
enum class ObligationFocus;
} // namespace payment_documents

namespace payment_documents::editors {

// The payer part both obligation editors have: the register's number and
// date, the payer and the codes of its budget, the amounts and the
// remainder. Each code panel's caption is named "la" + its name.
struct PayerPanels {
    QSpinBox *BaseNum;
    QDateEdit *BaseDate;
    QLabel *Np, *aCode, *aName, *Budget, *kvk, *Kpol, *KPK, *KFK, *aAccount;
    QLabel *laBal, *aBal;
    QLineEdit *Amount, *cS1;
};

// The payer part of an obligation editor (TfrmCommitUr, TfrmCommitFin), by
// the names both give its controls.
template <class Editor>
PayerPanels payerOf(const Editor &editor);

// Creates the editor's BaseNum, BaseDate and read-only panels, Np to aBal,
// in the editor, where the layouts put them; the amounts are the editor's
// to create where the focus reaches them.
template <class Editor>
void buildPayer(Editor &editor);

// A read-only panel.
QLabel *panel(QWidget *parent, const char *name);

// Only KFK, or only KPK, with its caption, by the kind of budget; the
// remainder for a stored obligation (mode 0), none for a new one (mode 1).
void preparePayer(const common::Tdm &dm, QWidget *window, const PayerPanels &payer, int mode);

// The economic, programme (or functional) and account caches on their first
// rows, as a new obligation opens; on the codes of `row` as a stored one does.
void moveCachesFirst(common::Tdm &dm);
void locateCaches(common::Tdm &dm, const data::MemTable &row);

// A new obligation of the register's account in the obligation table
// `table`: the caches on their first rows; the date of the register's day,
// else today, as its fixed register date, with the number of that date's
// register; the name and code of the settings, the code of their budget, KVK
// and KPOL of the current budget, the account's codes; no amounts. Returns
// the date.
QDate openNewObligation(DocumentRegister &reg, const char *table, const PayerPanels &payer);

// No amount and no prepayment.
void clearAmounts(const PayerPanels &payer);

// After a new obligation was stored: BaseNum shows the register number it
// was stored under (another program may have begun its register), which is
// returned as the number proposed to the next one.
qint64 showStoredRegisterNumber(const PayerPanels &payer, const data::MemTable &stored);

// The account's programme code as KPK, or as KFK by function, and "0" as the
// other one; false, changing nothing, when the accounts cache lacks it.
bool showCodesOfAccount(common::Tdm &dm, const QString &account, const PayerPanels &payer);

// The payer part of the stored obligation `row` (of dm.dxMemR_ZU or
// dm.dxMemR_ZF), its register number fixed: the name of the settings, the
// codes of its account, else its own, and its amounts.
void showStoredPayer(common::Tdm &dm, const data::MemTable &row, const PayerPanels &payer);

// An obligation editor's "Зберегти": `save` checks and writes its `fields`
// through the register; a refusal gives the focus to the field it names. An
// edited obligation written closes the editor; a new one leaves it open for
// the next: BaseNum shows the number `stored` (its working row) was stored
// under, which becomes `proposedNumber`, and the editor's fields are cleared.
template <class Editor, class Fields>
void saveObligationEditor(Editor &editor, const Fields &fields,
                          bool (*save)(DocumentRegister &, const Fields &, ObligationFocus *), DocumentRegister &reg,
                          const data::MemTable &stored, qint64 &proposedNumber);

// What both obligation editors show (into CommitUrFields, CommitFinFields):
// the payer part, KEKV and the legal obligation's number and date; whether
// the obligation is new and the register number proposed to it, as given.
template <class Editor, class Fields>
void readShared(const Editor &editor, bool isNew, qint64 proposedNumber, Fields &fields);

// The stored obligation `row`'s KEKV and legal obligation number and date
// (today for none) into the editor, as readShared() reads them back.
template <class Editor>
void showShared(Editor &editor, const data::MemTable &row);

// The register date, the payer, the register's fund and KPOL of `fields`
// into the obligation row being appended or edited. Throws
// data::MemTableError for a value its field cannot hold.
template <class Fields>
void fillPayer(DocumentRegister &reg, data::MemTable &row, const Fields &fields);

// The budget codes by the kind of budget, the legal obligation's number and
// date, KEKV, the amounts and the register number of `fields` into the
// obligation row being appended or edited. Throws data::MemTableError for a
// value its field cannot hold.
template <class Fields>
void fillObligation(DocumentRegister &reg, data::MemTable &row, const Fields &fields);

// The refusal of a save whose programme (or functional) code the kind of
// budget needs and the payer lacks; empty when none is missing.
QString missingBudgetCode(const QString &budgetKind, const QString &kpk, const QString &kfk);

// A remainder in ",0.00", red when below zero.
void showRemainder(QLabel *label, const data::Money &remainder);

} // namespace payment_documents::editors
