#include "support/samplepages.h"

#include "platform/report/textmeasure.h"

namespace testsupport {

namespace {

using report::FontSpec;
using report::HAlign;

const FontSpec kTitle{QStringLiteral("Liberation Serif"), 12, true, false};
const FontSpec kText{QStringLiteral("Liberation Serif"), 10, false, false};
const FontSpec kCaption{QStringLiteral("Liberation Sans"), 8, false, true};
const FontSpec kAmount{QStringLiteral("Liberation Sans Narrow"), 9, false, false};
const FontSpec kTotal{QStringLiteral("Liberation Sans Narrow"), 9, true, false};

// Places texts on one page from its left margin down, each line as tall as
// its font's line.
class PageWriter {
public:
    PageWriter(report::Page &page, const report::TextMeasure &measure)
        : m_page(page),
          m_measure(measure)
    {
    }

    // One line in [left, left + width] at `top`; its height.
    double line(double left, double top, double width, const QString &text, const FontSpec &font,
                HAlign align = HAlign::Left, const QString &element = QString())
    {
        const double height = m_measure.lineHeight(font);
        m_page.texts.push_back({QRectF(left, top, width, height), text, font, align, m_band, element});
        return height;
    }

    // The text broken into lines of the width; the height of them all.
    double wrapped(double left, double top, double width, const QString &text, const FontSpec &font,
                   const QString &element)
    {
        double height = 0;
        for (const QString &part : m_measure.wrap(text, font, width))
            height += line(left, top + height, width, part, font, HAlign::Left, element);
        return height;
    }

    void rule(double left, double right, double y) { m_page.rules.push_back({QLineF(left, y, right, y), 0.2}); }

    void frame(double left, double top, double width, double height)
    {
        m_page.frames.push_back({QRectF(left, top, width, height), 0.3});
    }

    void band(const QString &name) { m_band = name; }

private:
    report::Page &m_page;
    const report::TextMeasure &m_measure;
    QString m_band;
};

struct Row {
    const char *code;
    const char *name; // empty: the long name
    const char *amount;
};

// The columns of the table: number, code, name, amount.
struct Columns {
    double left;
    double number = 10;
    double code = 20;
    double name;
    double amount = 35;
};

double header(PageWriter &writer, const Columns &c, double top)
{
    writer.band(QStringLiteral("ColumnHeader"));
    const double height = 8;
    const struct {
        double width;
        const char *caption;
    } cells[] = {{c.number, "№ з/п"}, {c.code, "КЕКВ"}, {c.name, "Найменування"}, {c.amount, "Сума, грн"}};
    double left = c.left;
    for (const auto &cell : cells) {
        writer.frame(left, top, cell.width, height);
        writer.line(left, top + 2, cell.width, QString::fromUtf8(cell.caption), kCaption, HAlign::Center);
        left += cell.width;
    }
    return height;
}

double rows(PageWriter &writer, const Columns &c, double top, int first, const std::vector<Row> &rows)
{
    writer.band(QStringLiteral("Detail"));
    const double right = c.left + c.number + c.code + c.name + c.amount;
    double y = top;
    int number = first;
    for (const Row &row : rows) {
        const double nameLeft = c.left + c.number + c.code + 1;
        const double nameWidth = c.name - 2;
        const QString name = *row.name ? QString::fromUtf8(row.name) : sampleLongName();
        double height = writer.wrapped(nameLeft, y + 0.5, nameWidth, name, kText, QStringLiteral("Name"));
        writer.line(c.left, y + 0.5, c.number - 1, QString::number(number++), kAmount, HAlign::Right);
        writer.line(c.left + c.number + 1, y + 0.5, c.code - 2, QString::fromUtf8(row.code), kAmount, HAlign::Center);
        writer.line(right - c.amount + 1, y + 0.5, c.amount - 2, QString::fromUtf8(row.amount), kAmount, HAlign::Right);
        y += height + 1;
        writer.rule(c.left, right, y);
    }
    return y - top;
}

void footer(PageWriter &writer, const report::Page &page, double margin, int number)
{
    writer.band(QStringLiteral("PageFooter"));
    const FontSpec font{QStringLiteral("Liberation Sans"), 8, false, false};
    writer.line(margin, page.size.height() - 10, page.size.width() - 2 * margin, QStringLiteral("Стор. %1").arg(number),
                font, HAlign::Right, QStringLiteral("PageNumber"));
}

} // namespace

QString sampleLongName()
{
    return QStringLiteral("Оплата послуг (крім комунальних) за договором про технічне обслуговування "
                          "ліфтів і систем диспетчеризації житлового фонду комунальної власності "
                          "територіальної громади");
}

report::LaidOutDocument samplePages()
{
    const report::TextMeasure measure;
    report::LaidOutDocument document;
    document.title = QStringLiteral("Залишки зобов'язань за КЕКВ");
    document.initialZoom = 80;

    {
        report::Page &page = document.pages.emplace_back();
        page.size = QSizeF(210, 297);
        PageWriter writer(page, measure);
        const Columns c{10, 10, 20, 125, 35};
        writer.band(QStringLiteral("Title"));
        double y = 15;
        y += writer.line(10, y, 190, document.title, kTitle, HAlign::Center, QStringLiteral("Heading"));
        y += writer.line(10, y, 190, QStringLiteral("станом на 01.07.2024 р."), kText, HAlign::Center) + 4;
        y += header(writer, c, y);
        y += rows(writer, c, y, 1,
                  {{"2210", "Предмети, матеріали, обладнання та інвентар", "1 234 567.89"},
                   {"2240", "", "98 765.40"},
                   {"2271", "Оплата теплопостачання", "0.05"},
                   {"2272", "Оплата водопостачання та водовідведення", "12 000.00"}});
        footer(writer, page, 10, 1);
    }
    {
        report::Page &page = document.pages.emplace_back();
        page.size = QSizeF(297, 210);
        PageWriter writer(page, measure);
        const Columns c{15, 10, 20, 200, 35};
        double y = 12;
        y += header(writer, c, y);
        y += rows(writer, c, y, 5,
                  {{"2273", "Оплата електроенергії", "45 678.90"},
                   {"2274", "Оплата природного газу", "3 210.00"},
                   {"2282", "Окремі заходи по реалізації державних (регіональних) програм", "150.75"}});
        writer.band(QStringLiteral("Summary"));
        writer.line(15, y + 1, 225, QStringLiteral("Разом"), kTotal, HAlign::Right);
        writer.line(15 + 230 + 1, y + 1, 33, QStringLiteral("1 394 372.99"), kTotal, HAlign::Right,
                    QStringLiteral("Total"));
        footer(writer, page, 15, 2);
    }
    return document;
}

} // namespace testsupport
