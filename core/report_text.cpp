#include "core/report_text.h"

QString ReportText;
