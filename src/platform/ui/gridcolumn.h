#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace data {
class MemTable;
}

namespace ui {

// Every member of these structs has an initializer, so that a declaration
// with designated initializers may leave any of them out without a warning.

// A band of a grid's header: a caption over the consecutive columns that name
// it, or over the bands that name it as their parent.
struct GridBand {
    QString name{}; // what columns and child bands refer to
    QString caption{};
    QString parent{}; // the band above this one; empty for the top row
};

// What the footer cell under a column shows, over the rows the table's filter
// lets through and `counts` takes.
struct GridSummary {
    enum class Kind {
        None,
        Sum,   // of a Money field exact, of an Integer field whole, of a Float field a double
        Count, // values that are not null; rows, for a column without a field
    };
    Kind kind = Kind::None;
    QString format{}; // a number format as GridColumn::format; empty: the column's display
    // Text of the value; when set, format and the column's display are not used.
    std::function<QString(const QVariant &value)> display{};
    // Whether a row counts in the summary (a deleted document does not); when
    // not set, every row the filter lets through counts.
    std::function<bool(const data::MemTable &table, int row)> counts{};
};

// How a cell of a column is edited. A cell of a whole-number field takes
// digits only, unless its editor gives a mask or a pattern of its own.
struct GridEditor {
    enum class Kind {
        Text,     // a line edit; a date is typed as dd.MM.yyyy
        Ellipsis, // a line edit with a "…" button that calls pick
        DropDown, // a combo box of items
        Masked,   // a line edit held to inputMask, pattern and maxLength
    };
    Kind kind = Kind::Text;
    // Ellipsis: called with the editor's text when "…" is pressed, e.g. to
    // open a pick list. A value it returns is written into the cell; nothing
    // leaves the cell as it was.
    std::function<std::optional<QVariant>(const QString &text)> pick{};
    // DropDown: the texts offered and the value stored for each (the texts
    // themselves when values is empty).
    QStringList items{};
    QVariantList values{};
    // Masked and Ellipsis: a QLineEdit input mask ("99.99.9999"), a regular
    // expression the whole text must match ("[0-9]*") and the longest text
    // (0: no limit).
    QString inputMask{};
    QString pattern{};
    int maxLength = 0;
};

// A column of a DataGrid, declared by its window:
//
//     ui::GridColumn sum{.field = u"S"_s, .caption = u"Сума"_s, .width = 90,
//                        .format = u",0.00;-,0.00"_s, .band = u"pay"_s};
//     sum.summary = {ui::GridSummary::Kind::Sum, u",0.00"_s};
//     ui::GridColumn number{.kind = ui::GridColumn::Kind::RunningNumber, .caption = u"№"_s, .width = 30};
//
// Number formats: "0" a whole number, ".00" after it that many decimals, ","
// in front thousands separated by a blank ("1 234 567.89"); text before and
// after is kept; a second section after ";" shows negative values without
// their sign (",0.00;-,0.00", "0;(0)"). A format applies to Money, Integer
// and Float fields.
struct GridColumn {
    enum class Kind {
        Field,         // a field of the table
        RunningNumber, // 1, 2, 3… in the order the rows are shown
        Image,         // one of images, chosen per row by image
    };
    Kind kind = Kind::Field;
    QString field{}; // of the table, any letter case
    QString name{};  // how the window addresses the column; the field when empty
    QString caption{};
    int width = 80; // pixels
    // Empty: numbers to the right, everything else to the left.
    Qt::Alignment alignment = {};
    bool readOnly = false;
    bool visible = true;
    QString format{}; // a number format, see above; empty: display or the default
    // Text of a value that is not null (a null shows nothing). Default: an
    // amount with two decimals, a date as dd.MM.yyyy.
    std::function<QString(const QVariant &value)> display{};
    QString nullText{}; // what an empty (null) value shows
    QString band{};     // the band the column sits under; empty for none
    GridSummary summary{};
    GridEditor editor{};
    // Image: the pictures, and the one a row shows (an index into images;
    // outside them, no picture).
    QList<QIcon> images{};
    std::function<int(const data::MemTable &table, int row)> image{};
    // The colour of a cell that is not selected; an invalid colour, or no
    // function, leaves the grid's own.
    std::function<QColor(const data::MemTable &table, int row)> background{};
    // Turns a typed or picked value into the one written, before it is
    // converted to the field's kind and before beforeWrite sees it (an emptied
    // cell taken as 0, say); `current` is the row's value of the field.
    std::function<QVariant(const QVariant &value, const QVariant &current)> normalise{};
    // Runs when a typed or picked value is about to be written into the row's
    // field, with the value already converted to the field's kind; the table
    // still holds the row's old values. It may write elsewhere first (the
    // stored table, by the old key) and refuses the value by throwing
    // qz::Error: the grid shows the message by ui::messages().error(), the
    // value never reaches the table and the cell shows the old one.
    std::function<void(const data::MemTable &table, int row, const QVariant &value)> beforeWrite{};

    QString key() const { return name.isEmpty() ? field : name; }
};

// The "*" column of pictures over `field`: a row shows the one of `images`
// that `pictureOf` gives for its value of the field (outside them, none).
//
//     ui::imageColumn(u"OP"_s, dm.ilFormButtons, [](const QVariant &op) { return statusImage(op.toInt()); });
GridColumn imageColumn(const QString &field, const QList<QIcon> &images,
                       std::function<int(const QVariant &value)> pictureOf);

// An amount column, "1 234.50" and "-1 234.50", with the sum of the rows the
// filter lets through in the footer, written the same way.
GridColumn moneyColumn(const QString &field, const QString &caption, int width, const QString &band = {});

// An amount of a year table: ",0;-,0", or with `sumK` "коп." ",0.00;-,0.00"
// when it has kopecks.
std::function<QString(const QVariant &value)> yearTableAmount(const QString &sumK);

// The footer of a year table's sum, written as yearTableAmount() writes an
// amount. Computed from the value each time the footer changes.
GridSummary yearTableSum(const QString &sumK);

// `column` kept in the grid's data but not shown.
GridColumn hiddenColumn(GridColumn column);

} // namespace ui
