#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

// xl/styles.xml, as far as dates need it: the cell formats (<cellXfs>) and
// the number formats they use. Writing copies the original document and
// appends the formats added to <cellXfs>.
class StylesPart {
public:
    void read(QXmlStreamReader &in);
    void write(QXmlStreamReader &original, QXmlStreamWriter &out) const;

    // A cell format showing a date that looks like `style` otherwise: `style`
    // itself when it shows a date already, else a copy of it with the number
    // format 14 (the short date of the reader's locale), added once.
    int dateStyle(int style);
    bool changed() const { return !m_added.empty(); }

private:
    bool isDateFormat(int numberFormat) const;

    struct Format {
        int numberFormat = 0;
        QByteArray xml; // the <xf> element as read
    };
    std::vector<Format> m_formats;
    std::map<int, QString> m_numberFormats; // custom ones, by id
    std::vector<QByteArray> m_added;        // <xf> elements appended
    std::map<int, int> m_dateOf;            // style -> its date style
};

} // namespace xlsx
