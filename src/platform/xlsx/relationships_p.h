#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QString>

#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

struct Relationship {
    QString id;
    QString type; // the full type URI
    QString target;
    QString targetMode; // "External" or ""
};

// A .rels part: the links from one part (or the package) to others.
class Relationships {
public:
    void read(QXmlStreamReader &in);
    void write(QXmlStreamWriter &out) const;

    // Types are compared by their last segment ("worksheet", "officeDocument").
    const Relationship *findById(const QString &id) const;
    const Relationship *findByType(const QString &typeEnd) const;
    void removeByType(const QString &typeEnd);
    void removeById(const QString &id);
    // Adds a relationship of the usual office type "…/relationships/<typeEnd>"
    // and gives back its new id.
    QString add(const QString &typeEnd, const QString &target);

    // The part name a target of a part in `folder` ("xl") points at.
    static QString resolve(const QString &folder, const QString &target);

private:
    std::vector<Relationship> m_items;
};

} // namespace xlsx
