#pragma once

#include "common/tdm.h"
#include "platform/dbf/fielddef.h"
#include "support/tempfolder.h"

#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace exchangetest {

// A working row: values by field name (upper case); fields not named are null.
using Row = std::map<QString, QVariant>;

// A program folder with its NDI, a data module on it and the program-folder
// connection open.
class ExchangeFolder {
public:
    ExchangeFolder();
    ~ExchangeFolder();
    common::Tdm &dm() { return *m_dm; }
    QString programDir() const { return m_folder.path(); }

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

// Gives the working table the fields a load from a document table of that
// layout gives it (N without decimals Integer, with decimals Money, D Date,
// C Text) and the rows.
void fillWorkingTable(data::MemTable &table, const dbf::FieldList &layout, const std::vector<Row> &rows);

// One document of each kind with every field the exchange file takes filled,
// and some it leaves empty set too.
Row instructionRow();
Row financialRow();
Row legalRow();

// A row with some values replaced.
Row with(Row row, const Row &changes);

} // namespace exchangetest
