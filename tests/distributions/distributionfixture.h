#pragma once

#include "fixtures/folderbuilder.h"
#include "support/tempfolder.h"

#include "platform/dbf/fielddef.h"

#include <QString>

#include <memory>
#include <vector>

namespace common {
class Tdm;
}
namespace distributions {
class DistributionRegister;
}

namespace distributiontests {

// A stored distribution row in the order of the table layout; the fields not
// given are blank.
struct ArchivedRow {
    int nrgl = 1;
    const char *dagl = "20250301";
    int kpol = 100;
    const char *s0 = "10.00";
    int kvkd = 0;
    int dk = 0;
};
fixtures::Row rowOf(const ArchivedRow &row);

// The archive's layout with its fields in the opposite order.
dbf::FieldList reversedLayout();

// A program folder with the template, the working table and the archive
// (its rows, some marked deleted), the dictionaries the register opens with
// (empty), and the data module over it with both connections open.
class DistributionFolder {
public:
    explicit DistributionFolder(const std::vector<ArchivedRow> &archive = {}, const std::vector<int> &deleted = {},
                                const dbf::FieldList *archiveLayout = nullptr);
    ~DistributionFolder();

    QString file(const QString &name) const { return m_folder.file(name); }
    common::Tdm &dm() { return *m_dm; }
    distributions::DistributionRegister &reg() { return *m_reg; }

    // The NRGL of every live archived row, in record order.
    std::vector<int> archivedNumbers() const;

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
    std::unique_ptr<distributions::DistributionRegister> m_reg;
};

} // namespace distributiontests
