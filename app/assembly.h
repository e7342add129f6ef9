#pragma once
// Puts the program together: every interface a lower layer declares gets its implementation
// here, in one sequence, before the program starts (tests install fakes through the same
// interfaces afterwards).

void Assemble_Program();

class MainForm;

// The main window, made when there is none and then joined to the commands; the one there
// otherwise.
MainForm* Create_Program_Window();
