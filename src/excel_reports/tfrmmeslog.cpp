#include "excel_reports/tfrmmeslog.h"
