// The main window's buttons and menu items that open the master-data
// dialogs, the tolerance dialog and the registered work-type picker.
#pragma once

class Tfdekigata;

void ConnectMasterDialogs(Tfdekigata &w);
