#pragma once
// A new, empty document: the data store back at its start sizes, no file name, no undo,
// no images, the map look and the four default styles reset, the temporary folder emptied.
// The image catalog, the vector map project and the settings stay.

void Clear_All_Data();

// Deletes the files of the temporary folder, keeping the folder and its lock file.
bool Empty_Temp_Folder();
