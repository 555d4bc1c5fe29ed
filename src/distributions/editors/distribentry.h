#pragma once

// What the row editors of a distribution have entered, and the checks and
// the row made of it, apart from their windows.

#include "platform/data/money.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common {
class Tdm;
}

namespace distributions {

class DistributionRegister;

// The payment type of an allocation row (cxRadioGroup1).
enum class PaymentType { Financing = 0, Invoices = 1 };

// The fields of a row editor as its controls hold them, trimmed (the
// network code without blanks).
struct DistribFields {
    QString kpk;  // cxKpk, the programme code of the payer account
    QString kfk;  // cxKfk, its functional code under "ТКВМБ"
    QString kekv; // cxKekv
    PaymentType paymentType = PaymentType::Invoices;
    QString utrv, nob; // cxUtrv, cxNob
    QString vtrv, nra; // cxVtrv, cxNra
    QString mfo, bankName, account;
    QString kpol, code, polut; // cxKpol, cxCode (tax id), cxPolut
    data::Money amount;        // cxS
    QString naz;               // cxNaz
    QString kod;               // cxKOD; empty while the source controls are hidden
    int kobl = 0, kraj = 0, ksel = 0;
    QString mf;               // cxMF, the receiving budget of a transfer
    bool specialFund = false; // rbSF of a transfer
};

// The checks of a save, in the order their messages are collected: a check
// gives its message when the fields fail it, else an empty text.
using DistribCheck = std::function<QString(const common::Tdm &dm, const DistribFields &fields)>;
using DistribChecks = std::vector<DistribCheck>;

// True when `utrv` is the regional office of the organ code cxObl (its
// regional office code, not the organ code itself).
bool isOwnRegionalOffice(const common::Tdm &dm, const QString &utrv);

// The refusal of an account of bank `mfo` (the account and bank fields'
// rule): "Відсутній рахунок!" for none, "Не повністю заданий рахунок!" for 5
// characters or fewer, "Помилка значення рахунку!" when neither the key nor
// the IBAN fits the bank; empty when the account is accepted.
QString accountRefusal(const QString &mfo, const QString &account);

// The checks of the editor of network levels 2 and 3.
const DistribChecks &networkLevelChecks();
// The checks of the editor of network level 1.
const DistribChecks &levelOneChecks();
// The checks of the transfer editor; a transfer also wants its receiving
// budget and its income code, without which the exchange file would carry no
// MF or KKD.
const DistribChecks &transferChecks();

// True for the funds whose rows name a source of financing: 2, 3, 6, 7, 9.
// `fund` is the register's fund text, its digit first.
bool fundTakesSource(const QString &fund);
// The same at level 1, where every fund of a local budget names its source
// and the state budget (BUDG beginning "99") follows fundTakesSource.
bool takesSourceOfFinancing(const QString &budg, const QString &fund);

// A budget of the finance ministry's list (dm.tbBudMF), found by its code
// among every row the cache holds, also those a filter hides.
struct MinistryBudget {
    QString name;    // as the window shows it (FixUkrLetters)
    qint64 rvtrv{0}; // the district office that serves it
};
std::optional<MinistryBudget> findMinistryBudget(const common::Tdm &dm, const QString &mf);

// "Виявлено помилки:" followed by the message of every check failed, each
// after a carriage return; empty when every check passes.
QString collectErrors(const DistribChecks &checks, const common::Tdm &dm, const DistribFields &fields);

} // namespace distributions
