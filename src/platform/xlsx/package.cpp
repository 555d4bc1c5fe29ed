/*
 * Loads a workbook from a zip of XML parts, adds and removes its sheets and saves it. Loading
 * follows the links from part to part: the package's relationships name the workbook, and the
 * workbook's own name the shared strings, styles and sheets. The parsed sheets and the workbook's
 * sheet entries are two lists matched by index, so both change together. Saving writes parsed data
 * over the original XML of a part, which is why the zip keeps the parts as they were read, and
 * works on copies so that the package itself stays unchanged.
 */
#include "platform/xlsx/package_p.h"

#include "platform/core/error.h"
#include "platform/xlsx/sharedstrings_p.h"
#include "platform/xlsx/xmlstream_p.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace xlsx {

namespace {

const QString contentTypesName = QStringLiteral("[Content_Types].xml");
const QString workbookType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
const QString templateType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml");
const QString stylesType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
const QString worksheetType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
const QString sharedStringsType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");

// "xl/workbook.xml" gives "xl"; a part at the top level gives an empty string.
QString folderOf(const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(u'/');
    return slash < 0 ? QString() : partName.left(slash);
}

// A part's relationships lie in a "_rels" folder beside it: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels".
QString relationshipsNameOf(const QString &partName)
{
    const QString folder = folderOf(partName);
    const QString file = partName.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

QXmlStreamReader &setUp(QXmlStreamReader &in)
{
    // With namespaces off, names are reported as written, prefix included, so "r:id" can be looked
    // up and copied back under that name. It has to be set before reading starts.
    in.setNamespaceProcessing(false);
    return in;
}

// The sheet's XML with no tab selected: two selected tabs open grouped, and typing into one
// sheet would change the other as well.
QByteArray withoutSelectedTab(const QByteArray &xml)
{
    const auto writeViews = [](QXmlStreamReader *in, QXmlStreamWriter &out) {
        // A null reader writes nothing, so no sheetViews element is made up.
        if (!in)
            return;
        copyElement(*in, out, [](QStringView element, QXmlStreamAttributes attributes) {
            // Other elements inside sheetViews keep all their attributes.
            if (element == u"sheetView")
                attributes.removeIf([](const QXmlStreamAttribute &a) { return a.qualifiedName() == u"tabSelected"; });
            return attributes;
        });
    };
    QXmlStreamReader in(xml);
    QByteArray copy;
    QXmlStreamWriter out(&copy);
    rewriteRootChildren(setUp(in), out,
                        {QStringLiteral("sheetPr"), QStringLiteral("dimension"), QStringLiteral("sheetViews")},
                        {{QStringLiteral("sheetViews"), writeViews}});
    // On XML that does not parse, the copy would break off in the middle, so the sheet's text is
    // returned as it came.
    return in.hasError() ? xml : copy;
}

// The parts of an empty workbook with one sheet and the default cell format.
ZipArchive blankArchive()
{
    // Two of these parts are also used alone: styles.xml for a workbook that has none and
    // sheet1.xml for a new sheet. They are looked up by these names, so a rename here must be made
    // there too.
    ZipArchive zip;
    zip.setEntry(contentTypesName,
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)");
    zip.setEntry(QStringLiteral("_rels/.rels"),
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    // The sheet's r:id must match the Id of the worksheet relationship in the next part, or
    // loading throws.
    zip.setEntry(QStringLiteral("xl/workbook.xml"),
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Аркуш1" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="0"/></workbook>)");
    zip.setEntry(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    zip.setEntry(QStringLiteral("xl/worksheets/sheet1.xml"),
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A1"/><sheetData/></worksheet>)");
    zip.setEntry(QStringLiteral("xl/styles.xml"),
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)");
    return zip;
}

} // namespace

Package Package::open(const QString &path)
{
    return load(ZipArchive::read(path), path);
}

Package Package::blank()
{
    // A blank workbook is parsed just as a file is, so its members are filled the same way. It has
    // no path yet.
    return load(blankArchive(), QString());
}

Package Package::load(ZipArchive zip, const QString &path)
{
    // The path and the zip are set before the first parse, which reads the part from the one and
    // names the other in its errors.
    Package package;
    package.m_path = path;
    package.m_zip = std::move(zip);
    package.parse(contentTypesName, [&](QXmlStreamReader &in) { package.m_types.read(in); });

    Relationships packageRelationships;
    package.parse(QStringLiteral("_rels/.rels"), [&](QXmlStreamReader &in) { packageRelationships.read(in); });
    const Relationship *office = packageRelationships.findByType(QStringLiteral("officeDocument"));
    // Without this link there is no way to find the workbook, whose part may have any name.
    if (!office)
        throw qz::Error(
            QStringLiteral("Файл %1: частина _rels/.rels не вказує на книгу").arg(QDir::toNativeSeparators(path)));
    package.m_workbookPart = Relationships::resolve(QString(), office->target);
    package.parse(package.workbookRelationshipsName(),
                  [&](QXmlStreamReader &in) { package.m_workbookRelationships.read(in); });
    package.parse(package.m_workbookPart, [&](QXmlStreamReader &in) { package.workbook.read(in); });

    // Targets in the workbook's relationships are resolved against its own folder: with "xl",
    // "worksheets/sheet1.xml" means "xl/worksheets/sheet1.xml".
    const QString folder = folderOf(package.m_workbookPart);
    // Read before the sheets, which need the list to turn their cells' string indexes into text.
    // It stays empty when the workbook has no such part.
    QStringList strings;
    if (const Relationship *shared = package.m_workbookRelationships.findByType(QStringLiteral("sharedStrings"))) {
        SharedStrings items;
        package.parse(Relationships::resolve(folder, shared->target), [&](QXmlStreamReader &in) { items.read(in); });
        strings = items.items();
    }
    // A workbook without styles gets the blank one's. The relationship, the content type and the
    // zip entry are added together, so the part can be parsed below and is complete in a saved
    // file.
    if (const Relationship *styles = package.m_workbookRelationships.findByType(QStringLiteral("styles"))) {
        package.m_stylesPart = Relationships::resolve(folder, styles->target);
    } else {
        package.m_stylesPart = Relationships::resolve(folder, QStringLiteral("styles.xml"));
        package.m_workbookRelationships.add(QStringLiteral("styles"), QStringLiteral("styles.xml"));
        package.m_types.setOverride(package.m_stylesPart, stylesType);
        package.m_zip.setEntry(package.m_stylesPart, blankArchive().entry(QStringLiteral("xl/styles.xml")));
    }
    package.parse(package.m_stylesPart, [&](QXmlStreamReader &in) { package.styles.read(in); });

    // Follows the workbook's order, which makes sheets[i] belong to workbook.sheets[i];
    // appendSheet and removeSheet rely on that.
    for (const SheetEntry &entry : package.workbook.sheets) {
        const Relationship *link = package.m_workbookRelationships.findById(entry.relationshipId);
        // Other kinds of sheet, such as chart sheets, have a relationship of another type and are
        // refused here.
        if (!link || !link->type.endsWith(QStringLiteral("/worksheet")))
            throw qz::Error(QStringLiteral("Файл %1: аркуш «%2» не є таблицею або його частини немає")
                                .arg(QDir::toNativeSeparators(path), entry.name));
        Sheet sheet;
        sheet.partName = Relationships::resolve(folder, link->target);
        package.parse(sheet.partName, [&](QXmlStreamReader &in) { sheet.data.read(in, strings); });
        package.sheets.push_back(std::move(sheet));
    }
    return package;
}

void Package::parse(const QString &partName, const std::function<void(QXmlStreamReader &)> &read) const
{
    const QByteArray bytes = m_zip.entry(partName);
    QXmlStreamReader in(bytes);
    read(setUp(in));
    // `read` may stop before the end of the part. Reading on to the end finds damage in the rest
    // as well.
    while (!in.atEnd() && !in.hasError())
        in.readNext();
    // Covers broken XML and errors raised by the reading code alike, such as the one
    // ContentTypes::read raises for a wrong root element.
    if (in.hasError())
        throw qz::Error(
            QStringLiteral("Файл %1: частина %2 пошкоджена: %3 (рядок %4)")
                .arg(QDir::toNativeSeparators(m_path), partName, in.errorString(), QString::number(in.lineNumber())));
}

void Package::appendSheet(const QString &name, int copyOf)
{
    const QString folder = folderOf(m_workbookPart);
    QString target;
    QString partName;
    // The empty name makes the loop run at least once. A number is free when neither the zip nor
    // the content types know the part, so with sheet1 and sheet3 present the new one is sheet2.
    for (int number = 1; partName.isEmpty() || m_zip.contains(partName) || !m_types.overrideFor(partName).isEmpty();
         ++number) {
        target = QStringLiteral("worksheets/sheet%1.xml").arg(number);
        partName = Relationships::resolve(folder, target);
    }
    Sheet sheet;
    sheet.partName = partName;
    // A negative `copyOf` asks for an empty sheet, otherwise it is the index of the sheet to copy.
    if (copyOf >= 0) {
        const Sheet &original = sheets.at(copyOf);
        // Both the XML and the parsed cells are copied, because save writes a sheet from the two
        // together.
        m_zip.setEntry(partName, withoutSelectedTab(m_zip.entry(original.partName)));
        const QString ownRelationships = relationshipsNameOf(original.partName);
        // The copied XML keeps its relationship ids, which need a relationships part beside the
        // new sheet to mean anything.
        if (m_zip.contains(ownRelationships))
            m_zip.setEntry(relationshipsNameOf(partName), m_zip.entry(ownRelationships));
        sheet.data = original.data;
    } else {
        m_zip.setEntry(partName, blankArchive().entry(QStringLiteral("xl/worksheets/sheet1.xml")));
        // The blank sheet has no cells, so no shared strings are needed to read it.
        parse(partName, [&](QXmlStreamReader &in) { sheet.data.read(in, {}); });
    }
    m_types.setOverride(partName, worksheetType);

    // One above the highest id in use, so ids 1, 4 and 2 give 5. A missing or unreadable id counts
    // as 0.
    int sheetId = 0;
    for (const SheetEntry &entry : workbook.sheets)
        sheetId = std::max(sheetId, entry.attributes.value(QLatin1StringView("sheetId")).toInt());
    SheetEntry entry;
    entry.name = name;
    // The id made here goes both into the entry and into its r:id attribute; they must agree for
    // the sheet to be found again.
    entry.relationshipId = m_workbookRelationships.add(QStringLiteral("worksheet"), target);
    entry.attributes.append(QStringLiteral("name"), name);
    entry.attributes.append(QStringLiteral("sheetId"), QString::number(sheetId + 1));
    entry.attributes.append(QStringLiteral("r:id"), entry.relationshipId);
    workbook.sheets.push_back(entry);
    sheets.push_back(std::move(sheet));
}

void Package::removeSheet(int index)
{
    // A copy of the name, as it is needed after the zip entry is gone.
    const QString partName = sheets.at(index).partName;
    m_zip.removeEntry(partName);
    m_zip.removeEntry(relationshipsNameOf(partName));
    m_types.removeOverride(partName);
    // Done before the entry is erased, since the entry holds the id.
    m_workbookRelationships.removeById(workbook.sheets.at(index).relationshipId);
    workbook.sheets.erase(workbook.sheets.begin() + index);
    sheets.erase(sheets.begin() + index);
}

QString Package::workbookRelationshipsName() const
{
    return relationshipsNameOf(m_workbookPart);
}

void Package::save(const QString &path, FileKind kind) const
{
    const auto failedPart = [&](const QString &partName) {
        return qz::Error(
            QStringLiteral("Не вдалося записати файл %1: частина %2").arg(QDir::toNativeSeparators(path), partName));
    };
    // Writes a part anew; `original`, when given, reads the part it copies.
    const auto put = [&](ZipArchive &zip, const QString &partName, QXmlStreamReader *original, auto write) {
        QByteArray bytes;
        QXmlStreamWriter out(&bytes);
        write(out);
        // `write` is what drives the original's reader, so its error can be known only afterwards.
        // Unchecked, a part copied halfway would go into the file.
        if (out.hasError() || (original && original->hasError()))
            throw failedPart(partName);
        zip.setEntry(partName, bytes);
    };
    // Changes below go into these copies, while the originals are still read from m_zip. The
    // package can therefore be saved again, also as the other kind.
    ZipArchive zip = m_zip;
    ContentTypes types = m_types;
    Relationships relationships = m_workbookRelationships;
    const QString folder = folderOf(m_workbookPart);

    // The content type of the workbook part is what tells a template from an ordinary workbook.
    types.setOverride(m_workbookPart, kind == FileKind::Template ? templateType : workbookType);
    // The calculation chain lists the cells with formulas and would not match once cells have
    // changed. It is optional, and spreadsheet programs build it anew. The part, its type and its
    // relationship go together, so nothing points to a missing part.
    if (const Relationship *chain = relationships.findByType(QStringLiteral("calcChain"))) {
        const QString chainPart = Relationships::resolve(folder, chain->target);
        zip.removeEntry(chainPart);
        types.removeOverride(chainPart);
        relationships.removeByType(QStringLiteral("calcChain"));
    }

    // A sheet's XML, the largest part by far, goes to a file of its own
    // rather than into memory beside the cells it is written from.
    std::vector<std::unique_ptr<QTemporaryFile>> sheetFiles;
    // Filled by the sheets as they are written, so the strings part can be written only after the
    // last of them.
    SharedStrings strings;
    for (const Sheet &sheet : sheets) {
        const QByteArray original = m_zip.entry(sheet.partName);
        QXmlStreamReader in(original);
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            throw qz::fileError(QStringLiteral("Не вдалося створити тимчасовий файл"), file->fileTemplate(), *file);
        QXmlStreamWriter out(file.get());
        sheet.data.write(setUp(in), out, strings);
        // The zip gets the file by name, so what is still buffered has to reach the disk first.
        if (out.hasError() || in.hasError() || !file->flush())
            throw failedPart(sheet.partName);
        zip.setEntryFile(sheet.partName, file->fileName());
        // A QTemporaryFile deletes its file when destroyed. Holding them all here keeps the files
        // in place until zip.write has run.
        sheetFiles.push_back(std::move(file));
    }
    {
        const QByteArray original = m_zip.entry(m_workbookPart);
        QXmlStreamReader in(original);
        put(zip, m_workbookPart, &in, [&](QXmlStreamWriter &out) { workbook.write(setUp(in), out); });
    }

    // Unchanged styles stay in the copied zip exactly as they were read.
    if (styles.changed()) {
        const QByteArray original = m_zip.entry(m_stylesPart);
        QXmlStreamReader in(original);
        put(zip, m_stylesPart, &in, [&](QXmlStreamWriter &out) { styles.write(setUp(in), out); });
    }

    QString stringsPart;
    // An existing strings part is replaced under its own name; otherwise one is added with its
    // relationship.
    if (const Relationship *shared = relationships.findByType(QStringLiteral("sharedStrings"))) {
        stringsPart = Relationships::resolve(folder, shared->target);
    } else {
        stringsPart = Relationships::resolve(folder, QStringLiteral("sharedStrings.xml"));
        relationships.add(QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml"));
    }
    types.setOverride(stringsPart, sharedStringsType);
    put(zip, stringsPart, nullptr, [&](QXmlStreamWriter &out) { strings.write(out); });

    // Relationships and content types come last, because the steps above still change them.
    put(zip, workbookRelationshipsName(), nullptr, [&](QXmlStreamWriter &out) { relationships.write(out); });
    put(zip, contentTypesName, nullptr, [&](QXmlStreamWriter &out) { types.write(out); });
    zip.write(path);
}

} // namespace xlsx
