#pragma once

#include <QString>

namespace common {
class Tdm;
}

namespace documents {

// A work file of the running program's job folder (Tdm::workPath) for as
// long as the job that makes it runs: removed when the job ends, however it
// ends (a copy placed, a cancelled dialog, a failure). Nothing reads a work
// file once its copy is placed.
//
//     {
//         const documents::WorkFile made = work.write(dm); // throws qz::Error, nothing left
//         documentwindows::saveWorkFileAs(dm, work, parent, caption, offered);
//     } // the work file is gone
class WorkFile {
public:
    // Takes charge of `name` in the job folder, made or about to be. Throws
    // qz::Error as Tdm::workPath does.
    WorkFile(common::Tdm &dm, const QString &name);
    WorkFile(WorkFile &&other) noexcept;
    WorkFile(const WorkFile &) = delete;
    WorkFile &operator=(const WorkFile &) = delete;
    WorkFile &operator=(WorkFile &&) = delete;
    // Removes the file, first letting dm.ADOConnection2 go of it when a table
    // it has open keeps the file (ReconnectKeepQueries). A file that cannot be
    // removed stays, since the job is over: the next job of its kind replaces it.
    ~WorkFile();

    const QString &path() const { return m_path; }

private:
    common::Tdm *m_dm;
    QString m_name;
    QString m_path; // empty once moved from
};

} // namespace documents
