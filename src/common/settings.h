#pragma once

#include <QString>

class QDate;

namespace common {

// The settings file beside the program.
inline constexpr const char *kSettingsFileName = "VE2Vuv.ini";

// The settings of section DBConnection of "VE2Vuv.ini", by their key names,
// and the values derived from them.
struct Settings {
    static constexpr const char *kUndefined = "<невизначено>";

    QString NameRFull;
    QString NameR;
    QString EDRPOU;
    QString MFOCA;
    QString NameCA;
    QString MFOA;
    QString NameA;
    QString NameK;
    QString EdrpouK;
    QString EdrpouCA;
    QString BUDG;  // Code-Kvk-VidB-Name
    QString SumK;  // "грн." or "коп."
    QString Vrosp; // "звед." or "інд."
    QString NReg;
    QString Ker;
    QString PKer;
    QString Buh;
    QString Vik;
    QString DVik;
    QString PBuh;
    QString cxRiv;
    QString cxSrk;
    QString cxObl;
    QString Keru;
    QString PKeru;
    bool DownloadUpdate = true;
    bool SetupUpdate = true;
    QString OnYear; // four digits

    // "ДБ" when the code of BUDG is "9900000000", else "МБ".
    QString BudgetKind;
    // The part of BUDG between its second and third "-"; empty without a third.
    QString BudgetVidB;

    // BudgetKind and BudgetVidB from BUDG.
    void deriveBudget();
};

// Reads section DBConnection of the settings file; a missing file or key gives
// the key's default, an OnYear that is not four digits the current year.
// Throws qz::Error naming the file when it exists and cannot be read.
Settings ReadSettings(const QString &iniPath);

// Writes the keys the settings window saves, in its order (BUDG is not among
// them), keeping every other line of the file. Throws qz::Error naming the
// file when it cannot be written; the file is then as it was.
void WriteSettings(const QString &iniPath, const Settings &settings);

// Writes BUDG alone (the budget choice).
void WriteBudget(const QString &iniPath, const QString &budg);

} // namespace common
