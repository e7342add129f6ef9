#pragma once
// The subsystems' windows and routines that the lower folders reach through core/windows.h
// and core/routines.h, installed once as the main window's hooks go in.

void Install_Window_Opener_And_Routines();
