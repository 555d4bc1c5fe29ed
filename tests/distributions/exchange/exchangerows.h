#pragma once

#include "support/tempfolder.h"

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace distributiontests {

// A row of dm.dxMemR_DR: values by field name; fields not named are null.
using DrRow = std::map<QString, QVariant>;

// The payer and recipient accounts the rows carry.
inline constexpr char kPayerIban[] = "UA628201720324110001000012345";
inline constexpr char kRecipientIban[] = "UA213223130000026007233566001";

// A row of an allocation from an IBAN account to an older recipient account,
// and a transfer row from an older account; every field the files take
// filled but KFK and KEKVD.
DrRow allocationRow();
DrRow transferRow();
// The row with some values replaced.
DrRow with(DrRow row, const DrRow &changes);

// Appends the rows to the table, "№ з/п" (RecId) numbering them on from the
// rows there.
void appendRows(data::MemTable &table, const std::vector<DrRow> &rows);

// An empty program folder with its NDI, the data module on it with the
// program-folder connection and dm.dxMemR_DR open.
class ExchangeFolder {
public:
    ExchangeFolder();
    ~ExchangeFolder();
    common::Tdm &dm() { return *m_dm; }
    QString file(const QString &name) const { return m_folder.file(name); }
    QString path() const { return m_folder.path(); }

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

} // namespace distributiontests
