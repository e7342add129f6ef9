#pragma once
// The disk picture in panel 2 and the wait pointer while a file is read or written. A reader
// may ask again after its own dialog; the pointer is set once and goes at the end of the call.

void Show_File_Busy();
void End_File_Busy();
