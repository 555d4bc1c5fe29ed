#include "excel_reports/openarrayproxy.h"
