#pragma once

// Not public API: the workbook layer's own plumbing.

#include "platform/xlsx/contenttypes_p.h"
#include "platform/xlsx/relationships_p.h"
#include "platform/xlsx/stylespart_p.h"
#include "platform/xlsx/workbook.h"
#include "platform/xlsx/workbookpart_p.h"
#include "platform/xlsx/worksheetpart_p.h"
#include "platform/xlsx/ziparchive.h"

#include <functional>
#include <vector>

namespace xlsx {

// A workbook package in memory: the parts the layer edits parsed, every other
// part kept as the bytes it was read as. The one place that walks the
// relationships from the package to the workbook and its sheets.
//
//     Package package = Package::open(path);
//     package.sheets[0].data.rows[1].cells[1] = cell;
//     package.save(outPath);
class Package {
public:
    // Throws qz::Error naming the file, and the part when one is missing or
    // malformed.
    static Package open(const QString &path);
    // One empty sheet "Аркуш1".
    static Package blank();

    // Writes an .xlsx (or .xltx) atomically: the content type of `kind` (a
    // template becomes a workbook and back), no calculation chain, cells without cached values
    // and fullCalcOnLoad set, rows and cells ascending, the parts the layer
    // does not edit byte for byte.
    void save(const QString &path, FileKind kind = FileKind::Workbook) const;

    struct Sheet {
        QString partName;
        WorksheetPart data;
    };

    // A new sheet `name` after the last one: a part of its own with its content type, a
    // relationship from the workbook and an entry with a fresh sheetId. It is empty, or, for
    // `copyOf` >= 0, a copy of that sheet (its part, its parsed data and its own
    // relationships), not selected.
    void appendSheet(const QString &name, int copyOf);
    // Drops the sheet's entry, part, own relationships, content type and relationship.
    void removeSheet(int index);

    WorkbookPart workbook;
    std::vector<Sheet> sheets; // in the order of workbook.sheets
    StylesPart styles;         // a package without one gets the blank workbook's

private:
    static Package load(ZipArchive zip, const QString &path);
    void parse(const QString &partName, const std::function<void(QXmlStreamReader &)> &read) const;
    QString workbookRelationshipsName() const;

    QString m_path;
    ZipArchive m_zip;
    ContentTypes m_types;
    QString m_workbookPart;
    Relationships m_workbookRelationships;
    QString m_stylesPart;
};

} // namespace xlsx
