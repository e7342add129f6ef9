/*
 * Names the members left empty in the log download hook table.
 */
#include "table_walk.h"
#include "tracker/transfers/log_download.h"

QStringList Empty_Log_Download_Members() { return table_walk::Empty_Members("LogDownloadHooks", Log_Download_Hooks()); }
