#include "excel_reports/tlogmem.h"
