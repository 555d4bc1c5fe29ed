#pragma once

#include "support/dbfreadback.h"
#include "support/tempfolder.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}
namespace payment_documents {
class DocumentRegister;
}

namespace registertests {

// Field values by name, for a row of a table or of a working table.
using Values = std::vector<std::pair<QString, QVariant>>;

using testsupport::RawRecord;
using testsupport::ReadBack;
using testsupport::readBack;

// The bytes a text takes in a C field of `width` of a table in code page 866.
QByteArray cp866Field(const QString &text, int width);

// A program folder with the three document tables, empty, and the data
// module over it with the program-folder connection open; the register over
// that data module chooses fund 1 of kAccount and the current year.
class RegisterFolder {
public:
    static const QString kAccount;

    RegisterFolder();
    ~RegisterFolder();

    QString file(const QString &name) const { return m_folder.file(name); }
    common::Tdm &dm() { return *m_dm; }
    payment_documents::DocumentRegister &reg() { return *m_reg; }

    // Stores a row through SQL; the fields not given are blank.
    void insert(const char *table, const Values &values);
    // Sets the deletion mark on the rows whose field holds the value.
    void markDeleted(const char *table, const QString &field, const QVariant &value);
    // A new row of the working table with the values and OP 2, current.
    static void appendWorking(data::MemTable &table, const Values &values);

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
    std::unique_ptr<payment_documents::DocumentRegister> m_reg;
};

} // namespace registertests
