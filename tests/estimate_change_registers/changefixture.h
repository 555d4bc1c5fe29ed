#pragma once

#include "fixtures/folderbuilder.h"
#include "support/recordinggauge.h"
#include "support/tempfolder.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace common {
class Tdm;
}
namespace data {
class MemTable;
}

namespace changetests {

// A change row of the year table: the values named, the others blank.
fixtures::Row changeRow(const std::map<QString, QString> &values);
// A notice line, annual or monthly: the values named, the others blank.
fixtures::Row annualNotice(const std::map<QString, QString> &values);
fixtures::Row monthlyNotice(const std::map<QString, QString> &values);
// A line of the other receipts of change rows: the values named, the others blank.
fixtures::Row otherReceipt(const std::map<QString, QString> &values);

// A program folder of the working year 2026 with the change registers'
// templates ("Zmin.Dbf", "Zdvdr.Dbf", "Zdvdm.Dbf", "Zzminf.Dbf", "ZDvd.Dbf",
// "ZmChR.Dbf", "ZmChM.Dbf")
// and NDI's economic codes, the data module over it (both connections open),
// consolidated mode, and the year tables the test adds.
class ChangeFolder {
public:
    ChangeFolder();
    ~ChangeFolder();

    QString path() const { return m_folder.path(); }
    QString file(const QString &name) const { return m_folder.file(name); }
    fixtures::FolderBuilder &builder() { return m_builder; }
    // The job folder's work table `name` relative to the folder, for the
    // builder: where a test puts the table a step's forming would make.
    QString workTable(const QString &name);
    common::Tdm &dm() { return *m_dm; }
    // Another data module over the folder with this one's settings, both
    // connections open: what a second program on the folder works with.
    std::unique_ptr<common::Tdm> openModule() const;
    testsupport::RecordingGauge gauge;

    // Year tables of the kind's layouts, in code page 866.
    void addChanges(const QString &name, const std::vector<fixtures::Row> &rows);
    void addAnnualNotices(const QString &name, const std::vector<fixtures::Row> &rows);
    void addMonthlyNotices(const QString &name, const std::vector<fixtures::Row> &rows);
    void addOtherReceipts(const QString &name, const std::vector<fixtures::Row> &rows);

    // The names of the program folder's files, sorted.
    QStringList files() const;

private:
    testsupport::TempFolder m_folder;
    fixtures::FolderBuilder m_builder;
    std::unique_ptr<common::Tdm> m_dm;
};

// The values of a field over the rows of a memory table, as texts.
QStringList fieldValues(const data::MemTable &table, const QString &field);

} // namespace changetests
