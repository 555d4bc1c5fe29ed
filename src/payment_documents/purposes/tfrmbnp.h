#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace dictionaries {
struct DictionarySpec;
}

namespace payment_documents {

// The modes of ShowBnp.
namespace bnpmode {
inline constexpr int List = 1; // browse and change, with the tool bar
inline constexpr int Pick = 2; // choose a text for the payment-instruction editor
} // namespace bnpmode

// "Довідник призначень платежу" over its own list `dxMemR_BNP`, read from NDI
// "Bnp.dbf" at every opening. True when it was closed with OK; in the pick
// mode `ChosenPurposeText` (emptied first) then holds the text of the current
// row, empty for an empty list. A missing "Bnp.dbf" is said in a message and
// gives false.
bool ShowBnp(common::Tdm &dm, int mode, QString *ChosenPurposeText = nullptr, QWidget *parent = nullptr);

// "sbOpen" of the payment-instruction editor: the text picked in the window,
// tidied (TidyPurpose; empty for OK on an empty list); nothing when the window
// was closed otherwise or could not open.
std::optional<QString> PickBnpText(common::Tdm &dm, QWidget *parent = nullptr);
// "sbSave" of the editor, for its tidied text: asks whether to store it, and
// says whether AddBnpText stored it. A failure of the table is shown, then
// said as a text not stored.
void SaveBnpText(common::Tdm &dm, const QString &text);

// The description of the window over `list`, filled by LoadBnpList.
dictionaries::DictionarySpec BnpDictionary(common::Tdm &dm, data::MemTable &list);

} // namespace payment_documents
