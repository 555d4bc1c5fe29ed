#pragma once

class QString;

namespace common {

struct ProgramFolders;

// When a dictionary of NDI is copied over the program folder's copy.
enum class NdiCopy {
    Always,
    WhenMissingOrOlder, // the program folder's copy is missing or older by file date
};

// Copies the file `name` of the NDI folder into the program folder, as
// `when` says; the program folder's copy keeps the spelling it has, a new one
// takes NDI's (qz::copyFileReplacing: a failed copy leaves the old file and
// throws qz::Error naming it). True when it copied.
bool CopyFromNdi(const ProgramFolders &folders, const QString &name, NdiCopy when);
// The same, a failed copy passed over: the caller goes on with whatever copy
// the program folder holds.
bool CopyFromNdiIfPossible(const ProgramFolders &folders, const QString &name, NdiCopy when);

} // namespace common
