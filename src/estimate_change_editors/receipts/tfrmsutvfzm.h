#pragma once

#include "estimate_change_editors/editors/tfrmkoshtzmf.h"

#include "dictionaries/dictionarydescription.h"
#include "dictionaries/otherreceipts.h"

#include <QDate>
#include <QStringList>

class QWidget;

namespace common {
class Tdm;
}

namespace dictionaries {
class DictionaryWindow;
}

namespace estimate_change_editors {

class ChangeReceipts;

// The window "Інші надходження ( доходи, фінансування )" over the receipts of
// one change line: a grid-edited list of the kind chosen, each receipt with
// its twelve months and their year sum, written cell by cell; "&Зберегти"
// raises `total` to the largest receipt of the line's certificate.
dictionaries::DictionarySpec SutvfZmDictionary(ChangeReceipts &receipts, dictionaries::ReceiptsTotal &total);

// Switches the window to the kind's receipts and codes; its description
// takes the kind's duplicate message. Throws qz::Error when either cannot be
// read; all stays as it was then.
void switchChangeReceiptKind(ChangeReceipts &receipts, dictionaries::DictionarySpec &spec,
                             dictionaries::ReceiptKind kind);

// The pieces of the window beyond its description: "OK" becomes
// "&Зберегти" (BitBtn2), the radio group of the kinds goes over the grid.
void completeSutvfZmWindow(dictionaries::DictionaryWindow &window, ChangeReceipts &receipts,
                           dictionaries::DictionarySpec &spec);

// The other receipts of the change line given by the texts of BUDGET, SK,
// NR, NOM, UTRV, SRK, KVK, KPOL, KPK, KFK and KEKV (ChangeReceiptLine) and
// its date, in the year table of the register of the editor's `mode`, shown
// modally on the incomes. Throws qz::Error before the window opens when a
// text is not a whole number or the year table or the income codes cannot
// be read.
void ShowSutvfZm(common::Tdm &dm, int mode, const QStringList &texts, const QDate &DAT,
                 dictionaries::ReceiptsTotal &total, QWidget *parent = nullptr);

// ShowSutvfZm as the annual change-line editor's button opens it: over the
// line the editor shows, "0" for whichever of KPK and KFK the budget's
// classifier leaves unused.
OtherReceipts sutvfZmOpener(common::Tdm &dm, QWidget *parent = nullptr);

} // namespace estimate_change_editors
