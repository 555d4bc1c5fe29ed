#pragma once

#include "fixtures/folderbuilder.h"
#include "support/tempfolder.h"

#include <memory>
#include <vector>

namespace common {
class Tdm;
}

namespace purposetests {

// One row of Bnp.dbf: NOMG, NOM, NAP, NAP1, NAP2.
using fixtures::Row;

// A program folder whose NDI holds Bnp.dbf with `rows` (code page 866), or
// no Bnp.dbf at all, and the data module over it with the NDI connection open.
class PurposeFolder {
public:
    explicit PurposeFolder(const std::vector<Row> &rows, bool withTable = true);
    ~PurposeFolder();

    common::Tdm &dm() { return *m_dm; }
    QString ndiDir() const;
    // NOMG, NOM, NAP, NAP1 and NAP2 of every live row as the table gives them,
    // by NOM.
    std::vector<Row> stored();

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

} // namespace purposetests
