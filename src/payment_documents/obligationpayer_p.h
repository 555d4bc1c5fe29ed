#pragma once

// The payer part both obligation editors show; not public API.

class QDate;
class QDateEdit;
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
}

namespace payment_documents::editors {

// The controls both obligation editors have; each code panel's caption is
// named "la" + its name.
struct PayerPanels {
    QLabel *aCode, *aName, *Budget, *kvk, *Kpol, *KPK, *KFK, *aAccount;
    QSpinBox *BaseNum;
    QDateEdit *BaseDate;
    QLineEdit *Amount, *cS1;
};

// A read-only panel.
QLabel *panel(QWidget *parent, const char *name);

// The budget of kind "ТКВМБ" is classified by function, the others by programme.
bool byFunction(const common::Tdm &dm);

// Only KFK, or only KPK, with its caption, by the kind of budget.
void showCodeOfKind(const common::Tdm &dm, QWidget *window, const PayerPanels &payer);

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

// The account's programme code as KPK, or as KFK by function, and "0" as the
// other one; false, changing nothing, when the accounts cache lacks it.
bool showCodesOfAccount(common::Tdm &dm, const QString &account, const PayerPanels &payer);

// A remainder in ",0.00", red when below zero.
void showRemainder(QLabel *label, const data::Money &remainder);

} // namespace payment_documents::editors
