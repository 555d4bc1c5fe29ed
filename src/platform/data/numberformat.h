#pragma once

#include <QString>

#include <optional>

class QVariant;

namespace data {

class Money;

// A number format of a grid column, a footer or a printed field, as the
// forms write it. Digit places are "0" (always written) and "#" (written
// when the number reaches them); "." starts the decimals; a "," among the
// whole places separates thousands by one blank; a blank between places is
// written where it stands once a digit is written to its left. Text before
// the first place and after the last is kept. A second section after ";"
// writes the magnitude of a negative number.
//
//     NumberFormat::parse(u",0.00;-,0.00").apply(Money::parse(u"-1234567.891"));       // "-1 234 567.89"
//     NumberFormat::parse(u"### ### ##0.00").apply(Money::parse(u"-1234.5"));         // "-1 234.50"
//     NumberFormat::parse(u"0.00").setDecimalComma(true).apply(Money::parse(u"1.005")); // "1,01"
//
// Numbers are rounded half away from zero: Money exactly, never through a
// double; a double as its shortest decimal text. A number with more whole
// digits than places writes the extra ones before the first place.
class NumberFormat {
public:
    // Throws qz::Error naming the format when a section has no digit place
    // or there are more than two sections.
    static NumberFormat parse(QStringView format);

    // A number that rounds to zero shows nothing.
    NumberFormat &setBlankZero(bool blank);
    // "," in place of "." before the decimals.
    NumberFormat &setDecimalComma(bool comma);

    // Money, any integer or a double; "" for a null; other values as their
    // default text (defaultText).
    QString apply(const QVariant &value) const;
    QString apply(Money amount) const;

    // The amount a formatted text shows: blanks and no-break spaces removed,
    // a decimal comma read as the point. Nothing for an empty text or one
    // that is no number.
    static std::optional<Money> readBack(QStringView text);

private:
    struct Section {
        QString prefix;
        QString suffix;
        QString places; // the whole places: "#", "0" and blanks, no ","
        bool grouped = false;
        int decimals = 0;
    };
    static Section parseSection(QStringView text, QStringView format);
    QString compose(const Section &section, QStringView sign, QStringView digits) const;

    Section m_positive;
    std::optional<Section> m_negative; // shows the magnitude
    bool m_blankZero = false;
    bool m_decimalComma = false;
};

// The text of a value with no format: an amount with two decimals, a date
// as dd.MM.yyyy, a date and time as dd.MM.yyyy hh:mm:ss, a boolean as "T" or
// "F", a null as nothing.
QString defaultText(const QVariant &value);

} // namespace data
