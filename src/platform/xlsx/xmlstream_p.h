#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <functional>
#include <map>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

// The parts are read with namespace processing off: names are compared as
// written ("r:id", "sheetData"), as every producer of these files spells
// them, and a copied element keeps its prefixes and declarations unchanged.

// Writes the current token of `in` to `out`; the document start keeps
// standalone="yes".
void copyToken(QXmlStreamReader &in, QXmlStreamWriter &out);
// Copies the element `in` stands on, through its end.
void copyElement(QXmlStreamReader &in, QXmlStreamWriter &out);
// The same, the attributes of each element written as `change` gives them back.
using AttributeChange =
    std::function<QXmlStreamAttributes(QStringView element, const QXmlStreamAttributes &attributes)>;
void copyElement(QXmlStreamReader &in, QXmlStreamWriter &out, const AttributeChange &change);

// Writes one of the root's children anew. `original` is the reader standing
// on the element it replaces, to be left on that element's end, or nullptr
// when the document has none.
using ChildWriter = std::function<void(QXmlStreamReader *original, QXmlStreamWriter &out)>;

// Copies the document of `in` to `out`, but for the root's children named in
// `replaced`: the first of each is written by its function, later ones are
// dropped, and a missing one is inserted where `order` (the schema's order of
// the root's children) puts it.
void rewriteRootChildren(QXmlStreamReader &in, QXmlStreamWriter &out, const QStringList &order,
                         const std::map<QString, ChildWriter> &replaced);

} // namespace xlsx
