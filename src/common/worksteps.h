#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace common {

// Where a step keeps the files it works in while it runs.
enum class WorkPlace {
    // The running program's own job folder (Tdm::workPath): another program
    // on the same program folder never sees them, and they go with the run.
    JobFolder,
    // The program folder under the file's own name, held by the step from its
    // first write to its last read; another program's step is refused.
    HeldInProgramFolder,
};

// A step of the program that makes work files or work tables, the names of
// those files (exact, or wildcards with "*" and "?", any letter case) and
// where they live.
struct WorkStep {
    QString step;
    QStringList files;
    WorkPlace place;
};

// Every such step of the program: a step that makes a work file not listed
// here is refused (Tdm::workPath).
const std::vector<WorkStep> &workSteps();

// Whether `name` (a file name, with or without ".dbf") is a work file of a
// step kept in the job folder.
bool isJobFile(const QString &name);

} // namespace common
