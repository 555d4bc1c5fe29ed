#pragma once

#include "estimates/estimatefixture.h"

#include "platform/report/pages.h"
#include "support/recordingmessages.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zsftests {

// A row by field names; the fields not named stay blank.
using Fields = std::map<QString, QString>;

// A program folder of the working year 2026 for the special-fund summaries:
// the work tables and dictionaries the tests write, the documents the show
// procedures put in the preview and the messages they show while it lives.
class SummaryFolder : public estimatetests::EstimateFolder {
public:
    SummaryFolder();
    ~SummaryFolder();

    // "ZdbrTmp.dbf" of the consolidated forming, its sums N17.2.
    void addConsolidatedTable(const std::vector<Fields> &rows);
    // "ZdbriTmp.dbf" of the individual forming.
    void addIndividualTable(const std::vector<Fields> &rows);
    // A refined year table ("UZvdb_26.dbf" and the like).
    void addRefinedTable(const QString &name, const std::vector<Fields> &rows);
    // "fpo.dbf" of the program folder.
    void addNetwork(const std::vector<Fields> &rows);
    // "Utrv.Dbf" of NDI.
    void addOffices(const std::vector<Fields> &rows);

    std::vector<report::LaidOutDocument> previews;
    testsupport::RecordingMessages messages;
};

// The texts of the element in the band, in the order they were placed, each
// line one text.
QStringList textsOf(const report::LaidOutDocument &document, const QString &band, const QString &element);
// The lines a band printed, each its texts left to right joined by " | ", in
// the order they were placed.
QStringList bandLines(const report::LaidOutDocument &document, const QString &band);
// Whether any band printed exactly that text.
bool printed(const report::LaidOutDocument &document, const QString &text);

} // namespace zsftests
