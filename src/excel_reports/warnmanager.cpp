#include "excel_reports/warnmanager.h"
