#pragma once

// A two-page document as the report layout lays out a form, two reports one
// after the other: a title, a column header of framed captions, rows of names
// and amounts under rules, a long name broken into lines, a total and the page
// footers. The first page is A4 portrait, the second A4 landscape.

#include "platform/report/pages.h"

namespace testsupport {

report::LaidOutDocument samplePages();

// The name long enough to be broken into several lines of its column.
QString sampleLongName();

} // namespace testsupport
