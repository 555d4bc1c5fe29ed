#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace excel_reports {

// The values of a template variable, for FormatText: texts, integers,
// doubles, data::Money, QDate and QDateTime.
class TOpenArrayProxy {
public:
    TOpenArrayProxy() = default;
    explicit TOpenArrayProxy(std::vector<QVariant> values);

    int highIndex() const; // -1 without values
    const std::vector<QVariant> &values() const;

    // LimitPlaceholders with highIndex(), then the placeholders
    // "%[index:][-][width][.prec]type" filled from the values; types d u x
    // (integers), s (texts), f e g n m (numbers), and "%%" for "%". A value
    // that does not fit its placeholder, or a missing one, throws qz::Error.
    QString FormatText(const QString &format) const;

private:
    std::vector<QVariant> m_values;
};

} // namespace excel_reports
