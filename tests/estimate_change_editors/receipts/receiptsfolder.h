#pragma once

#include "estimate_change_registers/changefixture.h"

#include "estimate_change_editors/receipts/changereceipts.h"

#include "dictionaries/dictionarydescription.h"
#include "dictionaries/gridengine.h"
#include "dictionaries/otherreceipts.h"
#include "support/recordingmessages.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace receipttests {

using Fields = std::map<QString, QString>;

// The ministry's other receipts of the working year 2026.
inline const QString kReceipts = QStringLiteral("Zmnvf_26.dbf");

// A stored receipt of the line of certificate "12": KPOL 350021, KPK
// 3501010, KEKV 2240; `values` over these (KFD, KFB, SUTVF, SUTVF1...).
fixtures::Row storedReceipt(const Fields &values);

// A change line's other-receipts total as its editor holds it.
struct Total : dictionaries::ReceiptsTotal {
    data::Money value;
    data::Money total() const override { return value; }
    void setTotal(const data::Money &total) override { value = total; }
};

// A program folder of a state budget (network level 2; 350021 in district
// 7) with income codes 11010100 and 208100 and financing codes 208100 and
// 602100 in NDI and in the program folder, and the year table of other
// receipts holding `stored`, written on the first open().
class ReceiptsFolder {
public:
    ReceiptsFolder();

    // The receipts of the line of certificate "12" (KVK `kvk`), the window's
    // description and its engine, on the incomes.
    void open(qint64 kvk = 350);
    void switchTo(dictionaries::ReceiptKind kind);

    // "Додати" with a pending row typed: its code and its months.
    void add(qint64 code, const std::map<int, const char *> &months);
    // A cell of the current row typed and accepted as the grid does it;
    // false when it was refused (the row then keeps its value).
    bool type(const QString &field, const QVariant &value);
    // Makes the row of the code current.
    void goTo(qint64 code);

    std::vector<Fields> live() const;
    std::vector<Fields> deleted() const;
    common::Tdm &dm() { return folder.dm(); }

    changetests::ChangeFolder folder;
    std::vector<fixtures::Row> stored;
    testsupport::RecordingMessages messages;
    Total total;
    std::unique_ptr<estimate_change_editors::ChangeReceipts> receipts;
    dictionaries::DictionarySpec spec;
    std::unique_ptr<dictionaries::GridEngine> engine;

private:
    bool m_written = false;
};

} // namespace receipttests
