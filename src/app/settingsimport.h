#pragma once

#include <QString>

#include <optional>

namespace common {
struct ProgramFolders;
struct Settings;
} // namespace common

namespace app {

// The two loads of the settings window, apart from its widgets. Their
// messages are plain ones (ui::messages().message): none of them reports a
// fault of the program.

// What the network dictionary fpo.dbf (program folder) and the office
// dictionary Utrv.dbf (NDI) give for an institution.
struct DictionaryImport {
    QString cxRiv;            // network level; "3" for a district office under a regional one
    QString cxObl;            // office code: UTRV and VTRV, two digits each
    QString cxSrk;            // level of the spending unit
    QString NameR;            // short name
    QString NameRFull;        // full name
    bool officeFound = false; // false: Utrv.dbf has no row of the office; the two below are empty
    QString EdrpouK;          // office identification code
    QString NameK;            // office name, its letters fixed by FixUkrLetters
};

// Looks the institution code up in fpo.dbf and its office in Utrv.dbf. Shows
// the message and gives nothing for an empty code, a missing dictionary or an
// unknown code; an unknown office is shown too, and the institution's values
// come back without it. Throws qz::Error for a malformed dictionary.
std::optional<DictionaryImport> ImportFromDictionaries(const QString &edrpou, const common::ProgramFolders &folders);

// The settings of another program's settings file for the window: every key
// read with its default (BudgetKind and BudgetVidB derived), the fixed bank
// texts, and OnYear the later of the current year and the file's.
common::Settings ReadOtherSettings(const QString &iniPath);

// The fixed bank codes and names of the receiving authority's accounts.
void SetAuthorityBanks(common::Settings &settings);

} // namespace app
