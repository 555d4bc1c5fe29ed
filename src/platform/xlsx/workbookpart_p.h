#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QString>
#include <QXmlStreamAttributes>

#include <optional>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

struct SheetEntry {
    QString name;
    QString relationshipId;
    QXmlStreamAttributes attributes; // as read: sheetId, state, …
};

struct DefinedName {
    QString name;
    std::optional<int> localSheetId; // the sheet's position, from 0
    QString text;                    // the formula, without "="
    QXmlStreamAttributes attributes; // the others: hidden, comment, …
};

// xl/workbook.xml: the sheets and the defined names. Writing copies the
// original document but for <sheets>, <definedNames> and <calcPr>, which is
// written with fullCalcOnLoad="1" so that the formulas are recalculated on
// opening (the layer keeps no cached values).
class WorkbookPart {
public:
    void read(QXmlStreamReader &in);
    void write(QXmlStreamReader &original, QXmlStreamWriter &out) const;

    std::vector<SheetEntry> sheets;
    std::vector<DefinedName> names;
    bool date1904 = false; // dates count from 1904-01-01

private:
    QXmlStreamAttributes m_calcAttributes;
};

} // namespace xlsx
