#pragma once

#include <QString>

namespace qz {

// The folder of one running program's work files inside a folder that
// several programs share (the program folder): a hidden partial folder
// (partialname.h, ".job.partial-XXXXXX") made at its first use and held for
// as long as the program runs, so that no other program ever reads or
// replaces a file in it. Gone when the program ends; one that a killed
// program left, which nobody holds, is removed by the next program that
// makes its own.
//
//     qz::JobFolder job(programDir);
//     qz::copyFileReplacing(templatePath, qz::joinPath(job.path(), u"ZminTmp.Dbf"_s)); // throws qz::Error
class JobFolder {
public:
    explicit JobFolder(QString parent);
    // Removes the folder with everything in it.
    ~JobFolder();
    JobFolder(const JobFolder &) = delete;
    JobFolder &operator=(const JobFolder &) = delete;

    // The folder, made at the first call. Throws qz::Error naming the parent
    // when it cannot be made.
    const QString &path();

    // Removes the job folders in `parent` that no running program holds.
    static void removeAbandoned(const QString &parent);

    // Whether `path` is a job folder's, by its name.
    static bool isJobFolder(const QString &path);

private:
    QString m_parent;
    QString m_path; // empty until made
    int m_fd = -1;  // the folder's hold file open, for its lock
};

} // namespace qz
