/*
 * Takes the marked rows of a working table through an export in four steps: pick the rows, write
 * them into work files, copy those files to a folder, and set the rows' status back. ExportFile
 * carries the state between the steps, since the rows recorded while writing decide which files
 * are copied and which rows are unmarked.
 */
#include "common/documents/markedexport.h"

#include "common/dataaccess.h"
#include "common/documents/recordstatus.h"
#include "common/documents/workfileexport.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/stagingfolder.h"
#include "platform/data/memtable.h"
#include "platform/ui/messageservice.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace documents {

std::vector<int> rowsToExport(const data::MemTable &table, const MarkedExport &how)
{
    if (!table.isActive() || table.rowCount() == 0) {
        ui::messages().message(how.notLoaded);
        return {};
    }
    std::vector<int> marked = markedRows(table, how.statusField);
    if (marked.empty())
        ui::messages().message(how.notMarked);
    return marked;
}

WrittenExport writeExportFiles(common::Tdm &dm, const data::MemTable &table, const MarkedExport &how,
                               const std::vector<int> &marked)
{
    WrittenExport written{.files = how.files(table, marked), .workFiles = {}};
    std::vector<std::unique_ptr<ExchangeWriter>> writers;
    for (const ExportFile &file : written.files) {
        std::vector<dbf::FieldDef> fields;
        for (const ExchangeField &field : file.layout.fields)
            fields.push_back(field.def);
        // Files and writers are added in step, so writers[index] belongs to written.files[index].
        // If a step throws, written is destroyed on the way out, and its work files go with it.
        common::createTable(written.workFiles.emplace_back(dm, file.workFile).path(), fields, file.codeMode);
        writers.push_back(std::make_unique<ExchangeWriter>(dm.ADOConnection2, file.layout));
    }
    for (int row : marked)
        written.files[how.fileOf ? how.fileOf(table, row) : 0].rows.push_back(row);
    // Each file is written whole as one change of it.
    for (std::size_t index = 0; index < written.files.size(); ++index)
        writers[index]->write(written.files[index].workFile, table, written.files[index].rows);
    return written;
}

bool copyExportFiles(common::Tdm &dm, const std::vector<ExportFile> &files, const QString &folder, QStringList &report)
{
    std::vector<const ExportFile *> copied;
    try {
        qz::StagingFolder staging(folder);
        for (const ExportFile &file : files) {
            if (file.rows.empty())
                continue;
            copyWorkFile(dm, file.workFile, staging.filePath(file.name));
            copied.push_back(&file);
        }
        std::size_t placed = 0;
        // Relies on commit reporting paths in the order they were staged. If file 0 of three has
        // no rows, copied starts with file 1, whose line takes the first path.
        staging.commit([&](const QString &path) { report << copied[placed++]->done.arg(path); });
    } catch (const qz::Error &error) {
        report << error.message();
        return false;
    }
    return true;
}

void unmarkExported(data::MemTable &table, const QString &statusField, const std::vector<ExportFile> &files)
{
    int first = std::numeric_limits<int>::max();
    for (const ExportFile &file : files) {
        for (int row : file.rows) {
            setStatus(table, row, statusField, op::Stored);
            first = std::min(first, row);
        }
    }
    // The maximum still standing means no row was exported, and the current row is then left
    // alone.
    if (first != std::numeric_limits<int>::max())
        table.setCurrentRow(first);
}

} // namespace documents
