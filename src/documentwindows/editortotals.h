#pragma once

#include "platform/data/money.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace common {
class Tdm;
}

namespace documentwindows {

// The running totals of a year-table row editor over the table it edits:
// each total sums one amount field over the rows of a departmental code, of a
// programme code (the code not in use bound 0), of a recipient, or of a
// certificate (its number within a departmental code), of one SK,
// as the table holds them (null as 0); or of a received notice (its number
// NMIN within a departmental code, of any SK or of one); shown, it adds the
// window's share.
//
//     EditorTotals totals(dm, QStringLiteral("Zvdb_26.dbf"), annualTotals());
//     totals.run(0, {.KVK = 35, .SK = 10});
//     total->setText(totals.shown(0, amount, stored).toString());
class EditorTotals {
public:
    enum class By { Kvk, Kpk, Kpol, Certificate, Notice, NoticeOfSk };
    struct Spec {
        QString name;  // the query's name, "qrZvZS_kvk"
        QString field; // the amount summed, "SUTVG"
        By by;
    };
    // What a total selects by; the programme code as typed (kept by the
    // classifier, the other one 0).
    struct Key {
        qint64 KVK = 0;
        qint64 programme = 0;
        qint64 KPOL = 0;
        qint64 SK = 0;
        QString NOM{}; // the certificate's or notice's number, compared exactly
    };

    EditorTotals(common::Tdm &dm, QString yearTable, std::vector<Spec> specs);

    int count() const { return int(m_specs.size()); }
    const Spec &spec(int index) const { return m_specs.at(index); }

    // Runs the total's query and holds its sum. Throws qz::Error when the
    // table cannot be read.
    void run(int index, const Key &key);
    // Runs again every total that ran, with its last key.
    void rerun();
    // Forgets the total's sum, as if its query never ran.
    void forget(int index);
    bool hasRun(int index) const;

    // The sum held (0 when the query never ran) plus the window's share:
    // `amount` for a new row, `amount` less `stored` for an edited one.
    data::Money shown(int index, const data::Money &amount, const std::optional<data::Money> &stored) const;

private:
    struct Held {
        std::optional<data::Money> sum;
        Key key;
    };
    common::Tdm &m_dm;
    QString m_yearTable;
    std::vector<Spec> m_specs;
    std::vector<Held> m_held;
};

// The six totals of an annual row's editor: general and special fund (SUTVG,
// SUTVSG) by KVK, KPK and KPOL, in the order of the window's panel ("ЗФ по
// КВК", "СФ по КВК", "ЗФ по КПК", ...).
std::vector<EditorTotals::Spec> annualTotals();
// The two of a change line's editor: general and special fund (SUTVG,
// SUTVSG) of its certificate, "qrZvZS_kvk" and "qrZvSS_kvk".
std::vector<EditorTotals::Spec> certificateTotals();
// The three of a monthly plan row's editor over SUTVR: by KPOL, KPK and KVK.
std::vector<EditorTotals::Spec> planTotals();

} // namespace documentwindows
