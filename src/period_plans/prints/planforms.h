#pragma once

// What the individual plan forms of the period plans share: the title's
// blocks, the signers and footnotes, the texts of their previews. Each block
// is placed under the one before it, so that a name that takes more lines
// moves the rest down.

#include "platform/report/report.h"

#include <QString>
#include <QStringList>

namespace common {
class Tdm;
struct Settings;
} // namespace common
namespace ui {
struct FormTexts;
}

namespace period_plans::planforms {

inline constexpr double kPortraitWidth = 190;  // mm: A4 portrait inside the margins 10 and 10
inline constexpr double kLandscapeWidth = 277; // mm: A4 landscape inside the margins 10 and 10
inline constexpr double kRow = 5;              // mm
inline constexpr double kPoints = 9;

// The title band of a form, its blocks added in order from the top.
class Title {
public:
    explicit Title(double width);

    // At the right: `caption` and the sum in figures, the sum in words over
    // a rule and `wordsCaption`, the head's post and name over "( посада )"
    // and "(підпис)", "М. П." and the date line.
    void approval(const QString &caption, const QString &sum, const QString &words, const QString &wordsCaption,
                  const QString &post, const QString &person, const QString &dateLine);
    // At the right: `heading` in bold (none when empty), the head's post and
    // name over `postCaption` and "(підпис)", "М. П." and the date line.
    void approvedBy(const QString &heading, const QString &post, const QString &person, const QString &postCaption,
                    const QString &dateLine);
    // At the left, level with the approval: "Погоджено**", the post and
    // name of the head who agrees, "М. П." and the date line.
    void agreement(const QString &post, const QString &person, const QString &dateLine,
                   const QString &postCaption = QStringLiteral("( посада )"));
    // Centred bold lines under both blocks.
    void heading(const QStringList &lines);
    // A value in bold with `caption` beside it, centred under the heading
    // (the fund of a monthly form).
    void captionedValue(const QString &name, report::RowText value, const QString &caption);
    // The labels "Номер" and "Дата", each with an empty line.
    void numberAndDate();
    // "підстава" and the basis line.
    void basis(report::RowText text);
    // The unit's tax code and name from the row (N_kokpo, N_kpol), then
    // `place` when given.
    void unit(const QString &caption, const QString &place = {});
    void place(const QString &nReg);
    void budgetKind(bool stateBudget);
    // KVKR and the main spending unit's name.
    void department(common::Tdm *dm, const QString &caption);
    // The state and the local programme lines, each a code cell and a name;
    // without `local` the local line is not printed.
    void programmes(common::Tdm *dm, const QString &stateCaption, const QString &localCaption, bool local);
    // The unit, the budget kind, the department and both programme lines, as
    // the certificates of changes to the plans of use print them.
    void changeCertificateLines(common::Tdm *dm);
    // KEKVBR after its caption, and "(грн)" at the right with `hryvnias`.
    void economicCode(const QString &caption, bool hryvnias = true);

    report::Band take() { return std::move(m_band); }

private:
    void add(report::Element element, const QString &below, double gap);
    void approver(const QString &post, const QString &person, const QString &postCaption, const QString &dateLine);
    void ruleWithCaption(const QString &over, double left, double right, const QString &caption);
    void codeLine(const QString &name, const QString &below, report::RowText code, report::RowText text,
                  const QString &caption, bool shown);

    report::Band m_band;
    double m_width;
    QString m_last; // the element the next block goes under
};

// The signers of the unit: the head's post with `headMark`, the accountant,
// the stamp `stamp` and the date line.
report::Band signers(const common::Settings &settings, const QString &headMark, const QString &stamp,
                     const QString &dateLine);
// The footnotes under the signers, each under the one before.
void addFootnotes(report::Band &summary, double width, const QStringList &notes);

// The unit's columns of a plan's statement over the table `alias`: its name
// N_kpol (documents::unitNameColumn by KPOLR and UTRVR), a comma and a line
// break, and "(select fp.Kokpo …) as N_kokpo", its tax code from "fpo.dbf"
// by KPOLR of its office.
QString unitColumns(const QString &alias);

// The preview's texts: "По КПК: <kpk>; КФК: <kfk> інформація відсутня !" and
// the failure.
ui::FormTexts formTexts(qint64 kpk, qint64 kfk);

} // namespace period_plans::planforms
