#include "excel_reports/queryinjectionlist.h"
