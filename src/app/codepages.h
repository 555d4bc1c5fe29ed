#pragma once

class QString;

namespace common {
class GaugeService;
class Tdm;
} // namespace common

namespace app {

// The code-page byte (offset 29) of the program's tables: 0x65 for code page
// 866, 0xC9 for code page 1251. Code pages are named by the numbers of their
// bytes, 101 and 201; 866 and 1251 are taken as the same pages.
//
//     SetDbfCodePage(fpo, DetectDbfCodePage(fpo));

// 101 or 201 as the text of the first hundred records shows it
// (dbf::CodePageEvidence::page()); the current language byte when the table
// has no records. Throws qz::Error naming the file when it cannot be read.
int DetectDbfCodePage(const QString &path);

// Writes the byte of `codePage` (101 or 866, 201 or 1251) when the file holds
// another one, under the table's lock (app::TableLock: the byte is read
// again once another program's change is over). Throws qz::Error for any
// other code page, a file that cannot be read or written, and a table
// another program still holds.
void SetDbfCodePage(const QString &path, int codePage);

// Marks every table of NDI and of the program folder (any letter case) with
// the byte its readers expect: those of NDI 0x65; in the program folder the
// ten templates (Zplat, Zfinzb, ZUrzb1, zvdd1, Zzdb1, ZzPvdb, Zmin, Zzdbu1,
// Zzdbu, Zfpo) 0xC9, fpo.dbf the page of its text (an empty one keeps its
// byte), every other table 0x65. A byte changes only when the new one names
// the same page as the old one (0x26 to 0x65, 0x57 to 0xC9), when the table
// has no records or when its first hundred records clearly read right in the
// new page (dbf::CodePageEvidence::clearlyIn(): no byte the page shows as
// garbage, three quarters of the records that hold Cyrillic guess it); any
// other table keeps its byte, and a line of the progress window (when there
// is one) says so. A file that cannot be changed
// gets its box captioned "ПОМИЛКА!!!" and the walk goes on; one whose first
// bytes are no table's is said to be no table the program can read. Only
// files of the two folders are walked: the job folders of the programs
// running there (qz::JobFolder) are not. The connections
// are closed while bytes are written (when there are any to write) and
// those that were open are opened again.
void FixCodePages(common::Tdm &dm, common::GaugeService *gauge);

} // namespace app
