#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QString>

#include <map>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

// [Content_Types].xml: the type of each part, by extension or by part name.
class ContentTypes {
public:
    void read(QXmlStreamReader &in);
    void write(QXmlStreamWriter &out) const;

    // "" when the part has no type of its own.
    QString overrideFor(const QString &partName) const;
    // Part names as stored in the package, without the leading "/".
    void setOverride(const QString &partName, const QString &type);
    void removeOverride(const QString &partName);
    void setDefault(const QString &extension, const QString &type);

private:
    std::map<QString, QString> m_defaults;
    std::map<QString, QString> m_overrides; // by part name without "/"
};

} // namespace xlsx
