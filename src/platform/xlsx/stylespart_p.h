#pragma once

// Not public API: the workbook layer's own plumbing.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace xlsx {

struct CellStyle;

// xl/styles.xml, as far as dates and the looks the layer authors need it: the
// cell formats (<cellXfs>), the number formats, fonts and borders they use.
// Writing copies the original document, appends what was added to each list
// and updates its count.
class StylesPart {
public:
    void read(QXmlStreamReader &in);
    void write(QXmlStreamReader &original, QXmlStreamWriter &out) const;

    // A cell format showing a date that looks like `style` otherwise: `style`
    // itself when it shows a date already, else a copy of it with the number
    // format 14 (the short date of the reader's locale), added once.
    int dateStyle(int style);
    // The cell format of the look: the default font made bold, italic or of
    // another size, a thin border on all sides, the alignment, a built-in
    // number format where one has that code or else a custom one. The same
    // look gives the same format, added once.
    int addStyle(const CellStyle &style);
    bool changed() const { return m_formats.size() > m_readFormats; }
    int count() const { return int(m_formats.size()); }

private:
    bool isDateFormat(int numberFormat) const;
    int numberFormatId(const QString &code);
    int fontId(const CellStyle &style);
    int thinBorderId();

    struct Format {
        int numberFormat = 0;
        QByteArray xml; // the <xf> element as read or added
    };
    std::vector<Format> m_formats;          // read, then added
    size_t m_readFormats = 0;               // how many were read
    std::map<int, QString> m_numberFormats; // custom ones, by id, read and added
    std::vector<int> m_addedNumberFormats;  // ids
    QByteArray m_defaultFont;               // the first <font>, as read
    int m_readFonts = 0;
    std::vector<QByteArray> m_addedFonts;
    std::map<QString, int> m_fontOf; // the font's look -> its id
    int m_readBorders = 0;
    std::optional<int> m_thinBorder; // added
    std::map<int, int> m_dateOf;     // style -> its date style, itself for one
    std::map<QString, int> m_lookOf; // addStyle's look -> its style
};

} // namespace xlsx
