#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QHash>
#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

// xl/sharedStrings.xml. A rich text item is read as its plain text; the layer
// writes every item plain.
class SharedStrings {
public:
    void read(QXmlStreamReader &in);
    void write(QXmlStreamWriter &out) const;

    const QStringList &items() const { return m_items; }
    // The index of `text`, added when new.
    int indexOf(const QString &text);
    int referenceCount() const { return m_references; }

private:
    QStringList m_items;
    QHash<QString, int> m_index;
    int m_references = 0;
};

} // namespace xlsx
