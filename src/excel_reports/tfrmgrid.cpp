#include "excel_reports/tfrmgrid.h"
