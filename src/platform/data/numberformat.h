#pragma once

#include <QString>

#include <optional>

class QVariant;

namespace data {

// A number format of a grid column, a footer or a printed field:
//
//     NumberFormat::parse(u",0.00;-,0.00").apply(QVariant::fromValue(Money::parse(u"-1234567.891")));
//     // "-1 234 567.89"
//
// Money is rounded exactly (half away from zero), never through a double.
class NumberFormat {
public:
    // Throws qz::Error naming the format when a section has no digit place
    // or there are more than two sections.
    static NumberFormat parse(QStringView format);

    // Money, any integer or a double; "" for a null; other values as their
    // default text (defaultText).
    QString apply(const QVariant &value) const;

private:
    struct Section {
        QString prefix;
        QString suffix;
        bool grouped = false; // thousands separated by a blank
        int decimals = 0;
    };
    static Section parseSection(QStringView text, QStringView format);
    static QString compose(const Section &section, QStringView digits);

    Section m_positive;
    std::optional<Section> m_negative; // shows the magnitude
};

// The text of a value with no format: an amount with two decimals, a date
// as dd.MM.yyyy, a date and time as dd.MM.yyyy hh:mm:ss, a boolean as "T" or
// "F", a null as nothing.
QString defaultText(const QVariant &value);

} // namespace data
