/*
 * Moves one section of the settings file into a Settings value and back. ReadSettings takes each
 * key or its default, settles the year and then derives the budget fields. WriteSettings and
 * WriteBudget each load the file, set their own keys and save once at the end; the budget text has
 * its own writer, so saving the other settings leaves it untouched.
 */
#include "common/settings.h"

#include "platform/core/clock.h"
#include "platform/core/inifile.h"

#include <QDate>
#include <QRegularExpression>

namespace common {

namespace {

const QString kSection = QStringLiteral("DBConnection");

QString currentYear()
{
    return QString::number(qz::today().year());
}

} // namespace

void Settings::deriveBudget()
{
    // "9900000000-220-1-Name" gives "ДБ"; another code, or the undefined marker, gives "МБ".
    BudgetKind = BUDG.section(u'-', 0, 0) == QLatin1String("9900000000") ? QStringLiteral("ДБ") : QStringLiteral("МБ");
    // section() would return the third part even with no hyphen after it, so the count is tested
    // first: "A-B-C" gives an empty string, "A-B-C-D" gives "C". Further hyphens inside the name
    // change nothing.
    BudgetVidB = BUDG.count(u'-') >= 3 ? BUDG.section(u'-', 2, 2) : QString();
}

Settings ReadSettings(const QString &iniPath)
{
    const qz::IniFile ini(iniPath);
    const QString undefined = QString::fromUtf8(Settings::kUndefined);
    auto text = [&](const char *key, const QString &defaultValue) {
        return ini.value(kSection, QString::fromLatin1(key), defaultValue);
    };

    Settings s;
    s.NameRFull = text("NameRFull", undefined);
    s.NameR = text("NameR", undefined);
    s.EDRPOU = text("EDRPOU", undefined);
    s.MFOCA = text("MFOCA", undefined);
    s.NameCA = text("NameCA", undefined);
    s.MFOA = text("MFOA", undefined);
    s.NameA = text("NameA", undefined);
    s.NameK = text("NameK", undefined);
    s.EdrpouK = text("EdrpouK", undefined);
    s.EdrpouCA = text("EdrpouCA", undefined);
    s.BUDG = text("BUDG", undefined);
    s.SumK = text("SumK", QStringLiteral("грн."));
    s.Vrosp = text("Vrosp", QStringLiteral("звед."));
    s.NReg = text("NReg", undefined);
    s.Ker = text("Ker", undefined);
    s.PKer = text("PKer", QStringLiteral("Керівник"));
    s.Buh = text("Buh", undefined);
    s.Vik = text("Vik", undefined);
    s.DVik = text("DVik", undefined);
    s.PBuh = text("PBuh", QStringLiteral("Головний бухгалтер"));
    s.cxRiv = text("cxRiv", undefined);
    s.cxSrk = text("cxSrk", undefined);
    s.cxObl = text("cxObl", undefined);
    s.Keru = text("Keru", undefined);
    s.PKeru = text("PKeru", QStringLiteral("Керівник установи"));
    s.DownloadUpdate = ini.boolValue(kSection, u"DownloadUpdate", true);
    s.SetupUpdate = ini.boolValue(kSection, u"SetupUpdate", true);
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    // The empty default cannot match four digits, so a missing year takes the same path as a
    // malformed one such as "24".
    s.OnYear = text("OnYear", QString());
    if (!fourDigits.match(s.OnYear).hasMatch())
        s.OnYear = currentYear();
    // Has to follow the reading of BUDG, from which both derived fields are computed.
    s.deriveBudget();
    return s;
}

void WriteSettings(const QString &iniPath, const Settings &s)
{
    qz::IniFile ini(iniPath);
    auto text = [&](const char *key, const QString &value) { ini.setValue(kSection, QString::fromLatin1(key), value); };
    // IniFile::setValue writes a line break as a blank and quotes a value that
    // would otherwise lose its own enclosing quotes on reading.
    text("NameRFull", s.NameRFull);
    text("NameR", s.NameR);
    text("EDRPOU", s.EDRPOU);
    text("MFOCA", s.MFOCA);
    text("NameCA", s.NameCA);
    text("EdrpouCA", s.EdrpouCA);
    text("MFOA", s.MFOA);
    text("NameA", s.NameA);
    text("EdrpouK", s.EdrpouK);
    text("NameK", s.NameK);
    text("Ker", s.Ker);
    text("PKer", s.PKer);
    text("Buh", s.Buh);
    text("Vik", s.Vik);
    text("PBuh", s.PBuh);
    text("cxSrk", s.cxSrk);
    text("cxRiv", s.cxRiv);
    text("cxObl", s.cxObl);
    text("Keru", s.Keru);
    text("PKeru", s.PKeru);
    ini.setBool(kSection, u"DownloadUpdate", s.DownloadUpdate);
    ini.setBool(kSection, u"SetupUpdate", s.SetupUpdate);
    text("NReg", s.NReg);
    text("DVik", s.DVik);
    text("SumK", s.SumK);
    text("Vrosp", s.Vrosp);
    // A year that ReadSettings took from the clock is stored here like a chosen one and from then
    // on no longer follows the calendar.
    text("OnYear", s.OnYear);
    ini.save();
}

// A Settings value already in memory keeps its old BUDG and derived fields; it has to be read
// again, or be given the new text and a call of deriveBudget().
void WriteBudget(const QString &iniPath, const QString &budg)
{
    qz::IniFile ini(iniPath);
    ini.setValue(kSection, u"BUDG", budg);
    ini.save();
}

} // namespace common
