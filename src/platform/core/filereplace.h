#pragma once

#include <functional>

class QIODevice;
class QString;

namespace qz {

// Every change of a whole file (a rebuilt or packed table, a copied
// dictionary, a cleared table) goes through these: the new content is
// written into a qz::ReplacementFile beside the target, flushed to the disk
// and renamed over the target, so that the target is at every moment either
// the old file whole or the new one whole. On any failure the target is left
// as it was, the temporary is gone and qz::Error names the target and the
// reason; a temporary that a killed program left is removed by the next
// replacement of the same target. A target that exists keeps its permissions. The caller passes the target
// in the spelling it wants (qz::resolvePath finds an existing one).
//
//     qz::replaceFile(path, [&](QIODevice &file) { file.write(bytes); });
//     qz::copyFileReplacing(newer, qz::resolvePath(ndi, QStringLiteral("KLSTT.dbf")));

// Writes the target anew with what `write` puts into the device; an exception
// `write` throws leaves the target as it was and goes on to the caller.
void replaceFile(const QString &target, const std::function<void(QIODevice &file)> &write);

// Copies `source` over `target` (or to it when it does not exist yet).
void copyFileReplacing(const QString &source, const QString &target);

} // namespace qz
