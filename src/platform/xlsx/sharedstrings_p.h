#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QHash>
#include <QString>
#include <QStringList>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

// Characters XML cannot hold, and a carriage return, are written as the
// spreadsheet writes them, "_x0001_"; a "_xHHHH_" the text holds itself gets its "_" as "_x005F_".
QString escapeText(const QString &text);
QString unescapeText(const QString &text);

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
