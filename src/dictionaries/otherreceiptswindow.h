#pragma once

#include "dictionaries/dictionarydescription.h"
#include "dictionaries/otherreceipts.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace common {
class Tdm;
}

namespace dictionaries {

class DictionaryWindow;

// The window "Інші надходження ( доходи, фінансування )" over the receipts of
// one line: a grid-edited list of the kind chosen, whose "OK" raises `total`
// to the largest receipt stored.
DictionarySpec OtherReceiptsDictionary(OtherReceipts &receipts, ReceiptsTotal &total);

// Switches the window to the kind's receipts and codes; its description
// takes the kind's duplicate message. Throws qz::Error when either cannot be
// read; all stays as it was then.
void switchReceiptKind(OtherReceipts &receipts, DictionarySpec &spec, ReceiptKind kind);

// The other receipts of the estimate line given by the texts of BUDGET, SK,
// UTRV, SRK, KVK, KPOL, KPK, KFK and KEKV (ReceiptLine::fromTexts), shown
// modally on the incomes. Throws qz::Error before the window opens when a
// text is not a whole number or the year table cannot be read.
void ShowOtherReceipts(common::Tdm &dm, const QStringList &texts, ReceiptsTotal &total, QWidget *parent = nullptr);

// The radio group "Вид інших надходжень" over the window's grid, on the
// incomes: a choice of the other kind runs `switchTo`; one that throws
// qz::Error shows that KlDoh.dbf is missing and keeps the kind `current` gives.
void addReceiptKindChoice(DictionaryWindow &window, const std::function<ReceiptKind()> &current,
                          const std::function<void(ReceiptKind)> &switchTo);

// The column "Код" of a receipt's code (Kr): an emptied cell is 0, the
// ellipsis picks from dm.dxMemR_DF (PickDoh).
ui::GridColumn receiptCodeColumn(common::Tdm &dm);

// The codes loaded into dm.dxMemR_DF: Kr of the row chosen, else `current`.
DictionarySpec DohDictionary(common::Tdm &dm);
qint64 PickDoh(common::Tdm &dm, qint64 current);

// The help of the other receipts.
void ShowSutvfHlp(QWidget *parent = nullptr);

} // namespace dictionaries
