#pragma once
// Joins the print commands to the routines the commands and other windows call by name.
void Install_Print_Commands();
