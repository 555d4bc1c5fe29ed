#pragma once

class QDate;
class QDateTime;

namespace qz {

// The program's view of "now". Everything that stamps a date (DBF headers,
// archive folders, default working year) asks here, so tests can fix the day.
QDate today();
QDateTime now();

// Fixes now() (and today()) to the given moment until resetClock(); for tests.
void setClockForTesting(const QDateTime &moment);
void resetClock();

} // namespace qz
