#include "excel_reports/routines.h"
