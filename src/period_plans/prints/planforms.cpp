/*
 * Builds the title of the plan forms block by block, and the signers, footnotes, statement columns
 * and preview texts that go with it. The blocks are chained by element names: each one hangs its
 * elements under the one named in m_last and leaves there the name the next block goes under, so
 * the order of the calls is the order on the page. The approval blocks and the agreement start
 * from the top instead, and the agreement comes after the approval. Values from the row are passed
 * as functions and read only when a row is at hand. take moves the band out, so it is the last
 * call on a Title.
 */
#include "period_plans/prints/planforms.h"

#include "common/certificateprint.h"
#include "common/codenames.h"
#include "common/documents/officialforms.h"
#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/loadfailure.h"
#include "common/settings.h"
#include "common/tdm.h"
#include "platform/report/row.h"
#include "platform/ui/reportpreview.h"

#include <tuple>

namespace period_plans::planforms {

namespace {

constexpr double kBlockWidth = 85;   // mm: the approval and the agreement
constexpr double kCaptionPoints = 6; // the captions under their rules
constexpr double kCodeWidth = 22;    // mm: a code cell

QString fixedName(const report::Row &row, QStringView field)
{
    return common::FixUkrLetters(documents::trimmedValue(row.value(field))).trimmed();
}

} // namespace

Title::Title(double width)
    : m_band(u"title", 10),
      m_width(width)
{
}

// With an empty `below` the element keeps the top given in its box, which is how the blocks at the
// head of the page begin. Otherwise it goes `gap` mm under the named element, which in this class
// is one added earlier.
void Title::add(report::Element element, const QString &below, double gap)
{
    m_band.add(below.isEmpty() ? std::move(element) : std::move(element).under(below, gap));
}

// The rule and the caption both hang directly under `over`, so a text that takes more lines pushes
// them down together. Their names are made from it, so `over` must be unique in the band.
void Title::ruleWithCaption(const QString &over, double left, double right, const QString &caption)
{
    add(report::Element::line(QString(over + QStringLiteral("Rule")), {left, 0, right, 0}), over, 0);
    add(report::Element::label(over + QStringLiteral("Caption"), {left, 0, right - left, 3}, caption)
            .points(kCaptionPoints)
            .centred(),
        over, 0);
    // Moves the chain on to the caption. A caller that still needs the earlier place for a second
    // column has to save it before the call.
    m_last = over + QStringLiteral("Caption");
}

void Title::approval(const QString &caption, const QString &sum, const QString &words, const QString &wordsCaption,
                     const QString &post, const QString &person, const QString &dateLine)
{
    // The block keeps to the right edge whatever the page: from 105 mm on a portrait form (190 -
    // 85), from 192 on a landscape one (277 - 85).
    const double x = m_width - kBlockWidth;
    add(report::Element::label(QStringLiteral("approveCaption"), {x, 0, 35, kRow}, caption), {}, 0);
    add(report::Element::label(QStringLiteral("approvedSum"), {x + 35, 0, kBlockWidth - 35, kRow}, sum).bold(), {}, 0);
    // Hangs under the sum, which shares its line with the caption, so that a sum in words of
    // several lines grows downwards without touching either.
    add(report::Element::label(QStringLiteral("approvedWords"), {x, 0, kBlockWidth, kRow}, words).italic(),
        QStringLiteral("approvedSum"), 1);
    ruleWithCaption(QStringLiteral("approvedWords"), x, m_width, wordsCaption);
    approver(post, person, QStringLiteral("( посада )"), dateLine);
}

void Title::approvedBy(const QString &heading, const QString &post, const QString &person, const QString &postCaption,
                       const QString &dateLine)
{
    const double x = m_width - kBlockWidth;
    add(report::Element::label(QStringLiteral("approveCaption"), {x, 0, kBlockWidth, kRow}, heading).bold(), {}, 0);
    // Set by hand, since no rule follows the heading and approver starts from m_last. An empty
    // heading is still added, so the post has something to go under.
    m_last = QStringLiteral("approveCaption");
    approver(post, person, postCaption, dateLine);
}

// The part common to both approval blocks. It continues under m_last, so the caller must have set
// that to the last element of its own part.
void Title::approver(const QString &post, const QString &person, const QString &postCaption, const QString &dateLine)
{
    const double x = m_width - kBlockWidth;
    add(report::Element::label(QStringLiteral("approverPost"), {x, 0, kBlockWidth, kRow}, post).centred(), m_last, 1);
    ruleWithCaption(QStringLiteral("approverPost"), x, m_width, postCaption);
    // Saved because the signature and the name stand side by side under the post's caption, while
    // the rule under the signature moves m_last on.
    const QString above = m_last;
    // An empty text 35 mm wide: it keeps the room to sign and gives the rule and "(підпис)" an
    // element to hang under.
    add(report::Element::label(QStringLiteral("approverSign"), {x, 0, 35, kRow}, QString()), above, 2);
    add(report::Element::label(QStringLiteral("approver"), {x + 37, 0, kBlockWidth - 37, kRow}, person).bold(), above,
        2);
    ruleWithCaption(QStringLiteral("approverSign"), x, x + 35, QStringLiteral("(підпис)"));
    add(report::Element::label(QStringLiteral("approveStamp"), {x, 0, 15, kRow}, QStringLiteral("М. П.")), m_last, 1);
    add(report::Element::label(QStringLiteral("approveDate"), {x + 15, 0, kBlockWidth - 15, kRow}, dateLine), m_last,
        1);
    m_last = QStringLiteral("approveDate");
}

void Title::agreement(const QString &post, const QString &person, const QString &dateLine, const QString &postCaption)
{
    // Remembers where the approval ended, to be put back at the end. Called before an approval,
    // this would be empty, and the next block would start at the top of the page, over the
    // agreement.
    const QString last = m_last;
    add(report::Element::label(QStringLiteral("agreed"), {0, 0, kBlockWidth, kRow}, QStringLiteral("Погоджено**"))
            .bold(),
        {}, 0);
    add(report::Element::label(QStringLiteral("agreerPost"), {0, 0, kBlockWidth, kRow}, post).centred(),
        QStringLiteral("agreed"), 1);
    ruleWithCaption(QStringLiteral("agreerPost"), 0, kBlockWidth, postCaption);
    // As in approver: the place for the signature and the name share one line, so both need the
    // element from before the signature's rule.
    const QString above = m_last;
    add(report::Element::label(QStringLiteral("agreerSign"), {0, 0, 35, kRow}, QString()), above, 2);
    add(report::Element::label(QStringLiteral("agreer"), {37, 0, kBlockWidth - 37, kRow}, person).bold(), above, 2);
    ruleWithCaption(QStringLiteral("agreerSign"), 0, 35, QStringLiteral("(підпис)"));
    add(report::Element::label(QStringLiteral("agreeStamp"), {0, 0, 15, kRow}, QStringLiteral("М. П.")), m_last, 1);
    add(report::Element::label(QStringLiteral("agreeDate"), {15, 0, kBlockWidth - 15, kRow}, dateLine), m_last, 1);
    // The approval reaches lower: what follows goes under it.
    m_last = last;
}

void Title::heading(const QStringList &lines)
{
    // Only the first line stands 3 mm off what is above, the others follow without a gap. The
    // names count from heading1 at each call, so a form passes all its lines at once; an empty
    // list leaves the chain as it was.
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = QStringLiteral("heading%1").arg(i + 1);
        add(report::Element::label(name, {0, 0, m_width, 6}, lines[i]).points(11).bold().centred(), m_last,
            i == 0 ? 3 : 0);
        m_last = name;
    }
}

void Title::captionedValue(const QString &name, report::RowText value, const QString &caption)
{
    // The pair is centred by its value and caption together: on a portrait form the value takes 55
    // to 105 mm and the caption 107 to 147.
    const double x = m_width / 2 - 40;
    add(report::Element::computed(name, {x, 0, 50, kRow}, std::move(value)).bold().centred(), m_last, 1);
    add(report::Element::label(name + QStringLiteral("Caption"), {x + 52, 0, 40, kRow}, caption).points(7), m_last, 1);
    // The next block goes under the value, not under the small caption beside it.
    m_last = name;
}

void Title::unit(const QString &caption, const QString &place)
{
    add(report::Element::computed(
            QStringLiteral("unit"), {0, 0, m_width, kRow},
            [place](const report::Row &row) {
                // The row must carry N_kokpo and N_kpol, which unitColumns selects. The outer trim
                // removes the blank left over when the tax code or the place is empty.
                return (fixedName(row, u"N_kokpo") + u' ' + fixedName(row, u"N_kpol") + u' ' + place).trimmed();
            })
            .bold(),
        m_last, 3);
    ruleWithCaption(QStringLiteral("unit"), 0, m_width, caption);
}

void Title::numberAndDate()
{
    const double x = m_width / 2 - 40;
    const QString above = m_last;
    // On a portrait form "Номер" starts at 55 mm with its line from 67 to 95, and "Дата" at 100
    // with its line from 112 to 140. Both captions hang under the saved `above`, which keeps them
    // level.
    for (const auto &[name, caption, left] : {std::tuple{"number", "Номер", x}, std::tuple{"date", "Дата", x + 45}}) {
        const QString element = QLatin1String(name);
        add(report::Element::label(element + QStringLiteral("Caption"), {left, 0, 12, kRow},
                                   QString::fromUtf8(caption)),
            above, 1);
        add(report::Element::line(element + QStringLiteral("Rule"), {left + 12, kRow, left + 40, kRow}), above, 1);
    }
    m_last = QStringLiteral("numberCaption");
}

void Title::basis(report::RowText text)
{
    add(report::Element::label(QStringLiteral("basisCaption"), {0, 0, 20, kRow}, QStringLiteral("підстава")), m_last,
        2);
    add(report::Element::computed(QStringLiteral("basis"), {22, 0, m_width - 22, kRow}, std::move(text)).bold(), m_last,
        2);
    // The chain follows the text, since a long basis takes more lines than the caption at its
    // left.
    m_last = QStringLiteral("basis");
}

void Title::place(const QString &nReg)
{
    add(report::Element::label(QStringLiteral("place"), {0, 0, m_width, kRow}, nReg).bold().centred(), m_last, 1);
    ruleWithCaption(QStringLiteral("place"), 0, m_width, QStringLiteral("(найменування міста, району, області)"));
}

void Title::budgetKind(bool stateBudget)
{
    add(report::Element::label(QStringLiteral("budgetKindCaption"), {0, 0, 30, kRow}, QStringLiteral("Вид бюджету")),
        m_last, 1);
    add(report::Element::label(QStringLiteral("budgetKind"), {32, 0, 80, kRow}, common::budgetKindName(stateBudget))
            .bold(),
        m_last, 1);
    m_last = QStringLiteral("budgetKind");
}

// `name` gives three elements, its Code, Name and Caption, so each call in one title needs its
// own. The functions for the code and the text are called with the row, not here.
void Title::codeLine(const QString &name, const QString &below, report::RowText code, report::RowText text,
                     const QString &caption, bool shown)
{
    report::Element codeCell =
        report::Element::computed(name + QStringLiteral("Code"), {0, 0, kCodeWidth, kRow}, std::move(code))
            .bold()
            .centred()
            .framed();
    report::Element nameCell =
        report::Element::computed(name + QStringLiteral("Name"), {kCodeWidth + 3, 0, m_width - kCodeWidth - 3, kRow},
                                  std::move(text))
            .bold();
    // Hidden cells are still added to the band, because the caption below hangs under the Name
    // cell and needs it to exist.
    codeCell.visible = shown;
    nameCell.visible = shown;
    add(std::move(codeCell), below, 2);
    add(std::move(nameCell), below, 2);
    // Under the name rather than the code, as the name is the one that can run over several lines.
    add(report::Element::label(name + QStringLiteral("Caption"), {0, 0, m_width, 3}, caption).points(kCaptionPoints),
        name + QStringLiteral("Name"), 0);
    m_last = name + QStringLiteral("Caption");
}

void Title::department(common::Tdm *dm, const QString &caption)
{
    // Worked out once, when the title is built: the code is three digits wide with "ДБ" and two
    // otherwise. The name is looked up later through `dm`, which therefore has to outlive the
    // layout.
    const bool state = dm->settings.BudgetVidB == u"ДБ";
    codeLine(
        QStringLiteral("department"), m_last,
        [state](const report::Row &row) {
            return documents::paddedCode(documents::codeOf(row, u"KVKR"), state ? 3 : 2);
        },
        [dm](const report::Row &row) {
            return common::mainSpendingUnitName(*dm, documents::codeOf(row, u"KVKR"),
                                                common::kEstimateCertificateUnitRule);
        },
        caption, true);
}

void Title::programmes(common::Tdm *dm, const QString &stateCaption, const QString &localCaption, bool local)
{
    const QString vidB = dm->settings.BudgetVidB;
    const bool state = vidB == u"ДБ";
    // One call gives the codes for both lines, and each line takes its own part. The classifier is
    // copied into the function, so it does not depend on this method's locals when the rows are
    // read.
    const auto codes = [vidB](const report::Row &row) {
        return common::programmeCodes(vidB, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"), false);
    };
    const auto name = [dm](const report::Row &row) {
        return common::getKKKName(*dm, documents::codeOf(row, u"KPKR"), documents::codeOf(row, u"KFKR"));
    };
    // The programme's name is printed once: beside the state code with "ДБ", beside the local code
    // otherwise. The other line keeps its code cell with an empty name.
    codeLine(
        QStringLiteral("stateProgramme"), m_last, [codes](const report::Row &row) { return codes(row).state; },
        [name, state](const report::Row &row) { return state ? name(row) : QString(); }, stateCaption, true);
    codeLine(
        QStringLiteral("localProgramme"), m_last, [codes](const report::Row &row) { return codes(row).local; },
        [name, state](const report::Row &row) { return state ? QString() : name(row); }, localCaption, local);
}

// Beyond the unit's two columns, the row must have KVKR, KPKR and KFKR, which the department and
// the programmes read.
void Title::changeCertificateLines(common::Tdm *dm)
{
    const common::Settings &s = dm->settings;
    unit(QStringLiteral("код за ЄДРПОУ та найменування бюджетної установи / одержувача, найменування міста, району, "
                        "області"),
         s.NReg.trimmed());
    budgetKind(s.BudgetVidB == u"ДБ");
    department(dm, QStringLiteral("код та назва відомчої класифікації видатків та кредитування бюджету"));
    programmes(
        dm, QStringLiteral("код  та  назва  програмної  класифікації  видатків  та кредитування  державного  бюджету"),
        QStringLiteral("(код та назва програмної класифікації видатків та кредитування місцевих бюджетів (код та "
                       "назва Типової програмної класифікації видатків та кредитування місцевих бюджетів))"),
        true);
}

void Title::economicCode(const QString &caption, bool hryvnias)
{
    add(report::Element::computed(QStringLiteral("kekvb"), {0, 0, kCodeWidth, kRow},
                                  [](const report::Row &row) {
                                      return QString::number(documents::codeOf(row, u"KEKVBR"));
                                  })
            .bold()
            .centred()
            .framed(),
        m_last, 2);
    // On a portrait form the caption runs from 25 mm for 190 - 22 - 25 = 143 mm, to 168, and so
    // ends before the 170 mm where "(грн)" begins.
    add(report::Element::label(QStringLiteral("kekvbCaption"), {kCodeWidth + 3, 0, m_width - kCodeWidth - 25, kRow},
                               caption)
            .points(7),
        m_last, 2);
    m_last = QStringLiteral("kekvb");
    if (hryvnias)
        add(report::Element::label(QStringLiteral("hryvnias"), {m_width - 20, 0, 20, kRow}, QStringLiteral("(грн)"))
                .rightAligned(),
            QStringLiteral("kekvb"), 1);
}

// The head, the accountant and the stamp start at 3, 13 and 23 mm, 10 mm apart, which leaves each
// signer a 5 mm row and the caption under it.
report::Band signers(const common::Settings &settings, const QString &headMark, const QString &stamp,
                     const QString &dateLine)
{
    report::Band summary(u"summary", 30);
    // Post 0 to 90 mm, rule 95 to 135, name 140 to 190: the places are fixed to the portrait width
    // and do not widen on a landscape form.
    const common::SignerPlace place{
        .postWidth = 90, .ruleX = 95, .ruleWidth = 40, .personX = 140, .personWidth = 50, .captionRow = 3};
    // The mark is added after the trim, so it stands right against the post even when the setting
    // ends in blanks.
    common::addSigner(summary, place, QStringLiteral("head"), 3, settings.PKeru.trimmed() + headMark,
                      settings.Keru.trimmed());
    common::addSigner(summary, place, QStringLiteral("accountant"), 13, settings.PBuh.trimmed(),
                      settings.Buh.trimmed());
    summary.add(report::Element::label(QStringLiteral("stamp"), {0, 23, 25, kRow}, stamp));
    summary.add(report::Element::label(QStringLiteral("signedOn"), {30, 23, 80, kRow}, dateLine));
    return summary;
}

void addFootnotes(report::Band &summary, double width, const QStringList &notes)
{
    // The first note hangs under the element "stamp", so the band has to come from signers or have
    // an element of that name. Each later note goes under the one before, and long notes push the
    // rest down.
    QString above = QStringLiteral("stamp");
    for (int i = 0; i < notes.size(); ++i) {
        const QString name = QStringLiteral("note%1").arg(i + 1);
        summary.add(report::Element::label(name, {0, 0, width, 4}, notes[i]).points(7).under(above, i == 0 ? 3 : 0));
        above = name;
    }
}

QString unitColumns(const QString &alias)
{
    // The alias is filled in only in the last piece, as arg binds to that literal and not to the
    // whole sum. The result has no comma at either end, so the caller's statement adds its own.
    return documents::unitNameColumn(alias, QStringLiteral("KPOLR"), QStringLiteral("UTRVR")) + QStringLiteral(",\n")
        + QStringLiteral("(select fp.Kokpo from \"fpo.dbf\" fp where %1.KPOLR = fp.kpol and %1.UTRVR = fp.utrv) "
                         "as N_kokpo")
              .arg(alias);
}

ui::FormTexts formTexts(qint64 kpk, qint64 kfk)
{
    // The codes are printed as plain numbers, without padding, so a code of 0 shows as "0".
    return {QStringLiteral("По КПК: %1; КФК: %2 інформація відсутня !").arg(kpk).arg(kfk), common::loadFailureText(),
            true};
}

} // namespace period_plans::planforms
