#pragma once
// Toolbar set-up of the main window and the button-state services other subsystems call.

#include <QIcon>
#include <QString>
#include <cstdint>

#include "platform/app/resource_picture.h"

class MainForm;

// Picture of the image list by index (1..92), drawn from our SVG set.
QIcon Toolbar_Picture(int index);
// Resource number of an image-list index (1..92), 0 outside.
int Picture_Resource(int index);

// The choice drop-downs of Toolbar3, by position: each shows the entry last chosen as its face.
enum class ChoiceButton : int { Area = 8, Length = 9, Interface = 33 };
// The setting that remembers the entry of a choice drop-down; null for another position.
std::uint8_t* Toolbar_Choice(int position);

void Create_Toolbar_Buttons(MainForm& form);
void Load_Toolbar_Images(MainForm& form);
void Set_Toolbar_Texts(MainForm& form);
void Apply_Toolbar_Choices(MainForm& form);
void Set_Toolbar_Style(MainForm& form);

void Enable_Image_Tools(int16_t enabled);
void Set_Gprs_Button_Image(int16_t open);
